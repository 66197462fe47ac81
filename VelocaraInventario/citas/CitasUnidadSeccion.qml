pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Citas de taller, detallado y lavado" of one unit (a VehiculoListado): its
// pending appointments, their actions (context menu or the row's menu button; cancelling asks
// first) and the button that books another one.
ColumnLayout {
    id: seccion
    required property var vehiculo
    required property string vehiculoId
    readonly property CitasListaViewModel vm: Aplicacion.citas.nuevaListaCitas(seccion.vehiculoId)
    spacing: Tema.espacio

    Component.onCompleted: seccion.vm.pedirCarga()

    Label { textFormat: Text.PlainText; text: "Citas de taller, detallado y lavado"; font.bold: true; color: Tema.textoSecundario }
    Button {
        objectName: "botonAgendarCitaUnidad"
        icon.name: "appointment-new"
        text: "Agendar cita"
        onClicked: {
            const hoja = agendar.createObject(seccion, {vehiculo: seccion.vehiculo})
            hoja.closed.connect(hoja.destroy)
            hoja.open()
        }
    }
    Label {
        Layout.fillWidth: true
        visible: seccion.vm.hayError
        text: seccion.vm.error
        textFormat: Text.PlainText
        color: Tema.rojo
        wrapMode: Text.WordWrap
    }
    Label {
        textFormat: Text.PlainText
        visible: seccion.vm.vacia && !seccion.vm.cargando
        text: "No hay citas pendientes para esta unidad."
        color: Tema.textoSecundario
    }
    Repeater {
        model: seccion.vm.filas
        delegate: FilaAccionable {
            id: renglon
            required property var modelData
            Layout.fillWidth: true
            idFila: renglon.modelData.id
            acciones: [
                {texto: "Cancelar", icono: "edit-delete", peligro: true, clave: "cancelar"},
                {texto: "Completar", icono: "dialog-ok-apply", peligro: false, clave: "completar"}
            ]
            onAccion: clave => {
                if (clave === "cancelar")
                    confirmacion.pedir(renglon.modelData.id)
                else
                    seccion.vm.completarCita(renglon.modelData.id)
            }
            FilaCita {
                datos: renglon.modelData
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: Tema.textoSecundario
        text: "Cada cita ocupa 30 minutos del calendario de la sucursal y nunca se empalma con otra. Haz clic derecho en una cita para cancelarla o marcarla como completada."
    }
    Component {
        id: agendar
        AgendarCitaView {}
    }
    Dialog {
        id: confirmacion
        objectName: "confirmarCancelarCitaUnidad"
        property string citaId
        function pedir(id: string) {
            confirmacion.citaId = id
            confirmacion.open()
        }
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Cancelar esta cita?"
        Label { textFormat: Text.PlainText; width: 400; wrapMode: Text.WordWrap; text: "La cita deja de estar pendiente y su horario queda libre." }
        footer: BotonesDialogo {
            Button {
                text: "No"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmacion.close()
            }
            Button {
                text: "Cancelar cita"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                icon.name: "edit-delete"
                palette.buttonText: Tema.rojo
                onClicked: {
                    seccion.vm.cancelarCita(confirmacion.citaId)
                    confirmacion.close()
                }
            }
        }
    }
}
