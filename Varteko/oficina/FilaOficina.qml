pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
// A back-office list row: a click, Enter or Space activates it; its actions
// are in a context menu (right click, Menu key, Shift+F10) and behind its
// "more" button; Delete runs the destructive one (which asks first where it
// is handled). `acciones`: [{texto, icono, peligro, clave}].
FocusScope {
    id: fila
    property var acciones: []
    property bool activable: true
    default property alias contenido: lugar.data
    signal accion(string clave)
    signal activada()

    activeFocusOnTab: true
    implicitHeight: disposicion.implicitHeight + 16
    implicitWidth: disposicion.implicitWidth + 16
    Accessible.role: Accessible.ListItem
    Accessible.focusable: true
    Accessible.onPressAction: fila.activada()

    // The row acted on is its list's current row, for the question that
    // follows to give the keyboard back to it.
    function hacerActual() {
        const vista = fila.ListView.view
        if (vista) {
            const indice = vista.indexAt(fila.x + 1, fila.y + 1)
            if (indice >= 0)
                vista.currentIndex = indice
        }
    }
    function abrirMenu(x, y) {
        fila.hacerActual()
        if (fila.acciones.length > 0)
            menu.popup(fila, x, y)
    }

    Rectangle {
        anchors.fill: parent
        radius: 6
        color: (sobre.hovered && fila.activable) || fila.activeFocus
               ? Qt.rgba(fila.palette.highlight.r, fila.palette.highlight.g, fila.palette.highlight.b, 0.12)
               : "transparent"
        border.width: fila.activeFocus ? 1 : 0
        border.color: fila.palette.highlight
    }
    HoverHandler {
        id: sobre
        cursorShape: fila.activable ? Qt.PointingHandCursor : Qt.ArrowCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: {
            fila.forceActiveFocus(Qt.MouseFocusReason)
            if (fila.activable)
                fila.activada()
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: punto => fila.abrirMenu(punto.position.x, punto.position.y)
    }
    RowLayout {
        id: disposicion
        anchors.fill: parent
        anchors.margins: 8
        spacing: 8
        RowLayout {
            id: lugar
            Layout.fillWidth: true
            spacing: 8
        }
        ToolButton {
            id: botonAcciones
            objectName: "botonAcciones"
            visible: fila.acciones.length > 0
            focusPolicy: Qt.NoFocus
            icon.name: "view-more-symbolic"
            text: "Acciones"
            display: AbstractButton.IconOnly
            ToolTip.visible: hovered
            ToolTip.text: "Acciones"
            onClicked: fila.abrirMenu(x, y + height)
        }
    }

    // The menu's actions for screen readers and automation, at rest too;
    // they sit on the "more" button.
    Repeater {
        model: fila.acciones
        delegate: AccionAccesible {
            id: accionFila
            required property var modelData
            x: disposicion.x + botonAcciones.x
            y: disposicion.y + botonAcciones.y
            nombre: accionFila.modelData.texto.replace(/…$/, "")
            onPresionada: fila.accion(accionFila.modelData.clave)
        }
    }

    Keys.onReturnPressed: if (fila.activable) fila.activada()
    Keys.onEnterPressed: if (fila.activable) fila.activada()
    Keys.onSpacePressed: if (fila.activable) fila.activada()
    Keys.onPressed: evento => {
        if (evento.key === Qt.Key_Menu || (evento.key === Qt.Key_F10 && (evento.modifiers & Qt.ShiftModifier))) {
            fila.abrirMenu(fila.width / 2, fila.height / 2)
            evento.accepted = true
        } else if (evento.key === Qt.Key_Delete) {
            fila.hacerActual()
            for (const a of fila.acciones) {
                if (a.peligro) {
                    fila.accion(a.clave)
                    break
                }
            }
            evento.accepted = true
        }
    }

    Menu {
        id: menu
        objectName: "menuFila"
    }
    Instantiator {
        model: fila.acciones
        delegate: OpcionMenuFila {
            id: opcion
            tinta: fila.palette.windowText
            tintaTexto: fila.palette.text
            onTriggered: fila.accion(opcion.modelData.clave)
        }
        onObjectAdded: (indice, objeto) => menu.insertItem(indice, objeto)
        onObjectRemoved: (indice, objeto) => menu.removeItem(objeto)
    }
}
