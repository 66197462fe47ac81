import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import VelocaraComun

// A row or card that opens another screen or a picker: all of it reacts to a
// click, shows a pointing cursor and a hover highlight, takes the keyboard
// focus with Tab (marked by a frame) and opens with Enter or Space.
//
// It is a button, not a list delegate: screen readers and automation see a
// button named after its text (a check box when `checkable`), whose press
// does what a click does. A list delegate would be exposed as a list item,
// whatever role it is given, with "set focus" as its first action.
AbstractButton {
    id: fila
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true
    Accessible.name: fila.text
    Accessible.onPressAction: fila.clicked()
    Keys.onReturnPressed: fila.clicked()
    Keys.onEnterPressed: fila.clicked()

    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    padding: 6
    spacing: 6
    icon.width: 16
    icon.height: 16

    // The icon and text, for a row that brings no content of its own.
    contentItem: IconLabel {
        spacing: fila.spacing
        mirrored: fila.mirrored
        display: fila.display
        alignment: Qt.AlignLeft
        icon: fila.icon
        text: fila.text
        font: fila.font
        color: fila.palette.text
    }

    background: Rectangle {
        color: fila.down ? Tema.tarjetaPresionada : fila.hovered ? Tema.resaltado : "transparent"
        border.width: fila.visualFocus ? 2 : 0
        border.color: Tema.foco
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
}
