import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One level of the catalogue (brand, model or year) as a labelled drop-down.
// Its first entry, "Elegir…", stands for no choice; choosing any entry
// reports its identifier ("" for "Elegir…").
ColumnLayout {
    id: selector
    property string etiqueta
    property var opciones: []
    property string elegidoId: ""
    // Whether the level above is chosen; until its list arrives only "Elegir…" is offered.
    property bool habilitado: true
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
        model: [{ id: "", nombre: "Elegir…" }].concat(selector.opciones) // qmllint disable
        textRole: "nombre"
        valueRole: "id"
        enabled: selector.habilitado
        // The model's choice, also when it arrives with or after its list
        // (a decoded VIN chooses the year while the years still load): set
        // again whenever the choice or the list changes, since the combo
        // resets its index when its list is replaced.
        readonly property int indiceElegido: {
            const opciones = selector.opciones
            for (let i = 0; i < opciones.length; ++i)
                if (opciones[i].id === selector.elegidoId)
                    return i + 1
            return 0
        }
        onIndiceElegidoChanged: combo.currentIndex = combo.indiceElegido
        onCountChanged: combo.currentIndex = combo.indiceElegido
        Component.onCompleted: combo.currentIndex = combo.indiceElegido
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
