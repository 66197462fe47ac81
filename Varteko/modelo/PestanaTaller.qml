import QtQuick
import QtQuick.Controls

// One tab of the workshop frame: an icon, its title and, when the count is
// not zero, a badge with it.
TabButton {
    id: boton
    property string titulo
    property int insignia: 0

    text: boton.titulo // texto propio
    display: AbstractButton.TextBesideIcon
    Accessible.name: boton.insignia > 0 ? boton.titulo + ", " + boton.insignia : boton.titulo
    Keys.onReturnPressed: boton.TabBar.tabBar.setCurrentIndex(boton.TabBar.index)
    Keys.onEnterPressed: boton.TabBar.tabBar.setCurrentIndex(boton.TabBar.index)

    // The keyboard focus is marked: the style draws no mark on a tab.
    Rectangle {
        objectName: "marcaFoco"
        visible: boton.visualFocus
        anchors.fill: parent
        anchors.margins: 2
        radius: 3
        color: "transparent"
        border.width: 2
        border.color: boton.palette.highlight
    }

    Rectangle {
        objectName: "insignia"
        visible: boton.insignia > 0
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: 4
        height: 18
        width: Math.max(18, cuenta.implicitWidth + 8)
        radius: 9
        color: boton.palette.highlight
        Label {
            id: cuenta
            anchors.centerIn: parent
            text: boton.insignia
            textFormat: Text.PlainText
            color: boton.palette.highlightedText
            font.pixelSize: 11
            font.bold: true
        }
    }
}
