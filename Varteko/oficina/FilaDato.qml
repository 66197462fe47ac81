import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One labelled value of a detail screen: the label on the left, the value
// (outside data, drawn as plain text) on the right.
RowLayout {
    id: fila
    property string etiqueta
    property string valor
    spacing: 12
    Layout.fillWidth: true
    Label {
        Layout.preferredWidth: 150
        Layout.alignment: Qt.AlignTop
        text: fila.etiqueta
        textFormat: Text.PlainText
        opacity: 0.7
    }
    Label {
        objectName: "valor"
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        text: fila.valor
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
    }
}
