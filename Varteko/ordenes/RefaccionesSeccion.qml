pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko

// The parts bought for the order.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    signal abrirCompra(var compraId)
    signal solicitarPieza()
    titulo: "Refacciones"
    // A closed order shows the section only when it has rows.
    visible: seccion.editable || seccion.vm.compras.length > 0
    pie: seccion.editable ? "Al marcar una pieza como instalada se agrega a \"piezas cambiadas\" para tomarle fotos." : ""
    Repeater {
        model: seccion.vm.compras
        // The purchase row of the purchases tab (no destination:
        // it is this order).
        delegate: ItemDelegate {
            id: filaCompra
            required property var modelData
            required property int index
            objectName: "compraOrden" + index
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            text: modelData.titulo // texto propio
            onClicked: seccion.abrirCompra(modelData.idCompra)
            contentItem: FilaCompra {
                titulo: filaCompra.modelData.titulo ?? ""
                destino: filaCompra.modelData.destino ?? ""
                mostrarDestino: false
                proveedor: filaCompra.modelData.proveedor ?? ""
                sinProveedor: filaCompra.modelData.sinProveedor ?? false
                costo: filaCompra.modelData.costo ?? ""
                estadoTitulo: filaCompra.modelData.estadoTitulo ?? ""
                estadoIcono: filaCompra.modelData.estadoIcono ?? ""
                estadoColor: filaCompra.modelData.estadoColor ?? ""
            }
        }
    }
    Button {
        visible: seccion.editable
        icon.name: "list-add-symbolic"
        text: "Solicitar pieza"
        onClicked: seccion.solicitarPieza()
    }
}
