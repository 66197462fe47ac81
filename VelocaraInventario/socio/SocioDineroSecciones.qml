// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Mi dinero": the balance, what the sales entitle the partner to and what he
// was paid, the movements (newest first; a payment he noted can be removed
// from its context menu, after asking), a payment received, and the account
// statement as a PDF to preview, print or save.
ColumnLayout {
    id: seccion
    required property SocioPanelViewModel vm
    readonly property var d: seccion.vm.dinero
    spacing: Tema.espacio

    Label {
        textFormat: Text.PlainText
        objectName: "saldo"
        Layout.topMargin: 6
        text: seccion.d.saldo ?? ""
        font.pixelSize: 30
        font.bold: true
    }
    Label { textFormat: Text.PlainText; text: seccion.d.etiquetaSaldo ?? ""; font.pixelSize: 12; color: Tema.textoSecundario }
    RowLayout {
        Layout.fillWidth: true
        Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: "Te corresponde por ventas" }
        Label { textFormat: Text.PlainText; text: seccion.d.corresponde ?? "" }
    }
    RowLayout {
        Layout.fillWidth: true
        Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: "Ya pagado" }
        Label { textFormat: Text.PlainText; text: seccion.d.pagado ?? "" }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        text: seccion.d.pie ?? ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: Tema.textoSecundario
    }
    RowLayout {
        Button {
            objectName: "botonAnotarPago"
            icon.name: "list-add"
            text: "Anotar un pago recibido"
            onClicked: pago.abrir()
        }
        Button {
            objectName: "botonEstadoCuenta"
            icon.name: "document-print-preview"
            text: "Estado de cuenta (PDF)"
            onClicked: estado.abrir(false)
        }
        Button {
            objectName: "botonCompartirEstadoCuenta"
            icon.name: "document-save-as"
            text: "Compartir estado de cuenta (PDF)"
            onClicked: estado.abrir(true)
        }
    }
    Label {
        textFormat: Text.PlainText
        text: "Movimientos"
        font.bold: true
        color: Tema.textoSecundario
        Layout.topMargin: Tema.espacio
    }
    Label {
        objectName: "errorMovimientos"
        Layout.fillWidth: true
        visible: text !== ""
        text: seccion.vm.errorMovimientos
        textFormat: Text.PlainText
        color: Tema.rojo
        wrapMode: Text.WordWrap
    }
    Label {
        textFormat: Text.PlainText
        visible: seccion.vm.filasMovimientos.vacia
        text: "Todavía no hay ventas ni pagos."
        color: Tema.textoSecundario
    }
    // The rows stay through a reload: only those that changed are touched.
    Repeater {
        model: seccion.vm.filasMovimientos
        delegate: FilaAccionable {
            id: mov
            required property var fila
            objectName: "movimiento_" + mov.fila.id
            idFila: mov.fila.id
            Layout.fillWidth: true
            Accessible.name: mov.fila.linea1 + ", " + mov.fila.monto
            acciones: mov.fila.quitable ? [{texto: "Quitar", icono: "edit-delete", peligro: true, clave: "quitar"}] : []
            onAccion: quitar.pedir(mov.fila)
            // Amounts and balances stand in columns from row to row, with or
            // without the actions button.
            reservarAcciones: true
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: mov.fila.linea1 }
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: mov.fila.linea2; font.pixelSize: 11; color: Tema.textoSecundario }
                RowLayout {
                    Layout.fillWidth: true
                    Label { objectName: "montoMovimiento"; textFormat: Text.PlainText; text: mov.fila.monto; font.bold: true; }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "saldoMovimiento"
                        textFormat: Text.PlainText
                        text: mov.fila.saldo
                        font.pixelSize: 11
                        color: Tema.textoSecundario
                        horizontalAlignment: Text.AlignRight
                    }
                }
            }
        }
    }

    PreguntaEliminar {
        id: quitar
        objectName: "confirmarQuitarPago"
        property string pagoId
        function pedir(m: var) {
            quitar.pagoId = m.id
            quitar.texto = m.confirmacion
            quitar.open()
        }
        title: "¿Quitar este pago?"
        textoAccion: "Quitar pago"
        nombreConfirmar: "botonQuitarPago"
        onConfirmado: seccion.vm.quitarPagoConfirmado(quitar.pagoId)
    }

    Timer {
        id: cerrarPago
        interval: 0
        onTriggered: pago.active = false
    }
    Loader {
        id: pago
        function abrir(compartir) {
            pago.active = false
            pago.active = true
        }
        active: false
        sourceComponent: SocioNuevoPagoView {
            panel: seccion.vm
            onClosed: cerrarPago.restart()
            Component.onCompleted: open()
        }
    }
    // The statement is written again from the loaded panel each time it is asked for.
    QtObject {
        id: estado
        function abrir(compartir) {
            const url = Aplicacion.socio.escribirEstadoCuenta(seccion.vm)
            if ("" + url === "") {
                fallaEstado.open()
                return
            }
            const vista = vistaPrevia.createObject(seccion, {
                modelo: Aplicacion.inventario.nuevaVistaPreviaFichas(url),
                tituloDocumento: "Estado de cuenta",
                compartirAlAbrir: compartir
            })
            vista.closed.connect(vista.destroy) // qmllint disable
            vista.open()
        }
    }
    Component {
        id: vistaPrevia
        VistaPreviaFichasView {}
    }
    Dialog {
        id: fallaEstado
        objectName: "fallaEstadoCuenta"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "Estado de cuenta"
        standardButtons: Dialog.Close
        Label { textFormat: Text.PlainText; text: "No se pudo escribir el estado de cuenta." }
    }
}
