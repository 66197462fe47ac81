import QtQuick
import QtQuick.Controls
import VelocaraComun

// The question asked before a destructive step of the back office: a modal
// dialog, Escape or "No" leaves everything as it was, Enter confirms.
Dialog {
    id: dialogo
    property string texto
    property string textoAccion
    signal confirmado()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Tema.margen : 420, 420)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: Tema.margen

    Label {
        id: etiqueta
        width: parent.width
        text: dialogo.texto
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        Keys.onReturnPressed: dialogo.accept()
        Keys.onEnterPressed: dialogo.accept()
    }
    footer: DialogButtonBox {
        Button {
            objectName: "botonNoConfirmar"
            text: "No"
            onClicked: dialogo.reject()
        }
        Button {
            objectName: "botonConfirmar"
            text: dialogo.textoAccion // texto propio
            palette.buttonText: Tema.rojo
            onClicked: dialogo.accept()
        }
    }
    onAccepted: dialogo.confirmado()
    onOpened: etiqueta.forceActiveFocus()
}
