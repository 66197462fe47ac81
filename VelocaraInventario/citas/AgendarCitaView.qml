// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Agendar cita" for one unit: the kind, the day and a free slot, and notes.
// "Agendar" (Enter) books; a failure keeps the sheet open with its text.
HojaCitas {
    id: hoja
    objectName: "agendarCita"
    title: "Agendar cita"
    required property var vehiculo
    readonly property AgendarCitaViewModel vm: Aplicacion.citas.nuevaAgenda(hoja.vehiculo)
    signal agendada()
    // The booking goes on if the sheet is closed; the list reloads when it
    // answers, and a failure is told by the window, which opens the sheet
    // again with what it held (`borrador`) and that failure (`fallaPrevia`).
    enCamino: hoja.vm !== null && hoja.vm.guardando
    property var borrador: undefined
    property string fallaPrevia: ""
    estado: [hoja.vm ? hoja.vm.tipo : 0, hoja.vm ? hoja.vm.notas : ""]
    // Put back once open: what comes back was not sent, so leaving asks.
    onOpened: if (hoja.vm && hoja.borrador !== undefined) hoja.vm.restaurar(hoja.borrador, hoja.fallaPrevia)

    Connections {
        target: hoja.vm
        function onAgendada() {
            hoja.agendada()
        }
        function onCerrar() {
            hoja.close()
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width - Tema.margen
            spacing: Tema.espacio
            Label {
                visible: text !== ""
                text: hoja.vm ? hoja.vm.tituloUnidad : ""
                textFormat: Text.PlainText
                font.bold: true
            }
            Label { textFormat: Text.PlainText; text: "Tipo de cita" }
            TabBar {
                objectName: "tipoCita"
                Layout.fillWidth: true
                currentIndex: hoja.vm ? hoja.vm.tipo : 0
                onCurrentIndexChanged: if (hoja.vm) hoja.vm.tipo = currentIndex
                Accessible.name: "Tipo de cita"
                TabButton { text: "Taller" }
                TabButton { text: "Detallado" }
                TabButton { text: "Lavado" }
            }
            Loader {
                Layout.fillWidth: true
                active: hoja.vm !== null
                sourceComponent: HorariosSeccion {
                    vm: hoja.vm
                }
            }
            Label { textFormat: Text.PlainText; text: "Notas (opcional)"; font.bold: true }
            TextArea {
                LimiteTexto.usual: 2000
                objectName: "notasCita"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                placeholderText: "Qué revisar o qué servicio necesita"
                Accessible.name: "Notas (opcional)"
                wrapMode: TextEdit.Wrap
                text: hoja.vm ? hoja.vm.notas : ""
                onTextChanged: if (hoja.vm) hoja.vm.notas = text
            }
            LineaConSimbolo {
                objectName: "errorAgendarCita"
                visible: hoja.vm !== null && hoja.vm.hayError
                simbolo: "exclamationmark.triangle.fill"
                text: hoja.vm ? hoja.vm.error : ""
                color: Tema.rojo
                tamanoLetra: 12
            }
        }
    }
    footer: BotonesDialogo {
        Button {
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
        Button {
            id: agendar
            objectName: "botonAgendarCita"
            text: hoja.vm && hoja.vm.guardando ? "Agendando…" : "Agendar" // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            font.bold: true
            enabled: hoja.vm !== null && hoja.vm.puedeAgendar
            onClicked: hoja.vm.agendarCita()
        }
    }
    TeclaPredeterminada {
        boton: agendar
    }
}
