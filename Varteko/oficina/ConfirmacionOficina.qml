import QtQuick
import VelocaraComun

// The question asked before a destructive step of the back office: the
// common one (Escape or "Cancelar" leave everything as it was; the action
// runs only from its own button, never from Enter elsewhere).
PreguntaEliminar {
    nombreConfirmar: "botonConfirmar"
    nombreCancelar: "botonNoConfirmar"
}
