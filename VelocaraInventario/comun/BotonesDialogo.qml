import QtQuick
import QtQuick.Controls

// The button row at the foot of a dialog, in the desktop's own order (as in
// the common questions): each button names its role
// (`DialogButtonBox.buttonRole`) and the box places it by that role. The
// buttons do what their own `onClicked` says; the box closes nothing itself.
// Tab goes through them in the order they are drawn in (`TeclasVentana`
// keeps every dialog's button box so), whatever order they are written in.
Pane {
    id: pie
    default property alias botones: caja.contentData
    background: null
    DialogButtonBox {
        id: caja
        width: parent.width
        alignment: Qt.AlignRight
        padding: 0
        background: null
    }
}
