import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A workshop tab whose screen is not built yet: names it, says so, and tells
// what the workshop's store already holds for it.
Item {
    id: pagina
    property string titulo
    property string detalle

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 12
        Label {
            objectName: "tituloPendiente"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: pagina.titulo
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "avisoPendiente"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Esta pantalla todavía no está disponible."
            textFormat: Text.PlainText
            opacity: 0.7
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "detallePendiente"
            visible: pagina.detalle.length > 0
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: pagina.detalle
            textFormat: Text.PlainText
            opacity: 0.7
            wrapMode: Text.WordWrap
        }
    }
}
