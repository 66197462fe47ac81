pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Pago recibido": the amount, the day (never after today) and a note;
// "Guardar" (Enter) records it, "Cancelar" (Escape) closes, asking first once
// something was typed or another day chosen.
DialogoFormulario {
    id: hoja
    objectName: "pagoRecibido"
    required property SocioPanelViewModel panel
    readonly property SocioNuevoPago vm: Aplicacion.socio.nuevoPago(hoja.panel)
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    title: "Pago recibido"
    estado: [hoja.vm.monto, hoja.vm.fecha, hoja.vm.nota]
    // The save goes on if the sheet is closed ("Cancelar" closes it at any
    // time); a failure is told by the window, which opens the sheet again
    // with what it held (`borrador`) and that failure (`fallaPrevia`).
    enCamino: hoja.vm.guardando
    property var borrador: undefined
    property string fallaPrevia: ""
    // Put back once open: what comes back was not saved, so leaving asks.
    onOpened: if (hoja.borrador !== undefined) hoja.vm.restaurar(hoja.borrador, hoja.fallaPrevia)

    Connections {
        target: hoja.vm
        function onCerrar() {
            hoja.close()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: Tema.espacio
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "montoPago"
            Layout.fillWidth: true
            etiqueta: "Cantidad recibida"
            placeholderText: "$1,500.00"
            text: hoja.vm.monto
            onTextEdited: hoja.vm.monto = text
            Component.onCompleted: campo.forceActiveFocus()
        }
        SelectorDia {
            Layout.fillWidth: true
            etiqueta: "Fecha"
            fecha: hoja.vm.fecha
            maximo: hoja.vm.fechaMaxima
            onElegido: dia => hoja.vm.fecha = dia
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "notaPago"
            Layout.fillWidth: true
            etiqueta: "Nota (transferencia, efectivo…)"
            text: hoja.vm.nota
            onTextEdited: hoja.vm.nota = text
        }
        Label {
            objectName: "piePago"
            Layout.fillWidth: true
            text: hoja.vm.pie
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Tema.textoSecundario
        }
    }
    footer: BotonesDialogo {
        Button {
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
        Button {
            id: guardar
            objectName: "botonGuardarPago"
            text: hoja.vm.guardando ? "Guardando…" : "Guardar" // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            enabled: hoja.vm.puedeGuardar
            onClicked: hoja.vm.guardarPago()
        }
    }
    TeclaPredeterminada {
        boton: guardar
    }
}
