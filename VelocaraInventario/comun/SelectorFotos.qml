import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// "Elegir fotos": a dialog in the window where several files are chosen at
// once (Qt Quick's own file dialog picks one at a time). Used as a file
// dialog is: `title`, `currentFolder` (where it starts; else Pictures, else
// the home folder), `nameFilters`, `acceptLabel`, `rejectLabel`, open(),
// `accepted` with `selectedFiles` (absolute local files), `rejected`.
// What it does is NavegadorArchivos's; this file lays it out. Its object
// name is "selectorFotos" (the tests find it by that name): the screens name
// the instance by its id only.
Dialog {
    id: dialogo
    objectName: "selectorFotos"
    property url currentFolder
    property alias nameFilters: navegador.filtros
    property string acceptLabel: "Abrir"
    property string rejectLabel: "Cancelar"
    property alias selectedFiles: navegador.elegidos
    // What had the keyboard before the dialog opened: it has it again after.
    property Item focoAnterior: null

    title: "Elegir fotos"
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(760, parent ? parent.width - 2 * Tema.margen : 760)
    height: Math.min(560, parent ? parent.height - 2 * Tema.margen : 560)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    header: TituloDialogo {
        dialogo: dialogo
    }

    onAboutToShow: {
        dialogo.focoAnterior = dialogo.parent ? dialogo.parent.Window.activeFocusItem : null
        navegador.empezar(dialogo.currentFolder)
        contenido.setSource("SelectorFotosContenido.qml", { selector: dialogo, modelo: navegador })
    }
    onClosed: {
        contenido.source = ""
        if (dialogo.focoAnterior)
            dialogo.focoAnterior.forceActiveFocus(Qt.PopupFocusReason)
        dialogo.focoAnterior = null
    }

    NavegadorArchivos {
        id: navegador
        onAceptado: dialogo.accept()
    }

    // Made while the dialog is shown only: a screen holds several choosers
    // (one per photo group) and opens none of them most of the time.
    Loader {
        id: contenido
        anchors.fill: parent
    }

    // The buttons in the desktop's own order; they act through their own
    // handlers (the box is no footer of its own, so "Abrir" closes nothing
    // before the name is checked).
    footer: ColumnLayout {
        spacing: 0
        DialogButtonBox {
            Layout.fillWidth: true
            Button {
                objectName: "botonAceptarSelector"
                text: dialogo.acceptLabel // texto propio
                enabled: navegador.puedeAceptar
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: navegador.aceptar()
            }
            Button {
                objectName: "botonCancelarSelector"
                text: dialogo.rejectLabel // texto propio
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: dialogo.reject()
            }
        }
    }
}
