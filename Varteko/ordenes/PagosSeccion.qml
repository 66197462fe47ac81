pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The payments recorded on the order.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    signal preguntar(string titulo, string boton, var accion)
    signal registrarPago()
    objectName: "seccionPagos"
    titulo: "Pagos"
    Repeater {
        model: seccion.vm.pagos
        delegate: FilaAccionable {
            id: filaPago
            required property var modelData
            required property int index
            objectName: "pago" + index
            idFila: String(filaPago.modelData.id)
            Accessible.name: filaPago.modelData.titulo + ", " + filaPago.modelData.monto
            Layout.fillWidth: true
            // The amount collected at the hand-over is no payment of its own.
            acciones: filaPago.modelData.entrega
                      ? [] : [{texto: "Eliminar…", icono: "user-trash-symbolic", peligro: true, clave: "eliminar"}]
            reservarAcciones: true
            // The question names the payment by its amount and date.
            onAccion: seccion.preguntar("¿Eliminar el pago de " + filaPago.modelData.monto + " del "
                                        + filaPago.modelData.fecha + "?", "Eliminar",
                                        () => seccion.vm.eliminarPago(filaPago.modelData.id))
            RowLayout {
                Layout.fillWidth: true
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: filaPago.modelData.titulo
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: filaPago.modelData.detalle
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        color: Tema.textoSecundario
                    }
                }
                Label {
                    text: filaPago.modelData.monto
                    textFormat: Text.PlainText
                    font.family: "monospace"
                }
            }
        }
    }
    Button {
        objectName: "botonRegistrarPago"
        icon.name: "velocara-dinero-symbolic"
        text: "Registrar pago"
        onClicked: seccion.registrarPago()
    }
}
