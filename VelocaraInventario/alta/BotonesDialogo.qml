import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The button row at the foot of a dialog: cancel first, the action last, both
// at the trailing end.
Pane {
    id: pie
    default property alias botones: fila.data
    background: null
    RowLayout {
        id: fila
        width: parent.width
        spacing: Tema.espacio
        Item {
            Layout.fillWidth: true
        }
    }
}
