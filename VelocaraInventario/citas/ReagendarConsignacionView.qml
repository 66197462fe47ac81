// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Reagendar consignación": the visit as it was, the day and its free slots;
// "Reagendar" (Enter) moves it, "Cancelar" (Escape) sends nothing.
HojaCitas {
    id: hoja
    objectName: "reagendarConsignacion"
    title: "Reagendar consignación"
    property ListaConsignasBase lista
    property string citaId
    // Opened again from a failure's notice: the visit and day it held, and that failure.
    property var borrador: undefined
    property string fallaPrevia: ""
    readonly property ReagendarConsignacionViewModel vm: hoja.borrador !== undefined
        ? Aplicacion.citas.reabrirReagendar(hoja.borrador, hoja.lista)
        : hoja.citaId !== "" && hoja.lista ? Aplicacion.citas.nuevoReagendar(hoja.lista, hoja.citaId) : null
    signal reagendada()
    // The move goes on if the sheet is closed; the list reloads when it
    // answers, and a failure is told by the window.
    enCamino: hoja.vm !== null && hoja.vm.guardando
    onOpened: if (hoja.vm && hoja.borrador !== undefined) hoja.vm.restaurar(hoja.borrador, hoja.fallaPrevia)

    Connections {
        target: hoja.vm
        function onReagendada() {
            hoja.reagendada()
        }
        function onCerrar() {
            hoja.close()
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width
            spacing: Tema.espacio
            Label {
                textFormat: Text.PlainText
                text: "Reagendar"
                font.bold: true
            }
            FilaConsignacion {
                Layout.fillWidth: true
                visible: hoja.vm !== null
                datos: hoja.vm ? hoja.vm.fila : ({})
            }
            Loader {
                Layout.fillWidth: true
                active: hoja.vm !== null
                sourceComponent: HorariosSeccion {
                    vm: hoja.vm.horario
                }
            }
            LineaConSimbolo {
                objectName: "errorReagendar"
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
            id: botonReagendar
            objectName: "botonReagendar"
            text: hoja.vm && hoja.vm.guardando ? "Reagendando…" : "Reagendar" // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            font.bold: true
            enabled: hoja.vm !== null && hoja.vm.horario.haySeleccion && !hoja.vm.guardando
            onClicked: hoja.vm.reagendarCita()
        }
    }
    TeclaPredeterminada {
        boton: botonReagendar
    }
}
