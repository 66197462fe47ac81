import QtQuick
import QtQuick.Controls
import VelocaraInventario

// A sheet of the appointment screens: a modal dialog centred on the window,
// of a steady size, closed by Escape or "Cancelar".
Dialog {
    id: hoja
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Tema.margen : 640, 640)
    height: Math.min(parent ? parent.height - 2 * Tema.margen : 600, 720)
    modal: true
    closePolicy: Popup.CloseOnEscape
    padding: Tema.margen
}
