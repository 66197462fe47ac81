pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Imprimir": the printer, the copies and the pages, chosen over `opciones`
// (made fresh by the view model before it is opened). "Imprimir" (also Enter)
// accepts when the choices can be printed; "Cancelar" and Escape close it.
Dialog {
    id: dialogo
    objectName: "dialogoImprimir"
    required property OpcionesImpresion opciones

    title: "Imprimir"
    header: TituloDialogo {
        objectName: "tituloImprimir"
        dialogo: dialogo
    }
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(580, (parent ? parent.width : 620) - 40)
    padding: 12
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    // The first field that takes input: without a printer installed, the
    // copies (the printer list is off).
    onOpened: (dialogo.opciones.hayImpresoras ? campoImpresora : campoCopias).forceActiveFocus()

    // A number typed or stepped. Enter hands over what was typed before the
    // dialog's default button takes the key (the spin box alone would read
    // the text only once the key goes up, after the dialog has printed).
    component CampoNumero: SpinBox {
        id: campo
        signal elegido(int valor)
        editable: true
        Layout.preferredWidth: 110
        onValueModified: campo.elegido(campo.value)
        Keys.onReturnPressed: evento => campo.alPulsarEnter(evento)
        Keys.onEnterPressed: evento => campo.alPulsarEnter(evento)
        // The number is typed in the box's own text field: it is named too.
        Binding {
            target: campo.contentItem
            property: "Accessible.name"
            value: campo.Accessible.name
        }
        function alPulsarEnter(evento: KeyEvent) {
            evento.accepted = false
            const editor = campo.contentItem as TextInput
            if (!editor)
                return
            const escrito = campo.valueFromText(editor.text, campo.locale)
            if (escrito !== campo.value)
                campo.elegido(escrito)
        }
    }

    function enterEnLista(evento: KeyEvent) {
        evento.accepted = !campoImpresora.popup.visible
        if (evento.accepted && botonAceptar.enabled)
            dialogo.accept()
    }

    ButtonGroup {
        id: grupoPaginas
    }

    GridLayout {
        anchors.left: parent.left
        anchors.right: parent.right
        columns: 2
        columnSpacing: Tema.espacio * 2
        rowSpacing: Tema.espacio

        Label {
            text: "Impresora"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: campoImpresora
            objectName: "campoImpresora"
            Layout.fillWidth: true
            enabled: dialogo.opciones.hayImpresoras
            model: dialogo.opciones.impresoras
            currentIndex: dialogo.opciones.impresora
            displayText: dialogo.opciones.hayImpresoras ? campoImpresora.currentText : "Ninguna"
            onActivated: index => dialogo.opciones.impresora = index
            Accessible.name: "Impresora"
            // Enter on the closed list is the dialog's, as on the other fields
            // (the list would take it and do nothing).
            Keys.onReturnPressed: evento => dialogo.enterEnLista(evento)
            Keys.onEnterPressed: evento => dialogo.enterEnLista(evento)
            // Printer names are the system's: drawn as plain text.
            delegate: ItemDelegate {
                id: opcionImpresora
                required property string modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                text: opcionImpresora.modelData
                highlighted: campoImpresora.highlightedIndex === opcionImpresora.index
                contentItem: EtiquetaPlana {}
            }
        }

        Label {
            text: "Copias"
            textFormat: Text.PlainText
        }
        CampoNumero {
            id: campoCopias
            objectName: "campoCopias"
            from: 1
            to: dialogo.opciones.maximoCopias
            value: dialogo.opciones.copias
            onElegido: valor => dialogo.opciones.copias = valor
            Accessible.name: "Copias"
        }

        Label {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: paginasTodas.topPadding
            text: "Páginas"
            textFormat: Text.PlainText
        }
        ColumnLayout {
            spacing: 0
            RadioButton {
                id: paginasTodas
                objectName: "paginasTodas"
                text: "Todas"
                ButtonGroup.group: grupoPaginas
                checked: dialogo.opciones.todas
                onToggled: dialogo.opciones.todas = true
            }
            RowLayout {
                spacing: Tema.espacio
                RadioButton {
                    objectName: "paginasIntervalo"
                    text: "Desde"
                    ButtonGroup.group: grupoPaginas
                    checked: !dialogo.opciones.todas
                    onToggled: dialogo.opciones.todas = false
                    Accessible.name: "Páginas desde–hasta"
                }
                CampoNumero {
                    objectName: "campoDesde"
                    from: 1
                    to: 9999
                    value: dialogo.opciones.desde
                    onElegido: valor => dialogo.opciones.desde = valor
                    Accessible.name: "Desde"
                }
                Label {
                    text: "Hasta"
                    textFormat: Text.PlainText
                }
                CampoNumero {
                    objectName: "campoHasta"
                    from: 1
                    to: 9999
                    value: dialogo.opciones.hasta
                    onElegido: valor => dialogo.opciones.hasta = valor
                    Accessible.name: "Hasta"
                }
                Label {
                    objectName: "totalPaginas"
                    text: dialogo.opciones.deTotal
                    textFormat: Text.PlainText
                    color: Tema.textoSecundario
                }
            }
        }

        // Two lines kept for the notice: the dialog does not jump when one shows.
        Label {
            id: aviso
            objectName: "avisoImprimir"
            Layout.columnSpan: 2
            Layout.fillWidth: true
            Layout.preferredHeight: metrica.lineSpacing * 2
            text: dialogo.opciones.aviso
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            maximumLineCount: 2
            elide: Text.ElideRight
            color: Tema.peligro
            FontMetrics {
                id: metrica
                font: aviso.font
            }
        }
    }

    // The buttons in the desktop's own order.
    footer: DialogButtonBox {
        Button {
            id: botonCancelar
            objectName: "botonCancelarImpresion"
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
        }
        Button {
            id: botonAceptar
            objectName: "botonAceptarImpresion"
            text: "Imprimir"
            icon.name: "document-print-symbolic"
            enabled: dialogo.opciones.puedeImprimir
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
        }
    }
    TeclaPredeterminada {
        boton: botonAceptar
    }
}
