import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A form's one-line text field with its label shown at all times (the
// placeholder is only an example): beside the field, wrapping there rather
// than losing its end, or above it in small secondary type
// (`etiquetaArriba`). Reads and writes like the field itself, which is
// named after the row: "<nombre>:entrada" beside, "<nombre>Entrada" above.
GridLayout {
    id: campo
    property string etiqueta
    property bool etiquetaArriba: false
    property alias text: entrada.text
    property alias placeholderText: entrada.placeholderText
    property alias inputMethodHints: entrada.inputMethodHints
    property alias validator: entrada.validator
    // The field's usual limit (`LimiteTexto`: a longer text the program puts
    // in stays whole, with this much room after it).
    property int maximumLength: 120
    // Letters come in capitals as they are typed or pasted (`Mayusculas`).
    property bool mayusculas: false
    property alias echoMode: entrada.echoMode
    readonly property alias campo: entrada
    signal textEdited()
    signal accepted()
    Layout.fillWidth: true
    columns: campo.etiquetaArriba ? 1 : 2
    columnSpacing: 8
    rowSpacing: 2

    Label {
        objectName: campo.objectName !== "" ? campo.objectName + ":etiqueta" : ""
        visible: !campo.etiquetaArriba
        Layout.row: 0
        Layout.column: 0
        Layout.preferredWidth: Tema.anchoEtiqueta
        text: campo.etiqueta
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        maximumLineCount: 3
        elide: Text.ElideRight
    }
    Label {
        visible: campo.etiquetaArriba
        Layout.row: 0
        Layout.column: 0
        text: campo.etiqueta
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    TextField {
        id: entrada
        LimiteTexto.usual: campo.maximumLength
        Mayusculas.alEscribir: campo.mayusculas
        objectName: campo.etiquetaArriba ? campo.objectName + "Entrada"
                  : campo.objectName !== "" ? campo.objectName + ":entrada" : ""
        Layout.row: campo.etiquetaArriba ? 1 : 0
        Layout.column: campo.etiquetaArriba ? 0 : 1
        Layout.fillWidth: true
        selectByMouse: true
        Accessible.name: campo.etiqueta
        onTextEdited: campo.textEdited()
        onAccepted: campo.accepted()
    }
}
