import QtQuick
import QtQuick.Controls
import VelocaraInventario

// A row or card that opens another screen or a picker: all of it reacts to a
// click, shows a pointing cursor and a hover highlight, takes the keyboard
// focus with Tab (marked by a frame) and opens with Enter or Space.
ItemDelegate {
    id: fila
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: fila.text
    Keys.onReturnPressed: fila.clicked()
    Keys.onEnterPressed: fila.clicked()
    // Enter on the row opens the row, not the form's default button
    // (`TeclaPredeterminada` is a shortcut, which would take it first).
    Keys.onShortcutOverride: event => event.accepted = (event.key === Qt.Key_Return || event.key === Qt.Key_Enter)

    background: Rectangle {
        color: fila.down ? Tema.tarjetaPresionada : fila.hovered ? Tema.resaltado : "transparent"
        border.width: fila.visualFocus ? 2 : 0
        border.color: Tema.foco
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
