pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The sheet of a stock entry outside a purchase (adjustment, return, count):
// the units that come in, their unit cost and a note.
HojaOficina {
    id: hoja
    objectName: "hojaEntrada"
    required property var espacio
    required property var articuloId

    titulo: "Entrada · " + vm.nombre
    puedeGuardar: vm.puedeGuardar && cantidad.legible && costo.legible
    estado: [cantidad.entrada.text, costo.entrada.text, vm.nota]
    error: vm.error
    onGuardarPedido: if (vm.guardar()) hoja.close()
    onOpened: cantidad.entrada.forceActiveFocus()

    EntradaAlmacenViewModel {
        id: vm
        espacio: hoja.espacio
        articuloId: hoja.articuloId
    }

    CampoNumero {
        id: cantidad
        objectName: "campoCantidad"
        titulo: "Cantidad (" + vm.unidad + ")"
        valor: vm.cantidad
        onEditado: v => vm.cantidad = v
    }
    CampoDinero {
        id: costo
        objectName: "campoCosto"
        titulo: "Costo unitario"
        valor: vm.costo
        onEditado: v => vm.costo = v
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: "Nota"
            textFormat: Text.PlainText
        }
        TextField {
            LimiteTexto.usual: 2000
            objectName: "campoNota"
            Layout.fillWidth: true
            placeholderText: "Nota (ajuste, devolución, conteo…)"
            Accessible.name: "Nota"
            text: vm.nota
            onTextEdited: vm.nota = text
        }
    }
}
