import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A data row of the unit screens: the title in the secondary colour at the
// leading side, the value at the trailing side (red when highlighted), its
// lines aligned to the trailing edge when it wraps.
Item {
    id: fila
    property string titulo
    property string valor
    property bool resaltado: false
    property bool negrita: false
    property color colorValor: fila.resaltado ? Tema.rojo : Tema.texto
    Layout.fillWidth: true
    implicitWidth: etiqueta.implicitWidth + 12 + valorTexto.implicitWidth
    implicitHeight: Math.max(etiqueta.implicitHeight, valorTexto.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.titulo + ": " + fila.valor

    Label {
        id: etiqueta
        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        text: fila.titulo
        textFormat: Text.PlainText
        color: Tema.textoSecundario
    }
    Label {
        id: valorTexto
        objectName: "valor:" + fila.titulo
        anchors.left: etiqueta.right
        anchors.leftMargin: 12
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        text: fila.valor
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignRight
        wrapMode: Text.Wrap
        color: fila.colorValor
        font.weight: fila.negrita ? Font.DemiBold : Font.Normal
    }
}
