pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The changed parts, each opening its own page.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    required property bool editable
    signal abrirPieza(var piezaId)
    objectName: "seccionPiezas"
    titulo: "Reparación · piezas cambiadas"
    pie: seccion.editable ? "Registra cada pieza con foto de la dañada y de la nueva. Es la evidencia que pide Tavri para pagar el reclamo." : ""
    Repeater {
        model: seccion.vm.piezas
        delegate: ItemDelegate {
            id: filaPieza
            required property var modelData
            required property int index
            objectName: "pieza" + index
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            text: modelData.descripcion // texto propio
            onClicked: seccion.abrirPieza(modelData.id)
            contentItem: ColumnLayout {
                spacing: 4
                Label {
                    Layout.fillWidth: true
                    text: filaPieza.modelData.descripcion
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.bold: true
                }
                RowLayout {
                    spacing: 12
                    Label {
                        text: filaPieza.modelData.retiradas
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Tema.textoSecundario
                    }
                    Label {
                        text: filaPieza.modelData.nuevas
                        textFormat: Text.PlainText
                        font.pixelSize: 12
                        color: Tema.textoSecundario
                    }
                }
                Label {
                    visible: filaPieza.modelData.faltaNueva
                    text: "Falta foto de la pieza nueva"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tema.naranja
                }
            }
        }
    }
    Button {
        objectName: "botonAgregarPieza"
        visible: seccion.editable
        icon.name: "list-add-symbolic"
        text: "Agregar pieza cambiada"
        onClicked: seccion.abrirPieza(0)
    }
    Label {
        visible: !seccion.editable && seccion.vm.piezas.length === 0
        text: "No se registraron piezas"
        textFormat: Text.PlainText
        color: Tema.textoSecundario
    }
}
