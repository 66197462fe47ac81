pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The sheet of a new stock article: name, code, unit, initial stock, minimum,
// cost and sale price. An initial stock above 0 is its first movement.
HojaOficina {
    id: hoja
    objectName: "hojaArticuloNuevo"
    required property var espacio
    // The new article's id after a save.
    signal creado(var articuloId)

    titulo: "Nuevo artículo"
    puedeGuardar: vm.puedeGuardar && existencia.legible && minimo.legible && costo.legible && precio.legible
    estado: [vm.nombre, vm.codigo, vm.indiceUnidad, existencia.entrada.text, minimo.entrada.text,
             costo.entrada.text, precio.entrada.text]
    error: vm.error
    onGuardarPedido: {
        const id = vm.guardar()
        if (id > 0) {
            hoja.creado(id)
            hoja.close()
        }
    }
    onOpened: nombre.forceActiveFocus()

    ArticuloFormViewModel {
        id: vm
        espacio: hoja.espacio
    }

    Label {
        text: "Artículo"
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
            id: nombre
            LimiteTexto.usual: 120
            objectName: "campoNombre"
            Layout.fillWidth: true
            placeholderText: "Aceite 5W-30"
            Accessible.name: "Nombre"
            text: vm.nombre
            onTextEdited: vm.nombre = text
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
            placeholderText: "Opcional"
            Accessible.name: "Código"
            text: vm.codigo
            onTextEdited: vm.codigo = text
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
            Accessible.name: "Unidad"
            model: vm.unidades
            currentIndex: vm.indiceUnidad
            onActivated: indice => vm.unidad = unidad.textAt(indice)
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

    Label {
        Layout.topMargin: 8
        text: "Existencia"
        textFormat: Text.PlainText
        font.bold: true
    }
    CampoNumero {
        id: existencia
        objectName: "campoExistencia"
        titulo: "Existencia inicial"
        // A negative count is taken: the article starts at 0, with no movement.
        negativos: true
        valor: vm.existencia
        onEditado: v => vm.existencia = v
    }
    CampoNumero {
        id: minimo
        objectName: "campoMinimo"
        titulo: "Mínimo"
        valor: vm.minimo
        onEditado: v => vm.minimo = v
    }
    Label {
        Layout.fillWidth: true
        text: "Cuando la existencia llegue al mínimo, el artículo aparece en \"Por surtir\"."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        opacity: 0.65
    }

    Label {
        Layout.topMargin: 8
        text: "Precios"
        textFormat: Text.PlainText
        font.bold: true
    }
    CampoDinero {
        id: costo
        objectName: "campoCosto"
        titulo: "Costo"
        valor: vm.costo
        onEditado: v => vm.costo = v
    }
    CampoDinero {
        id: precio
        objectName: "campoPrecio"
        titulo: "Precio de venta"
        valor: vm.precio
        onEditado: v => vm.precio = v
    }
}
