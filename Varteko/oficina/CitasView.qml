pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// The appointments tab: upcoming or past appointments by day, each row with
// its actions; the detail is pushed on the tab's own stack. While the tab is
// on screen the agenda reloads every minute.
Item {
    id: pantalla
    objectName: "citasView"
    required property EspacioTaller espacioTaller
    property bool mostrada: false
    // The row with the keyboard focus: rows are rebuilt when the agenda
    // changes, and the focus comes back to the same appointment.
    property string filaConFoco

    CitasViewModel {
        id: vm
        agenda: pantalla.espacioTaller.agenda
        activo: pantalla.mostrada
        onAbrirCita: id => pantalla.abrirDetalle(id, true)
    }

    // A form on top (the reception opened from an appointment) with unsaved
    // input: a notice, another tab or signing out ask before they drop it.
    // Any page may be on top: what its forms hold, read without knowing its type.
    readonly property var paginaActual: pila.currentItem
    function descartarCambios() {
        pila.pop()
    }
    DescartarCambios {
        id: descartar
    }

    function abrirDetalle(id: string, reemplazar: bool) {
        const formulario = reemplazar && pila.currentItem ? FormulariosAbiertos.conCambios(pila.currentItem) : null
        // The words the form's own ways out use.
        descartar.textoPagina = formulario ? formulario["textoDescartar"] ?? "" : "" // qmllint disable
        descartar.salir(formulario !== null, () => {
            if (reemplazar)
                pila.pop(null, StackView.Immediate)
            pila.push(componenteDetalle, { citaId: id }, StackView.Immediate)
        })
    }
    function pedirEliminar(id: string) {
        confirmarEliminar.citaId = id
        confirmarEliminar.open()
    }
    function abrirReagendar(id: string, alTerminar) {
        const hoja = componenteReagendar.createObject(pantalla, { agenda: vm.agenda, citaId: id }) as ReagendarCitaView
        hoja.terminado.connect(aviso => alTerminar(aviso))
        hoja.open()
    }
    function abrirNueva() {
        const hoja = componenteNueva.createObject(pantalla, { agenda: vm.agenda }) as NuevaCitaView
        hoja.open()
    }

    // Back from the detail with the Back key, only while the detail is the
    // page on top (its bar takes Escape and Alt+Left; a page pushed over it,
    // such as the reception, has its own bar).
    Shortcut {
        sequences: ["Back"]
        enabled: pantalla.visible && pila.depth > 1 && pila.currentItem instanceof CitaDetalleView
        onActivated: pila.pop(StackView.Immediate)
    }

    // Ctrl+N: a new appointment, from the list.
    Shortcut {
        sequence: "Ctrl+N"
        enabled: pantalla.visible && pila.depth === 1 && vm.configurado
        onActivated: pantalla.abrirNueva()
    }

    StackView {
        id: pila
        anchors.fill: parent
        initialItem: paginaLista
    }

    Component {
        id: paginaLista
        Page {
            objectName: "listaCitas"
            title: "Citas"
            header: ToolBar {
                RowLayout {
                    anchors.fill: parent
                    spacing: 4
                    Label {
                        Layout.fillWidth: true
                        leftPadding: 8
                        text: "Citas"
                        textFormat: Text.PlainText
                        font.pixelSize: 17
                        font.bold: true
                    }
                    ToolButton {
                        objectName: "botonRecargarCitas"
                        visible: vm.configurado
                        enabled: !vm.cargando
                        icon.name: "view-refresh"
                        // Named for what it reloads: the bar above also has "Actualizar".
                        text: "Recargar citas"
                        onClicked: vm.recargar()
                    }
                    ToolButton {
                        objectName: "botonNuevaCita"
                        visible: vm.configurado
                        icon.name: "list-add"
                        text: "Nueva cita"
                        onClicked: pantalla.abrirNueva()
                    }
                }
            }

            // Without a server connection: why, and nothing else.
            ColumnLayout {
                objectName: "citasNoDisponibles"
                visible: !vm.configurado
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                spacing: 12
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Citas no disponibles"
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                }
                Label {
                    objectName: "textoNoDisponible"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: vm.textoNoDisponible
                    textFormat: Text.PlainText
                    opacity: 0.7
                    wrapMode: Text.WordWrap
                }
            }

            ScrollView {
                id: desplazable
                visible: vm.configurado
                anchors.fill: parent
                contentWidth: availableWidth

                ColumnLayout {
                    width: desplazable.availableWidth
                    spacing: 8

                    TabBar {
                        id: filtro
                        objectName: "filtroCitas"
                        CambiosFormulario.fuera: true // a filter of the list, not input
                        Layout.fillWidth: true
                        Layout.margins: 8
                        currentIndex: vm.filtro
                        onCurrentIndexChanged: vm.filtro = filtro.currentIndex
                        TabButton {
                            objectName: "filtroProximas"
                            text: "Próximas"
                        }
                        TabButton {
                            objectName: "filtroPasadas"
                            text: "Pasadas"
                        }
                    }

                    RowLayout {
                        objectName: "errorCitas"
                        visible: vm.error.length > 0 || vm.aviso.length > 0
                        Layout.fillWidth: true
                        Layout.leftMargin: 12
                        Layout.rightMargin: 12
                        spacing: 8
                        Button {
                            flat: true
                            enabled: false
                            focusPolicy: Qt.NoFocus
                            icon.name: "dialog-warning-symbolic"
                            icon.color: Tema.naranja
                            display: AbstractButton.IconOnly
                            Accessible.ignored: true
                        }
                        Label {
                            objectName: "textoErrorCitas"
                            Layout.fillWidth: true
                            text: vm.aviso.length > 0 ? vm.aviso : vm.error
                            textFormat: Text.PlainText
                            color: Tema.naranja
                            wrapMode: Text.WordWrap
                        }
                    }

                    Repeater {
                        model: vm.secciones
                        delegate: ColumnLayout {
                            id: seccion
                            required property var modelData
                            Layout.fillWidth: true
                            Layout.leftMargin: 8
                            Layout.rightMargin: 8
                            spacing: 2
                            Label {
                                objectName: "diaCitas"
                                Layout.fillWidth: true
                                Layout.topMargin: 8
                                text: seccion.modelData.titulo
                                textFormat: Text.PlainText
                                font.bold: true
                                opacity: 0.8
                            }
                            Repeater {
                                model: seccion.modelData.citas
                                delegate: FilaCita {
                                    required property var modelData
                                    cita: modelData
                                    Layout.fillWidth: true
                                    onActiveFocusChanged: if (activeFocus) pantalla.filaConFoco = modelData.id
                                    Component.onCompleted: if (modelData.id === pantalla.filaConFoco) forceActiveFocus()
                                    onAbrir: pantalla.abrirDetalle(modelData.id, false)
                                    onConfirmar: vm.confirmar(modelData.id)
                                    onReagendar: pantalla.abrirReagendar(modelData.id, aviso => vm.mostrarAviso(aviso))
                                    onEliminar: pantalla.pedirEliminar(modelData.id)
                                }
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "sinCitas"
                visible: vm.configurado && vm.cantidad === 0 && !vm.cargando
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                spacing: 8
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Sin citas"
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                }
                Label {
                    objectName: "textoSinCitas"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: vm.textoVacio
                    textFormat: Text.PlainText
                    opacity: 0.7
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    Component {
        id: componenteDetalle
        CitaDetalleView {
            agenda: vm.agenda
            espacio: pantalla.espacioTaller
            onSalir: pila.pop(StackView.Immediate)
            onReagendarPedido: (id, alTerminar) => pantalla.abrirReagendar(id, alTerminar)
        }
    }
    Component {
        id: componenteReagendar
        ReagendarCitaView {}
    }
    Component {
        id: componenteNueva
        NuevaCitaView {}
    }

    PreguntaEliminar {
        id: confirmarEliminar
        objectName: "confirmarEliminarCita"
        property string citaId
        nombreConfirmar: "botonConfirmarEliminarCita"
        nombreCancelar: "cancelarEliminarCita"
        title: "Eliminar cita"
        texto: "¿Eliminar la cita de " + vm.nombreDe(confirmarEliminar.citaId) + "? No se puede deshacer."
        onConfirmado: vm.eliminar(confirmarEliminar.citaId)
        onClosed: confirmarEliminar.citaId = ""
    }
}
