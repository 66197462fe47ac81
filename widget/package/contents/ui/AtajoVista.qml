import QtQuick 2.15
import QtQuick.Controls.impl 2.15

// One tile: its icon (from the desktop's icon theme) and caption over a gradient of its colour. A tap (or
// Enter or Space when it has the focus) opens the tile's URL.
Item {
    id: vista

    required property string icono
    required property string titulo
    required property color color
    required property string url

    function abrir() {
        Qt.openUrlExternally(vista.url)
    }

    implicitWidth: 150
    implicitHeight: 150
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: vista.titulo
    Accessible.onPressAction: vista.abrir()
    Keys.onReturnPressed: vista.abrir()
    Keys.onEnterPressed: vista.abrir()
    Keys.onSpacePressed: vista.abrir()

    Rectangle {
        anchors.fill: parent
        radius: 20
        border.width: vista.activeFocus ? 2 : 0
        border.color: "white"
        gradient: Gradient {
            GradientStop { position: 0.0; color: Qt.lighter(vista.color, 1.25) }
            GradientStop { position: 1.0; color: vista.color }
        }
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 8

        IconImage {
            objectName: "icono"
            anchors.horizontalCenter: parent.horizontalCenter
            name: vista.icono
            color: "white"
            sourceSize.width: 32
            sourceSize.height: 32
        }
        Text {
            textFormat: Text.PlainText
            width: parent.width
            text: vista.titulo
            color: "white"
            font.pixelSize: 15
            font.weight: Font.DemiBold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }

    TapHandler {
        onTapped: vista.abrir()
    }
}
