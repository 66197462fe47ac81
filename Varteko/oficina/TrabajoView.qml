pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The sheet of one labour entry on a work order. Opened with the order's id:
//   TrabajoView { espacio: <EspacioTaller or AlmacenTaller>; ordenId: <id> }.open()
// It proposes the order's technician, the workshop's rate per hour and the
// payer of the order's kind; an order without technician takes the entry's.
HojaOficina {
    id: hoja
    objectName: "hojaTrabajo"
    required property var espacio
    required property var ordenId

    titulo: "Mano de obra"
    puedeGuardar: vm.puedeGuardar && tarifa.legible
    estado: [vm.indiceTecnico, vm.descripcion, vm.horas, tarifa.entrada.text, vm.pagador]
    error: vm.error
    onGuardarPedido: if (vm.guardar()) hoja.close()

    TrabajoViewModel {
        id: vm
        espacio: hoja.espacio
        ordenId: hoja.ordenId
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: "Técnico"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: tecnico
            objectName: "campoTecnico"
            Layout.fillWidth: true
            Accessible.name: "Técnico"
            model: vm.opciones
            textRole: "texto"
            currentIndex: vm.indiceTecnico
            onActivated: indice => vm.elegirTecnico(indice)
            delegate: ItemDelegate {
                id: opcion
                required property var modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                highlighted: tecnico.highlightedIndex === opcion.index
                contentItem: Label {
                    text: opcion.modelData.texto
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                }
            }
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            Layout.alignment: Qt.AlignTop
            topPadding: 6
            text: "Trabajo realizado"
            textFormat: Text.PlainText
        }
        TextArea {
            id: descripcion
            LimiteTexto.usual: 2000
            objectName: "campoDescripcion"
            Layout.fillWidth: true
            Layout.minimumHeight: 64
            placeholderText: "Trabajo realizado (ej. Cambio de rodamiento)"
            Accessible.name: "Trabajo realizado"
            wrapMode: TextEdit.Wrap
            text: vm.descripcion
            onTextChanged: if (descripcion.text !== vm.descripcion) vm.descripcion = descripcion.text
            // Tab moves on (a tab is not typed into the description).
            KeyNavigation.priority: KeyNavigation.BeforeItem
            KeyNavigation.tab: menos
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            objectName: "textoHoras"
            Layout.preferredWidth: 170
            text: vm.textoHoras
            textFormat: Text.PlainText
        }
        ToolButton {
            id: menos
            objectName: "botonMenosHoras"
            icon.name: "list-remove"
            text: "Media hora menos"
            display: AbstractButton.IconOnly
            enabled: vm.horas > 500
            ToolTip.visible: hovered
            ToolTip.text: "Media hora menos"
            onClicked: vm.menosHoras()
        }
        ToolButton {
            objectName: "botonMasHoras"
            icon.name: "list-add"
            text: "Media hora más"
            display: AbstractButton.IconOnly
            enabled: vm.horas < 100000
            ToolTip.visible: hovered
            ToolTip.text: "Media hora más"
            onClicked: vm.masHoras()
        }
        Item { Layout.fillWidth: true }
    }
    CampoDinero {
        id: tarifa
        objectName: "campoTarifa"
        titulo: "Precio por hora"
        valor: vm.tarifa
        onEditado: v => vm.tarifa = v
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: "Lo paga"
            textFormat: Text.PlainText
        }
        ComboBox {
            id: pagador
            objectName: "campoPagador"
            Layout.fillWidth: true
            Accessible.name: "Lo paga"
            model: vm.pagadores
            currentIndex: vm.pagador
            onActivated: indice => vm.pagador = indice
            delegate: ItemDelegate {
                id: opcionPagador
                required property string modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                highlighted: pagador.highlightedIndex === opcionPagador.index
                contentItem: Label {
                    text: opcionPagador.modelData
                    textFormat: Text.PlainText
                }
            }
        }
    }
    Label {
        objectName: "totalTrabajo"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: vm.total
        textFormat: Text.PlainText
        font.bold: true
    }
}
