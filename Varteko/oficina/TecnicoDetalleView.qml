pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// One technician: phone, cost per hour, the month's hours, pay and labour
// charged, the open orders and the month's labour entries.
Page {
    id: pagina
    objectName: "detalleTecnico"
    required property var espacio
    required property var tecnicoId
    signal volver()

    TecnicoDetalleViewModel {
        id: vm
        espacio: pagina.espacio
        tecnicoId: pagina.tecnicoId
    }
    Component {
        id: hojaEditar
        TecnicoFormView {}
    }

    header: BarraPantalla {
        titulo: vm.nombre
        onAtras: pagina.volver()
        ToolButton {
            objectName: "botonEditarTecnico"
            enabled: vm.existe
            icon.name: "document-edit-symbolic"
            text: "Editar"
            onClicked: {
                const hoja = hojaEditar.createObject(pagina, { espacio: pagina.espacio, tecnicoId: pagina.tecnicoId })
                hoja.open()
            }
        }
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: Math.min(desplazable.availableWidth - 32, 720)
            x: 16
            spacing: 8

            Item { Layout.preferredHeight: 6 }
            Repeater {
                model: [
                    { etiqueta: "Teléfono", valor: vm.telefono, clave: "telefono" },
                    { etiqueta: "Costo por hora", valor: vm.costoHora, clave: "costoHora" },
                    { etiqueta: "Horas este mes", valor: vm.horasMes, clave: "horasMes" },
                    { etiqueta: "A pagar este mes", valor: vm.aPagar, clave: "aPagar" },
                    { etiqueta: "Mano de obra cobrada", valor: vm.cobrado, clave: "cobrado" }
                ]
                delegate: RowLayout {
                    id: dato
                    required property var modelData
                    visible: dato.modelData.clave !== "telefono" || dato.modelData.valor.length > 0
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: dato.modelData.etiqueta
                        textFormat: Text.PlainText
                    }
                    Label {
                        objectName: "dato_" + dato.modelData.clave
                        text: dato.modelData.valor
                        textFormat: Text.PlainText
                        font.bold: true
                    }
                }
            }

            Label {
                Layout.topMargin: 8
                text: "Órdenes activas"
                textFormat: Text.PlainText
                font.bold: true
            }
            Label {
                visible: vm.ordenes.length === 0
                text: "Sin órdenes"
                textFormat: Text.PlainText
                opacity: 0.65
            }
            Repeater {
                model: vm.ordenes
                delegate: RowLayout {
                    id: orden
                    required property var modelData
                    objectName: "ordenTecnico"
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        text: orden.modelData.texto
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    EtiquetaEstado {
                        objectName: "estadoOrdenTecnico"
                        estado: orden.modelData.estado
                    }
                }
            }

            Label {
                Layout.topMargin: 8
                text: "Trabajos del mes"
                textFormat: Text.PlainText
                font.bold: true
            }
            Repeater {
                model: vm.trabajos
                delegate: ColumnLayout {
                    id: trabajo
                    required property var modelData
                    objectName: "trabajoTecnico"
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        Layout.fillWidth: true
                        text: trabajo.modelData.descripcion
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                    }
                    Label {
                        text: trabajo.modelData.linea
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        opacity: 0.65
                    }
                }
            }
            Item { Layout.preferredHeight: 12 }
        }
    }
}
