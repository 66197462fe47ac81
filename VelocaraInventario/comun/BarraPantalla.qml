import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// The one top bar of every page: "‹ Atrás" on the left, the title, and the
// page's own actions at the trailing end. While its page is the one on show,
// Escape and Alt+Left go back as the button does (a dialog, sheet or menu
// open on top takes Escape first).
// The bar follows its page's input (`cambios`, read from the page's
// controls and view models) and lists it in `FormulariosAbiertos` while the
// page exists, so every way out of the window asks for it. Going back
// (`volver()`: the button, Escape, Alt+Left, and a page's own "Cancelar")
// first lets a page that writes as the user types write, then asks while the
// page holds input not saved, unless the page asks itself on `atras` in its
// own words (`preguntaPropia`, reading `cambios`); `atras` runs after
// "Descartar" or at once.
ToolBar {
    id: barra
    property string titulo
    property bool puedeVolver: true
    // False while the page gives Escape a use of its own (ending a
    // selection): the button and Alt+Left still go back.
    property bool escapeVuelve: true
    property bool preguntaPropia: false
    default property alias acciones: lugarAcciones.data
    readonly property CambiosFormulario cambios: cambiosPagina

    signal atras()

    function volver() {
        if (!cambiosPagina.escribirPendientes() || barra.preguntaPropia || !cambiosPagina.cambiosSinGuardar) {
            barra.atras()
            return
        }
        // Made the first time it is needed.
        if (!interno.pregunta)
            interno.pregunta = componentePregunta.createObject(barra) as PreguntaDescartar
        // What differs, in the words every other way out of the page uses.
        interno.pregunta.texto = cambiosPagina.textoDescartar
        interno.pregunta.salir(true, () => {
            // The page's own question, if it asks on `atras`, was just answered.
            FormulariosAbiertos.descartando = true
            try {
                barra.atras()
            } finally {
                FormulariosAbiertos.descartando = false
            }
        })
    }

    CambiosFormulario {
        id: cambiosPagina
        raiz: barra.parent
    }
    // A reader says which page the user is on by its name: the page's own
    // title, else the bar's.
    Binding {
        target: barra.parent
        property: "Accessible.name"
        value: (barra.parent as Page)?.title || barra.titulo
        when: barra.parent as Page !== null
    }
    Component.onCompleted: FormulariosAbiertos.poner(cambiosPagina)
    Component.onDestruction: FormulariosAbiertos.quitar(cambiosPagina)
    // Kept off the bar's own properties, so that a page's handlers written
    // inside its bar (`onAtras: pregunta.salir(…)`) still find the page's ids.
    QtObject {
        id: interno
        property PreguntaDescartar pregunta: null
    }
    Component {
        id: componentePregunta
        PreguntaDescartar {
            objectName: "preguntaDescartarPagina"
        }
    }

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
        onActivated: barra.volver()
    }
    Shortcut {
        sequence: "Alt+Left"
        enabled: barra.vuelveConTeclas
        onActivated: barra.volver()
    }

    RowLayout {
        anchors.fill: parent
        spacing: 4
        ToolButton {
            objectName: "botonAtras"
            visible: barra.puedeVolver
            text: "\u2039 Atrás"
            Accessible.name: "Atrás"
            onClicked: barra.volver()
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
