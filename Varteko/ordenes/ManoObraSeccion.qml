pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Labour recorded on the order.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    signal preguntar(string titulo, string boton, var accion)
    signal registrarTrabajo()
    titulo: "Mano de obra"
    // A closed order shows the section only when it has rows.
    visible: seccion.editable || seccion.vm.trabajos.length > 0
    Repeater {
        model: seccion.vm.trabajos
        delegate: FilaAccionable {
            id: filaTrabajo
            required property var modelData
            required property int index
            objectName: "trabajo" + index
            idFila: String(filaTrabajo.modelData.id)
            Accessible.name: filaTrabajo.modelData.descripcion + ", " + filaTrabajo.modelData.detalle
            Layout.fillWidth: true
            acciones: seccion.editable ? [{texto: "Eliminar…", icono: "user-trash-symbolic", peligro: true, clave: "eliminar"}] : []
            // The question names the entry by its description.
            onAccion: seccion.preguntar("¿Eliminar la mano de obra «" + filaTrabajo.modelData.descripcion + "»?", "Eliminar",
                                        () => seccion.vm.eliminarTrabajo(filaTrabajo.modelData.id))
            Label {
                Layout.fillWidth: true
                text: filaTrabajo.modelData.descripcion
                textFormat: Text.PlainText
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: filaTrabajo.modelData.detalle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Tema.textoSecundario
            }
        }
    }
    Button {
        visible: seccion.editable
        icon.name: "appointment-new-symbolic"
        text: "Registrar mano de obra"
        onClicked: seccion.registrarTrabajo()
    }
}
