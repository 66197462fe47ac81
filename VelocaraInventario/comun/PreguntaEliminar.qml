import QtQuick
import QtQuick.Controls
import VelocaraComun

// The question before anything is deleted, removed or cancelled for good.
// The title names what goes ("¿Eliminar Nissan Versa 2019?"), `texto` says
// what follows. "Cancelar" (or `textoCancelar`) and the red action sit in
// the desktop's own order (the button box places them by role). Nothing is focused on a button when
// it opens, so Enter changes nothing: the action runs only when its button
// is clicked, or pressed while it has the focus. Escape and "Cancelar" leave
// everything as it was. `confirmado` is emitted once per confirmation.
Dialog {
    id: dialogo
    property string texto
    property string textoAccion: "Eliminar"
    property string iconoAccion: "edit-delete"
    // The safe button's text: where the action's own words say "cancel"
    // too, it says what it keeps ("Seguir con la compra").
    property string textoCancelar: "Cancelar"
    // The buttons' object names, for the screen that uses it.
    property string nombreConfirmar: "botonConfirmarEliminar"
    property string nombreCancelar: "botonCancelarEliminar"
    // The list whose current row (the one acted on) the question is about:
    // when it closes, the keyboard goes back to that row, or to the one now
    // in its place when it went away (the one before, for the last row).
    property ListView lista: null
    property int filaDeLaLista: -1
    signal confirmado()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 440, 440)
    modal: true
    closePolicy: Popup.CloseOnEscape
    header: TituloDialogo {
        dialogo: dialogo
    }

    Label {
        id: etiqueta
        objectName: "textoPreguntaEliminar"
        width: dialogo.availableWidth
        visible: dialogo.texto.length > 0
        text: dialogo.texto
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        // A few lines at most, so a long name never pushes the buttons off
        // the window; the whole text stays its accessible name.
        maximumLineCount: 6
        elide: Text.ElideRight
        // Holds the keyboard while no button has it: Tab reaches the buttons.
        Accessible.role: Accessible.StaticText
        Accessible.name: dialogo.texto
    }
    footer: DialogButtonBox {
        Button {
            objectName: dialogo.nombreCancelar
            text: dialogo.textoCancelar // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
        }
        Button {
            objectName: dialogo.nombreConfirmar
            text: dialogo.textoAccion // texto propio
            icon.name: dialogo.iconoAccion
            palette.buttonText: Tema.rojo
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
            onClicked: dialogo.accept()
        }
    }
    onAboutToShow: dialogo.filaDeLaLista = dialogo.lista ? dialogo.lista.currentIndex : -1
    onOpened: etiqueta.forceActiveFocus()
    onAccepted: dialogo.confirmado()
    onClosed: {
        const lista = dialogo.lista
        if (!lista || dialogo.filaDeLaLista < 0 || lista.count === 0)
            return
        lista.forceLayout()
        const indice = Math.min(dialogo.filaDeLaLista, lista.count - 1)
        lista.currentIndex = indice
        lista.positionViewAtIndex(indice, ListView.Contain)
        const fila = lista.itemAtIndex(indice)
        if (fila)
            fila.forceActiveFocus(Qt.OtherFocusReason)
    }
}
