import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A caption block: the title small and secondary, then the whole text; or,
// with `lineas`, one line per entry (the workshop's bullets).
ColumnLayout {
    id: bloque
    property string titulo
    property string texto
    property var lineas: []
    Layout.fillWidth: true
    spacing: 4

    Label {
        text: bloque.titulo
        textFormat: Text.PlainText
        font.pixelSize: 11
        color: Tema.textoSecundario
    }
    Label {
        visible: bloque.lineas.length === 0
        Layout.fillWidth: true
        text: bloque.texto
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
    Repeater {
        model: bloque.lineas
        Label {
            required property string modelData
            Layout.fillWidth: true
            text: modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
    }
}
