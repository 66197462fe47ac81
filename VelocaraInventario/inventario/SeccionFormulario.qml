import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One section of a form: an optional header, its rows, an optional footer.
ColumnLayout {
    id: seccion
    property string encabezado: ""
    property string pie: ""
    default property alias filas: contenido.data
    spacing: 6
    Layout.fillWidth: true

    Label {
        textFormat: Text.PlainText
        visible: seccion.encabezado !== ""
        text: seccion.encabezado.toUpperCase()
        font.pixelSize: 11
        opacity: 0.6
    }
    Frame {
        Layout.fillWidth: true
        ColumnLayout {
            id: contenido
            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 8
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: seccion.pie !== ""
        Layout.fillWidth: true
        text: seccion.pie
        font.pixelSize: 11
        opacity: 0.6
        wrapMode: Text.WordWrap
    }
}
