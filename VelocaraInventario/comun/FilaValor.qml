import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A form row that opens a picker: its label, the value chosen (plain text,
// it may come from the server) and a chevron. The whole row reacts.
FilaNavegable {
    id: fila
    property string etiqueta
    property string valor
    Layout.fillWidth: true
    leftPadding: 0
    text: fila.etiqueta
    Accessible.name: fila.etiqueta + ": " + fila.valor

    contentItem: RowLayout {
        spacing: 8
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: fila.etiqueta
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        Label {
            objectName: "valor"
            Layout.fillWidth: true
            text: fila.valor
            textFormat: Text.PlainText
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignRight
            color: Tema.texto
        }
        Simbolo {
            nombre: "chevron.right"
            color: Tema.textoTenue
            tamano: 14
        }
    }
}
