pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The purchase form: a new purchase (`compraId` 0; for `ordenInicialId` or
// `articuloInicialId` when given) or an existing one. "Guardar" (also Enter)
// commits and goes back; a failed save stays with its sentence. An existing
// purchase shows its stored state, dates and the step forward, the WhatsApp
// order to its supplier and "Cancelar compra" (asked first).
Page {
    id: pagina
    objectName: "paginaCompra"
    property EspacioTaller espacio
    property int compraId: 0
    property int ordenInicialId: 0
    property int articuloInicialId: 0

    CompraViewModel {
        id: vm
        espacio: pagina.espacio
        compraId: pagina.compraId
        ordenInicialId: pagina.ordenInicialId
        articuloInicialId: pagina.articuloInicialId
        Component.onCompleted: vm.cargar()
    }

    // What is still being typed in a field counts before any write.
    function confirmarCampos() {
        cantidad.confirmar()
        costo.confirmar()
        if (precio.visible)
            precio.confirmar()
    }
    function guardar() {
        botonGuardar.forceActiveFocus()
        pagina.confirmarCampos()
        if (vm.guardar())
            pagina.StackView.view.pop()
    }

    // Back, "Cancelar", Escape and the routes of the tab that holds the page
    // ask first while the purchase holds changes not saved.
    function intentarSalir() {
        descartar.salir(barraPagina.cambios.cambiosSinGuardar, () => pagina.StackView.view.pop())
    }
    // What the question names: what differs from what was saved.
    readonly property string textoDescartar: barraPagina.cambios.textoCambios
    DescartarCambios {
        id: descartar
        texto: pagina.textoDescartar
    }

    header: BarraPantalla {
        id: barraPagina
        preguntaPropia: true
        titulo: vm.titulo
        onAtras: pagina.intentarSalir()
        ToolButton {
            objectName: "botonCancelarCompra"
            visible: !vm.editando
            text: "Cancelar"
            icon.name: "window-close"
            display: AbstractButton.TextBesideIcon
            onClicked: pagina.intentarSalir()
        }
        ToolButton {
            id: botonGuardar
            objectName: "botonGuardarCompra"
            text: "Guardar"
            icon.name: "document-save"
            display: AbstractButton.TextBesideIcon
            enabled: vm.puedeGuardar
            onClicked: pagina.guardar()
        }
    }
    TeclaPredeterminada {
        objectName: "teclaGuardarCompra"
        boton: botonGuardar
        enabled: pagina.visible && botonGuardar.enabled
                 && !notas.activeFocus
    }

    Component {
        id: formaProveedor
        ProveedorFormView {}
    }

    ConfirmacionOficina {
        id: confirmarCancelar
        objectName: "confirmarCancelarCompra"
        title: "¿Cancelar la compra?"
        texto: "La compra quedará como cancelada y ya no se podrá pedir ni recibir."
        textoAccion: "Cancelar compra"
        textoCancelar: "Seguir con la compra"
        onConfirmado: if (vm.cancelarCompra()) pagina.StackView.view.pop()
    }

    component Seccion: Label {
        Layout.fillWidth: true
        Layout.topMargin: Tema.margen
        textFormat: Text.PlainText
        font.bold: true
        color: Tema.textoSecundario
    }
    component Dato: RowLayout {
        id: dato
        property string etiqueta
        property string valor
        Layout.fillWidth: true
        spacing: Tema.espacio
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: dato.etiqueta
            textFormat: Text.PlainText
        }
        Label {
            objectName: dato.objectName.length > 0 ? dato.objectName + ":valor" : ""
            Layout.fillWidth: true
            text: dato.valor
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
        }
    }
    component Selector: RowLayout {
        id: selector
        property string etiqueta
        property alias model: combo.model
        property alias currentIndex: combo.currentIndex
        property alias combo: combo
        signal elegido(int indice)
        Layout.fillWidth: true
        spacing: Tema.espacio
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: selector.etiqueta
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        ComboBox {
            id: combo
            objectName: selector.objectName.length > 0 ? selector.objectName + ":combo" : ""
            Layout.fillWidth: true
            Accessible.name: selector.etiqueta
            onActivated: indice => selector.elegido(indice)
            delegate: ItemDelegate {
                required property string modelData
                required property int index
                width: combo.width
                text: modelData
                highlighted: combo.highlightedIndex === index
                contentItem: EtiquetaPlana {}
            }
        }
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
                    objectName: "errorCompra"
                    visible: vm.error.length > 0
                    Layout.fillWidth: true
                    text: vm.error
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.rojo
                }

                // The stored purchase.
                ColumnLayout {
                    visible: vm.editando
                    Layout.fillWidth: true
                    spacing: Tema.espacio
                    Dato {
                        objectName: "estadoGuardado"
                        etiqueta: "Estado"
                        valor: vm.estado
                    }
                    Dato {
                        etiqueta: "Solicitada"
                        valor: vm.solicitada
                    }
                    Dato {
                        objectName: "fechaPedida"
                        visible: vm.pedida.length > 0
                        etiqueta: "Pedida"
                        valor: vm.pedida
                    }
                    Dato {
                        objectName: "fechaRecibida"
                        visible: vm.recibida.length > 0
                        etiqueta: "Recibida"
                        valor: vm.recibida
                    }
                    RowLayout {
                        spacing: Tema.espacio
                        Button {
                            objectName: "botonMarcar"
                            visible: vm.siguienteTexto.length > 0
                            enabled: vm.puedeGuardar
                            text: vm.siguienteTexto // texto propio
                            icon.name: vm.siguienteIcono
                            onClicked: {
                                pagina.confirmarCampos()
                                vm.marcar()
                            }
                        }
                        Button {
                            objectName: "botonWhatsAppCompra"
                            visible: vm.textoWhatsApp.length > 0
                            enabled: vm.puedeGuardar
                            text: vm.textoWhatsApp
                            icon.name: "velocara-mensaje-symbolic"
                            icon.color: Tema.verde
                            contentItem: EtiquetaPlana {}
                            onClicked: {
                                pagina.confirmarCampos()
                                vm.pedirPorWhatsApp()
                            }
                        }
                    }
                    Label {
                        objectName: "avisoBloqueo"
                        visible: vm.bloqueada
                        Layout.fillWidth: true
                        text: "Esta compra ya entró al almacén: su cantidad, costo y destino no se pueden cambiar."
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 12
                        color: Tema.textoSecundario
                    }
                }

                Seccion {
                    text: "Pieza o material"
                }
                CampoEtiquetado {
                    id: descripcion
                    objectName: "campoDescripcion"
                    etiqueta: "Descripción"
                    text: vm.descripcion
                    onTextEdited: vm.descripcion = descripcion.text
                        }
                CampoEtiquetado {
                    id: numeroParte
                    objectName: "campoNumeroParte"
                    etiqueta: "Número de parte (opcional)"
                    inputMethodHints: Qt.ImhUppercaseOnly
                    mayusculas: true
                    text: vm.numeroParte
                    onTextEdited: vm.numeroParte = numeroParte.text.toUpperCase()
                }
                CampoNumero {
                    id: cantidad
                    objectName: "campoCantidad"
                    titulo: "Cantidad"
                    Component.onCompleted: cantidad.entrada.placeholderText = "1"
                    enabled: !vm.bloqueada
                    valor: vm.cantidadMilesimas
                    onEditado: v => vm.cantidadMilesimas = v
                }

                Seccion {
                    text: "Para"
                }
                Selector {
                    objectName: "selectorOrden"
                    etiqueta: "Orden"
                    enabled: !vm.bloqueada
                    model: vm.ordenes
                    currentIndex: vm.ordenIndice
                    onElegido: indice => vm.ordenIndice = indice
                }
                Selector {
                    objectName: "selectorPagador"
                    visible: vm.conOrden
                    etiqueta: "Lo paga"
                    model: vm.pagadores
                    currentIndex: vm.pagador
                    onElegido: indice => vm.pagador = indice
                }
                Selector {
                    objectName: "selectorArticulo"
                    visible: !vm.conOrden
                    enabled: !vm.bloqueada
                    etiqueta: "Artículo del almacén"
                    model: vm.articulos
                    currentIndex: vm.articuloIndice
                    onElegido: indice => vm.articuloIndice = indice
                }

                Seccion {
                    text: "Proveedor y precio"
                }
                Selector {
                    objectName: "selectorProveedor"
                    etiqueta: "Proveedor"
                    model: vm.proveedores
                    currentIndex: vm.proveedorIndice
                    onElegido: indice => vm.proveedorIndice = indice
                }
                Button {
                    objectName: "botonNuevoProveedorCompra"
                    Layout.leftMargin: Tema.anchoEtiqueta + Tema.espacio
                    text: "Nuevo proveedor"
                    icon.name: "list-add-symbolic"
                    onClicked: {
                        const forma = pagina.StackView.view.push(formaProveedor,
                                                                 { espacio: pagina.espacio, proveedorId: 0 })
                        forma.guardado.connect(id => vm.elegirProveedor(id))
                    }
                }
                CampoDinero {
                    id: costo
                    objectName: "campoCosto"
                    titulo: "Costo unitario"
                    enabled: !vm.bloqueada
                    valor: vm.costoCentavos
                    onEditado: v => vm.costoCentavos = v
                }
                CampoDinero {
                    id: precio
                    objectName: "campoPrecio"
                    visible: vm.conOrden
                    titulo: vm.tituloPrecio
                    valor: vm.precioCentavos
                    onEditado: v => vm.precioCentavos = v
                }
                CampoEtiquetado {
                    id: factura
                    objectName: "campoFactura"
                    etiqueta: "Factura o nota"
                    placeholderText: "Factura o nota del proveedor"
                    text: vm.factura
                    onTextEdited: vm.factura = factura.text
                }
                Label {
                    objectName: "pieCompra"
                    Layout.fillWidth: true
                    text: vm.pie
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }

                Seccion {
                    text: "Notas"
                }
                TextArea {
                    id: notas
                    LimiteTexto.usual: 2000
                    objectName: "campoNotasCompra"
                    Layout.fillWidth: true
                    Layout.minimumHeight: 80
                    placeholderText: "Notas"
                    Accessible.name: "Notas"
                    wrapMode: TextEdit.Wrap
                    background: Rectangle {
                        color: Tema.base
                        border.color: notas.activeFocus ? Tema.foco : Tema.borde
                        radius: Tema.radio
                    }
                    text: vm.notas
                    onTextChanged: if (notas.text !== vm.notas) vm.notas = notas.text
                    KeyNavigation.priority: KeyNavigation.BeforeItem
                    KeyNavigation.tab: botonCancelarCompra.visible ? botonCancelarCompra : botonGuardar
                }

                Button {
                    id: botonCancelarCompra
                    objectName: "botonCancelarLaCompra"
                    visible: vm.puedeCancelar
                    Layout.topMargin: Tema.margen
                    text: "Cancelar compra"
                    icon.name: "window-close-symbolic"
                    palette.buttonText: Tema.rojo
                    onClicked: confirmarCancelar.open()
                }
            }
        }
    }
}
