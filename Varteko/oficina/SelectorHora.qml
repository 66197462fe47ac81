pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko

// The "Hora" row: while the day's hours load, a busy indicator; then the free
// hours to pick from ("Elegir…" first, meaning none); or, for a day without
// free hours, why: "Ese día no hay servicio" (also when its hours could not
// be read), or that a day with service has none left.
RowLayout {
    id: fila
    required property HorasLibres horas
    spacing: 6

    Label {
        Layout.preferredWidth: 90
        text: "Hora"
        textFormat: Text.PlainText
    }
    BusyIndicator {
        objectName: "cargandoHoras"
        Layout.preferredWidth: 28
        Layout.preferredHeight: 28
        running: fila.horas.cargando
        visible: running
    }
    ComboBox {
        id: lista
        objectName: "listaHoras"
        visible: !fila.horas.cargando && fila.horas.opciones.length > 1
        Layout.preferredWidth: 220
        model: fila.horas.opciones
        currentIndex: fila.horas.indice
        Accessible.name: "Hora"
        onActivated: indice => fila.horas.elegir(indice)
        delegate: ItemDelegate {
            id: opcion
            required property int index
            required property string modelData
            objectName: "hora_" + opcion.index
            width: lista.width
            highlighted: lista.highlightedIndex === opcion.index
            contentItem: Label {
                text: opcion.modelData
                textFormat: Text.PlainText
            }
        }
        // The choice follows the form's hour (cleared by every change of day).
        Connections {
            target: fila.horas
            function onHoraChanged() {
                lista.currentIndex = fila.horas.indice
            }
        }
    }
    Label {
        objectName: "sinServicio"
        visible: !fila.horas.cargando && fila.horas.opciones.length <= 1
        text: fila.horas.sinHoras
        textFormat: Text.PlainText
        opacity: 0.7
    }
    Item {
        Layout.fillWidth: true
    }
}
