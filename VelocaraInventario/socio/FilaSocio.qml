pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import VelocaraInventario

// A line of the partner's screens: its label (with a second, smaller line
// when `detalle` has one) at the leading side and the value at the trailing
// side, the value at most half of the line; each cut short with "…" when
// longer. Laid out by hand, not by a row layout: the rows are built again on
// every reload of the panel, and a row layout whose value's limit follows its
// own width kept the widths of an earlier pass, cutting every value.
Item {
    id: fila
    property string etiqueta
    property string detalle
    property string valor
    property bool negrita
    readonly property real espacio: 8
    implicitWidth: Math.max(etiquetaTexto.implicitWidth, detalleTexto.implicitWidth) + fila.espacio
                   + valorTexto.implicitWidth
    implicitHeight: Math.max(etiquetas.implicitHeight, valorTexto.implicitHeight)

    Column {
        id: etiquetas
        width: Math.max(0, fila.width - valorTexto.width - fila.espacio)
        y: Math.round((fila.height - etiquetas.height) / 2)
        Label {
            id: etiquetaTexto
            width: etiquetas.width
            text: fila.etiqueta
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: fila.negrita
        }
        Label {
            id: detalleTexto
            width: etiquetas.width
            visible: fila.detalle !== ""
            text: fila.detalle
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Tema.textoSecundario
        }
    }
    Label {
        id: valorTexto
        width: Math.min(valorTexto.implicitWidth, fila.width / 2)
        x: fila.width - valorTexto.width
        y: Math.round((fila.height - valorTexto.height) / 2)
        text: fila.valor
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.bold: fila.negrita
    }
}
