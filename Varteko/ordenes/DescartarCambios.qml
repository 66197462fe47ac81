import QtQuick
import VelocaraComun

// The common question before a workshop form with typed data, photos or a
// signature is left without saving, saying what the form holds.
PreguntaDescartar {
    objectName: "descartarCambios"
    // What the page itself says is lost, when it says it.
    property string textoPagina: ""
    texto: textoPagina.length > 0 ? textoPagina : "Los cambios que hiciste en este formulario se pierden."
}
