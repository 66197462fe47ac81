pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// One stock article in a list: name and code, stock (orange at or below the
// minimum) and minimum.
FilaOficina {
    id: fila
    required property string nombre
    required property string codigo
    required property string existencia
    required property string minimo
    required property bool bajoMinimo
    Accessible.name: fila.nombre + ", " + fila.existencia

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            objectName: "nombreArticulo"
            Layout.fillWidth: true
            text: fila.nombre
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
        }
        Label {
            visible: fila.codigo.length > 0
            Layout.fillWidth: true
            text: fila.codigo
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            opacity: 0.65
        }
    }
    ColumnLayout {
        spacing: 2
        Label {
            objectName: "existenciaArticulo"
            Layout.alignment: Qt.AlignRight
            text: fila.existencia
            textFormat: Text.PlainText
            font.bold: true
            color: fila.bajoMinimo ? Tema.naranja : fila.palette.windowText
        }
        Label {
            Layout.alignment: Qt.AlignRight
            text: fila.minimo
            textFormat: Text.PlainText
            font.pixelSize: 12
            opacity: 0.65
        }
    }
}
