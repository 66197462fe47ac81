import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A section of an order form: a header, its rows and an optional footer
// (orange when it warns).
ColumnLayout {
    id: seccion
    property string titulo
    property string pie
    property bool pieAviso: false
    property string icono
    default property alias filas: contenido.data
    Layout.fillWidth: true
    spacing: 6

    RowLayout {
        visible: seccion.titulo.length > 0
        spacing: 6
        Simbolo {
            visible: seccion.icono.length > 0
            nombre: seccion.icono
            tamano: 16
            color: Tema.textoSecundario
        }
        Label {
            text: seccion.titulo
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: Tema.textoSecundario
        }
    }
    Frame {
        Layout.fillWidth: true
        ColumnLayout {
            id: contenido
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
        }
    }
    Label {
        objectName: "pieSeccion"
        visible: seccion.pie.length > 0
        Layout.fillWidth: true
        text: seccion.pie
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: seccion.pieAviso ? Tema.naranja : Tema.textoSecundario
    }
}
