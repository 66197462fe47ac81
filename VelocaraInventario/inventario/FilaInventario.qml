pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One vehicle of the full inventory list. Browsing, a click (or Enter) opens
// the vehicle, and its actions "Vendido" (not for a sold vehicle) and
// "Eliminar" are in the row's menu: the row's menu button, a right click, or the Menu
// key or Shift+F10 on the current row; Delete asks to delete it. Selecting, a
// click selects or deselects it. Its texts come from the list's roles; the
// row is reused by the list, so everything it shows is bound to them.
FilaLista {
    id: fila
    objectName: "filaInventario"

    required property InventarioCompletoViewModel vm
    required property bool soloConsigna
    required property string vehiculoId
    required property string titulo
    required property string referencia
    required property string miniatura
    required property string tituloEstado
    required property color colorEstado
    required property bool vendido
    required property string precioLista
    required property string asesorConsigna
    required property string vendidoPor
    required property string taller
    required property string tallerQueSeHace
    required property bool seleccionado
    required property bool procesando
    required property int index

    // A tap outside selection mode: the screen opens the vehicle.
    signal abrir(string vehiculoId)

    width: ListView.view ? ListView.view.width : implicitWidth
    enabled: !fila.procesando
    focusPolicy: Qt.ClickFocus
    hoverEnabled: true
    highlighted: fila.ListView.isCurrentItem && fila.ListView.view !== null && fila.ListView.view.activeFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: fila.titulo
    Accessible.onPressAction: fila.clicked()
    ListView.onPooled: if (fila.acciones) fila.acciones.close()

    // The row's menu, made the first time it is asked for.
    property Menu acciones: null
    function abrirMenu(x: real, y: real) {
        if (fila.vm.modoSeleccion)
            return
        fila.ListView.view.currentIndex = fila.index
        if (!fila.acciones)
            fila.acciones = componenteAcciones.createObject(fila)
        fila.acciones.popup(fila, x, y)
    }

    onClicked: {
        fila.ListView.view.currentIndex = fila.index
        if (fila.vm.modoSeleccion)
            fila.vm.alternarSeleccionDe(fila.vehiculoId)
        else
            fila.abrir(fila.vehiculoId)
    }
    Keys.onReturnPressed: fila.clicked()
    Keys.onEnterPressed: fila.clicked()
    Keys.onDeletePressed: if (!fila.vm.modoSeleccion) fila.vm.pedirEliminacion(fila.vehiculoId)
    Keys.onMenuPressed: fila.abrirMenu(fila.width - 8, fila.height / 2)
    Keys.onPressed: event => {
        if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
            fila.abrirMenu(fila.width - 8, fila.height / 2)
            event.accepted = true
        }
    }

    HoverHandler {
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: eventPoint => fila.abrirMenu(eventPoint.position.x, eventPoint.position.y)
    }

    // The menu's actions for screen readers and automation, at rest too;
    // they sit on the row's menu button.
    AccionAccesible {
        objectName: "accesibleVendido"
        visible: !fila.vm.modoSeleccion && !fila.vendido
        x: botonAcciones.x + fila.leftPadding
        y: botonAcciones.y + fila.topPadding
        nombre: "Vendido"
        onPresionada: fila.vm.pedirVenta(fila.vehiculoId)
    }
    AccionAccesible {
        objectName: "accesibleEliminar"
        visible: !fila.vm.modoSeleccion
        x: botonAcciones.x + fila.leftPadding + 1
        y: botonAcciones.y + fila.topPadding
        nombre: "Eliminar"
        onPresionada: fila.vm.pedirEliminacion(fila.vehiculoId)
    }

    Component {
        id: componenteAcciones
        Menu {
        objectName: "menuFilaInventario"
        MenuItem {
            objectName: "accionVendido"
            text: "Vendido"
            // A sold vehicle has no such action.
            visible: !fila.vendido
            height: visible ? implicitHeight : 0
            icon.name: "object-select-symbolic"
            onTriggered: fila.vm.pedirVenta(fila.vehiculoId)
        }
        MenuItem {
            objectName: "accionEliminar"
            text: "Eliminar…"
            icon.name: "edit-delete-symbolic"
            icon.color: Tema.peligro
            palette.windowText: Tema.peligro
            onTriggered: fila.vm.pedirEliminacion(fila.vehiculoId)
        }
        }
    }

    contentItem: RowLayout { // qmllint disable
        spacing: 12
        Simbolo {
            visible: fila.vm.modoSeleccion
            nombre: fila.seleccionado ? "checkmark.circle.fill" : "circle"
            color: fila.seleccionado ? Tema.azul : Tema.gris
            tamano: 20
        }
        ThumbnailImageView {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            tamano: Qt.size(56, 56)
            radio: 8
            url: fila.miniatura
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: fila.titulo
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                Layout.fillWidth: true
                text: fila.referencia
                textFormat: Text.PlainText
                font.pixelSize: 12
                opacity: 0.6
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            RowLayout {
                Layout.fillWidth: true
                visible: fila.soloConsigna
                spacing: 4
                Simbolo {
                    nombre: fila.asesorConsigna !== "" ? "person.fill" : "person.fill.questionmark"
                    color: fila.asesorConsigna !== "" ? Tema.gris : Tema.naranja
                    tamano: 12
                }
                Label {
                    Layout.fillWidth: true
                    text: fila.asesorConsigna !== "" ? fila.asesorConsigna : "Sin asesor · haz clic para agregarlo"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: fila.asesorConsigna !== "" ? Tema.gris : Tema.naranja
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: fila.vendidoPor !== ""
                spacing: 4
                opacity: 0.6
                Simbolo {
                    nombre: "person.fill"
                    tamano: 12
                }
                Label {
                    Layout.fillWidth: true
                    text: fila.vendidoPor
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            RowLayout {
                Layout.fillWidth: true
                visible: fila.taller !== ""
                spacing: 4
                Simbolo {
                    nombre: "wrench.and.screwdriver.fill"
                    color: Tema.naranja
                    tamano: 12
                }
                Label {
                    Layout.fillWidth: true
                    text: fila.taller
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tema.naranja
                    elide: Text.ElideRight
                    maximumLineCount: 1
                }
            }
            Label {
                Layout.fillWidth: true
                visible: fila.taller !== ""
                text: fila.tallerQueSeHace
                textFormat: Text.PlainText
                font.pixelSize: 11
                opacity: 0.6
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                Layout.fillWidth: true
                visible: fila.precioLista !== ""
                text: fila.precioLista
                textFormat: Text.PlainText
                font.pixelSize: 12
                opacity: 0.6
                elide: Text.ElideRight
                maximumLineCount: 1
            }
        }
        BusyIndicator {
            visible: fila.procesando
            running: visible
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
        }
        // The status badge.
        Label {
            visible: !fila.procesando
            // A status the program does not know comes as the server wrote it.
            Layout.maximumWidth: 140
            elide: Text.ElideRight
            maximumLineCount: 1
            text: fila.tituloEstado
            textFormat: Text.PlainText
            color: fila.colorEstado
            font.pixelSize: 11
            font.weight: Font.DemiBold
            leftPadding: 8
            rightPadding: 8
            topPadding: 4
            bottomPadding: 4
            background: Rectangle {
                radius: height / 2
                color: Qt.rgba(fila.colorEstado.r, fila.colorEstado.g, fila.colorEstado.b, 0.15)
            }
        }
        // The row's actions for the mouse.
        ToolButton {
            id: botonAcciones
            objectName: "botonAccionesFila"
            visible: !fila.vm.modoSeleccion
            // Tab reaches the current row's button (from the list), not every row's.
            focusPolicy: fila.ListView.isCurrentItem ? Qt.StrongFocus : Qt.NoFocus
            // Once the focus leaves the list from the button (Tab, its menu,
            // a click elsewhere), the row is again what the list gives the
            // focus to when it comes back: the row, whose keys act on it.
            onActiveFocusChanged: {
                const lista = fila.ListView.view
                if (!activeFocus && lista && !lista.activeFocus && fila.ListView.isCurrentItem)
                    fila.focus = true
            }
            icon.name: "view-more-symbolic"
            display: AbstractButton.IconOnly
            text: "Acciones"
            Accessible.name: "Acciones de " + fila.titulo
            ToolTip.visible: hovered
            ToolTip.text: "Vendido o eliminar"
            onClicked: {
                const punto = mapToItem(fila, 0, height)
                fila.abrirMenu(punto.x, punto.y)
            }
        }
    }
}
