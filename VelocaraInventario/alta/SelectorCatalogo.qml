import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One level of the catalogue (brand, model, year or version) as a labelled
// drop-down; choosing an entry reports its identifier.
ColumnLayout {
    id: selector
    property string etiqueta
    property var opciones: []
    property string elegidoId: ""
    signal elegido(string id)
    spacing: 2
    Layout.fillWidth: true

    Label {
        textFormat: Text.PlainText
        text: selector.etiqueta
        font.pixelSize: 12
        opacity: 0.75
    }
    ComboBox {
        id: combo
        objectName: selector.objectName + "Combo"
        Layout.fillWidth: true
        model: selector.opciones
        textRole: "nombre"
        valueRole: "id"
        enabled: selector.opciones.length > 0
        displayText: currentIndex >= 0 ? currentText : "Elegir…"
        currentIndex: {
            const opciones = selector.opciones
            for (let i = 0; i < opciones.length; ++i)
                if (opciones[i].id === selector.elegidoId)
                    return i
            return -1
        }
        Accessible.name: selector.etiqueta
        onActivated: selector.elegido(currentValue)
        // Drawn as plain text, like every option list.
        delegate: ItemDelegate {
            id: opcion
            required property var modelData
            required property int index
            width: ListView.view ? ListView.view.width : implicitWidth
            text: opcion.modelData.nombre
            highlighted: opcion.ListView.isCurrentItem
            contentItem: EtiquetaPlana {}
        }
    }
}
