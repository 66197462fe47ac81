#pragma once

class QEvent;
class QQuickItem;

// What the user pastes into a text field or area (Ctrl+V, Shift+Insert, the
// middle button's selection paste) and what an input method commits, taken
// before the control takes it: cut to the room the control's length limit
// (`LimiteTexto`) leaves once the selection is replaced, and in capitals where
// the field asks for them (`Mayusculas`). So a paste of megabytes is never
// inserted and laid out whole only to be cut afterwards.
//
// A paste taken here goes in as the control's own paste would: in place of
// the selection or at the cursor, the cursor after it, what it holds kept as
// a plain paste keeps it (line breaks and tabs included), one step of undo
// apart from what was typed before and after it. A paste or a commit that the
// control would take as it is is left to the control.
//
// Both attached properties filter the control's events and call this one
// path; whichever sees an event first takes it, and the other then lets it
// through as it is.
namespace EntradaTexto {

// True when `evento` was a paste taken here, and the control must not see it.
// An input method's commit that had to change is sent to the control again,
// changed.
bool tomar(QQuickItem *item, QEvent *evento);

} // namespace EntradaTexto
