import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A data row of the unit screens: the title in the secondary colour at the
// leading side, the value at the trailing side (red when highlighted), its
// lines aligned to the trailing edge when it wraps.
RowLayout {
    id: fila
    property string titulo
    property string valor
    property bool resaltado: false
    property bool negrita: false
    property color colorValor: fila.resaltado ? Tema.rojo : Tema.texto
    Layout.fillWidth: true
    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.titulo + ": " + fila.valor

    Label {
        text: fila.titulo
        textFormat: Text.PlainText
        color: Tema.textoSecundario
        Layout.alignment: Qt.AlignVCenter
    }
    Label {
        objectName: "valor:" + fila.titulo
        Layout.fillWidth: true
        text: fila.valor
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        color: fila.colorValor
        font.weight: fila.negrita ? Font.DemiBold : Font.Normal
    }
}
