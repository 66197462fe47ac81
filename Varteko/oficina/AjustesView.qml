pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// The workshop's settings sheet. Every field is written as it changes (the
// rate at every readable keystroke, and once more by "Listo"); a write that
// fails puts the stored value back and says so. Restoring the suggested terms and
// signing out ask first.
Dialog {
    id: hoja
    objectName: "hojaAjustes"
    required property EspacioTaller espacioTaller
    property bool saliendo: false
    // Runs the action once input not yet saved elsewhere in the workshop (a
    // reception, a purchase) was discarded or when there is none; the frame
    // gives its own, so signing out here asks as its "Cerrar sesión" does.
    property var antesDeSalir: accion => accion()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 680, 680)
    height: parent ? parent.height - 48 : 720
    modal: true
    title: "Ajustes"
    closePolicy: Popup.CloseOnEscape

    SystemPalette {
        id: paleta
    }

    AjustesViewModel {
        id: vm
        tallerId: hoja.espacioTaller.tallerId
        centro: hoja.espacioTaller.centro
    }

    ScrollView {
        id: desplazable
        objectName: "desplazableAjustes"
        anchors.fill: parent
        // The scroll bar stands at the right edge over the content: the
        // fields stop short of it.
        rightPadding: desplazable.ScrollBar.vertical ? desplazable.ScrollBar.vertical.width + 4 : 0
        contentWidth: availableWidth
        ColumnLayout {
            width: desplazable.availableWidth
            spacing: 6

            Label {
                text: "Sesión"
                textFormat: Text.PlainText
                font.bold: true
            }
            FilaDato {
                objectName: "ajusteTaller"
                etiqueta: "Taller"
                valor: vm.taller
            }
            FilaDato {
                objectName: "ajusteUsuario"
                etiqueta: "Usuario"
                valor: vm.usuario
            }
            Button {
                objectName: "botonCerrarSesionAjustes"
                text: "Cerrar sesión"
                icon.name: "system-log-out"
                palette.buttonText: Tema.rojo
                onClicked: hoja.antesDeSalir(() => confirmarSalida.open()) // qmllint disable
            }

            Label {
                Layout.topMargin: 12
                text: "Notificaciones"
                textFormat: Text.PlainText
                font.bold: true
            }
            Repeater {
                model: vm.avisos
                // Each switch on the line of its own title, the description
                // under both: no switch sits between two titles.
                delegate: ColumnLayout {
                    id: aviso
                    required property var modelData
                    Layout.fillWidth: true
                    spacing: 2
                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8
                        Label {
                            objectName: "tituloAviso_" + aviso.modelData.categoria
                            Layout.fillWidth: true
                            text: aviso.modelData.titulo
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        Interruptor {
                            objectName: "aviso_" + aviso.modelData.categoria
                            checked: aviso.modelData.activo
                            Accessible.name: aviso.modelData.titulo
                            onToggled: vm.ponerAviso(aviso.modelData.categoria, checked)
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        text: aviso.modelData.descripcion
                        textFormat: Text.PlainText
                        opacity: 0.7
                        font.pixelSize: 12
                        wrapMode: Text.WordWrap
                    }
                }
            }

            Label {
                Layout.topMargin: 12
                text: "Datos del taller"
                textFormat: Text.PlainText
                font.bold: true
            }
            Label { text: "Nombre"; textFormat: Text.PlainText }
            TextField {
                LimiteTexto.usual: 120
                objectName: "ajusteNombre"
                Accessible.name: "Nombre"
                Layout.fillWidth: true
                placeholderText: "Nombre"
                text: vm.nombre
                onTextEdited: vm.nombre = text
            }
            Label { text: "Dirección"; textFormat: Text.PlainText }
            TextArea {
                LimiteTexto.usual: 300
                objectName: "ajusteDireccion"
                Accessible.name: "Dirección"
                Layout.fillWidth: true
                background: Rectangle {
                    color: paleta.base
                    border.color: paleta.mid
                    radius: 2
                }
                placeholderText: "Dirección"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: vm.direccion
                onTextChanged: if (text !== vm.direccion) vm.direccion = text
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: telefono
            }
            Label { text: "Teléfono"; textFormat: Text.PlainText }
            TextField {
                id: telefono
                LimiteTexto.usual: 20
                objectName: "ajusteTelefono"
                Accessible.name: "Teléfono"
                Layout.fillWidth: true
                placeholderText: "Teléfono"
                inputMethodHints: Qt.ImhDialableCharactersOnly
                text: vm.telefono
                onTextEdited: vm.telefono = text
            }
            Label { text: "Horario de entregas"; textFormat: Text.PlainText }
            TextArea {
                id: horario
                LimiteTexto.usual: 2000
                objectName: "ajusteHorario"
                Accessible.name: "Horario de entregas"
                Layout.fillWidth: true
                background: Rectangle {
                    color: paleta.base
                    border.color: paleta.mid
                    radius: 2
                }
                placeholderText: "Horario de entregas"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: vm.horario
                onTextChanged: if (text !== vm.horario) vm.horario = text
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: tarifa.entrada
            }

            Label {
                Layout.topMargin: 12
                text: "Tarifas"
                textFormat: Text.PlainText
                font.bold: true
            }
            CampoDinero {
                id: tarifa
                objectName: "ajusteTarifa"
                titulo: "Mano de obra por hora"
                valor: vm.tarifaCentavos
                onEditado: v => vm.ponerTarifaCentavos(v)
            }
            Label {
                Layout.fillWidth: true
                text: "Precio sugerido al registrar mano de obra. Se puede cambiar en cada registro."
                textFormat: Text.PlainText
                opacity: 0.7
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }

            Label {
                Layout.topMargin: 12
                text: "Condiciones de la orden de servicio"
                textFormat: Text.PlainText
                font.bold: true
            }
            TextArea {
                id: terminos
                LimiteTexto.usual: 2000
                objectName: "ajusteTerminos"
                background: Rectangle {
                    color: paleta.base
                    border.color: paleta.mid
                    radius: 2
                }
                Layout.fillWidth: true
                Layout.minimumHeight: 180
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: vm.terminos
                Accessible.name: "Condiciones de la orden de servicio"
                onTextChanged: if (text !== vm.terminos) vm.terminos = text
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: restaurar
            }
            Button {
                id: restaurar
                objectName: "botonRestaurarTerminos"
                text: "Restaurar texto sugerido"
                icon.name: "edit-undo"
                onClicked: confirmarRestaurar.open()
            }
            Label {
                Layout.fillWidth: true
                text: "Aparecen en el PDF de recepción que firma el cliente. Revísalas con tu abogado."
                textFormat: Text.PlainText
                opacity: 0.7
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "errorAjustes"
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
            objectName: "botonListoAjustes"
            text: "Listo"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            onClicked: {
                tarifa.confirmar()
                hoja.close()
            }
        }
    }

    Dialog {
        id: confirmarRestaurar
        objectName: "confirmarRestaurarTerminos"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "Restaurar texto sugerido"
        closePolicy: Popup.CloseOnEscape
        Label {
            id: preguntaRestaurar
            width: confirmarRestaurar.availableWidth
            text: "¿Reemplazar las condiciones por el texto sugerido? Lo que escribiste se pierde."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            // Only the button overwrites: Enter with the focus on this text
            // changes nothing.
        }
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarRestaurar.reject()
            }
            Button {
                objectName: "botonConfirmarRestaurar"
                text: "Restaurar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarRestaurar.accept()
            }
        }
        onOpened: preguntaRestaurar.forceActiveFocus()
        onAccepted: vm.restaurarTerminos()
    }

    Dialog {
        id: confirmarSalida
        objectName: "confirmarSalidaAjustes"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "Cerrar sesión"
        closePolicy: Popup.CloseOnEscape
        Column {
            width: confirmarSalida.availableWidth
            spacing: 12
            Label {
                id: preguntaSalida
                width: parent.width
                text: "¿Cerrar sesión? Los datos del taller se quedan guardados en este equipo."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                // Only the button signs out: Enter with the focus on this text
                // changes nothing.
            }
            // A request on its way (a new appointment), which signing out
            // would leave untold.
            Label {
                objectName: "avisoEnvioSalidaAjustes"
                readonly property var envios: hoja.espacioTaller ? hoja.espacioTaller.envios : null
                visible: !!envios && envios.enCamino
                width: parent.width
                text: envios ? envios.textoEnCamino : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.advertencia
            }
        }
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarSalida.reject()
            }
            Button {
                objectName: "botonConfirmarSalidaAjustes"
                text: "Cerrar sesión"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                palette.buttonText: Tema.rojo
                onClicked: confirmarSalida.accept()
            }
        }
        onOpened: preguntaSalida.forceActiveFocus()
        // The sheet closes first, then the session ends.
        onAccepted: {
            hoja.saliendo = true
            hoja.close()
        }
    }

    onClosed: {
        if (hoja.saliendo)
            vm.cerrarSesion()
        hoja.destroy()
    }
}
