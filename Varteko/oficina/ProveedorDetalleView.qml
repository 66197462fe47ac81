pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// One supplier: its contact data, the parts still to order from it (sent all
// at once by WhatsApp) and the history of the rest. Each purchase opens its form.
Page {
    id: pagina
    objectName: "paginaProveedor"
    property EspacioTaller espacio
    property int proveedorId: 0

    ProveedorDetalleViewModel {
        id: vm
        espacio: pagina.espacio
        proveedorId: pagina.proveedorId
    }

    header: BarraPantalla {
        titulo: vm.nombre
        onAtras: pagina.StackView.view.pop()
        ToolButton {
            objectName: "botonEditarProveedor"
            text: "Editar"
            icon.name: "document-edit-symbolic"
            display: AbstractButton.TextBesideIcon
            enabled: vm.existe
            onClicked: pagina.StackView.view.push(formaProveedor,
                                                  { espacio: pagina.espacio, proveedorId: pagina.proveedorId })
        }
    }

    Component {
        id: formaProveedor
        ProveedorFormView {}
    }
    Component {
        id: formaCompra
        CompraView {}
    }

    function abrirCompra(id: int) {
        pagina.StackView.view.push(formaCompra, { espacio: pagina.espacio, compraId: id })
    }

    component Seccion: Label {
        Layout.fillWidth: true
        Layout.topMargin: Tema.margen
        textFormat: Text.PlainText
        font.bold: true
        color: Tema.textoSecundario
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: desplazable.availableWidth
            spacing: Tema.espacio

            ColumnLayout {
                Layout.fillWidth: true
                Layout.margins: Tema.margen
                spacing: Tema.espacio

                Label {
                    objectName: "errorProveedor"
                    visible: vm.error.length > 0
                    Layout.fillWidth: true
                    text: vm.error
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.rojo
                }
                // Read-only, its value at the trailing side as the phone's below.
                FilaDato {
                    objectName: "contactoProveedor"
                    visible: vm.contacto.length > 0
                    etiqueta: "Contacto"
                    valor: vm.contacto
                }
                FilaValor {
                    objectName: "telefonoProveedor"
                    visible: vm.telefono.length > 0 && vm.llamable
                    etiqueta: "Teléfono"
                    valor: vm.telefono
                    onClicked: vm.llamar()
                }
                Label {
                    objectName: "notasProveedor"
                    visible: vm.notas.length > 0
                    Layout.fillWidth: true
                    text: vm.notas
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                }

                Seccion {
                    text: "Por pedir"
                }
                Repeater {
                    model: vm.porPedir
                    delegate: FilaAccionable {
                        id: fila
                        required property int idCompra
                        required property string titulo
                        required property string destino
                        required property string proveedor
                        required property bool sinProveedor
                        required property string costo
                        required property string estadoTitulo
                        required property string estadoIcono
                        required property string estadoColor
                        objectName: "pendiente_" + fila.idCompra
                        idFila: String(fila.idCompra)
                        Layout.fillWidth: true
                        Accessible.name: fila.titulo + ", " + fila.estadoTitulo
                        onActivada: pagina.abrirCompra(fila.idCompra)
                        FilaCompra {
                            titulo: fila.titulo
                            destino: fila.destino
                            proveedor: fila.proveedor
                            sinProveedor: fila.sinProveedor
                            costo: fila.costo
                            estadoTitulo: fila.estadoTitulo
                            estadoIcono: fila.estadoIcono
                            estadoColor: fila.estadoColor
                        }
                    }
                }
                Button {
                    objectName: "botonEnviarPedido"
                    visible: vm.puedeEnviar
                    text: "Enviar pedido por WhatsApp"
                    icon.name: "velocara-mensaje-symbolic"
                    palette.buttonText: Tema.verde
                    icon.color: Tema.verde
                    onClicked: vm.enviarPedido()
                }
                Label {
                    objectName: "piePorPedir"
                    Layout.fillWidth: true
                    text: vm.piePorPedir
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }

                Seccion {
                    objectName: "seccionHistorial"
                    visible: vm.historial.cantidad > 0
                    text: "Historial"
                }
                Repeater {
                    model: vm.historial
                    delegate: FilaAccionable {
                        id: filaH
                        required property int idCompra
                        idFila: String(filaH.idCompra)
                        required property string titulo
                        required property string destino
                        required property string proveedor
                        required property bool sinProveedor
                        required property string costo
                        required property string estadoTitulo
                        required property string estadoIcono
                        required property string estadoColor
                        objectName: "historial_" + filaH.idCompra
                        Layout.fillWidth: true
                        Accessible.name: filaH.titulo + ", " + filaH.estadoTitulo
                        onActivada: pagina.abrirCompra(filaH.idCompra)
                        FilaCompra {
                            titulo: filaH.titulo
                            destino: filaH.destino
                            proveedor: filaH.proveedor
                            sinProveedor: filaH.sinProveedor
                            costo: filaH.costo
                            estadoTitulo: filaH.estadoTitulo
                            estadoIcono: filaH.estadoIcono
                            estadoColor: filaH.estadoColor
                        }
                    }
                }
            }
        }
    }
}
