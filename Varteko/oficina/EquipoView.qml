pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko

// The team tab: the technicians (a technician is switched off, never
// deleted), a new technician, a technician's detail, and the open orders
// still without a technician.
Item {
    id: vista
    objectName: "vistaEquipo"
    // The tab frame's EspacioTaller (or, in tests, the store itself).
    required property var taller

    EquipoViewModel {
        id: vm
        espacio: vista.taller
    }

    function abrir(id) {
        pila.push(detalle, { espacio: vista.taller, tecnicoId: id })
    }

    Component {
        id: detalle
        TecnicoDetalleView {
            onVolver: pila.pop()
        }
    }
    Component {
        id: hojaNuevo
        TecnicoFormView {}
    }

    StackView {
        id: pila
        anchors.fill: parent
        initialItem: lista
    }

    Component {
        id: lista
        Page {
            objectName: "listaEquipo"
            title: "Equipo"
            header: ToolBar {
                RowLayout {
                    anchors.fill: parent
                    Label {
                        Layout.fillWidth: true
                        leftPadding: 8
                        text: "Equipo"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                    }
                    ToolButton {
                        objectName: "botonNuevoTecnico"
                        icon.name: "list-add"
                        text: "Nuevo técnico"
                        onClicked: {
                        const hoja = hojaNuevo.createObject(vista, { espacio: vista.taller })
                        hoja.open()
                    }
                    }
                }
            }
            ScrollView {
                id: desplazable
                anchors.fill: parent
                contentWidth: availableWidth
                ColumnLayout {
                    width: desplazable.availableWidth
                    spacing: 0
                    Label {
                        Layout.margins: 8
                        text: "Técnicos"
                        textFormat: Text.PlainText
                        font.bold: true
                    }
                    Repeater {
                        model: vm.tecnicos
                        delegate: FilaTecnico {
                            id: fila
                            required property var modelData
                            objectName: "filaTecnico"
                            Layout.fillWidth: true
                            Layout.maximumWidth: desplazable.availableWidth
                            nombre: fila.modelData.nombre
                            activo: fila.modelData.activo
                            linea: fila.modelData.linea
                            onActivada: vista.abrir(fila.modelData.id)
                        }
                    }
                    ColumnLayout {
                        objectName: "sinTecnicos"
                        visible: vm.tecnicos.length === 0
                        Layout.fillWidth: true
                        Layout.margins: 16
                        spacing: 6
                        Button {
                            Layout.alignment: Qt.AlignHCenter
                            flat: true
                            enabled: false
                            focusPolicy: Qt.NoFocus
                            icon.name: "system-users"
                            icon.width: 48
                            icon.height: 48
                            display: AbstractButton.IconOnly
                            Accessible.ignored: true
                        }
                        Label {
                            Layout.alignment: Qt.AlignHCenter
                            text: "Sin técnicos"
                            textFormat: Text.PlainText
                            font.bold: true
                            font.pixelSize: 18
                        }
                        Label {
                            Layout.fillWidth: true
                            horizontalAlignment: Text.AlignHCenter
                            text: "Agrega a tus técnicos para asignarles órdenes y registrar sus horas."
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            opacity: 0.7
                        }
                    }
                    ColumnLayout {
                        visible: vm.sinTecnico.length > 0
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            Layout.margins: 8
                            Layout.topMargin: 16
                            text: "Órdenes sin técnico"
                            textFormat: Text.PlainText
                            font.bold: true
                        }
                        Repeater {
                            model: vm.sinTecnico
                            delegate: Label {
                                id: sinTecnico
                                required property string modelData
                                objectName: "ordenSinTecnico"
                                Layout.leftMargin: 16
                                text: sinTecnico.modelData
                                textFormat: Text.PlainText
                            }
                        }
                        Label {
                            Layout.margins: 8
                            text: "Asigna el técnico desde la orden."
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            opacity: 0.65
                        }
                    }
                }
            }
        }
    }
}
