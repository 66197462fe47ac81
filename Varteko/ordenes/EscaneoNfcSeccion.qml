pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// After the vehicle's tag was scanned: mark it ready, or hand it over.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    signal entregar()
    objectName: "seccionNFC"
    visible: seccion.vm.orden.nfc ?? false
    titulo: "Auto escaneado por NFC"
    icono: "network-wireless-symbolic"
    Button {
        objectName: "botonMarcarListo"
        visible: !(seccion.vm.orden.listo ?? false)
        Layout.fillWidth: true
        icon.name: "emblem-ok-symbolic"
        text: seccion.vm.orden.deAgencia ? "Marcar listo (se avisa a la agencia)" : "Marcar listo y avisar al cliente" // texto propio
        highlighted: true
        palette.highlight: Tema.verde
        onClicked: seccion.vm.marcarListo()
    }
    Button {
        objectName: "botonEntregarNFC"
        Layout.fillWidth: true
        icon.name: "dialog-password-symbolic"
        text: "Entregar vehículo"
        highlighted: true
        onClicked: seccion.entregar()
    }
}
