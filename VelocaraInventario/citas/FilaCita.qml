import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One service appointment: its kind, time, unit and who booked it.
RowLayout {
    id: fila
    required property var datos
    spacing: 12

    Simbolo {
        Layout.preferredWidth: 28
        Layout.alignment: Qt.AlignTop
        nombre: fila.datos.icono
        color: Tema[fila.datos.color] ?? Tema.texto
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: fila.datos.linea1
            textFormat: Text.PlainText
            font.weight: Font.DemiBold
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            visible: fila.datos.unidad !== ""
            text: fila.datos.unidad
            textFormat: Text.PlainText
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            text: fila.datos.linea3
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Tema.textoSecundario
        }
    }
}
