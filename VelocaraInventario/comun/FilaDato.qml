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
// Laid out by hand, not by a row layout: a value that wraps changes the
// row's height with its width, and a nested layout could keep the label
// where an earlier pass put it, over the next row.
Item {
    id: fila
    property string etiqueta
    property string valor
    property bool etiquetaTenue: false
    property bool resaltado: false
    property bool negrita: false
    // At most this many lines of the value, cut short at the end (0: all of
    // them), where a long value from outside would push the rest away.
    property int lineas: 0
    property color colorValor: fila.resaltado ? Tema.rojo : Tema.texto
    readonly property real espacio: fila.etiquetaTenue ? 12 : 8
    Layout.fillWidth: true
    // The value's width on one line, read apart from the label that wraps
    // it, whose own sizes follow the width it is given.
    implicitWidth: (fila.etiquetaTenue ? etiquetaTexto.implicitWidth : Tema.anchoEtiqueta) + fila.espacio
                   + Math.ceil(unaLinea.advanceWidth)
    implicitHeight: Math.max(etiquetaTexto.implicitHeight, valorTexto.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: fila.etiqueta + ": " + fila.valor

    Label {
        id: etiquetaTexto
        width: fila.etiquetaTenue ? etiquetaTexto.implicitWidth : Math.min(Tema.anchoEtiqueta, fila.width)
        y: fila.etiquetaTenue ? Math.round((fila.height - etiquetaTexto.height) / 2) : 0
        text: fila.etiqueta
        textFormat: Text.PlainText
        elide: fila.etiquetaTenue ? Text.ElideNone : Text.ElideRight
        color: fila.etiquetaTenue ? Tema.textoSecundario : etiquetaTexto.palette.windowText
    }
    TextMetrics {
        id: unaLinea
        font: valorTexto.font
        text: fila.valor
    }
    Label {
        id: valorTexto
        objectName: fila.etiquetaTenue ? "valor:" + fila.etiqueta : "valor"
        x: etiquetaTexto.width + fila.espacio
        width: Math.max(0, fila.width - valorTexto.x)
        text: fila.valor
        textFormat: Text.PlainText
        // At word ends, and inside a word longer than the line.
        wrapMode: Text.Wrap
        maximumLineCount: fila.lineas > 0 ? fila.lineas : 2147483647
        elide: fila.lineas > 0 ? Text.ElideRight : Text.ElideNone
        horizontalAlignment: Text.AlignRight
        color: fila.colorValor
        font.weight: fila.negrita ? Font.DemiBold : Font.Normal
    }
}
