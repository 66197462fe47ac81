import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A read-only line of a form or a detail screen: its label and the value
// (outside data, drawn as plain text).
RowLayout {
    id: fila
    property string etiqueta
    property string valor
    property color colorValor: Tema.texto
    Layout.fillWidth: true
    spacing: 8
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.etiqueta + ": " + fila.valor

    Label {
        Layout.preferredWidth: Tema.anchoEtiqueta
        Layout.alignment: Qt.AlignTop
        text: fila.etiqueta
        textFormat: Text.PlainText
        elide: Text.ElideRight
    }
    Label {
        objectName: "valor"
        Layout.fillWidth: true
        text: fila.valor
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignRight
        color: fila.colorValor
    }
}
