pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One server photo of the photo manager's grid: the thumbnail with the
// principal star and the background marks, the move arrows, and the photo's
// menu (right click, the "more" button, the Menu key or Shift+F10). Dragging it
// over another photo takes that photo's place at once; letting go saves the
// order. In selection mode a click (or Space) selects it instead.
Item {
    id: celda
    objectName: "celdaFoto"

    required property VehiculoFotosViewModel vm
    required property string fotoId
    required property string miniatura
    required property bool esPrincipal
    required property bool tienePlano
    required property string fondoEstado
    required property int indice
    // The grid the cell lives in, and whether it is the grid's current photo with the focus.
    property GridView vista: null
    property bool esActual: false

    readonly property int cantidad: celda.vm.fotos.cantidad
    readonly property bool ocupada: celda.vm.fondoOcupado(celda.fondoEstado)
    readonly property bool seleccionada: celda.vm.seleccionando && celda.vm.cantidadSeleccionadas >= 0
                                         && celda.vm.estaSeleccionada(celda.fotoId)

    // Asked of the screen: confirm a deletion, ask the shot kind, retake.
    signal pedirEliminar(string fotoId)
    signal pedirTipoFondo(string fotoId)
    signal pedirRetomar(string fotoId)

    width: 150
    height: 150
    Accessible.role: Accessible.ListItem
    Accessible.name: "Foto " + (celda.indice + 1) + (celda.esPrincipal ? ", principal" : "")
                     + (celda.seleccionada ? ", seleccionada" : "")

    // The photo's menu, made the first time it is asked for.
    property Menu acciones: null
    function abrirMenu(x: real, y: real) {
        if (celda.vm.seleccionando)
            return
        if (celda.vista)
            celda.vista.currentIndex = celda.indice
        if (!celda.acciones)
            celda.acciones = componenteMenu.createObject(celda)
        celda.acciones.popup(celda, x, y)
    }

    // The photo itself (faded while it is being dragged).
    Item {
        anchors.fill: parent
        opacity: celda.vm.fotoArrastrada === celda.fotoId && !celda.vm.seleccionando ? 0.4 : 1

        ThumbnailImageView {
            anchors.fill: parent
            tamano: Qt.size(150, 150)
            radio: 10
            url: celda.miniatura
        }
        // The server is replacing its background.
        Rectangle {
            visible: celda.vm.fondosActivos && celda.ocupada
            anchors.fill: parent
            radius: 10
            color: Qt.rgba(0, 0, 0, 0.45)
            Column {
                anchors.centerIn: parent
                spacing: 4
                BusyIndicator {
                    anchors.horizontalCenter: parent.horizontalCenter
                    running: parent.visible
                    implicitWidth: 28
                    implicitHeight: 28
                }
                Label {
                    text: "Cambiando fondo…"
                    textFormat: Text.PlainText
                    color: Tema.blanco
                    font.pixelSize: 11
                }
            }
        }
        Rectangle {
            objectName: "marcaFondo"
            visible: celda.vm.fondosActivos && (celda.fondoEstado === "LISTA" || celda.fondoEstado === "ERROR")
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 4
            width: 22
            height: 22
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.5)
            Simbolo {
                anchors.centerIn: parent
                nombre: celda.fondoEstado === "LISTA" ? "velocara-varita-symbolic" : "dialog-warning-symbolic"
                color: celda.fondoEstado === "LISTA" ? Tema.blanco : Tema.amarillo
                tamano: 14
            }
        }
        Rectangle {
            objectName: "estrellaPrincipal"
            visible: celda.esPrincipal
            anchors.top: parent.top
            anchors.left: parent.left
            anchors.margins: 4
            width: 22
            height: 22
            radius: 11
            color: Qt.rgba(0, 0, 0, 0.5)
            Simbolo {
                anchors.centerIn: parent
                nombre: "starred-symbolic"
                color: Tema.amarillo
                tamano: 14
            }
        }
    }

    // The keyboard's current photo.
    Rectangle {
        anchors.fill: parent
        anchors.margins: -3
        radius: 12
        color: "transparent"
        border.color: Tema.foco
        border.width: 2
        visible: celda.esActual
    }

    // Move arrows and the menu button (normal mode).
    Rectangle {
        visible: !celda.vm.seleccionando
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        height: 32
        radius: 8
        color: Qt.rgba(0, 0, 0, 0.45)
        RowLayout {
            anchors.fill: parent
            anchors.margins: 4
            spacing: 0
            ToolButton {
                objectName: "moverIzquierda"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 24
                icon.name: "go-previous-symbolic"
                icon.color: Tema.blanco
                opacity: celda.indice === 0 ? 0.35 : 1
                enabled: celda.indice > 0 && !celda.vm.subiendo
                focusPolicy: Qt.NoFocus
                Accessible.name: "Mover a la izquierda"
                onClicked: celda.vm.pedirMover(celda.fotoId, -1)
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "masAccionesFoto"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 24
                icon.name: "view-more-horizontal-symbolic"
                icon.color: Tema.blanco
                focusPolicy: Qt.NoFocus
                Accessible.name: "Más acciones de la foto"
                onClicked: celda.abrirMenu(width, height)
            }
            Item { Layout.fillWidth: true }
            ToolButton {
                objectName: "moverDerecha"
                Layout.preferredWidth: 30
                Layout.preferredHeight: 24
                icon.name: "go-next-symbolic"
                icon.color: Tema.blanco
                opacity: celda.indice >= celda.cantidad - 1 ? 0.35 : 1
                enabled: celda.indice < celda.cantidad - 1 && !celda.vm.subiendo
                focusPolicy: Qt.NoFocus
                Accessible.name: "Mover a la derecha"
                onClicked: celda.vm.pedirMover(celda.fotoId, 1)
            }
        }
    }

    // Selection mode: the dimming and the mark.
    Rectangle {
        visible: celda.seleccionada
        anchors.fill: parent
        radius: 10
        color: Qt.rgba(0, 0, 0, 0.35)
    }
    Rectangle {
        objectName: "marcaSeleccion"
        visible: celda.vm.seleccionando
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 6
        width: 28
        height: 28
        radius: 14
        color: Qt.rgba(0, 0, 0, 0.25)
        Simbolo {
            anchors.centerIn: parent
            nombre: celda.seleccionada ? "checkmark.circle.fill" : "circle"
            color: celda.seleccionada ? Tema.acento : Tema.blanco
            tamano: 20
        }
    }

    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: {
            if (celda.vista) {
                celda.vista.currentIndex = celda.indice
                celda.vista.forceActiveFocus()
            }
            if (celda.vm.seleccionando)
                celda.vm.alternarSeleccion(celda.fotoId)
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => celda.abrirMenu(eventPoint.position.x, eventPoint.position.y)
    }
    HoverHandler {
        cursorShape: celda.vm.seleccionando ? Qt.PointingHandCursor : Qt.OpenHandCursor
    }
    DragHandler {
        id: arrastre
        enabled: !celda.vm.seleccionando
        target: null
        onActiveChanged: {
            if (arrastre.active) {
                celda.vm.empezarArrastre(celda.fotoId)
            } else {
                celda.vm.soltarArrastre()
            }
        }
        onCentroidChanged: {
            if (!arrastre.active || !celda.vista)
                return
            const vista = celda.vista
            const p = vista.contentItem.mapFromItem(null, arrastre.centroid.scenePosition.x,
                                                    arrastre.centroid.scenePosition.y)
            const debajo = vista.itemAt(p.x, p.y)
            if (debajo && debajo !== celda && debajo.fotoId !== undefined)
                celda.vm.arrastrarSobre(debajo.fotoId)
        }
    }

    Component {
        id: componenteMenu
        Menu {
            id: menu
            objectName: "menuFoto"
            // The entry that opens a submenu ("Girar foto") with its icon.
            delegate: MenuItem {
                icon.name: subMenu === submenuGirar ? "object-rotate-right-symbolic" : ""
            }
            MenuItem {
                text: "Poner primera"
                icon.name: "go-first-symbolic"
                visible: celda.indice > 0
                height: visible ? implicitHeight : 0
                onTriggered: celda.vm.pedirPonerPrimera(celda.fotoId)
            }
            MenuItem {
                text: "Mover a la izquierda"
                icon.name: "go-previous-symbolic"
                visible: celda.indice > 0
                height: visible ? implicitHeight : 0
                onTriggered: celda.vm.pedirMover(celda.fotoId, -1)
            }
            MenuItem {
                text: "Mover a la derecha"
                icon.name: "go-next-symbolic"
                visible: celda.indice < celda.cantidad - 1
                height: visible ? implicitHeight : 0
                onTriggered: celda.vm.pedirMover(celda.fotoId, 1)
            }
            MenuItem {
                text: "Marcar como principal"
                icon.name: "starred-symbolic"
                visible: !celda.esPrincipal
                height: visible ? implicitHeight : 0
                onTriggered: celda.vm.pedirPrincipal(celda.fotoId)
            }
            MenuItem {
                objectName: "accionCambiarFondo"
                text: celda.fondoEstado === "LISTA" ? "Cambiar de nuevo el fondo" : "Cambiar fondo" // texto propio
                icon.name: "velocara-varita-symbolic"
                visible: celda.vm.fondosActivos && !celda.ocupada
                height: visible ? implicitHeight : 0
                onTriggered: {
                    if (!celda.vm.pedirCambiarFondo(celda.fotoId))
                        celda.pedirTipoFondo(celda.fotoId)
                }
            }
            MenuItem {
                text: "Volver a la original"
                icon.name: "edit-undo-symbolic"
                visible: celda.vm.fondosActivos && celda.fondoEstado !== "" && !celda.ocupada
                height: visible ? implicitHeight : 0
                onTriggered: celda.vm.pedirVolverAOriginal(celda.fotoId)
            }
            Menu {
                id: submenuGirar
                title: "Girar foto"
                enabled: !celda.ocupada
                MenuItem {
                    text: "A la derecha (90°)"
                    icon.name: "object-rotate-right-symbolic"
                    onTriggered: celda.vm.pedirGirar(celda.fotoId, 90)
                }
                MenuItem {
                    text: "A la izquierda (90°)"
                    icon.name: "object-rotate-left-symbolic"
                    onTriggered: celda.vm.pedirGirar(celda.fotoId, 270)
                }
                MenuItem {
                    text: "De cabeza (180°)"
                    icon.name: "object-flip-vertical-symbolic"
                    onTriggered: celda.vm.pedirGirar(celda.fotoId, 180)
                }
            }
            MenuItem {
                objectName: "accionRetomar"
                text: "Retomar foto"
                icon.name: "camera-photo-symbolic"
                onTriggered: celda.pedirRetomar(celda.fotoId)
            }
            MenuItem {
                objectName: "accionEliminarFoto"
                text: "Eliminar…"
                icon.name: "edit-delete-symbolic"
                icon.color: Tema.peligro
                palette.windowText: Tema.peligro
                onTriggered: celda.pedirEliminar(celda.fotoId)
            }
        }
    }
}
