pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// One appointment of the list: its time, customer, vehicle and plates,
// service and state badge. A click or Enter opens it; its actions are in a
// context menu (right click, Menu key, Shift+F10, the "more" button); Delete
// asks to delete it.
FocusScope {
    id: fila
    required property var cita
    signal abrir()
    signal confirmar()
    signal reagendar()
    signal eliminar()

    objectName: "filaCita_" + fila.cita.id
    activeFocusOnTab: true
    implicitHeight: disposicion.implicitHeight + 16
    Accessible.role: Accessible.ListItem
    Accessible.name: fila.cita.nombre + ", " + fila.cita.hora + ", " + fila.cita.estadoTitulo
    Accessible.focusable: true
    Accessible.onPressAction: fila.abrir()

    function abrirMenu(x: real, y: real) {
        menu.popup(fila, x, y)
    }

    SystemPalette {
        id: paleta
    }
    Rectangle {
        anchors.fill: parent
        radius: 6
        color: sobre.hovered || fila.activeFocus ? Qt.rgba(paleta.highlight.r, paleta.highlight.g,
                                                           paleta.highlight.b, 0.12) : "transparent"
        border.width: fila.activeFocus ? 1 : 0
        border.color: paleta.highlight
    }
    HoverHandler {
        id: sobre
        cursorShape: Qt.PointingHandCursor
    }
    TapHandler {
        acceptedButtons: Qt.LeftButton
        onTapped: {
            fila.forceActiveFocus(Qt.MouseFocusReason)
            fila.abrir()
        }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: punto => {
            fila.forceActiveFocus(Qt.MouseFocusReason)
            fila.abrirMenu(punto.position.x, punto.position.y)
        }
    }

    RowLayout {
        id: disposicion
        anchors.fill: parent
        anchors.margins: 8
        spacing: 12
        Label {
            objectName: "horaCita"
            Layout.alignment: Qt.AlignTop
            Layout.preferredWidth: 80
            text: fila.cita.hora
            textFormat: Text.PlainText
            font.bold: true
            elide: Text.ElideRight
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: fila.cita.nombre
                textFormat: Text.PlainText
                font.bold: true
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: fila.cita.linea
                textFormat: Text.PlainText
                opacity: 0.7
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: fila.cita.servicio
                textFormat: Text.PlainText
                opacity: 0.7
                font.pixelSize: 12
                elide: Text.ElideRight
            }
        }
        // The state badge: its icon in the state's colour, its title for screen readers.
        Button {
            objectName: "estadoCita"
            Layout.alignment: Qt.AlignVCenter
            flat: true
            enabled: false
            focusPolicy: Qt.NoFocus
            icon.name: fila.cita.estadoIcono
            icon.color: Tema[TonosTaller.deEstado(fila.cita.estado)]
            display: AbstractButton.IconOnly
            text: fila.cita.estadoTitulo // texto propio
            Accessible.name: fila.cita.estadoTitulo
        }
        BusyIndicator {
            Layout.preferredWidth: 22
            Layout.preferredHeight: 22
            running: fila.cita.ocupada
            visible: running
        }
        ToolButton {
            objectName: "botonAccionesCita"
            Layout.alignment: Qt.AlignVCenter
            focusPolicy: Qt.NoFocus
            enabled: !fila.cita.ocupada
            icon.name: "view-more-symbolic"
            text: "Acciones"
            display: AbstractButton.IconOnly
            ToolTip.visible: hovered
            ToolTip.text: "Acciones"
            onClicked: {
                fila.forceActiveFocus(Qt.MouseFocusReason)
                fila.abrirMenu(x, y + height)
            }
        }
    }

    Keys.onReturnPressed: fila.abrir()
    Keys.onEnterPressed: fila.abrir()
    Keys.onPressed: evento => {
        if (evento.key === Qt.Key_Menu || (evento.key === Qt.Key_F10 && (evento.modifiers & Qt.ShiftModifier))) {
            fila.abrirMenu(fila.width / 2, fila.height / 2)
            evento.accepted = true
        } else if (evento.key === Qt.Key_Delete && !fila.cita.ocupada) {
            fila.eliminar()
            evento.accepted = true
        }
    }

    Menu {
        id: menu
        objectName: "menuCita"
        MenuItem {
            objectName: "accionConfirmar"
            text: "Confirmar"
            icon.name: "velocara-mensaje-symbolic"
            enabled: !fila.cita.ocupada
            visible: fila.cita.puedeConfirmar
            height: visible ? implicitHeight : 0
            onTriggered: fila.confirmar()
        }
        MenuItem {
            objectName: "accionReagendar"
            text: "Reagendar"
            icon.name: "appointment-new"
            enabled: !fila.cita.ocupada
            visible: fila.cita.puedeReagendar
            height: visible ? implicitHeight : 0
            onTriggered: fila.reagendar()
        }
        MenuItem {
            objectName: "accionEliminar"
            text: "Eliminar…"
            icon.name: "edit-delete"
            enabled: !fila.cita.ocupada
            palette.windowText: Tema.rojo
            onTriggered: fila.eliminar()
        }
    }
}
