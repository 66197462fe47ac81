pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The customer's WhatsApp notice, or the dealership's note.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    objectName: "seccionAviso"
    titulo: seccion.vm.orden.encabezadoAviso ?? ""
    Button {
        objectName: "botonAvisar"
        visible: !(seccion.vm.orden.deAgencia ?? false)
        icon.name: "velocara-mensaje-symbolic"
        text: seccion.vm.orden.botonAviso ?? "" // texto propio
        palette.buttonText: Tema.verde
        onClicked: seccion.vm.avisar()
    }
    Label {
        objectName: "mensajeAviso"
        visible: !(seccion.vm.orden.deAgencia ?? false)
        Layout.fillWidth: true
        text: seccion.vm.orden.mensajeAviso ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    RowLayout {
        visible: seccion.vm.orden.deAgencia ?? false
        Simbolo {
            nombre: "building.2.fill"
            tamano: 16
        }
        Label {
            text: "Auto de la agencia"
            textFormat: Text.PlainText
        }
    }
    Label {
        visible: seccion.vm.orden.deAgencia ?? false
        Layout.fillWidth: true
        text: "La agencia recibe una notificación en su app cuando el auto entra, queda listo y se entrega, y ve el estado, las fotos y la hora de cada cambio. No se avisa por WhatsApp."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
}
