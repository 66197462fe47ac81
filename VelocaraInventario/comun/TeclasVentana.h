#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class QKeyEvent;

// Marks a form's or dialog's default button: Enter in a one-line field (or on
// anything else of the same dialog, sheet or page that does not take Enter
// itself) presses it while it is shown and enabled. It is no shortcut: Enter
// on a focused button presses that button, and a multi-line field keeps its
// new line. A dialog that deletes, sends or overwrites has none: its confirm
// button acts only when focused or clicked.
class TeclaPredeterminada : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem *boton READ boton WRITE setBoton NOTIFY botonChanged REQUIRED)
    // Off while the form leaves Enter alone (the button itself may still be enabled).
    Q_PROPERTY(bool enabled MEMBER m_enabled NOTIFY enabledChanged)

public:
    explicit TeclaPredeterminada(QObject *parent = nullptr);
    ~TeclaPredeterminada() override;

    QQuickItem *boton() const { return m_boton; }
    void setBoton(QQuickItem *boton);

    // The default button Enter on `foco` presses, or nullptr: of the marked
    // buttons shown and enabled in the focused item's own popup (or outside
    // every popup, with it), the one nearest to it.
    static QQuickItem *paraFoco(QQuickItem *foco);

signals:
    void botonChanged();
    void enabledChanged();

private:
    QPointer<QQuickItem> m_boton;
    bool m_enabled = true;
};

// The keyboard rules every window follows, in one place (an event filter on
// the application, installed by `prepararInterfaz`):
// - Enter on a focused button presses it (Qt Quick's buttons take only Space),
//   unless the button handles Enter itself; no Enter shortcut takes it first.
// - Enter elsewhere goes where Qt sends it (a list opens its row), then to
//   the form's default button (`TeclaPredeterminada`); a multi-line field
//   keeps it as a new line. No window shortcut runs on Enter.
// - Tab and Shift+Tab leave a multi-line field for the next or previous
//   control instead of typing a tab.
// - A control reached with Tab or Shift+Tab is scrolled into view in every
//   scrolled area it is in.
// - Tab and Shift+Tab among the buttons of a dialog's button box (the common
//   `BotonesDialogo`, and every other) follow the order they are drawn in,
//   which the box sets by their roles, not the order they were written in.
// - Two enabled shortcuts on one key (Qt runs neither) are reported as a
//   warning, which fails the window tests.
// - A page, dialog or sheet that opens holding the focus itself hands it to
//   its first field (`PrimerCampo`).
// - A menu opened from the keyboard (a row's Menu key or Shift+F10) marks
//   its first entry that can be chosen; opened with the mouse, none.
class TeclasVentana : public QObject
{
    Q_OBJECT

public:
    // Installs the rules on the application once.
    static void instalar();
    // Brings `item` into view in every scrolled area it is in, nearest first.
    static void mostrarEnSusAreas(QQuickItem *item);

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    using QObject::QObject;
    bool enterEnFoco(QQuickItem *item, QKeyEvent *tecla);
    static bool tabDesdeTexto(QObject *objeto, QKeyEvent *tecla);

    bool m_entregando = false;
    // Whether the last key or mouse press was a key's.
    bool m_porTeclado = false;
};
