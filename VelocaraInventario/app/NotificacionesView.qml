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
    // What the delete question asks about: "leidas", "todas" or "una" (the
    // row `idAEliminar`, titled `tituloAEliminar`); set each time it opens,
    // and kept while it closes (it closes before it confirms).
    property string confirmandoEliminar: ""
    property string idAEliminar: ""
    property string tituloAEliminar: ""

    function pedirConfirmacion(cual: string) {
        bandeja.confirmandoEliminar = cual
        confirmacion.open()
    }
    function pedirBorrar(id: string, titulo: string) {
        bandeja.idAEliminar = id
        bandeja.tituloAEliminar = titulo
        bandeja.pedirConfirmacion("una")
    }

    // Each time the inbox comes into view: page 1 when nothing is loaded.
    StackView.onActivated: bandeja.vm.aparecer()

    header: BarraPantalla {
        titulo: bandeja.title
        puedeVolver: bandeja.StackView.index > 0
        onAtras: bandeja.StackView.view.pop()

        ToolButton {
            objectName: "botonActualizar"
            icon.name: "view-refresh-symbolic"
            text: "Actualizar"
            enabled: !bandeja.vm.cargando
            onClicked: bandeja.vm.recargar()
        }
        Shortcut {
            sequence: "F5"
            enabled: !bandeja.vm.cargando && bandeja.visible
            onActivated: bandeja.vm.recargar()
        }
        ToolButton {
            id: botonOpciones
            objectName: "botonOpciones"
            implicitWidth: 44
            text: "Opciones"
            display: AbstractButton.IconOnly
            icon.name: "view-more-horizontal-symbolic"
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: "Opciones"
            onClicked: opciones.open()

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
                    palette.windowText: Tema.peligro
                    onTriggered: bandeja.pedirConfirmacion("leidas")
                }
                MenuItem {
                    objectName: "opcionEliminarTodas"
                    text: "Eliminar todas"
                    palette.windowText: Tema.peligro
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
            color: Tema.peligro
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
            reuseItems: true
            // A reused last row does not ask for the next page (Qt 6.4): the end of the list does.
            onAtYEndChanged: if (atYEnd) bandeja.vm.notificaciones.pedirSiguiente()
            activeFocusOnTab: true
            // Tabbing in marks the first row when none is current yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            highlightMoveDuration: 0

            delegate: FilaLista {
                id: fila
                required property string idNotificacion
                required property string titulo
                required property string cuerpo
                required property string fecha
                required property bool noLeida
                required property string icono
                required property string color
                required property string enlaceWhatsApp

                required property int index
                objectName: "fila:" + fila.idNotificacion
                width: ListView.view.width
                text: fila.titulo
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view.activeFocus
                Accessible.name: fila.titulo
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                Keys.onDeletePressed: bandeja.pedirBorrar(fila.idNotificacion, fila.titulo)
                topPadding: 10
                bottomPadding: 10
                onClicked: {
                    fila.ListView.view.currentIndex = fila.index
                    bandeja.vm.tocar(fila.idNotificacion)
                }
                // The next page is asked for when the last row comes into view.

                // The row's actions in a menu: right click, the Menu key or
                // Shift+F10 on the current row. Made the first time it is asked for.
                property Menu acciones: null
                function abrirMenu(x: real, y: real) {
                    fila.ListView.view.currentIndex = fila.index
                    if (!fila.acciones)
                        fila.acciones = menuFila.createObject(fila)
                    fila.acciones.popup(fila, x, y)
                }
                ListView.onPooled: if (fila.acciones) fila.acciones.close()
                Keys.onMenuPressed: fila.abrirMenu(fila.width - 8, fila.height / 2)
                Keys.onPressed: evento => {
                    if (evento.key === Qt.Key_F10 && (evento.modifiers & Qt.ShiftModifier)) {
                        fila.abrirMenu(fila.width - 8, fila.height / 2)
                        evento.accepted = true
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: punto => fila.abrirMenu(punto.position.x, punto.position.y)
                }
                Component {
                    id: menuFila
                    Menu {
                        objectName: "menuNotificacion"
                        MenuItem {
                            objectName: "accionWhatsApp"
                            text: "Confirmar por WhatsApp"
                            icon.name: "velocara-mensaje-symbolic"
                            visible: fila.enlaceWhatsApp !== ""
                            height: visible ? implicitHeight : 0
                            onTriggered: bandeja.vm.abrirWhatsApp(fila.idNotificacion)
                        }
                        MenuItem {
                            objectName: "accionEliminarNotificacion"
                            text: "Eliminar…"
                            icon.name: "user-trash-symbolic"
                            icon.color: Tema.peligro
                            palette.windowText: Tema.peligro
                            onTriggered: bandeja.pedirBorrar(fila.idNotificacion, fila.titulo)
                        }
                    }
                }

                contentItem: RowLayout {
                    spacing: 12
                    Simbolo {
                        Layout.alignment: Qt.AlignTop
                        Layout.preferredWidth: 28
                        nombre: fila.icono
                        color: Tema.colorDeNombre(fila.color)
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
                            // A word wider than the row breaks inside it rather than run under "Eliminar".
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            text: fila.cuerpo
                            textFormat: Text.PlainText
                            font.pixelSize: 13
                            color: Tema.textoSecundario
                            wrapMode: Text.Wrap
                        }
                        Label {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            text: fila.fecha
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: Tema.textoTenue
                        }
                        Button {
                            objectName: "botonWhatsApp"
                            visible: fila.enlaceWhatsApp !== ""
                            Layout.topMargin: 2
                            icon.name: "velocara-mensaje-symbolic"
                            text: "Confirmar por WhatsApp"
                            font.pixelSize: 12
                            font.weight: Font.DemiBold
                            palette.buttonText: Tema.exito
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
                        color: Tema.azul
                    }
                    ToolButton {
                        objectName: "botonEliminar"
                        Layout.alignment: Qt.AlignVCenter
                        focusPolicy: Qt.NoFocus
                        icon.name: "user-trash-symbolic"
                        icon.color: Tema.peligro
                        text: "Eliminar"
                        Accessible.name: "Eliminar " + fila.titulo
                        palette.buttonText: Tema.peligro
                        onClicked: bandeja.pedirBorrar(fila.idNotificacion, fila.titulo)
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
            textFormat: Text.PlainText
            color: Tema.textoSecundario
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

    // The common question: names what goes, and only its own button deletes.
    PreguntaEliminar {
        id: confirmacion
        objectName: "confirmacionEliminar"
        title: bandeja.confirmandoEliminar === "todas" ? "¿Eliminar todas las notificaciones?" // texto propio
             : bandeja.confirmandoEliminar === "una" ? "¿Eliminar «" + bandeja.tituloAEliminar + "»?"
             : "¿Eliminar las notificaciones leídas?"
        texto: "No se puede deshacer."
        // What the user chose when the question opened.
        onConfirmado: {
            if (bandeja.confirmandoEliminar === "una")
                bandeja.vm.borrar(bandeja.idAEliminar)
            else
                bandeja.vm.borrarTodas(bandeja.confirmandoEliminar === "leidas")
        }
    }
}
