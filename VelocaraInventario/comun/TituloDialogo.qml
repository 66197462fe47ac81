import QtQuick
import QtQuick.Controls
import VelocaraComun

// The title of a dialog whose title can come from outside (the server,
// another user), set as its `header`: drawn as plain text, where the style's
// own title label would read tags (and fetch an <img>).
Label {
    id: titulo
    required property Dialog dialogo
    objectName: "tituloDialogo"
    text: titulo.dialogo.title
    textFormat: Text.PlainText
    visible: titulo.text.length > 0
    elide: Text.ElideRight
    maximumLineCount: 2
    wrapMode: Text.Wrap
    font.bold: true
    padding: 12
    color: Tema.texto
}
