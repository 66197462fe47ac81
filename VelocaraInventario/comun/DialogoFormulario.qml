import QtQuick
import QtQuick.Controls
import VelocaraComun

// A dialog or sheet that takes typed input. Its controls are followed
// (`CambiosFormulario`), and a form may also list what else it holds in
// `estado` (values in any order, such as photos added); what it held when it
// opened is kept, and once anything differs (`cambiosSinGuardar`) every way out that
// would drop it asks first with the common question: Escape, and "Cancelar"
// or a close button through `cancelar()`. With nothing changed they close at
// once. While `ocupado` (a save under way) neither closes it; a form whose
// save goes on once it is closed sets `enCamino` instead: while that save is
// on its way what the form shows is not lost, so it closes without asking
// (a failed save leaves it changed again). Closing it from
// code (`close()`, after a save) never asks. While open it is listed in
// `FormulariosAbiertos`, so closing the window or Ctrl+Q asks too.
Dialog {
    id: dialogo
    property var estado: []
    property bool ocupado: false
    property bool enCamino: false
    // What each entry of `estado` holds, named as a control's `loQueGuarda`
    // ("escrito", "fotos"; "" for one its controls already name): the
    // question says those that differ from the opening (photos added, values
    // the program put back, such as a refused request's).
    property var queEstado: []
    // `estado`'s entries as the dialog opened.
    property var estadoInicial: []
    // What the question names: what differs from what the form held when it
    // opened (its controls, the view models they hold, and `estado`).
    property string textoDescartar: {
        const deControles = controles.textoCambios
        return dialogo.queEstado.length > 0 && dialogo.inicial.length > 0
            ? controles.textoCon(dialogo.queEstado, dialogo.estadoInicial, dialogo.estado) : deControles
    }
    // `estado` as it was when the dialog opened ("" while closed).
    property string inicial: ""
    readonly property bool cambiosSinGuardar: dialogo.inicial.length > 0 && !dialogo.enCamino
                                              && (controles.huella(dialogo.estado) !== dialogo.inicial
                                                  || controles.cambiosSinGuardar)

    // What `estado` holds now is its starting point (for a form that fills
    // itself in once open; its controls follow what the program sets).
    function tomarComoInicial() {
        dialogo.inicial = controles.huella(dialogo.estado)
        dialogo.estadoInicial = Array.from(dialogo.estado)
    }
    // Everything the form shows is saved (it stays open after a save).
    function marcarGuardado() {
        dialogo.tomarComoInicial()
        controles.marcarGuardado()
    }
    CambiosFormulario {
        id: controles
        raiz: dialogo.contentItem
    }
    function cancelar() {
        if (dialogo.ocupado)
            return
        pregunta.salir(dialogo.cambiosSinGuardar, () => dialogo.close())
    }

    onAboutToShow: {
        dialogo.marcarGuardado()
        FormulariosAbiertos.poner(dialogo)
    }
    onClosed: {
        dialogo.inicial = ""
        FormulariosAbiertos.quitar(dialogo)
    }
    // Escape is the dialog's own only while nothing would be lost.
    closePolicy: dialogo.ocupado || dialogo.cambiosSinGuardar ? Popup.NoAutoClose : Popup.CloseOnEscape

    Shortcut {
        sequence: "Escape"
        enabled: dialogo.opened && dialogo.cambiosSinGuardar && !dialogo.ocupado
        onActivated: dialogo.cancelar()
    }
    PreguntaDescartar {
        id: pregunta
        objectName: "preguntaDescartarFormulario"
        texto: dialogo.textoDescartar
    }
}
