pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The hand-over of a delivered order.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    objectName: "seccionEntrega"
    visible: !seccion.editable && seccion.vm.existe
    titulo: "Entrega"
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Km de salida"
        valor: seccion.vm.orden.kmEntrega ?? ""
    }
    Label {
        visible: text.length > 0
        Layout.fillWidth: true
        text: seccion.vm.orden.trabajosRealizados ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Cobrado al cliente"
        valor: seccion.vm.orden.cobrado ?? ""
    }
    FilaDato {
        objectName: "recibio"
        etiqueta: "Recibió"
        valor: seccion.vm.orden.recibioNombre ?? ""
    }
}
