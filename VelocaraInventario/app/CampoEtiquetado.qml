import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A form's text field with its label beside it at all times (the placeholder
// is only an example). Reads and writes like the field itself.
RowLayout {
    id: campo
    property string etiqueta
    property alias text: entrada.text
    property alias placeholderText: entrada.placeholderText
    property alias inputMethodHints: entrada.inputMethodHints
    property alias validator: entrada.validator
    property alias maximumLength: entrada.maximumLength
    property alias echoMode: entrada.echoMode
    readonly property alias campo: entrada
    signal textEdited()
    signal accepted()
    Layout.fillWidth: true
    spacing: 8

    // A long label wraps beside its field rather than losing its end.
    Label {
        objectName: campo.objectName !== "" ? campo.objectName + ":etiqueta" : ""
        Layout.preferredWidth: Tema.anchoEtiqueta
        text: campo.etiqueta
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    TextField {
        id: entrada
        maximumLength: 120
        objectName: campo.objectName !== "" ? campo.objectName + ":entrada" : ""
        Layout.fillWidth: true
        Accessible.name: campo.etiqueta
        onTextEdited: campo.textEdited()
        onAccepted: campo.accepted()
    }
}
