pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// The appointment the workshop books itself. Every keystroke reaches the
// form at once, so "Guardar" (or Enter) sends what is on screen even while a
// field has the focus. A failed send keeps the sheet and everything typed,
// and says why in red. Escape or "Cancelar" after typing asks first; while
// the appointment is being sent they close the sheet at once: the request
// goes on, and a refusal is told below the workshop's tabs, from where the
// sheet opens again with what was typed (`borrador`) and the reason
// (`fallaPrevia`).
DialogoFormulario {
    id: hoja
    objectName: "hojaNuevaCita"
    property alias agenda: vm.agenda
    property var borrador: undefined
    property string fallaPrevia: ""
    enCamino: vm.guardando
    // Put back once open: what comes back was not sent, so leaving asks.
    onOpened: if (hoja.borrador !== undefined) vm.restaurar(hoja.borrador, hoja.fallaPrevia)

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 620, 620)
    height: Math.min(parent ? parent.height - 48 : 720, implicitHeight)
    modal: true
    title: "Nueva cita"
    estado: [vm.nombre, vm.telefono, vm.vin, vm.marca, vm.modelo, vm.placas, vm.servicio, vm.comentarios]

    SystemPalette {
        id: paleta
    }

    NuevaCitaViewModel {
        id: vm
        onCerrar: hoja.close()
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        implicitHeight: columna.implicitHeight
        contentWidth: availableWidth
        FocusScope {
            width: desplazable.availableWidth
            implicitHeight: columna.implicitHeight
            Keys.onReturnPressed: guardar.clicked()
            Keys.onEnterPressed: guardar.clicked()
            ColumnLayout {
                id: columna
                width: parent.width
                spacing: 6

                Label {
                    text: "Día y hora"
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

                Label {
                    Layout.topMargin: 8
                    text: "Cliente"
                    textFormat: Text.PlainText
                    font.bold: true
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 8
                    Label { text: "Nombre"; textFormat: Text.PlainText; Layout.preferredWidth: 90 }
                    TextField {
                        LimiteTexto.usual: 120
                        objectName: "campoNombre"
                        Accessible.name: "Nombre"
                        Layout.fillWidth: true
                        placeholderText: "Nombre"
                        text: vm.nombre
                        onTextEdited: vm.nombre = text
                    }
                    Label { text: "WhatsApp"; textFormat: Text.PlainText }
                    TextField {
                        LimiteTexto.usual: 20
                        objectName: "campoTelefono"
                        Accessible.name: "WhatsApp"
                        Layout.fillWidth: true
                        placeholderText: "WhatsApp (10 dígitos)"
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        text: vm.telefono
                        onTextEdited: vm.telefono = text
                    }
                }

                Label {
                    Layout.topMargin: 8
                    text: "Vehículo"
                    textFormat: Text.PlainText
                    font.bold: true
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 8
                    Label { text: "VIN"; textFormat: Text.PlainText; Layout.preferredWidth: 90 }
                    TextField {
                        LimiteTexto.usual: 17
                        Mayusculas.alEscribir: true
                        objectName: "campoVin"
                        Accessible.name: "VIN"
                        Layout.fillWidth: true
                        placeholderText: "VIN (opcional)"
                        inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                        text: vm.vin
                        onTextEdited: vm.vin = text
                    }
                    Label { text: "Marca"; textFormat: Text.PlainText }
                    TextField {
                        LimiteTexto.usual: 120
                        objectName: "campoMarca"
                        Accessible.name: "Marca"
                        Layout.fillWidth: true
                        placeholderText: "Marca"
                        text: vm.marca
                        onTextEdited: vm.marca = text
                    }
                    Label { text: "Modelo"; textFormat: Text.PlainText }
                    TextField {
                        LimiteTexto.usual: 120
                        objectName: "campoModelo"
                        Accessible.name: "Modelo"
                        Layout.fillWidth: true
                        placeholderText: "Modelo"
                        text: vm.modelo
                        onTextEdited: vm.modelo = text
                    }
                    Label { text: "Placas"; textFormat: Text.PlainText }
                    TextField {
                        LimiteTexto.usual: 15
                        objectName: "campoPlacas"
                        Mayusculas.alEscribir: true
                        Accessible.name: "Placas"
                        Layout.fillWidth: true
                        placeholderText: "Placas"
                        inputMethodHints: Qt.ImhUppercaseOnly
                        text: vm.placas
                        onTextEdited: vm.placas = text
                    }
                }

                GridLayout {
                    Layout.topMargin: 8
                    Layout.fillWidth: true
                    columns: 2
                    columnSpacing: 8
                    Label { text: "Servicio"; textFormat: Text.PlainText; Layout.preferredWidth: 90 }
                    ComboBox {
                        id: listaServicio
                        objectName: "listaServicio"
                        Layout.fillWidth: true
                        model: vm.servicios
                        currentIndex: vm.servicios.indexOf(vm.servicio) // qmllint disable
                        Accessible.name: "Servicio"
                        onActivated: indice => vm.servicio = vm.servicios[indice]
                        delegate: ItemDelegate {
                            id: opcion
                            required property int index
                            required property string modelData
                            width: listaServicio.width
                            highlighted: listaServicio.highlightedIndex === opcion.index
                            contentItem: Label {
                                text: opcion.modelData
                                textFormat: Text.PlainText
                            }
                        }
                    }
                    Label { text: "Comentarios"; textFormat: Text.PlainText; Layout.alignment: Qt.AlignTop }
                    TextArea {
                        LimiteTexto.usual: 2000
                        objectName: "campoComentarios"
                        Accessible.name: "Comentarios"
                        background: Rectangle {
                            color: paleta.base
                            border.color: paleta.mid
                            radius: 2
                        }
                        Layout.fillWidth: true
                        Layout.minimumHeight: 60
                        placeholderText: "Comentarios"
                        wrapMode: TextEdit.Wrap
                        textFormat: TextEdit.PlainText
                        text: vm.comentarios
                        onTextChanged: vm.comentarios = text
                        // Enter adds a line here; Ctrl+Enter saves.
                        Keys.onReturnPressed: evento => {
                            if (evento.modifiers & Qt.ControlModifier)
                                guardar.clicked()
                            else
                                evento.accepted = false
                        }
                        KeyNavigation.priority: KeyNavigation.BeforeItem
                        KeyNavigation.tab: cancelar
                    }
                }

                Label {
                    objectName: "errorNuevaCita"
                    visible: vm.error.length > 0
                    Layout.fillWidth: true
                    text: vm.error
                    textFormat: Text.PlainText
                    color: Tema.rojo
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    footer: BotonesDialogo {
        Button {
            id: cancelar
            objectName: "cancelarNuevaCita"
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
        Button {
            id: guardar
            objectName: "guardarNuevaCita"
            text: vm.guardando ? "Guardando…" : "Guardar" // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            enabled: vm.puedeGuardar
            onClicked: if (guardar.enabled) vm.guardar()
        }
    }

    onClosed: hoja.destroy()
}
