pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A list row with actions: a click (or Enter) activates it; its actions are
// in a context menu (right click, Menu key, Shift+F10) and behind the "more"
// button; Delete runs the destructive one (which asks first, where it is
// handled). `acciones`: [{texto, icono, peligro, clave}].
// After an action the keyboard stays on the row, or on the one now in its
// place (`FocoEnFila`): `listaFilas` is what the rows are laid in (set it where
// that is not the row's parent: rows grouped by day), `idFila` a key that
// stays when the row is remade or moved (its place in the list otherwise).
FocusScope {
    id: fila
    property var acciones: []
    property string idFila
    property Item listaFilas: fila.parent
    // Keeps the place of the actions button in a row without actions, so
    // that rows with and without line up.
    property bool reservarAcciones: false
    default property alias contenido: lugar.data
    signal accion(string clave)
    signal activada()

    activeFocusOnTab: true
    implicitHeight: disposicion.implicitHeight + 2 * Tema.espacio
    implicitWidth: disposicion.implicitWidth + 2 * Tema.espacio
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
    function abrirMenu(x: real, y: real) {
        fila.hacerActual()
        if (fila.acciones.length > 0) {
            FocoEnFila.recordar(fila)
            menu.popup(fila, x, y)
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: Tema.radio
        color: sobre.hovered || fila.activeFocus ? Tema.resaltado : "transparent"
        border.width: fila.activeFocus ? 1 : 0
        border.color: Tema.acento
    }
    HoverHandler {
        id: sobre
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: {
            // Current first: a list that takes the focus hands it to its current row.
            fila.hacerActual()
            fila.forceActiveFocus(Qt.MouseFocusReason)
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
        anchors.margins: Tema.espacio
        spacing: Tema.espacio
        ColumnLayout {
            id: lugar
            Layout.fillWidth: true
        }
        ToolButton {
            id: botonAcciones
            objectName: "botonAcciones"
            Layout.alignment: Qt.AlignTop
            visible: fila.acciones.length > 0 || fila.reservarAcciones
            enabled: fila.acciones.length > 0
            opacity: fila.acciones.length > 0 ? 1 : 0
            Accessible.ignored: fila.acciones.length === 0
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
            onPresionada: {
                FocoEnFila.recordar(fila)
                fila.accion(accionFila.modelData.clave)
            }
        }
    }

    Keys.onReturnPressed: fila.activada()
    Keys.onEnterPressed: fila.activada()
    Keys.onPressed: evento => {
        if (evento.key === Qt.Key_Menu || (evento.key === Qt.Key_F10 && (evento.modifiers & Qt.ShiftModifier))) {
            fila.abrirMenu(fila.width / 2, fila.height / 2)
            evento.accepted = true
        } else if (evento.key === Qt.Key_Delete) {
            fila.hacerActual()
            for (const a of fila.acciones) {
                if (a.peligro) {
                    FocoEnFila.recordar(fila)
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
            onTriggered: fila.accion(opcion.modelData.clave)
        }
        onObjectAdded: (indice, objeto) => menu.insertItem(indice, objeto)
        onObjectRemoved: (indice, objeto) => menu.removeItem(objeto)
    }
}
