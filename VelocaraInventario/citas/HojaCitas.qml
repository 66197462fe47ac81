import QtQuick
import QtQuick.Controls
import VelocaraInventario

// A sheet of the appointment screens: a modal dialog centred on the window,
// of a steady size, closed by Escape or "Cancelar" (`cancelar()`), which ask
// first once what the sheet lists in `estado` changed.
DialogoFormulario {
    id: hoja
    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 2 * Tema.margen : 640, 640)
    height: Math.min(parent ? parent.height - 2 * Tema.margen : 600, 720)
    modal: true
    padding: Tema.margen
}
