import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtQuick.Shapes

// The sign-in screen's controls with nothing behind them: the least any
// program showing that screen has to do.
ApplicationWindow {
    width: 1100
    height: 760
    visible: true
    title: "Velocara Inventario"

    SystemPalette {
        id: paleta
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 520)
        spacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Item {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 64
                implicitHeight: 44
                Shape {
                    anchors.fill: parent
                    ShapePath {
                        strokeWidth: 0
                        fillColor: paleta.highlight
                        startX: 4; startY: 30
                        PathLine { x: 10; y: 16 }
                        PathLine { x: 20; y: 6 }
                        PathLine { x: 44; y: 6 }
                        PathLine { x: 54; y: 16 }
                        PathLine { x: 60; y: 30 }
                        PathLine { x: 60; y: 36 }
                        PathLine { x: 4; y: 36 }
                    }
                }
                Rectangle { x: 12; y: 30; width: 12; height: 12; radius: 6; color: paleta.highlight }
                Rectangle { x: 40; y: 30; width: 12; height: 12; radius: 6; color: paleta.highlight }
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "velocara inventario"
                font.bold: true
                font.pixelSize: 28
            }
            Label {
                Layout.fillWidth: true
                text: "Iniciá sesión con la cuenta que te dio tu administrador"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12
            TextField {
                Layout.fillWidth: true
                placeholderText: "Email"
                focus: true
            }
            TextField {
                Layout.fillWidth: true
                placeholderText: "Contraseña"
                echoMode: TextInput.Password
            }
        }
        Label {
            visible: false
            text: ""
        }
        Button {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            highlighted: true
            enabled: false
            text: "Iniciar sesión"
            BusyIndicator {
                anchors.centerIn: parent
                running: false
                visible: running
            }
        }
        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "¿Eres socio?"
                font.pixelSize: 12
            }
            Button {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 375
                text: "Iniciar sesión con Apple"
            }
            Label {
                Layout.alignment: Qt.AlignHCenter
                text: "No disponible en esta computadora"
                font.pixelSize: 11
            }
        }
    }
}
