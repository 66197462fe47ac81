pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Notificaciones": the account's inbox, page by page, with the "Solo sin leer"
// filter, marking read and deleting. A tapped new-consignment notice opens its
// appointment as the notice itself would.
Page {
    id: bandeja
    objectName: "notificacionesView"
    title: "Notificaciones"

    readonly property NotificacionesViewModel vm: Aplicacion.nuevasNotificaciones()
    // The delete-all confirmation on show: "leidas", "todas" or none ("").
    property string confirmandoEliminar: ""

    function pedirConfirmacion(cual: string) {
        bandeja.confirmandoEliminar = cual
        confirmacion.open()
    }

    function colorDe(nombre: string): color {
        switch (nombre) {
        case "orange": return "#FF9500"
        case "green": return "#34C759"
        case "red": return "#FF3B30"
        case "blue": return "#007AFF"
        case "teal": return "#30B0C7"
        }
        return "#8E8E93"
    }

    // Each time the inbox comes into view: page 1 when nothing is loaded.
    StackView.onActivated: bandeja.vm.aparecer()

    header: BarraPantalla {
        titulo: bandeja.title
        puedeVolver: bandeja.StackView.index > 0
        onAtras: bandeja.StackView.view.pop()

        ToolButton {
            objectName: "botonActualizar"
            text: "Actualizar"
            enabled: !bandeja.vm.cargando
            onClicked: bandeja.vm.recargar()
        }
        ToolButton {
            id: botonOpciones
            objectName: "botonOpciones"
            implicitWidth: 44
            Accessible.name: "Opciones"
            onClicked: opciones.open()
            Simbolo {
                anchors.centerIn: parent
                nombre: "ellipsis.circle"
                tamano: 22
            }

            Menu {
                id: opciones
                objectName: "menuOpciones"
                y: botonOpciones.height

                SwitchDelegate {
                    objectName: "opcionSoloSinLeer"
                    width: parent ? parent.width : implicitWidth
                    text: "Solo sin leer"
                    checked: bandeja.vm.soloNoLeidas
                    onToggled: {
                        bandeja.vm.soloNoLeidas = checked
                        checked = Qt.binding(() => bandeja.vm.soloNoLeidas)
                    }
                }
                MenuItem {
                    objectName: "opcionMarcarTodas"
                    text: "Marcar todas como leídas"
                    enabled: bandeja.vm.noLeidasCount > 0
                    onTriggered: bandeja.vm.marcarTodas()
                }
                MenuSeparator {}
                MenuItem {
                    objectName: "opcionEliminarLeidas"
                    text: "Eliminar las leídas"
                    palette.windowText: "#FF3B30"
                    onTriggered: bandeja.pedirConfirmacion("leidas")
                }
                MenuItem {
                    objectName: "opcionEliminarTodas"
                    text: "Eliminar todas"
                    palette.windowText: "#FF3B30"
                    enabled: bandeja.vm.notificaciones.cantidad > 0
                    onTriggered: bandeja.pedirConfirmacion("todas")
                }
            }
        }
    }

    // Failures show above the rows; the spinner of a further page and the
    // empty inbox's text below them.
    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Label {
            objectName: "errorNotificaciones"
            Layout.fillWidth: true
            visible: bandeja.vm.error !== ""
            padding: 12
            text: bandeja.vm.error
            textFormat: Text.PlainText
            color: "#FF3B30"
            font.pixelSize: 13
            wrapMode: Text.WordWrap
        }

        ListView {
            id: lista
            objectName: "listaNotificaciones"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: bandeja.vm.notificaciones

            delegate: ItemDelegate {
                id: fila
                required property string idNotificacion
                required property string titulo
                required property string cuerpo
                required property string fecha
                required property bool noLeida
                required property string icono
                required property string color
                required property string enlaceWhatsApp

                objectName: "fila:" + fila.idNotificacion
                width: ListView.view.width
                topPadding: 10
                bottomPadding: 10
                onClicked: bandeja.vm.tocar(fila.idNotificacion)
                // The next page is asked for when the last row comes into view.

                contentItem: RowLayout {
                    spacing: 12
                    Simbolo {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 28
                        nombre: fila.icono
                        color: bandeja.colorDe(fila.color)
                        tamano: 20
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Label {
                            Layout.fillWidth: true
                            text: fila.titulo
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: fila.noLeida ? Font.DemiBold : Font.Normal
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: fila.cuerpo
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: "#6C6C70"
                            wrapMode: Text.WordWrap
                        }
                        Label {
                            text: fila.fecha
                            font.pixelSize: 11
                            color: "#AEAEB2"
                        }
                        Button {
                            objectName: "botonWhatsApp"
                            visible: fila.enlaceWhatsApp !== ""
                            Layout.topMargin: 2
                            text: "\u2709 Confirmar por WhatsApp"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            palette.buttonText: "#248A3D"
                            onClicked: bandeja.vm.abrirWhatsApp(fila.idNotificacion)
                        }
                    }
                    Rectangle {
                        Layout.alignment: Qt.AlignTop
                        Layout.topMargin: 4
                        visible: fila.noLeida
                        width: 8
                        height: 8
                        radius: 4
                        color: "#007AFF"
                    }
                    ToolButton {
                        objectName: "botonEliminar"
                        Layout.alignment: Qt.AlignVCenter
                        text: "Eliminar"
                        palette.buttonText: "#FF3B30"
                        onClicked: bandeja.vm.borrar(fila.idNotificacion)
                    }
                }
            }
        }

        BusyIndicator {
            objectName: "cargandoMas"
            Layout.alignment: Qt.AlignHCenter
            visible: bandeja.vm.cargandoMas
            running: visible
        }
        Label {
            objectName: "textoVacio"
            Layout.fillWidth: true
            Layout.margins: 16
            visible: bandeja.vm.textoVacio !== ""
            text: bandeja.vm.textoVacio
            color: "#6C6C70"
            font.pixelSize: 15
            wrapMode: Text.WordWrap
        }
    }

    BusyIndicator {
        objectName: "cargandoNotificaciones"
        anchors.centerIn: parent
        visible: bandeja.vm.mostrandoSpinner
        running: visible
    }

    Dialog {
        id: confirmacion
        objectName: "confirmacionEliminar"
        anchors.centerIn: parent
        modal: true
        title: bandeja.confirmandoEliminar === "todas" ? "¿Eliminar todas las notificaciones?"
                                                       : "¿Eliminar las notificaciones leídas?"
        Label {
            text: "No se puede deshacer."
        }
        footer: RowLayout {
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            Button {
                objectName: "botonCancelarEliminar"
                text: "Cancelar"
                onClicked: confirmacion.close()
            }
            Button {
                objectName: "botonConfirmarEliminar"
                text: "Eliminar"
                palette.buttonText: "#FF3B30"
                onClicked: {
                    // What the user chose when the confirmation opened.
                    bandeja.vm.borrarTodas(bandeja.confirmandoEliminar === "leidas")
                    confirmacion.close()
                }
            }
            Item {
                implicitWidth: 4
            }
        }
        onClosed: bandeja.confirmandoEliminar = ""
    }
}
