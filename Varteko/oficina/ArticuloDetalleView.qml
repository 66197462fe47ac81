pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// One stock article: its stock, the purchases on their way, its data (each
// field stored as it is left) and its movements, newest first. From here a
// stock entry is recorded, or a purchase of the article requested.
Page {
    id: pagina
    objectName: "detalleArticulo"
    required property var espacio
    required property var articuloId
    signal volver()

    // Leaving the page: a field still being edited stores what it holds
    // first; what could not be stored asks before it is dropped.
    function salir() {
        pagina.forceActiveFocus()
        preguntaSalir.salir(!vm.escribirPendientes(), () => pagina.volver())
    }
    // Any way out (another tab, signing out, Ctrl+Q) stores it first too: the
    // field of this page being edited lets the focus go, which stores it.
    // False while a change could not be written: that way out asks.
    function escribirPendientes(): bool {
        const foco = pagina.Window.activeFocusItem
        for (let i = foco; i; i = i.parent) {
            if (i === pagina) {
                foco.focus = false
                break
            }
        }
        return vm.escribirPendientes()
    }
    readonly property string textoDescartar: vm.cambiosSinGuardar
                                             ? "Lo que cambiaste en los datos del artículo no se pudo guardar y se pierde." : ""

    PreguntaDescartar {
        id: preguntaSalir
        objectName: "preguntaDescartarArticulo"
        texto: pagina.textoDescartar
    }

    // The purchase form, on this page's own stack: a new purchase of the article.
    Component {
        id: formaCompra
        CompraView {}
    }

    ArticuloDetalleViewModel {
        id: vm
        espacio: pagina.espacio
        articuloId: pagina.articuloId
    }

    header: BarraPantalla {
        titulo: vm.nombre
        onAtras: pagina.salir()
    }

    Component {
        id: hojaEntrada
        EntradaAlmacenView {}
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: Math.min(desplazable.availableWidth - 32, 720)
            x: 16
            spacing: 10

            Item { Layout.preferredHeight: 6 }
            Label {
                visible: !vm.existe
                text: "Este artículo ya no está en el almacén."
                textFormat: Text.PlainText
            }
            RowLayout {
                Layout.fillWidth: true
                Label {
                    Layout.preferredWidth: 170
                    text: "Existencia"
                    textFormat: Text.PlainText
                }
                Label {
                    objectName: "existenciaDetalle"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignRight
                    text: vm.existencia
                    textFormat: Text.PlainText
                    font.bold: true
                    color: vm.bajoMinimo ? Tema.naranja : pagina.palette.windowText
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Button {
                    objectName: "botonRegistrarEntrada"
                    enabled: vm.existe
                    text: "Registrar entrada"
                    icon.name: "go-down"
                    onClicked: {
                        const hoja = hojaEntrada.createObject(pagina, { espacio: pagina.espacio, articuloId: pagina.articuloId })
                        hoja.open()
                    }
                }
                Button {
                    objectName: "botonSolicitarCompra"
                    enabled: vm.existe
                    text: "Solicitar compra"
                    icon.name: "list-add"
                    onClicked: pagina.StackView.view.push(formaCompra, { espacio: pagina.espacio, articuloInicialId: pagina.articuloId })
                }
            }
            Label {
                objectName: "enCamino"
                visible: vm.enCamino.length > 0
                text: vm.enCamino
                textFormat: Text.PlainText
                font.pixelSize: 12
                opacity: 0.65
            }
            Label {
                objectName: "errorArticulo"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }

            Label {
                Layout.topMargin: 8
                text: "Datos"
                textFormat: Text.PlainText
                font.bold: true
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.preferredWidth: 170
                    text: "Nombre"
                    textFormat: Text.PlainText
                }
                TextField {
                    LimiteTexto.usual: 120
                    objectName: "campoNombre"
                    Layout.fillWidth: true
                    enabled: vm.existe
                    Accessible.name: "Nombre"
                    text: vm.nombre
                    onEditingFinished: vm.cambiarNombre(text)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.preferredWidth: 170
                    text: "Código"
                    textFormat: Text.PlainText
                }
                TextField {
                    LimiteTexto.usual: 40
                    objectName: "campoCodigo"
                    Layout.fillWidth: true
                    enabled: vm.existe
                    Accessible.name: "Código"
                    text: vm.codigo
                    onEditingFinished: vm.cambiarCodigo(text)
                }
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.preferredWidth: 170
                    text: "Unidad"
                    textFormat: Text.PlainText
                }
                ComboBox {
                    id: unidad
                    objectName: "campoUnidad"
                    Layout.fillWidth: true
                    enabled: vm.existe
                    Accessible.name: "Unidad"
                    // A unit stored outside the list is still shown as it is.
                    model: vm.unidades
                    currentIndex: vm.indiceUnidad
                    onActivated: indice => vm.cambiarUnidad(unidad.textAt(indice))
                    delegate: ItemDelegate {
                        id: opcionUnidad
                        required property string modelData
                        required property int index
                        width: ListView.view ? ListView.view.width : implicitWidth
                        highlighted: unidad.highlightedIndex === opcionUnidad.index
                        contentItem: Label {
                            text: opcionUnidad.modelData
                            textFormat: Text.PlainText
                        }
                    }
                }
            }
            CampoNumero {
                objectName: "campoMinimo"
                enabled: vm.existe
                enVivo: false
                titulo: "Mínimo"
                valor: vm.minimo
                onEditado: v => vm.cambiarMinimo(v)
            }
            CampoDinero {
                objectName: "campoCosto"
                enabled: vm.existe
                enVivo: false
                titulo: "Costo"
                valor: vm.costo
                onEditado: v => vm.cambiarCosto(v)
            }
            CampoDinero {
                objectName: "campoPrecio"
                enabled: vm.existe
                enVivo: false
                titulo: "Precio de venta"
                valor: vm.precio
                onEditado: v => vm.cambiarPrecio(v)
            }

            Label {
                Layout.topMargin: 8
                text: "Movimientos"
                textFormat: Text.PlainText
                font.bold: true
            }
            Label {
                visible: vm.movimientos.length === 0
                text: "Sin movimientos"
                textFormat: Text.PlainText
                opacity: 0.65
            }
            Repeater {
                model: vm.movimientos
                delegate: RowLayout {
                    id: movimiento
                    required property var modelData
                    objectName: "movimiento"
                    Layout.fillWidth: true
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: movimiento.modelData.titulo
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        Label {
                            text: movimiento.modelData.fecha
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            opacity: 0.65
                        }
                    }
                    Label {
                        objectName: "cantidadMovimiento"
                        text: movimiento.modelData.cantidad
                        textFormat: Text.PlainText
                        color: movimiento.modelData.entrada ? Tema.verde : Tema.rojo
                    }
                }
            }
            Item { Layout.preferredHeight: 12 }
        }
    }
}
