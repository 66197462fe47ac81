import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// For the sweep's self-test only, never part of the program: a sheet whose
// note goes to the test's server through the window's record of requests
// (`envio.enviarConAviso`): shown here while the sheet is open, else told
// by a notice whose "Reabrir" opens this sheet again with what was sent.
// Each use carries one fault (`falla`):
// - "modelo": whether the sheet is still there is asked of a view model of
//   its own, which only the sheet held: once the engine has collected it,
//   the refusal reads as accepted and is told nowhere;
// - "interruptor": "Reabrir" brings the note back, not "Urgente";
// - "escape": while the note is on its way Escape does nothing (only
//   "Cancelar" closes it).
DialogoFormulario {
    id: hoja
    property string falla: ""
    property QtObject envio
    // What it opens with (a notice's "Reabrir" gives what was sent).
    property string nota: ""
    property bool urgente: false
    property string fallaPrevia: ""
    property bool enviando: false
    // The sheet's view model while it sends (the fault "modelo").
    property QtObject modelo: null
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    height: 300
    modal: true
    title: "Nota con aviso"
    enCamino: hoja.enviando
    ocupado: hoja.falla === "escape" && hoja.enviando
    onOpened: campoNota.forceActiveFocus()
    onClosed: {
        if (hoja.modelo)
            hoja.modelo.aLaVista = false // qmllint disable
        hoja.modelo = null
        campoNota.text = ""
        urgente.checked = false
        hoja.fallaPrevia = ""
    }
    function enviar() {
        hoja.enviando = true
        hoja.fallaPrevia = ""
        hoja.modelo = modeloHoja.createObject(null)
        hoja.envio.enviarConAviso(campoNota.text, urgente.checked, hoja.falla, hoja.objectName, hoja, hoja.modelo) // qmllint disable
    }
    // The outcome, while the sheet is on show.
    function respuesta(aceptada: bool, motivo: string) {
        hoja.enviando = false
        if (aceptada)
            hoja.close()
        else
            hoja.fallaPrevia = motivo
    }
    Component {
        id: modeloHoja
        QtObject {
            property bool aLaVista: true
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Tema.espacio
        TextField {
            id: campoNota
            Layout.fillWidth: true
            maximumLength: 40
            placeholderText: "Nota"
            Accessible.name: "Nota"
            text: hoja.nota
        }
        Switch {
            id: urgente
            text: "Urgente"
            checked: hoja.urgente
        }
        Label {
            Layout.fillWidth: true
            visible: text.length > 0
            text: hoja.fallaPrevia
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tema.peligro
        }
        Item {
            Layout.fillHeight: true
        }
    }
    footer: BotonesDialogo {
        Button {
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.ocupado ? hoja.close() : hoja.cancelar()
        }
        Button {
            text: "Enviar"
            enabled: !hoja.enviando && campoNota.text.trim().length > 0
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            onClicked: hoja.enviar()
        }
    }
}
