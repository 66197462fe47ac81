import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// One order of the list: folio, vehicle, warranty mark; client and plates;
// the state badge and the promise date (red once it has passed). A click or
// Enter opens it; its menu (right click, Menu, Shift+F10, "more" button) deletes it.
FilaAccionable {
    id: fila
    required property var ordenId
    required property string folio
    required property string vehiculo
    required property bool garantia
    required property string lineaCliente
    required property string estado
    required property string promesa
    required property bool promesaVencida
    required property int index
    signal abrir(var id)
    signal eliminar(var id, int folio)

    objectName: "filaOrden" + fila.index
    idFila: String(fila.ordenId)
    Accessible.name: fila.folio + " " + fila.vehiculo + ", " + fila.estado
    acciones: [{texto: "Eliminar…", icono: "user-trash-symbolic", peligro: true, clave: "eliminar"}]
    onActivada: fila.abrir(fila.ordenId)
    onAccion: clave => fila.eliminar(fila.ordenId, Number(fila.folio.substring(1)))

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            text: fila.folio
            textFormat: Text.PlainText
            color: Tema.textoSecundario
            font.pixelSize: 13
            font.family: "monospace"
        }
        Label {
            objectName: "vehiculoFila"
            Layout.fillWidth: true
            text: fila.vehiculo
            textFormat: Text.PlainText
            font.bold: true
            elide: Text.ElideRight
        }
        Simbolo {
            visible: fila.garantia
            nombre: "security-high-symbolic"
            color: Tema.turquesa
            tamano: 16
            Accessible.name: "Garantía Tavri"
        }
    }
    Label {
        Layout.fillWidth: true
        text: fila.lineaCliente
        textFormat: Text.PlainText
        color: Tema.textoSecundario
        font.pixelSize: 13
        elide: Text.ElideRight
    }
    RowLayout {
        Layout.fillWidth: true
        EtiquetaEstado {
            estado: fila.estado
        }
        Item { Layout.fillWidth: true }
        Label {
            visible: fila.promesa.length > 0
            text: fila.promesa
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: fila.promesaVencida ? Tema.rojo : Tema.textoSecundario
        }
    }
}
