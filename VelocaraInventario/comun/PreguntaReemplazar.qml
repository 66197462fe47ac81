import QtQuick
import QtQuick.Controls
import VelocaraComun

// The question before a saved copy replaces a file of the same name, the same
// for both modules (CopiaArchivo::lugar says when it is due). `ruta` is the
// file that would be replaced. "Cancelar" (or Escape) leaves it as it was;
// "Reemplazar" emits `reemplazar`. Nothing is focused on a button when it
// opens, so Enter replaces nothing.
Dialog {
    id: dialogo
    property string ruta
    signal reemplazar()

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 480, 480)
    modal: true
    closePolicy: Popup.CloseOnEscape
    title: "Ya existe un archivo con ese nombre"

    Label {
        id: etiqueta
        width: dialogo.availableWidth
        text: "¿Reemplazar " + dialogo.ruta + "?"
        textFormat: Text.PlainText
        wrapMode: Text.WrapAnywhere
        maximumLineCount: 6
        elide: Text.ElideMiddle
        // Holds the keyboard while no button has it: Tab reaches the buttons.
        Accessible.role: Accessible.StaticText
        Accessible.name: etiqueta.text
    }
    footer: DialogButtonBox {
        Button {
            objectName: "botonCancelarReemplazo"
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
        }
        Button {
            objectName: "botonReemplazar"
            text: "Reemplazar"
            palette.buttonText: Tema.rojo
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
            onClicked: dialogo.accept()
        }
    }
    onOpened: etiqueta.forceActiveFocus()
    onAccepted: dialogo.reemplazar()
}
