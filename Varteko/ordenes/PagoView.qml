pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Recording a payment of the customer or of Tavri on an order.
Page {
    id: pagina
    objectName: "pagoView"
    required property EspacioTaller espacio
    property var ordenId: 0
    signal cerrar()

    // Leaving with an amount, method or reference typed asks first (also
    // when a notice, another tab or signing out would leave it).
    function salir() {
        descartar.salir(barraPagina.cambios.cambiosSinGuardar, () => pagina.cerrar())
    }
    // What the question names: what differs from what was saved.
    readonly property string textoDescartar: barraPagina.cambios.textoCambios
    DescartarCambios {
        id: descartar
        texto: pagina.textoDescartar
    }

    PagoViewModel {
        id: vm
        espacio: pagina.espacio
        ordenId: pagina.ordenId
        onGuardado: pagina.cerrar()
    }

    header: BarraPantalla {
        id: barraPagina
        preguntaPropia: true
        titulo: "Registrar pago"
        onAtras: pagina.salir()
        Button {
            text: "Cancelar"
            onClicked: pagina.salir()
        }
        Button {
            id: botonGuardar
            objectName: "botonGuardarPago"
            text: "Guardar"
            highlighted: true
            enabled: vm.puedeGuardar
            onClicked: vm.guardar()
        }
    }

    TeclaPredeterminada {
        boton: botonGuardar
        enabled: pagina.visible && pagina.StackView.status === StackView.Active && botonGuardar.enabled
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        spacing: 16
        Label {
            visible: vm.error.length > 0
            Layout.fillWidth: true
            text: vm.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tema.rojo
        }
        RowLayout {
            spacing: 0
            Label {
                Layout.preferredWidth: Tema.anchoEtiqueta
                text: "Paga"
                textFormat: Text.PlainText
            }
            Button {
                objectName: "pagaCliente"
                checkable: true
                checked: vm.pagador === 0
                text: "Cliente"
                onClicked: vm.pagador = 0
            }
            Button {
                objectName: "pagaTavri"
                checkable: true
                checked: vm.pagador === 1
                text: "Tavri"
                onClicked: vm.pagador = 1
            }
        }
        SeccionOrden {
            pie: vm.pie
            CampoEtiquetado {
                id: campoMonto
                objectName: "campoMontoPago"
                etiqueta: "Monto"
                placeholderText: "$0"
                text: vm.monto
                campo.horizontalAlignment: TextInput.AlignRight
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                onTextEdited: vm.monto = campoMonto.text
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.preferredWidth: Tema.anchoEtiqueta
                    text: "Forma de pago"
                    textFormat: Text.PlainText
                }
                ComboBox {
                    id: comboMetodo
                    objectName: "comboMetodo"
                    Layout.fillWidth: true
                    model: vm.metodos()
                    currentIndex: vm.metodo
                    Accessible.name: "Forma de pago"
                    onActivated: indice => vm.metodo = indice
                    delegate: ItemDelegate {
                        required property int index
                        required property string modelData
                        width: comboMetodo.width
                        text: modelData // texto propio
                        highlighted: comboMetodo.highlightedIndex === index
                    }
                }
            }
            CampoEtiquetado {
                id: campoReferencia
                objectName: "campoReferencia"
                etiqueta: "Referencia"
                placeholderText: vm.placeholderReferencia // texto propio
                text: vm.referencia
                onTextEdited: vm.referencia = campoReferencia.text
            }
        }
        Item { Layout.fillHeight: true }
    }
}
