import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A text field with its label always above it.
ColumnLayout {
    id: campo
    property string etiqueta
    property alias texto: entrada.text
    property alias ejemplo: entrada.placeholderText
    property alias entrada: entrada
    signal editado(string texto)
    spacing: 2

    Label {
        text: campo.etiqueta
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    TextField {
        id: entrada
        objectName: campo.objectName + "Campo"
        Layout.fillWidth: true
        Accessible.name: campo.etiqueta
        selectByMouse: true
        onTextEdited: campo.editado(entrada.text)
    }
}
