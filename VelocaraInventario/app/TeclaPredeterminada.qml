import QtQuick
import QtQuick.Controls

// Enter (Return or the keypad's Enter) presses a dialog's or form's default
// button while that button is shown and enabled.
Shortcut {
    id: atajo
    // The default button (an AbstractButton of the style in use).
    required property var boton
    sequences: ["Return", "Enter"]
    enabled: !!atajo.boton && atajo.boton.enabled && atajo.boton.visible
    onActivated: atajo.boton.clicked()
}
