pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// One appointment: its data, always the agenda's latest copy, and the actions
// that move it through its states. While one of its requests runs the action
// buttons wait; a failure shows in red at the bottom.
Page {
    id: pagina
    objectName: "citaDetalle"
    property alias agenda: vm.agenda
    property alias citaId: vm.citaId
    // The workshop's space, for the vehicle reception opened from here.
    property EspacioTaller espacio
    signal salir()
    signal reagendarPedido(string id, var alTerminar)

    CitaDetalleViewModel {
        id: vm
        onCerrar: pagina.salir()
    }

    // The common bar: "‹ Atrás" (also Escape and Alt+Left) back to the list.
    header: BarraPantalla {
        titulo: vm.nombre
        onAtras: pagina.salir()
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(desplazable.availableWidth, 720)
            x: 16
            spacing: 6

            FilaDato {
                objectName: "datoFecha"
                Layout.topMargin: 12
                etiqueta: "Fecha"
                valor: vm.fecha
            }
            FilaDato {
                etiqueta: "Servicio"
                valor: vm.servicio
            }
            FilaDato {
                objectName: "datoEstado"
                etiqueta: "Estado"
                valor: vm.estadoTitulo
            }
            FilaDato {
                objectName: "datoOrden"
                visible: vm.orden.length > 0
                etiqueta: "Orden"
                valor: vm.orden
            }
            FilaDato {
                objectName: "datoOrigen"
                etiqueta: "Apartada desde"
                valor: vm.origen
            }

            ColumnLayout {
                objectName: "accionesAbierta"
                visible: vm.abierta
                Layout.topMargin: 12
                spacing: 4
                Button {
                    objectName: "botonConfirmarCita"
                    text: vm.textoConfirmar // texto propio
                    icon.name: "velocara-mensaje-symbolic"
                    icon.color: Tema.verde
                    enabled: !vm.ocupado
                    onClicked: vm.confirmar()
                }
                Button {
                    objectName: "botonIngresarAuto"
                    visible: recepcion.disponible
                    text: "Ingresar auto"
                    icon.name: "go-home-symbolic"
                    enabled: !vm.ocupado
                    onClicked: recepcion.abrir()
                }
                Button {
                    objectName: "botonReagendarCita"
                    text: "Reagendar"
                    icon.name: "appointment-new"
                    enabled: !vm.ocupado
                    onClicked: pagina.reagendarPedido(vm.citaId, aviso => vm.mostrarAviso(aviso))
                }
                Label {
                    visible: recepcion.disponible
                    Layout.preferredWidth: Math.min(desplazable.availableWidth - 32, 680)
                    text: "\"Ingresar auto\" abre la recepción con los datos que dio el cliente; sólo falta capturar kilometraje, fotos y firma."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    opacity: 0.7
                    font.pixelSize: 12
                }
            }

            Label {
                Layout.topMargin: 12
                text: "Cliente"
                textFormat: Text.PlainText
                font.bold: true
            }
            FilaDato {
                etiqueta: "Nombre"
                valor: vm.nombre
            }
            RowLayout {
                objectName: "datoTelefono"
                visible: vm.enlaceTelefono.length > 0
                spacing: 12
                Label {
                    Layout.preferredWidth: 150
                    text: "Teléfono"
                    textFormat: Text.PlainText
                    opacity: 0.7
                }
                Button {
                    objectName: "botonLlamar"
                    flat: true
                    icon.name: "call-start"
                    text: vm.telefono
                    contentItem: Label {
                        text: vm.telefono
                        textFormat: Text.PlainText
                        color: pagina.palette.highlight
                    }
                    onClicked: vm.llamar()
                }
            }
            FilaDato {
                objectName: "datoCorreo"
                visible: vm.correo !== undefined
                etiqueta: "Correo"
                valor: vm.correo !== undefined ? vm.correo : ""
            }

            Label {
                Layout.topMargin: 12
                text: "Vehículo"
                textFormat: Text.PlainText
                font.bold: true
            }
            FilaDato {
                objectName: "datoVehiculo"
                visible: vm.vehiculo.length > 0
                etiqueta: "Vehículo"
                valor: vm.vehiculo
            }
            FilaDato {
                objectName: "datoPlacas"
                visible: vm.placas !== undefined
                etiqueta: "Placas"
                valor: vm.placas !== undefined ? vm.placas : ""
            }
            FilaDato {
                objectName: "datoVin"
                etiqueta: "VIN"
                valor: vm.vin
            }
            Label {
                objectName: "datoComentarios"
                visible: vm.comentarios !== undefined
                Layout.fillWidth: true
                text: vm.comentarios !== undefined ? vm.comentarios : ""
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
            }

            ColumnLayout {
                Layout.topMargin: 12
                spacing: 4
                Button {
                    objectName: "botonNoAsistio"
                    visible: vm.abierta
                    enabled: !vm.ocupado
                    text: "No asistió"
                    icon.name: "user-offline-symbolic"
                    onClicked: vm.noAsistio()
                }
                Button {
                    objectName: "botonCancelarCita"
                    visible: vm.abierta
                    enabled: !vm.ocupado
                    text: "Cancelar cita"
                    icon.name: "process-stop-symbolic"
                    icon.color: Tema.naranja
                    onClicked: vm.cancelar()
                }
                Button {
                    objectName: "botonEliminarCita"
                    enabled: !vm.ocupado
                    text: "Eliminar cita"
                    icon.name: "edit-delete"
                    palette.buttonText: Tema.rojo
                    onClicked: confirmarEliminar.open()
                }
                // What the buttons on show do: a closed appointment has no "Cancelar cita".
                Label {
                    objectName: "pieBotonesCita"
                    Layout.preferredWidth: Math.min(desplazable.availableWidth - 32, 680)
                    text: vm.abierta ? "Cancelar deja el registro y libera la hora. Eliminar la borra por completo (duplicados o pruebas)."
                                     : "Eliminar la borra por completo (duplicados o pruebas)."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    opacity: 0.7
                    font.pixelSize: 12
                }
            }

            Label {
                objectName: "errorCita"
                visible: text.length > 0
                Layout.topMargin: 12
                Layout.bottomMargin: 16
                Layout.preferredWidth: Math.min(desplazable.availableWidth - 32, 680)
                text: vm.aviso.length > 0 ? vm.aviso : vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
        }
    }

    // The vehicle reception of the orders screens, pushed on this tab's stack
    // and filled from the appointment; the order it saves receives the
    // appointment.
    QtObject {
        id: recepcion
        readonly property bool disponible: vm.recepcionDisponible && pagina.espacio !== null
        function abrir() {
            const pila = pagina.StackView.view
            if (!pila || !pagina.espacio)
                return
            const vista = pila.push(componenteRecepcion, { espacio: pagina.espacio, citaId: vm.citaId })
            if (!vista)
                return
            const salir = () => {
                if (pila.currentItem === vista)
                    pila.pop()
            }
            vista.guardada.connect((id, folio) => {
                vm.recibida(folio)
                salir()
            })
            vista.cerrar.connect(salir)
        }
    }
    Component {
        id: componenteRecepcion
        RecepcionView {}
    }

    PreguntaEliminar {
        id: confirmarEliminar
        objectName: "confirmarEliminarCitaDetalle"
        nombreConfirmar: "botonConfirmarEliminarDetalle"
        nombreCancelar: "cancelarEliminarCitaDetalle"
        title: "Eliminar cita"
        texto: "¿Eliminar la cita de " + vm.nombre + "? No se puede deshacer."
        onConfirmado: vm.eliminar()
    }
}
