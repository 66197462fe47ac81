pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Stock used on the order, each returnable while the order is open.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    signal preguntar(string titulo, string boton, var accion)
    signal usarAlmacen()
    titulo: "Material del almacén"
    // A closed order shows the section only when it has rows.
    visible: seccion.editable || seccion.vm.movimientos.length > 0
    Repeater {
        model: seccion.vm.movimientos
        delegate: FilaAccionable {
            id: filaMaterial
            required property var modelData
            required property int index
            objectName: "material" + index
            Accessible.name: filaMaterial.modelData.nombre + ", " + filaMaterial.modelData.cantidad
            Layout.fillWidth: true
            idFila: String(filaMaterial.modelData.id)
            acciones: seccion.editable ? [{texto: "Devolver…", icono: "edit-undo-symbolic", peligro: true, clave: "devolver"}] : []
            // The question names the material and how much goes back.
            onAccion: seccion.preguntar("¿Devolver " + filaMaterial.modelData.nombre + " (" + filaMaterial.modelData.cantidad
                                        + ") al almacén?", "Devolver",
                                        () => seccion.vm.devolver(filaMaterial.modelData.id))
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.fillWidth: true
                    text: filaMaterial.modelData.nombre
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
                Label {
                    text: filaMaterial.modelData.cantidad
                    textFormat: Text.PlainText
                    color: Tema.textoSecundario
                }
            }
        }
    }
    Button {
        objectName: "botonUsarAlmacen"
        visible: seccion.editable
        icon.name: "package-x-generic-symbolic"
        text: "Usar del almacén"
        onClicked: seccion.usarAlmacen()
    }
}
