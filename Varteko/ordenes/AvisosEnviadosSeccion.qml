pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The notices sent to the customer.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    objectName: "seccionAvisos"
    visible: seccion.vm.avisos.length > 0
    titulo: "Avisos enviados"
    Repeater {
        model: seccion.vm.avisos
        delegate: ColumnLayout {
            id: filaAviso
            required property var modelData
            spacing: 2
            Label {
                text: filaAviso.modelData.estado
                textFormat: Text.PlainText
                font.bold: true
            }
            Label {
                text: filaAviso.modelData.fecha
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Tema.textoSecundario
            }
        }
    }
}
