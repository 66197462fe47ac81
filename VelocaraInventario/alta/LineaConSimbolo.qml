import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One line of an intake screen that a symbol opens: a warning, a checked
// value, a correction. The symbol takes the line's colour.
RowLayout {
    id: linea
    property string simbolo
    property alias text: etiqueta.text
    property color color: Tema.texto
    property int tamanoLetra: 14
    Layout.fillWidth: true
    spacing: 6
    Simbolo {
        objectName: "simboloLinea"
        Layout.alignment: Qt.AlignTop
        nombre: linea.simbolo
        color: linea.color
        tamano: linea.tamanoLetra + 2
    }
    Label {
        id: etiqueta
        Layout.fillWidth: true
        textFormat: Text.PlainText
        color: linea.color
        font.pixelSize: linea.tamanoLetra
        wrapMode: Text.WordWrap
    }
}
