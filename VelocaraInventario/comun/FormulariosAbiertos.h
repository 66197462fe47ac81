#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

// Every dialog, sheet or page on show that takes input, so that every way
// out asks before it drops input not saved, whichever module or screen it
// belongs to and however deep it lies: closing the window (its close button,
// Ctrl+Q), signing out or switching account, another tab, a notice or a
// link. `DialogoFormulario` lists itself while it is open; every page with
// the common bar lists its `CambiosFormulario` while it exists. What is
// listed has a bool property `cambiosSinGuardar`, and may name what would be
// lost in `textoDescartar`.
class FormulariosAbiertos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Set while a way out that the user already agreed to drop input for
    // runs: the questions it would meet on its way answer themselves.
    Q_PROPERTY(bool descartando READ descartando WRITE setDescartando NOTIFY descartandoChanged)

public:
    explicit FormulariosAbiertos(QObject *parent = nullptr);
    ~FormulariosAbiertos() override;

    // Whether `objeto` (a screen's view model) belongs to a form on show, in
    // any window: a tracker follows it through an item still there
    // (`CambiosFormulario::algunoSigue`), a listed page or open dialog
    // holds it in a property of its own, or it was declared in an open
    // dialog (a sheet's `id: vm`). Read from the screens as they are,
    // never from a flag: a page gone from its stack or covered by another, a
    // sheet closed or a root replaced (another account) does not show it.
    static bool muestra(const QObject *objeto);

    // Lists `formulario` (once) until `quitar` or its end.
    Q_INVOKABLE void poner(QObject *formulario);
    Q_INVOKABLE void quitar(QObject *formulario);
    // The one listed last whose input is not saved, or null; only those
    // inside `dentro` (its items, and dialogs made or shown by them) when
    // given. The forms that write as the user types write first.
    Q_INVOKABLE QObject *conCambios(QQuickItem *dentro = nullptr);
    // Closes the dialogs and sheets listed inside `dentro`: what they held
    // was dropped.
    Q_INVOKABLE void cerrarDentro(QQuickItem *dentro);
    // Where the focus goes back to when the user stays on a form after the
    // question `pregunta` (a popup) to leave it: the control of a listed
    // form (in its content, not its bar or footer) that last held the focus,
    // on the layer the focus was on (the window's content or one popup), not
    // the tab or button that tried to leave; null when none.
    Q_INVOKABLE QQuickItem *focoDelFormulario(QObject *pregunta);
    // Gives the focus back to `item`, when it is still shown and enabled.
    Q_INVOKABLE void devolverFoco(QQuickItem *item);

    bool descartando() const { return m_descartando; }
    void setDescartando(bool d);

signals:
    void descartandoChanged();

private:
    QList<QObject *> listados(QQuickItem *dentro);
    // Follows the focus of the window `item` is in, from now on.
    void seguirFoco(QQuickItem *item);
    bool enContenidoDeFormulario(const QQuickItem *item);
    // Notes whether the user's last press was a key.
    bool eventFilter(QObject *objeto, QEvent *evento) override;

    QList<QPointer<QObject>> m_lista;
    bool m_descartando = false;
    // The items that last held the focus, per window, latest last.
    QHash<QObject *, QList<QPointer<QQuickItem>>> m_focos;
    // Whether the last press was a key (not the mouse or a touch).
    bool m_conTeclado = false;
};
