import QtQuick
import QtQuick.Controls
import VelocaraComun

// A row or card that opens another screen or a picker: all of it reacts to a
// click, shows a pointing cursor and a hover highlight, takes the keyboard
// focus with Tab (marked by a frame) and opens with Enter or Space.
ItemDelegate {
    id: fila
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.role: Accessible.Button
    Accessible.name: fila.text
    Accessible.onPressAction: fila.clicked()
    Keys.onReturnPressed: fila.clicked()
    Keys.onEnterPressed: fila.clicked()

    background: Rectangle {
        color: fila.down ? Tema.tarjetaPresionada : fila.hovered ? Tema.resaltado : "transparent"
        border.width: fila.visualFocus ? 2 : 0
        border.color: Tema.foco
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
