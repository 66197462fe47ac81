pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Precio": a new list price and an optional offer, what the partner would
// earn, and the publication after confirming.
ColumnLayout {
    id: seccion
    required property SocioPanelViewModel vm
    required property string unidadId
    // The prices of a refused publication, put back with why ([lista, oferta]).
    property var previo: null
    property string fallaPrevia: ""
    readonly property SocioPrecioForm form: Aplicacion.socio.nuevoPrecio(seccion.vm, seccion.unidadId)
    spacing: Tema.espacio

    Component.onCompleted: {
        seccion.form.llenar()
        if (seccion.previo)
            seccion.form.retomar(seccion.previo, seccion.fallaPrevia)
    }

    Connections {
        target: seccion.form
        function onConfirmar() {
            confirmacion.open()
        }
    }

    Label { textFormat: Text.PlainText; text: "Precio"; font.bold: true; color: Tema.textoSecundario; Layout.topMargin: Tema.espacio }
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "precioLista"
            Layout.fillWidth: true
            etiqueta: "Precio de lista"
            placeholderText: "Obligatorio"
            text: seccion.form.lista
            onTextEdited: seccion.form.lista = text
            campo.horizontalAlignment: TextInput.AlignRight
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "precioOferta"
            Layout.fillWidth: true
            etiqueta: "Precio de oferta"
            placeholderText: "Sin oferta"
            text: seccion.form.oferta
            onTextEdited: seccion.form.oferta = text
            campo.horizontalAlignment: TextInput.AlignRight
        }
    }
    RowLayout {
        Layout.fillWidth: true
        visible: seccion.form.ganarias !== ""
        Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: "Ganarías con este precio" }
        Label { textFormat: Text.PlainText; objectName: "ganarias"; text: seccion.form.ganarias; font.bold: true }
    }
    Button {
        objectName: "botonPublicarPrecio"
        text: seccion.form.guardando ? "Publicando…" : "Publicar nuevo precio" // texto propio
        icon.name: "document-send"
        enabled: !seccion.form.guardando && seccion.form.hayCambios
        onClicked: seccion.form.pedirConfirmacion()
    }
    Label {
        objectName: "piePrecio"
        Layout.fillWidth: true
        text: seccion.form.pie
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: Tema.textoSecundario
    }

    Dialog {
        id: confirmacion
        objectName: "confirmarPrecio"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: seccion.form.tituloConfirmacion // texto propio
        Label { textFormat: Text.PlainText; text: seccion.form.mensajeConfirmacion; width: 400 }
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmacion.close()
            }
            Button {
                objectName: "botonConfirmarPrecio"
                text: "Publicar"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: {
                    confirmacion.close()
                    seccion.form.publicarPrecio()
                }
            }
        }
    }
}
