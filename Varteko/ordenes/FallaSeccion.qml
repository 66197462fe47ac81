pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The reported fault, the technician's diagnosis and the estimate.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    titulo: "Falla y diagnóstico"
    Label {
        objectName: "fallaReportada"
        Layout.fillWidth: true
        text: seccion.vm.orden.fallaReportada ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    AreaEtiquetada {
        id: campoDiagnostico
        objectName: "campoDiagnostico"
        etiqueta: "Diagnóstico"
        placeholderText: "Diagnóstico del técnico"
        lineasMaximas: 6
        text: seccion.vm.orden.diagnostico ?? ""
        onTextEdited: seccion.vm.editar("diagnostico", campoDiagnostico.text)
        onEditingFinished: seccion.vm.confirmar()
    }
    CampoEtiquetado {
        id: campoPresupuesto
        objectName: "campoPresupuestoDetalle"
        visible: !(seccion.vm.orden.garantia ?? false)
        etiqueta: "Presupuesto"
        placeholderText: "$0"
        text: seccion.vm.orden.presupuesto ?? ""
        campo.horizontalAlignment: TextInput.AlignRight
        onTextEdited: seccion.vm.editar("presupuesto", campoPresupuesto.text)
        campo.onEditingFinished: seccion.vm.confirmar()
    }
}
