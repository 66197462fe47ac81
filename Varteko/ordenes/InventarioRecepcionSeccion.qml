pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// What was noted on intake: inventory, personal items and visible damage.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    visible: (seccion.vm.orden.inventario ?? "").length > 0 || (seccion.vm.orden.objetosPersonales ?? "").length > 0
             || (seccion.vm.orden.danosVisibles ?? "").length > 0
    titulo: "Inventario de recepción"
    Label {
        visible: text.length > 0
        Layout.fillWidth: true
        text: seccion.vm.orden.inventario ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Objetos personales"
        valor: seccion.vm.orden.objetosPersonales ?? ""
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Daños visibles"
        valor: seccion.vm.orden.danosVisibles ?? ""
    }
}
