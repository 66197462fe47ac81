import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// One purchase as every purchase list shows it: quantity and description,
// what it is for (when asked), the supplier (orange "Sin proveedor" without
// one), and at the trailing side its cost and its state label.
RowLayout {
    id: fila
    property string titulo
    property string destino
    property bool mostrarDestino: true
    property string proveedor
    property bool sinProveedor: false
    property string costo
    property string estadoTitulo
    property string estadoIcono
    property string estadoColor
    Layout.fillWidth: true
    spacing: Tema.espacio

    ColumnLayout {
        Layout.fillWidth: true
        Layout.alignment: Qt.AlignTop
        spacing: 3
        Label {
            objectName: "tituloCompra"
            Layout.fillWidth: true
            text: fila.titulo
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.bold: true
        }
        Label {
            objectName: "destinoCompra"
            visible: fila.mostrarDestino
            Layout.fillWidth: true
            text: fila.destino
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Tema.textoSecundario
        }
        Label {
            objectName: "proveedorCompra"
            Layout.fillWidth: true
            text: fila.proveedor
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 12
            color: fila.sinProveedor ? Tema.naranja : Tema.textoSecundario
        }
    }
    ColumnLayout {
        Layout.alignment: Qt.AlignTop
        spacing: 3
        Label {
            objectName: "costoCompra"
            Layout.alignment: Qt.AlignRight
            text: fila.costo
            textFormat: Text.PlainText
        }
        RowLayout {
            objectName: "estadoCompra"
            Layout.alignment: Qt.AlignRight
            spacing: 4
            Simbolo {
                nombre: fila.estadoIcono
                tamano: 14
                color: Tema.colorDeNombre(fila.estadoColor)
            }
            Label {
                objectName: "textoEstadoCompra"
                text: fila.estadoTitulo
                textFormat: Text.PlainText
                font.pixelSize: 12
                color: Tema.colorDeNombre(fila.estadoColor)
            }
        }
    }
}
