import QtQuick
import VelocaraComun

// The common question before a workshop form with typed data, photos or a
// signature is left without saving, saying what changed.
PreguntaDescartar {
    objectName: "descartarCambios"
    // What the page itself says is lost, when it says it.
    property string textoPagina: ""
    texto: textoPagina.length > 0 ? textoPagina : "Lo que cambiaste se pierde."
}
