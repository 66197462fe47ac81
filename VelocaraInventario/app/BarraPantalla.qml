import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The bar of a page pushed on a navigation stack: the way back, the title,
// and the page's own actions at the trailing end.
ToolBar {
    id: barra
    property string titulo
    property bool puedeVolver: true
    default property alias acciones: lugarAcciones.data

    signal atras()

    RowLayout {
        anchors.fill: parent
        spacing: 4
        ToolButton {
            objectName: "botonAtras"
            visible: barra.puedeVolver
            text: "\u2039 Atrás"
            onClicked: barra.atras()
        }
        Label {
            objectName: "tituloPagina"
            Layout.fillWidth: true
            leftPadding: barra.puedeVolver ? 0 : 8
            text: barra.titulo
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 17
            font.bold: true
        }
        RowLayout {
            id: lugarAcciones
            spacing: 4
        }
    }
}
