import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import VelocaraInventario

// For the sweep's self-test only, never part of the program: a page of the
// dealership's menu that opens sheets whose request goes to the server, each
// carrying one fault of what happens when that request fails after the
// sheet was closed. Apart from its fault, each keeps the desktop rules.
Page {
    id: lanzador
    objectName: "lanzadorEnvios"
    title: "Envíos con fallas"
    // What sends a note to the test's server (`enviar(nota)`, then
    // `respondio(estado, motivo)`), given by the test as it opens this page.
    property QtObject envio

    header: BarraPantalla {
        titulo: "Envíos con fallas"
        onAtras: lanzador.StackView.view.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        Button {
            objectName: "abrirPierdeRechazo"
            text: "Enviar una nota"
            onClicked: hojaPierdeRechazo.open()
        }
        Item {
            Layout.fillHeight: true
        }
    }

    // Sends its note, and closes without asking while the note is on its
    // way (nothing is lost yet); a refusal that comes once it is closed is
    // dropped: told nowhere, and the note typed is gone.
    DialogoFormulario {
        id: hojaPierdeRechazo
        objectName: "hojaPierdeRechazo"
        property bool enviando: false
        property string error: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        height: 280
        modal: true
        title: "Nota para la agencia"
        enCamino: hojaPierdeRechazo.enviando
        onOpened: campoNota.forceActiveFocus()
        onClosed: {
            campoNota.text = ""
            hojaPierdeRechazo.error = ""
        }
        function enviar() {
            hojaPierdeRechazo.enviando = true
            hojaPierdeRechazo.error = ""
            lanzador.envio.enviar(campoNota.text) // qmllint disable
        }
        Connections {
            target: lanzador.envio
            function onRespondio(estado: int, motivo: string) {
                hojaPierdeRechazo.enviando = false
                if (!hojaPierdeRechazo.opened)
                    return
                if (estado >= 200 && estado < 300)
                    hojaPierdeRechazo.close()
                else
                    hojaPierdeRechazo.error = motivo.length > 0 ? motivo : "No se envió la nota."
            }
        }

        ColumnLayout {
            anchors.fill: parent
            spacing: Tema.espacio
            TextField {
                id: campoNota
                objectName: "campoNotaEnvio"
                Layout.fillWidth: true
                maximumLength: 40
                placeholderText: "Nota"
                Accessible.name: "Nota"
            }
            Label {
                objectName: "errorNotaEnvio"
                Layout.fillWidth: true
                visible: text.length > 0
                text: hojaPierdeRechazo.error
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
                onClicked: hojaPierdeRechazo.cancelar()
            }
            Button {
                text: "Enviar"
                enabled: !hojaPierdeRechazo.enviando
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: hojaPierdeRechazo.enviar()
            }
        }
    }
}
