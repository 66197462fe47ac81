import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A multi-line text with its label always above it; grows with its text
// between `lineasMinimas` and `lineasMaximas` lines. Tab leaves the field.
ColumnLayout {
    id: area
    property string etiqueta
    property alias text: entrada.text
    property alias placeholderText: entrada.placeholderText
    property alias campo: entrada
    // The area's usual limit (`LimiteTexto`: a longer stored text stays
    // whole, with this much room after it).
    property int maximumLength: 2000
    property int lineasMinimas: 2
    property int lineasMaximas: 5
    property bool soloLectura: false
    signal textEdited()
    signal editingFinished()
    Layout.fillWidth: true
    spacing: 2

    Label {
        text: area.etiqueta
        textFormat: Text.PlainText
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    TextArea {
        id: entrada
        LimiteTexto.usual: area.maximumLength
        objectName: area.objectName !== "" ? area.objectName + ":entrada" : ""
        readonly property real alturaLinea: fontMetrics.lineSpacing
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(Math.max(contentHeight, alturaLinea * area.lineasMinimas),
                                         alturaLinea * area.lineasMaximas) + topPadding + bottomPadding
        wrapMode: TextEdit.Wrap
        textFormat: TextEdit.PlainText
        selectByMouse: true
        readOnly: area.soloLectura
        Accessible.name: area.etiqueta
        KeyNavigation.priority: KeyNavigation.BeforeItem
        Keys.onTabPressed: evento => {
            entrada.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            evento.accepted = true
        }
        Keys.onBacktabPressed: evento => {
            entrada.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            evento.accepted = true
        }
        onTextChanged: if (entrada.activeFocus) area.textEdited()
        onEditingFinished: area.editingFinished()
        FontMetrics {
            id: fontMetrics
            font: entrada.font
        }
    }
}
