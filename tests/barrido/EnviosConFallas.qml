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
        Button {
            objectName: "abrirCancelarMuerto"
            text: "Enviar una nota sin poder cancelar"
            onClicked: {
                hojaCancelarMuerto.apagaCancelar = false
                hojaCancelarMuerto.open()
            }
        }
        Button {
            objectName: "abrirCancelarApagado"
            text: "Enviar una nota con «Cancelar» apagado"
            onClicked: {
                hojaCancelarMuerto.apagaCancelar = true
                hojaCancelarMuerto.open()
            }
        }
        Button {
            objectName: "abrirPaginaPierdeRechazo"
            text: "Guardar una nota en su página"
            onClicked: lanzador.StackView.view.push(paginaPierdeRechazo)
        }
        Button {
            objectName: "abrirNotaConAviso"
            text: "Enviar una nota con aviso"
            onClicked: hojaNotaConAviso.open()
        }
        Button {
            objectName: "abrirDecideModelo"
            text: "Enviar una nota que decide su modelo"
            onClicked: hojaDecideModelo.open()
        }
        Button {
            objectName: "abrirReabreSinUrgente"
            text: "Enviar una nota urgente"
            onClicked: hojaReabreSinUrgente.open()
        }
        Button {
            objectName: "abrirEscapeMuerto"
            text: "Enviar una nota que Escape no deja"
            onClicked: hojaEscapeMuerto.open()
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

    PreguntaDescartar {
        id: pregunta
    }

    // Sends its note as the program's sheets do, with no fault.
    HojaNotaConAviso {
        id: hojaNotaConAviso
        objectName: "hojaNotaConAviso"
        envio: lanzador.envio
    }
    // Its refusal once closed is decided by its view model, gone once the
    // engine has collected it.
    HojaNotaConAviso {
        id: hojaDecideModelo
        objectName: "hojaDecideModelo"
        falla: "modelo"
        envio: lanzador.envio
    }
    // Its "Reabrir" drops the switch that was sent.
    HojaNotaConAviso {
        id: hojaReabreSinUrgente
        objectName: "hojaReabreSinUrgente"
        falla: "interruptor"
        envio: lanzador.envio
    }

    // While its note is on its way only its "Cancelar" closes it: Escape,
    // and so going back to "Cuentas", does nothing.
    HojaNotaConAviso {
        id: hojaEscapeMuerto
        objectName: "hojaEscapeMuerto"
        falla: "escape"
        envio: lanzador.envio
    }

    // Stays open while its note is on its way, and shows a refusal with the
    // note kept; but its "Cancelar" does nothing while it sends (and, opened
    // with `apagaCancelar`, is switched off meanwhile).
    DialogoFormulario {
        id: hojaCancelarMuerto
        objectName: "hojaCancelarMuerto"
        property bool enviando: false
        property bool apagaCancelar: false
        property string error: ""
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        height: 280
        modal: true
        title: "Nota sin cancelar"
        ocupado: hojaCancelarMuerto.enviando
        onOpened: notaSinCancelar.forceActiveFocus()
        onClosed: {
            notaSinCancelar.text = ""
            hojaCancelarMuerto.error = ""
        }
        Connections {
            target: lanzador.envio
            function onRespondio(estado: int, motivo: string) {
                if (!hojaCancelarMuerto.enviando)
                    return
                hojaCancelarMuerto.enviando = false
                if (estado >= 200 && estado < 300)
                    hojaCancelarMuerto.close()
                else
                    hojaCancelarMuerto.error = motivo.length > 0 ? motivo : "No se envió la nota."
            }
        }
        ColumnLayout {
            anchors.fill: parent
            spacing: Tema.espacio
            TextField {
                id: notaSinCancelar
                Layout.fillWidth: true
                maximumLength: 40
                placeholderText: "Nota"
                Accessible.name: "Nota"
            }
            Label {
                Layout.fillWidth: true
                visible: text.length > 0
                text: hojaCancelarMuerto.error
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
                enabled: !(hojaCancelarMuerto.apagaCancelar && hojaCancelarMuerto.enviando)
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: hojaCancelarMuerto.cancelar()
            }
            Button {
                text: "Enviar"
                enabled: !hojaCancelarMuerto.enviando
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: {
                    hojaCancelarMuerto.enviando = true
                    hojaCancelarMuerto.error = ""
                    lanzador.envio.enviar(notaSinCancelar.text) // qmllint disable
                }
            }
        }
    }

    // A page that saves its note to the server and may be left while the
    // note is on its way; a refusal that comes once it is left is dropped.
    Component {
        id: paginaPierdeRechazo
        Page {
            id: pagina
            objectName: "paginaPierdeRechazo"
            title: "Nota en su página"
            property bool enviando: false
            readonly property bool cambiosSinGuardar: !pagina.enviando && notaPagina.text.trim().length > 0
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            function volver() {
                pagina.StackView.view.pop()
            }
            header: ToolBar {
                ToolButton {
                    objectName: "botonAtras"
                    text: "\u2039 Atrás"
                    Accessible.name: "Atrás"
                    onClicked: pregunta.salir(pagina.cambiosSinGuardar, pagina.volver)
                }
            }
            Shortcut {
                sequence: "Esc"
                enabled: pagina.StackView.status === StackView.Active
                onActivated: pregunta.salir(pagina.cambiosSinGuardar, pagina.volver)
            }
            Connections {
                target: lanzador.envio
                function onRespondio(estado: int, motivo: string) {
                    pagina.enviando = false
                }
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: Tema.margen
                TextField {
                    id: notaPagina
                    Layout.fillWidth: true
                    maximumLength: 40
                    placeholderText: "Nota"
                    Accessible.name: "Nota"
                }
                Item {
                    Layout.fillHeight: true
                }
            }
            footer: ToolBar {
                RowLayout {
                    anchors.fill: parent
                    Item {
                        Layout.fillWidth: true
                    }
                    Button {
                        text: "Guardar"
                        enabled: !pagina.enviando && notaPagina.text.trim().length > 0
                        onClicked: {
                            pagina.enviando = true
                            lanzador.envio.enviar(notaPagina.text) // qmllint disable
                        }
                    }
                }
            }
        }
    }
}
