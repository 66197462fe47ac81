import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A read-only line of a form, a detail screen or a unit screen: its label at
// the leading side and the value (outside data, drawn as plain text) at the
// trailing side, its lines aligned to the trailing edge when it wraps.
// A form lines its labels up in one column, cut short when too long; the
// unit screens (`etiquetaTenue`) show each label whole at its own width in
// the secondary colour, and name the value after it ("valor:<etiqueta>").
RowLayout {
    id: fila
    property string etiqueta
    property string valor
    property bool etiquetaTenue: false
    property bool resaltado: false
    property bool negrita: false
    property color colorValor: fila.resaltado ? Tema.rojo : Tema.texto
    Layout.fillWidth: true
    spacing: fila.etiquetaTenue ? 12 : 8
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.etiqueta + ": " + fila.valor

    Label {
        id: etiquetaTexto
        Layout.preferredWidth: fila.etiquetaTenue ? -1 : Tema.anchoEtiqueta
        Layout.minimumWidth: fila.etiquetaTenue ? etiquetaTexto.implicitWidth : 0
        Layout.alignment: fila.etiquetaTenue ? Qt.AlignVCenter : Qt.AlignTop
        text: fila.etiqueta
        textFormat: Text.PlainText
        elide: fila.etiquetaTenue ? Text.ElideNone : Text.ElideRight
        color: fila.etiquetaTenue ? Tema.textoSecundario : etiquetaTexto.palette.windowText
    }
    Label {
        objectName: fila.etiquetaTenue ? "valor:" + fila.etiqueta : "valor"
        Layout.fillWidth: true
        text: fila.valor
        textFormat: Text.PlainText
        // At word ends, and inside a word longer than the line.
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignRight
        color: fila.colorValor
        font.weight: fila.negrita ? Font.DemiBold : Font.Normal
    }
}
