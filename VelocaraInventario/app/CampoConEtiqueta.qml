import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A one-line field with its label always shown above it (the placeholder is
// only an example). `CampoEtiquetado` puts the label beside the field instead.
ColumnLayout {
    id: campo
    property string etiqueta
    property alias texto: entrada.text
    property alias placeholder: entrada.placeholderText
    property alias entrada: entrada
    property alias maximumLength: entrada.maximumLength
    property bool soloNumeros: false
    signal editado(string texto)
    signal aceptado()
    spacing: 2
    Layout.fillWidth: true

    Label {
        text: campo.etiqueta
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    TextField {
        id: entrada
        maximumLength: 120
        objectName: campo.objectName + "Entrada"
        Layout.fillWidth: true
        selectByMouse: true
        inputMethodHints: campo.soloNumeros ? Qt.ImhFormattedNumbersOnly : Qt.ImhNone
        Accessible.name: campo.etiqueta
        onTextEdited: campo.editado(text)
        onAccepted: campo.aceptado()
    }
}
