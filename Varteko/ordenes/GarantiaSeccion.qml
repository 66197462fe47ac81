pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The warranty claim: certificate, claim number, its state and the authorised amount.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    objectName: "seccionGarantia"
    visible: seccion.vm.orden.garantia ?? false
    titulo: "Garantía Tavri"
    icono: "security-high-symbolic"
    pie: "No repares sin número de reclamo autorizado: Tavri no paga trabajos sin autorización previa."
    CampoEtiquetado {
        id: campoCertificado
        objectName: "campoCertificadoDetalle"
        etiqueta: "Número de certificado"
        mayusculas: true
        text: seccion.vm.orden.certificadoTavri ?? ""
        onTextEdited: seccion.vm.editar("certificadoTavri", campoCertificado.text)
        campo.onEditingFinished: seccion.vm.confirmar()
    }
    CampoEtiquetado {
        id: campoReclamo
        objectName: "campoReclamo"
        etiqueta: "Número de reclamo"
        mayusculas: true
        text: seccion.vm.orden.numeroReclamo ?? ""
        onTextEdited: seccion.vm.editar("numeroReclamo", campoReclamo.text)
        campo.onEditingFinished: seccion.vm.confirmar()
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Estado del reclamo"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: comboReclamo
            objectName: "comboReclamo"
            Layout.fillWidth: true
            model: seccion.vm.estadosReclamo()
            currentIndex: seccion.vm.estadosReclamo().indexOf(seccion.vm.orden.estadoReclamo ?? "")
            Accessible.name: "Estado del reclamo"
            onActivated: indice => seccion.vm.cambiarEstadoReclamo(comboReclamo.textAt(indice))
            delegate: ItemDelegate {
                required property int index
                required property string modelData
                width: comboReclamo.width
                text: modelData // texto propio
                highlighted: comboReclamo.highlightedIndex === index
            }
        }
    }
    CampoEtiquetado {
        id: campoMonto
        objectName: "campoMontoAutorizado"
        etiqueta: "Monto autorizado"
        placeholderText: "$0"
        text: seccion.vm.orden.montoAutorizado ?? ""
        campo.horizontalAlignment: TextInput.AlignRight
        onTextEdited: seccion.vm.editar("montoAutorizado", campoMonto.text)
        campo.onEditingFinished: seccion.vm.confirmar()
    }
}
