pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// Pictures not uploaded yet, as a grid: the first is the principal photo.
// Reorder with each cell's arrows, by dragging a picture over another, or
// with Ctrl+Left/Right on the focused picture; "Poner primera (principal)"
// and "Quitar" are in its menu (right click, Menu key, Shift+F10); Delete
// removes it. Changes only its model; the owner reads the pictures back.
ColumnLayout {
    id: editor
    objectName: "fotosPorSubir"
    required property FotosPorSubirModelo modelo
    spacing: 8

    // After an action on a picture the focus stays on it, or goes to the
    // next one (the last, when it was the last) once it is removed.
    function mover(clave: int, paso: int) {
        editor.modelo.mover(clave, paso)
        editor.enfocarClave(clave)
    }
    function ponerPrimera(clave: int) {
        editor.modelo.ponerPrimera(clave)
        editor.enfocarClave(clave)
    }
    function quitar(clave: int, indice: int) {
        editor.modelo.quitar(clave)
        const siguiente = fotos.count > 0 ? fotos.itemAt(Math.min(indice, fotos.count - 1)) : null
        if (siguiente)
            siguiente.forceActiveFocus()
    }
    function enfocarClave(clave: int) {
        for (let i = 0; i < fotos.count; ++i) {
            const celda = fotos.itemAt(i)
            if (celda && celda.clave === clave) { // qmllint disable
                celda.forceActiveFocus()
                return
            }
        }
    }

    Flow {
        id: flujo
        Layout.fillWidth: true
        spacing: 8

        Repeater {
            id: fotos
            model: editor.modelo
            delegate: Item {
                id: celda
                objectName: "fotoPorSubir"
                required property var imagen
                required property int clave
                required property int indice
                readonly property int cantidad: editor.modelo.cantidad
                width: 130
                height: 130
                activeFocusOnTab: true
                Accessible.role: Accessible.ListItem
                Accessible.name: "Foto " + (celda.indice + 1) + (celda.indice === 0 ? ", principal" : "")

                property Menu acciones: null
                function abrirMenu(x: real, y: real) {
                    if (!celda.acciones)
                        celda.acciones = menuComponente.createObject(celda)
                    celda.acciones.popup(celda, x, y)
                }

                Keys.onPressed: event => {
                    if ((event.modifiers & Qt.ControlModifier) && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
                        editor.mover(celda.clave, event.key === Qt.Key_Left ? -1 : 1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Delete) {
                        editor.quitar(celda.clave, celda.indice)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        celda.abrirMenu(celda.width / 2, celda.height / 2)
                        event.accepted = true
                    }
                }

                ImagenEnMemoria {
                    anchors.fill: parent
                    radio: 10
                    imagen: celda.imagen
                    opacity: editor.modelo.arrastrada === celda.clave ? 0.4 : 1
                }
                Rectangle {
                    anchors.fill: parent
                    anchors.margins: -3
                    radius: 12
                    color: "transparent"
                    border.color: Tema.foco
                    border.width: 2
                    visible: celda.activeFocus
                }
                Rectangle {
                    objectName: "estrellaPrincipal"
                    visible: celda.indice === 0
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
                Rectangle {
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
                            objectName: "moverAntes"
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 24
                            icon.name: "go-previous-symbolic"
                            icon.color: Tema.blanco
                            enabled: celda.indice > 0
                            opacity: enabled ? 1 : 0.35
                            focusPolicy: Qt.NoFocus
                            Accessible.name: "Mover antes"
                            onClicked: editor.mover(celda.clave, -1)
                        }
                        Item { Layout.fillWidth: true }
                        ToolButton {
                            objectName: "quitarFoto"
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 24
                            icon.name: "window-close-symbolic"
                            icon.color: Tema.blanco
                            focusPolicy: Qt.NoFocus
                            Accessible.name: "Quitar"
                            onClicked: editor.quitar(celda.clave, celda.indice)
                        }
                        Item { Layout.fillWidth: true }
                        ToolButton {
                            objectName: "moverDespues"
                            Layout.preferredWidth: 28
                            Layout.preferredHeight: 24
                            icon.name: "go-next-symbolic"
                            icon.color: Tema.blanco
                            enabled: celda.indice < celda.cantidad - 1
                            opacity: enabled ? 1 : 0.35
                            focusPolicy: Qt.NoFocus
                            Accessible.name: "Mover después"
                            onClicked: editor.mover(celda.clave, 1)
                        }
                    }
                }

                TapHandler {
                    onTapped: celda.forceActiveFocus(Qt.MouseFocusReason)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => celda.abrirMenu(eventPoint.position.x, eventPoint.position.y)
                }
                HoverHandler {
                    cursorShape: Qt.OpenHandCursor
                }
                DragHandler {
                    id: arrastre
                    target: null
                    onActiveChanged: {
                        if (arrastre.active)
                            editor.modelo.empezarArrastre(celda.clave)
                        else
                            editor.modelo.soltar()
                    }
                    onCentroidChanged: {
                        if (!arrastre.active)
                            return
                        const p = flujo.mapFromItem(null, arrastre.centroid.scenePosition.x,
                                                    arrastre.centroid.scenePosition.y)
                        const debajo = flujo.childAt(p.x, p.y)
                        if (debajo && debajo !== celda && debajo.clave !== undefined)
                            editor.modelo.arrastrarSobre(debajo.clave)
                    }
                }

                Component {
                    id: menuComponente
                    Menu {
                        MenuItem {
                            objectName: "ponerPrimeraPrincipal"
                            text: "Poner primera (principal)"
                            icon.name: "go-first-symbolic"
                            visible: celda.indice > 0
                            height: visible ? implicitHeight : 0
                            onTriggered: editor.ponerPrimera(celda.clave)
                        }
                        MenuItem {
                            text: "Quitar"
                            icon.name: "edit-delete-symbolic"
                            icon.color: Tema.peligro
                            palette.windowText: Tema.peligro
                            onTriggered: editor.quitar(celda.clave, celda.indice)
                        }
                    }
                }
            }
        }
    }

    Label {
        Layout.fillWidth: true
        text: "Arrastra las fotos o usa las flechas (Ctrl+Izquierda y Ctrl+Derecha) para cambiar el orden. La primera es la foto principal."
        textFormat: Text.PlainText
        color: Tema.textoSecundario
        wrapMode: Text.Wrap
        font.pixelSize: 12
    }
}
