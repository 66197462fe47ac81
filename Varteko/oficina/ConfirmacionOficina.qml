import QtQuick
import VelocaraComun

// The question asked before a destructive step of the back office: the
// common one (Escape or "Cancelar" leave everything as it was; the action
// runs only from its own button, never from Enter elsewhere).
// Its title is the question; each use names what it acts on in its own
// ("¿Eliminar Filtros del Valle?"), else it asks about the action itself.
PreguntaEliminar {
    id: pregunta
    title: "¿" + pregunta.textoAccion + "?" // texto propio
    nombreConfirmar: "botonConfirmar"
    nombreCancelar: "botonNoConfirmar"
}
