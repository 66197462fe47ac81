import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A one-line field with its label always shown above it.
ColumnLayout {
    id: campo
    property string etiqueta
    property alias texto: entrada.text
    property alias placeholder: entrada.placeholderText
    property alias entrada: entrada
    property bool soloNumeros: false
    signal editado(string texto)
    signal aceptado()
    spacing: 2
    Layout.fillWidth: true

    Label {
        text: campo.etiqueta
        font.pixelSize: 12
        opacity: 0.75
    }
    TextField {
        id: entrada
        objectName: campo.objectName + "Entrada"
        Layout.fillWidth: true
        selectByMouse: true
        inputMethodHints: campo.soloNumeros ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        Accessible.name: campo.etiqueta
        onTextEdited: campo.editado(text)
        onAccepted: campo.aceptado()
    }
}
