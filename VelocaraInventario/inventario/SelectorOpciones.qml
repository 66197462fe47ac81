import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A titled picker over a table of {valor, titulo}: the row whose value equals
// `valor` is selected (none for a code the table lacks); picking reports it.
RowLayout {
    id: selector
    required property EditarVehiculoViewModel vm
    property string titulo: ""
    property var opciones: []
    property string valor: ""
    signal elegido(string valor)

    // Gives the picker the keyboard, as Tab would.
    function enfocar() {
        combo.forceActiveFocus(Qt.TabFocusReason)
    }

    Label {
        textFormat: Text.PlainText
        Layout.preferredWidth: 170
        text: selector.titulo
    }
    ComboBox {
        id: combo
        objectName: "selector" + selector.titulo
        Layout.fillWidth: true
        model: selector.opciones
        textRole: "titulo"
        valueRole: "valor"
        currentIndex: selector.vm.indiceDeValor(selector.opciones, selector.valor)
        displayText: currentIndex < 0 ? selector.valor : currentText
        onActivated: index => selector.elegido(selector.opciones[index].valor)
        Accessible.name: selector.titulo
        // The options may come from the server: drawn as plain text.
        delegate: ItemDelegate {
            id: opcion
            required property var modelData
            required property int index
            width: ListView.view ? ListView.view.width : implicitWidth
            text: opcion.modelData.titulo
            highlighted: opcion.ListView.isCurrentItem
            contentItem: EtiquetaPlana {}
        }
    }
}
