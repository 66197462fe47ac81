pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The order's customer: name, phone (a call link) and e-mail.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    titulo: "Cliente"
    FilaDato {
        objectName: "nombreCliente"
        etiqueta: "Nombre"
        valor: seccion.vm.orden.clienteNombre ?? ""
    }
    RowLayout {
        Layout.fillWidth: true
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Teléfono"
            textFormat: Text.PlainText
        }
        Item { Layout.fillWidth: true }
        Button {
            id: botonTelefono
            objectName: "botonTelefono"
            flat: true
            icon.name: "call-start-symbolic"
            text: seccion.vm.orden.clienteTelefono ?? ""
            contentItem: EtiquetaPlana { color: Tema.enlace }
            Accessible.name: "Llamar a " + botonTelefono.text
            onClicked: avisoTelefono.visible = !ApoyoOrdenes.abrirTelefono(seccion.vm.orden.enlaceTelefono)
        }
    }
    Label {
        id: avisoTelefono
        visible: false
        text: "No hay un programa para llamar en este equipo."
        textFormat: Text.PlainText
        color: Tema.naranja
        font.pixelSize: 12
    }
    FilaDato {
        visible: (seccion.vm.orden.clienteCorreo ?? "").length > 0
        etiqueta: "Correo"
        valor: seccion.vm.orden.clienteCorreo ?? ""
    }
}
