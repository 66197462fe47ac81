import QtQuick
import QtQuick.Controls
import VelocaraComun

// The label of a button, row or menu item that shows text from outside (the
// server, another user): set as the control's `contentItem`, it draws the
// control's text as plain text, where the style's own label would read tags.
Label {
    id: etiqueta
    // The control this label belongs to (a content item's parent).
    readonly property var control: etiqueta.parent
    text: etiqueta.control ? etiqueta.control.text : ""
    textFormat: Text.PlainText
    elide: Text.ElideRight
    verticalAlignment: Text.AlignVCenter
    font: etiqueta.control ? etiqueta.control.font : Qt.application.font
    color: !etiqueta.control ? Tema.texto
         : etiqueta.control.highlighted ? Tema.textoAcento
         : etiqueta.control.palette.buttonText
}
