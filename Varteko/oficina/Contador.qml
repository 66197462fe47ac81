import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// A counter tile of the notices tab: a big number in its tone, its title under it.
Rectangle {
    id: tile
    property int valor
    property string titulo
    property color tono
    implicitHeight: columna.implicitHeight + 24
    radius: 14
    color: paleta.alternateBase
    SystemPalette {
        id: paleta
    }
    ColumnLayout {
        id: columna
        anchors.fill: parent
        anchors.margins: 12
        spacing: 2
        Label {
            objectName: "valorContador"
            text: tile.valor
            textFormat: Text.PlainText
            font.pixelSize: 30
            font.bold: true
            color: tile.tono
        }
        Label {
            text: tile.titulo
            textFormat: Text.PlainText
            opacity: 0.7
        }
    }
}
