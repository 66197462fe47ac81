pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// What the order costs: each payer's part, the workshop's cost and the profit.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    objectName: "seccionCostos"
    titulo: "Costos"
    pie: (seccion.vm.costos.sinCargos ?? false) ? "Se calcula con las refacciones, el material y la mano de obra registrados." : ""
    Repeater {
        model: seccion.vm.costos.bloques ?? []
        // A column, not a layout: a payer's lines keep their own heights
        // however the section is laid out around them.
        delegate: Column {
            id: bloque
            required property var modelData
            Layout.fillWidth: true
            spacing: 4
            FilaDato {
                width: bloque.width
                etiqueta: bloque.modelData.pagador
                valor: bloque.modelData.venta
            }
            RowLayout {
                visible: bloque.modelData.conPagado
                width: bloque.width
                Label {
                    text: bloque.modelData.pagado
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
                Item { Layout.fillWidth: true }
                Label {
                    text: bloque.modelData.saldo
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: bloque.modelData.liquidado ? Tema.verde : Tema.naranja
                }
            }
        }
    }
    Label {
        objectName: "avisoGarantia"
        visible: text.length > 0
        Layout.fillWidth: true
        text: seccion.vm.costos.avisoGarantia ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: Tema.naranja
    }
    FilaDato {
        etiqueta: "Costo para el taller"
        valor: seccion.vm.costos.costoTaller ?? ""
    }
    FilaDato {
        etiqueta: "Utilidad"
        valor: seccion.vm.costos.utilidad ?? ""
        colorValor: (seccion.vm.costos.utilidadNegativa ?? false) ? Tema.rojo : Tema.texto
    }
}
