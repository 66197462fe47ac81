import QtQuick
import QtQuick.Controls

// The place of a screen that arrives with its own work: its title and one
// sentence saying so. Nothing behind it acts.
Page {
    id: pendiente
    objectName: "pendienteInventario"
    property string titulo
    property string mensaje

    header: ToolBar {
        Row {
            anchors.fill: parent
            spacing: 8
            ToolButton {
                text: "\u2039"
                font.pixelSize: 22
                visible: pendiente.StackView.view !== null
                onClicked: pendiente.StackView.view.pop()
            }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: pendiente.titulo
                textFormat: Text.PlainText
                font.bold: true
            }
        }
    }

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: pendiente.mensaje
        textFormat: Text.PlainText
        opacity: 0.7
    }
}
