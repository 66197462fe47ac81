pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// One technician in the team list: name ("Inactivo" when switched off) and
// the open orders and hours of the month.
FilaOficina {
    id: fila
    required property string nombre
    required property bool activo
    required property string linea
    Accessible.name: fila.nombre + ", " + fila.linea

    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                id: nombreTecnico
                objectName: "nombreTecnico"
                // As wide as the name, and narrower when the row is: then it elides.
                Layout.fillWidth: true
                Layout.maximumWidth: nombreTecnico.implicitWidth
                text: fila.nombre
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
            }
            Label {
                visible: !fila.activo
                text: "Inactivo"
                textFormat: Text.PlainText
                font.pixelSize: 12
                opacity: 0.65
            }
        }
        Label {
            objectName: "lineaTecnico"
            Layout.fillWidth: true
            text: fila.linea
            textFormat: Text.PlainText
            elide: Text.ElideRight
            opacity: 0.65
        }
    }
}
