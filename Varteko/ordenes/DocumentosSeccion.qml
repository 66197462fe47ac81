pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import Varteko

// The order's PDF documents.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    signal generar(bool entrega)
    titulo: "Documentos"
    Button {
        objectName: "botonPdfRecepcion"
        icon.name: "text-x-generic-symbolic"
        text: "Orden de recepción (PDF)"
        onClicked: seccion.generar(false)
    }
    Button {
        objectName: "botonPdfEntrega"
        visible: !seccion.editable && seccion.vm.existe
        icon.name: "x-office-document-symbolic"
        text: "Comprobante de entrega (PDF)"
        onClicked: seccion.generar(true)
    }
}
