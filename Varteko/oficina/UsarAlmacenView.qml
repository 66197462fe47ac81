pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// The sheet that takes stock for one work order: the article, the quantity,
// the unit price charged and who pays it. Opened with the order's id:
//   UsarAlmacenView { espacio: <EspacioTaller or AlmacenTaller>; ordenId: <id> }.open()
// It refuses more than the article has, also when the stock changed after
// the sheet was opened.
HojaOficina {
    id: hoja
    objectName: "hojaUsarAlmacen"
    required property var espacio
    required property var ordenId

    titulo: "Usar del almacén"
    puedeGuardar: vm.puedeGuardar && (vm.articuloId === 0 || (cantidad.legible && precio.legible))
    estado: [vm.indiceArticulo, cantidad.entrada.text, precio.entrada.text, vm.pagador]
    error: vm.error
    onGuardarPedido: if (vm.guardar()) hoja.close()
    onOpened: articulo.forceActiveFocus()

    UsarAlmacenViewModel {
        id: vm
        espacio: hoja.espacio
        ordenId: hoja.ordenId
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: "Artículo"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: articulo
            objectName: "campoArticulo"
            Layout.fillWidth: true
            Accessible.name: "Artículo"
            model: vm.opciones
            textRole: "texto"
            currentIndex: vm.indiceArticulo
            onActivated: indice => vm.elegir(indice)
            delegate: ItemDelegate {
                id: opcion
                required property var modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                highlighted: articulo.highlightedIndex === opcion.index
                contentItem: Label {
                    text: opcion.modelData.texto
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
            }
        }
    }

    // Laid out from the start (only enabled once an article is chosen), so
    // the sheet keeps its size and place when one is.
    ColumnLayout {
        enabled: vm.articuloId !== 0
        Layout.fillWidth: true
        spacing: 10
        CampoNumero {
            id: cantidad
            objectName: "campoCantidad"
            titulo: vm.tituloCantidad
            valor: vm.cantidad
            onEditado: v => vm.cantidad = v
        }
        CampoDinero {
            id: precio
            objectName: "campoPrecio"
            titulo: "Precio unitario"
            valor: vm.precio
            onEditado: v => vm.precio = v
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.preferredWidth: 170
                text: "Lo paga"
                textFormat: Text.PlainText
            }
            ComboBox {
                id: pagador
                objectName: "campoPagador"
                Layout.fillWidth: true
                Accessible.name: "Lo paga"
                model: vm.pagadores
                currentIndex: vm.pagador
                onActivated: indice => vm.pagador = indice
                delegate: ItemDelegate {
                    id: opcionPagador
                    required property string modelData
                    required property int index
                    width: ListView.view ? ListView.view.width : implicitWidth
                    highlighted: pagador.highlightedIndex === opcionPagador.index
                    contentItem: Label {
                        text: opcionPagador.modelData
                        textFormat: Text.PlainText
                    }
                }
            }
        }
        Label {
            objectName: "pieUso"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: vm.pie
            textFormat: Text.PlainText
            color: vm.demasiado ? Tema.rojo : hoja.palette.windowText
            font.bold: true
            wrapMode: Text.WordWrap
        }
    }
}
