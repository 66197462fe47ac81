import QtQuick
import VelocaraComun

// The common question before a workshop form with typed data, photos or a
// signature is left without saving, saying so.
PreguntaDescartar {
    objectName: "descartarCambios"
    texto: "Lo que escribiste, las fotos y la firma de este formulario se pierden."
}
