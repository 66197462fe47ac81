#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

// Qt's own save dialog (QtQuick.Dialogs' FileDialog where the desktop offers
// none) as the keyboard and accessibility need it. Put one next to the
// dialog, `DialogoGuardar { dialogo: elDialogo }`; each time the dialog opens:
// - its «Nombre del archivo» field and its type filter are named for
//   accessibility (Qt leaves both nameless), and so is every folder and file
//   row, after the entry it shows, as rows come and go, and the button that
//   goes up a folder;
// - the focus goes to «Nombre del archivo», where the name is typed (Qt puts
//   it on the folder list);
// - Enter in that field does what its «Guardar» button does (nothing marks
//   the button as the default one): saves under the name typed (a folder's
//   name typed there is taken as a file's name; folders are entered from the
//   list), and nothing while the button is disabled;
// - the name proposed, or the one typed, stays when another folder is
//   entered (Qt empties it and disables «Guardar»): a mouse alone saves in
//   any folder.
// Open it with `abrir(carpeta, archivo)`, not with the dialog's `open()`: Qt's
// dialog keeps neither its folder nor its name once used (bindings included),
// and would open on the folder it was left on, or on the program's working
// folder, with the name last typed.
class DialogoGuardar : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject *dialogo READ dialogo WRITE setDialogo NOTIFY dialogoChanged)

public:
    explicit DialogoGuardar(QObject *parent = nullptr);

    QObject *dialogo() const { return m_dialogo; }
    void setDialogo(QObject *dialogo);

    // Opens the dialog on `carpeta`, with `archivo` (a file in it) as the
    // suggested name.
    Q_INVOKABLE void abrir(const QUrl &carpeta, const QUrl &archivo);

signals:
    void dialogoChanged();

private slots:
    void visibilidadCambio();
    void abierto();
    void nombreAceptado();
    void nombreEscrito();
    void carpetaCambio();
    void nombrarFilas();

private:
    // The dialog's own window-side part, a popup, once the dialog opened.
    QObject *emergente() const;
    QQuickItem *buscar(const char *nombreObjeto) const;

    QPointer<QObject> m_dialogo;
    QPointer<QObject> m_emergente;
    QPointer<QQuickItem> m_campo;
    QPointer<QQuickItem> m_lista;
    // The name proposed or last typed, kept across folders.
    QString m_nombre;
};
