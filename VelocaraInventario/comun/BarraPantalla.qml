import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The one top bar of every page: "‹ Atrás" on the left, the title, and the
// page's own actions at the trailing end. While its page is the one on show,
// Escape and Alt+Left go back as the button does (a dialog, sheet or menu
// open on top takes Escape first).
ToolBar {
    id: barra
    property string titulo
    property bool puedeVolver: true
    // False while the page gives Escape a use of its own (ending a
    // selection): the button and Alt+Left still go back.
    property bool escapeVuelve: true
    default property alias acciones: lugarAcciones.data

    signal atras()

    // Whether the bar's page is the one on top of its navigation stack (a
    // page under it may still be shown, and must not take the keys).
    function paginaArriba(pagina) {
        let pila = pagina ? pagina.parent : null
        while (pila && pila.currentItem === undefined)
            pila = pila.parent
        return !pila || pila.currentItem === pagina
    }

    readonly property bool vuelveConTeclas: barra.puedeVolver && barra.visible && barra.paginaArriba(barra.parent)
    Shortcut {
        sequence: "Esc"
        enabled: barra.vuelveConTeclas && barra.escapeVuelve
        onActivated: barra.atras()
    }
    Shortcut {
        sequence: "Alt+Left"
        enabled: barra.vuelveConTeclas
        onActivated: barra.atras()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 4
        ToolButton {
            objectName: "botonAtras"
            visible: barra.puedeVolver
            text: "\u2039 Atrás"
            Accessible.name: "Atrás"
            onClicked: barra.atras()
        }
        Label {
            objectName: "tituloPagina"
            Layout.fillWidth: true
            leftPadding: barra.puedeVolver ? 0 : 8
            text: barra.titulo
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 17
            font.bold: true
        }
        RowLayout {
            id: lugarAcciones
            spacing: 4
        }
    }
}
