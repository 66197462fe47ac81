pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// Pending service appointments of every unit, one section per day. A row's
// actions (cancel, which asks first, and complete) are in its context menu
// (right click, Menu key or Shift+F10) and behind its row's menu button.
FocusScope {
    id: lista
    readonly property CitasListaViewModel vm: Aplicacion.citas.nuevaListaCitas("")
    property int recargas: 0
    onRecargasChanged: lista.vm.pedirCarga()
    Component.onCompleted: lista.vm.pedirCarga()

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            id: columnaDias
            width: parent.width
            spacing: Tema.espacio
            Label {
                objectName: "errorCitas"
                Layout.fillWidth: true
                Layout.margins: Tema.margen
                visible: lista.vm.hayError
                text: lista.vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
            ColumnLayout {
                objectName: "sinCitas"
                Layout.fillWidth: true
                Layout.margins: Tema.margen * 2
                visible: lista.vm.vacia && !lista.vm.cargando && !lista.vm.hayError
                Simbolo {
                    Layout.alignment: Qt.AlignHCenter
                    nombre: "x-office-calendar"
                    sourceSize.width: 48
                    sourceSize.height: 48
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: "Sin citas pendientes"
                    font.bold: true
                    font.pixelSize: 17
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                    color: Tema.textoSecundario
                    text: "Para agendar una cita de taller, detallado o lavado, abre una unidad en \"Ubicación y llaves\"."
                }
            }
            // The days and their rows stay through a reload: only those that changed are touched.
            Repeater {
                model: lista.vm.dias
                delegate: ColumnLayout {
                    id: dia
                    required property var fila
                    Layout.fillWidth: true
                    Layout.leftMargin: Tema.margen
                    Layout.rightMargin: Tema.margen
                    spacing: 2
                    Label {
                        text: dia.fila.titulo
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Tema.textoSecundario
                    }
                    Repeater {
                        model: dia.fila.filas
                        delegate: FilaAccionable {
                            id: renglon
                            required property var fila
                            Layout.fillWidth: true
                            objectName: "cita_" + renglon.fila.id
                            idFila: renglon.fila.id
                            listaFilas: columnaDias
                            Accessible.name: renglon.fila.linea1
                            acciones: [
                                {texto: "Cancelar", icono: "edit-delete", peligro: true, clave: "cancelar"},
                                {texto: "Completar", icono: "dialog-ok-apply", peligro: false, clave: "completar"}
                            ]
                            onAccion: clave => {
                                if (clave === "cancelar")
                                    confirmacion.pedir(renglon.fila.id)
                                else
                                    lista.vm.completarCita(renglon.fila.id)
                            }
                            contenido: FilaCita {
                                datos: renglon.fila
                            }
                        }
                    }
                }
            }
        }
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: lista.vm.cargando && lista.vm.vacia
        running: visible
    }

    Dialog {
        id: confirmacion
        objectName: "confirmarCancelarCita"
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
        Label {
            textFormat: Text.PlainText
            width: 400
            wrapMode: Text.WordWrap
            text: "La cita deja de estar pendiente y su horario queda libre."
        }
        footer: BotonesDialogo {
            Button {
                text: "No"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmacion.close()
            }
            Button {
                objectName: "confirmarCancelar"
                text: "Cancelar cita"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                icon.name: "edit-delete"
                palette.buttonText: Tema.rojo
                onClicked: {
                    lista.vm.cancelarCita(confirmacion.citaId)
                    confirmacion.close()
                }
            }
        }
    }
}
