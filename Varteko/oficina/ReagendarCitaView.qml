import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// The sheet that moves an appointment to another day and free hour, and by
// default tells the customer by WhatsApp. "Guardar" waits for an hour of the
// day on show and for a save under way; a failed move keeps the sheet open.
// A new day, hour or WhatsApp choice not yet saved asks before Escape,
// "Cancelar" or closing the program drop it. While the move is being sent
// they close the sheet at once: the move goes on, and a refusal is told
// below the workshop's tabs, from where the sheet opens again with the day,
// hour and WhatsApp choice that were sent (`borrador`) and the reason
// (`fallaPrevia`).
DialogoFormulario {
    id: hoja
    objectName: "hojaReagendar"
    property alias agenda: vm.agenda
    property alias citaId: vm.citaId
    property var borrador: undefined
    property string fallaPrevia: ""
    signal terminado(string aviso)
    onOpened: if (hoja.borrador !== undefined) vm.restaurar(hoja.borrador, hoja.fallaPrevia)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 560, 560)
    modal: true
    title: "Reagendar"
    enCamino: vm.guardando

    ReagendarCitaViewModel {
        id: vm
        onCerrar: aviso => {
            hoja.terminado(aviso)
            hoja.close()
        }
    }

    FocusScope {
        anchors.fill: parent
        implicitHeight: columna.implicitHeight
        Keys.onReturnPressed: guardar.clicked()
        Keys.onEnterPressed: guardar.clicked()
        ColumnLayout {
            id: columna
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
            FilaDato {
                objectName: "fechaActual"
                etiqueta: "Actual"
                valor: vm.actual
            }
            Label {
                Layout.topMargin: 8
                text: "Nueva fecha"
                textFormat: Text.PlainText
                font.bold: true
            }
            SelectorDia {
                Layout.fillWidth: true
                alLado: true
                anchoEtiqueta: 90
                etiqueta: "Día"
                fecha: vm.dia
                minimo: vm.diaMinimo
                onElegido: dia => vm.elegirDia(dia)
            }
            SelectorHora {
                Layout.fillWidth: true
                horas: vm.horas
            }
            Interruptor {
                objectName: "avisarCliente"
                Layout.topMargin: 8
                text: "Avisar al cliente por WhatsApp"
                checked: vm.avisar
                onToggled: vm.avisar = checked
            }
            Label {
                objectName: "errorReagendar"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
        }
    }

    footer: BotonesDialogo {
        Button {
            objectName: "cancelarReagendar"
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
        Button {
            id: guardar
            objectName: "guardarReagendar"
            text: vm.guardando ? "Guardando…" : "Guardar" // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            enabled: vm.horas.hora.length > 0 && !vm.guardando
            onClicked: if (guardar.enabled) vm.guardar()
        }
    }

    onClosed: hoja.destroy()
}
