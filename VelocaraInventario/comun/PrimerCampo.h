#pragma once

#include <QQuickItem>

// Where the keyboard goes when a screen opens. Qt hands the focus to the
// screen itself (a page shown on a stack, a dialog, sheet or drawer that
// opened), not to anything inside it, so the user would have to Tab through
// the bar first. `TeclasVentana` (which installs this with the other keyboard
// rules) passes such focus on to the screen's first field: the first item,
// in the order Tab goes through the screen, that takes input (a text field
// that can be edited, a choice, a toggle, a list or grid with rows reached
// by Tab).
// A screen whose content comes a moment later (a day's free hours, a list
// that fills in) gets it then, and while the user has not pressed a key or a
// mouse button since, the focus follows a field that shows up before the one
// it is on. A screen that puts its focus somewhere itself (a question on its
// safe button) keeps it; one without fields keeps it on itself, where Tab
// starts.
namespace PrimerCampo {

// Whether `item`, holding the focus itself, is a screen that shows: a page of
// a stack, or the item of a dialog, sheet or drawer (not of a menu, a tool tip
// or a combo box's list).
bool esPantalla(const QQuickItem *item);

// Whether `item` takes input, as opposed to a button or a label.
bool esCampo(const QQuickItem *item);

// The first field of `pantalla` in Tab order, or nullptr when it has none
// shown and enabled.
QQuickItem *de(QQuickItem *pantalla);

// `pantalla` took the focus itself: hands it on to its first field.
void pasarFoco(QQuickItem *pantalla, Qt::FocusReason motivo);

// The user pressed a key or a mouse button: the focus stays where it is.
void entradaDelUsuario();

} // namespace PrimerCampo
