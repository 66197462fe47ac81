#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QWindow>

class QFileDialog;

// "Elegir fotos": a file dialog where several photos are chosen at once.
// Qt Quick's own file dialog (used where the desktop offers none) picks one
// file at a time; this one is the desktop's native dialog where there is one
// and the widgets dialog otherwise, both of which choose several. Its QML
// face is that of FileDialog: title, currentFolder, nameFilters, labels,
// open(), accepted() with selectedFiles.
class SelectorFotos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString title MEMBER m_titulo NOTIFY cambiado)
    Q_PROPERTY(QUrl currentFolder MEMBER m_carpeta NOTIFY cambiado)
    Q_PROPERTY(QStringList nameFilters MEMBER m_filtros NOTIFY cambiado)
    Q_PROPERTY(QString acceptLabel MEMBER m_aceptar NOTIFY cambiado)
    Q_PROPERTY(QString rejectLabel MEMBER m_rechazar NOTIFY cambiado)
    Q_PROPERTY(QWindow *parentWindow MEMBER m_ventana NOTIFY cambiado)
    Q_PROPERTY(QList<QUrl> selectedFiles READ selectedFiles NOTIFY accepted)
    Q_PROPERTY(bool visible READ visible NOTIFY visibleChanged)

public:
    explicit SelectorFotos(QObject *parent = nullptr);
    ~SelectorFotos() override;

    QList<QUrl> selectedFiles() const { return m_elegidas; }
    bool visible() const { return !m_dialogo.isNull(); }

    Q_INVOKABLE void open();
    Q_INVOKABLE void close();

signals:
    void cambiado();
    void accepted();
    void rejected();
    void visibleChanged();

private:
    QString m_titulo = QStringLiteral("Elegir fotos");
    QUrl m_carpeta;
    QStringList m_filtros;
    QString m_aceptar = QStringLiteral("Abrir");
    QString m_rechazar = QStringLiteral("Cancelar");
    QPointer<QWindow> m_ventana;
    QList<QUrl> m_elegidas;
    QPointer<QFileDialog> m_dialogo;
};
