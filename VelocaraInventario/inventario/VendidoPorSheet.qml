pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Vendido": who sold the vehicle and for how much. The presenter gives the
// view model (Aplicacion.inventario.nuevoVendidoPor or Aplicacion.inventario.nuevaVenta) and opens
// the sheet; it closes itself when the view model is done, or on "Cancelar"
// and Escape (asking first once the name or the price changed).
DialogoFormulario {
    id: hoja
    objectName: "vendidoPorSheet"
    // Given by the presenter; a sheet opened again from the notice of its
    // refused sale makes its own for `vehiculo`, and confirming it sends the
    // sale again (through `lista`, the list it came from, while that lives).
    property VendidoPorViewModel modelo: hoja.vehiculo !== undefined
        ? Aplicacion.inventario.nuevoVendidoPor(hoja.vehiculo, "", "", "Guardar") : null
    property var vehiculo: undefined
    property QtObject lista: null
    // The trimmed name and the price ("250000", "1234.5") once confirmed.
    signal confirmado(string nombre, string precio)

    title: "Vendido"
    modal: true
    focus: true
    estado: [hoja.modelo.nombre, hoja.modelo.precio]
    queEstado: ["escrito", "escrito"]
    // Held by its top edge: when the seller suggestions arrive (or a notice
    // shows) the sheet grows downwards, and nothing above moves under the pointer.
    parent: Overlay.overlay
    x: Math.round(((parent ? parent.width : 520) - width) / 2)
    y: Math.round(Math.min((parent ? parent.height : 600) * 0.12, 96))
    width: Math.min(480, (parent ? parent.width : 520) - 40)

    // Opened again from a failure's notice: the name and price it held
    // ({nombre, precio}) and that failure, put back once the initial texts
    // are in, so that leaving asks.
    property var borrador: undefined
    property string fallaPrevia: ""

    onOpened: {
        hoja.modelo.cargarVendedores() // puts the initial name and price in
        hoja.tomarComoInicial()
        if (hoja.borrador !== undefined)
            hoja.modelo.restaurar(hoja.borrador.nombre, hoja.borrador.precio, hoja.fallaPrevia)
        campoNombre.forceActiveFocus()
    }

    Connections {
        target: hoja.modelo
        function onConfirmado(nombre: string, precio: string) {
            hoja.confirmado(nombre, precio)
            if (hoja.vehiculo !== undefined)
                Aplicacion.inventario.venderOtraVez(hoja.lista, hoja.vehiculo, nombre, precio)
        }
        function onCerrar() { hoja.close() }
    }

    ColumnLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        spacing: 8

        Label {
            textFormat: Text.PlainText
            text: "¿Quién lo vendió?"
            font.bold: true
        }
        TextField {
            id: campoNombre
            LimiteTexto.usual: 120
            objectName: "campoNombre"
            Layout.fillWidth: true
            placeholderText: "Nombre de la persona o agencia"
            text: hoja.modelo.nombre
            inputMethodHints: Qt.ImhNoPredictiveText
            Accessible.name: "¿Quién lo vendió?"
            onTextEdited: hoja.modelo.nombre = text
        }
        Label {
            textFormat: Text.PlainText
            objectName: "tituloAuto"
            Layout.fillWidth: true
            text: hoja.modelo.tituloAuto
            opacity: 0.7
            elide: Text.ElideRight
        }

        Label {
            textFormat: Text.PlainText
            Layout.topMargin: 8
            text: "¿En cuánto se vendió?"
            font.bold: true
        }
        TextField {
            id: campoPrecio
            LimiteTexto.usual: 20
            objectName: "campoPrecio"
            Layout.fillWidth: true
            placeholderText: "Precio final de venta"
            text: hoja.modelo.precio
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            Accessible.name: "¿En cuánto se vendió?"
            onTextEdited: hoja.modelo.precio = text
        }
        Label {
            textFormat: Text.PlainText
            objectName: "avisoPrecio"
            Layout.fillWidth: true
            visible: text.length > 0
            text: hoja.modelo.avisoPrecio
            color: Tema.peligro
            wrapMode: Text.WordWrap
        }

        Label {
            textFormat: Text.PlainText
            Layout.topMargin: 8
            visible: listaSugerencias.count > 0
            text: "Ya registrados"
            font.bold: true
        }
        ListView {
            id: listaSugerencias
            objectName: "sugerencias"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 180)
            visible: count > 0
            clip: true
            model: hoja.modelo.sugerenciasFiltradas
            delegate: ItemDelegate {
                id: sugerencia
                required property string modelData
                width: ListView.view.width
                text: sugerencia.modelData
                focusPolicy: Qt.StrongFocus
                Keys.onReturnPressed: sugerencia.clicked()
                Keys.onEnterPressed: sugerencia.clicked()
                onClicked: hoja.modelo.elegirSugerencia(sugerencia.modelData)
                // The name after a person's symbol, both in the text's colour.
                contentItem: RowLayout {
                    spacing: 8
                    Simbolo {
                        objectName: "simboloSugerencia"
                        nombre: "person"
                        color: Tema.texto
                        tamano: 16
                    }
                    Label {
                        Layout.fillWidth: true
                        text: sugerencia.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                        color: Tema.texto
                    }
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "faltantes"
            Layout.fillWidth: true
            visible: text.length > 0
            text: hoja.modelo.faltantes
            opacity: 0.7
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            objectName: "errorVenta"
            Layout.fillWidth: true
            visible: text.length > 0
            text: hoja.modelo.error
            color: Tema.peligro
            wrapMode: Text.WordWrap
        }

        RowLayout {
            Layout.topMargin: 8
            Layout.fillWidth: true
            BusyIndicator {
                running: hoja.modelo.guardando
                visible: running
                Layout.preferredHeight: 32
                Layout.preferredWidth: 32
            }
            TeclaPredeterminada {
                boton: botonConfirmar
            }
            BotonesDialogo {
                Layout.fillWidth: true
                padding: 0
                Button {
                    objectName: "botonCancelar"
                    text: "Cancelar"
                    flat: true
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                    onClicked: hoja.cancelar()
                }
                Button {
                    id: botonConfirmar
                    objectName: "botonConfirmar"
                    text: hoja.modelo.textoBoton // texto propio
                    highlighted: true
                    enabled: hoja.modelo.puedeConfirmar
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                    onClicked: hoja.modelo.confirmar()
                }
            }
        }
    }
}
