pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Type, times, technician, promise and state of an order.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    signal cambiarEstado(string titulo)
    FilaDato {
        etiqueta: "Tipo"
        valor: seccion.vm.orden.tipo ?? ""
    }
    FilaDato {
        etiqueta: "Recibido"
        valor: seccion.vm.orden.recibido ?? ""
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Técnico"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: comboTecnico
            objectName: "comboTecnico"
            Layout.fillWidth: true
            model: seccion.vm.tecnicos
            currentIndex: seccion.vm.indiceTecnico
            Accessible.name: "Técnico"
            onActivated: indice => seccion.vm.asignarTecnico(indice)
            // The picker's own text colour on its face (never the
            // highlighted text's).
            contentItem: EtiquetaPlana {
                leftPadding: 8
                text: comboTecnico.displayText
                color: comboTecnico.palette.buttonText
            }
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                width: comboTecnico.width
                contentItem: EtiquetaPlana {}
                text: modelData
                highlighted: comboTecnico.highlightedIndex === index
            }
        }
    }
    SelectorFechaHora {
        id: campoPromesa
        objectName: "campoPromesaDetalle"
        readonly property var partes: FechaHoraTaller.partes(seccion.vm.orden.fechaPromesa ?? "")
        Layout.fillWidth: true
        visible: seccion.vm.orden.tienePromesa ?? false
        etiqueta: "Promesa"
        fecha: campoPromesa.partes.dia
        hora: campoPromesa.partes.hora
        minuto: campoPromesa.partes.minuto
        onElegido: (dia, hora, minuto) => {
            seccion.vm.editar("fechaPromesa", FechaHoraTaller.texto(dia, hora, minuto))
            seccion.vm.confirmar()
        }
    }
    RowLayout {
        visible: seccion.editable
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Estado"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: comboEstado
            objectName: "comboEstado"
            Layout.fillWidth: true
            model: ApoyoOrdenes.estadosElegibles()
            currentIndex: ApoyoOrdenes.estadosElegibles().indexOf(seccion.vm.orden.estado ?? "")
            Accessible.name: "Estado"
            onActivated: indice => seccion.cambiarEstado(comboEstado.textAt(indice))
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                width: comboEstado.width
                icon.name: ApoyoOrdenes.iconoEstado(modelData)
                text: modelData // texto propio
                highlighted: comboEstado.highlightedIndex === index
            }
        }
    }
    RowLayout {
        visible: !seccion.editable
        Layout.fillWidth: true
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Estado"
            textFormat: Text.PlainText
        }
        Item { Layout.fillWidth: true }
        EtiquetaEstado {
            objectName: "etiquetaEntregado"
            estado: seccion.vm.orden.estado ?? ""
        }
    }
    FilaDato {
        visible: !seccion.editable && (seccion.vm.orden.entregadoEl ?? "").length > 0
        etiqueta: "Entregado"
        valor: seccion.vm.orden.entregadoEl ?? ""
    }
}
