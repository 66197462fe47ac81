import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One row of the full unit sheet, drawn by its kind: a data or money row, a
// text block, a note, or an equipment row ("Sí" green, "No" red, "Sin
// revisar" secondary). `fila` is {tipo, etiqueta, valor, estado}.
Item {
    id: raiz
    property var fila: ({})
    readonly property string tipo: raiz.fila.tipo ?? ""
    readonly property color tono: raiz.fila.estado === "si" ? Tema.verde
                                : raiz.fila.estado === "no" ? Tema.rojo : Tema.textoSecundario
    Layout.fillWidth: true
    implicitHeight: raiz.tipo === "bloque" ? bloque.implicitHeight
                  : raiz.tipo === "nota" ? nota.implicitHeight
                  : raiz.tipo === "equipo" ? equipo.implicitHeight : dato.implicitHeight

    FilaDato {
        id: dato
        visible: raiz.tipo === "dato" || raiz.tipo === "dinero"
        anchors.left: parent.left
        anchors.right: parent.right
        etiquetaTenue: true
        etiqueta: raiz.fila.etiqueta ?? ""
        valor: raiz.fila.valor ?? ""
    }
    BloqueTexto {
        id: bloque
        visible: raiz.tipo === "bloque"
        anchors.left: parent.left
        anchors.right: parent.right
        titulo: raiz.fila.etiqueta ?? ""
        texto: raiz.fila.valor ?? ""
    }
    Label {
        id: nota
        visible: raiz.tipo === "nota"
        anchors.left: parent.left
        anchors.right: parent.right
        text: raiz.fila.etiqueta ?? ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    Item {
        id: equipo
        visible: raiz.tipo === "equipo"
        anchors.left: parent.left
        anchors.right: parent.right
        implicitHeight: Math.max(tituloEquipo.implicitHeight, valorEquipo.implicitHeight)
        Accessible.role: Accessible.StaticText
        Accessible.name: (raiz.fila.etiqueta ?? "") + ": " + (raiz.fila.valor ?? "")
        Label {
            id: tituloEquipo
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: raiz.fila.etiqueta ?? ""
            textFormat: Text.PlainText
            color: Tema.textoSecundario
        }
        Row {
            id: valorEquipo
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            spacing: 6
            Simbolo {
                anchors.verticalCenter: parent.verticalCenter
                visible: (raiz.fila.estado ?? "") !== ""
                nombre: raiz.fila.estado === "si" ? "checkmark.circle.fill" : "window-close-symbolic"
                color: raiz.tono
                tamano: 14
            }
            Label {
                objectName: "valor:" + (raiz.fila.etiqueta ?? "")
                text: raiz.fila.valor ?? ""
                textFormat: Text.PlainText
                color: raiz.tono
            }
        }
    }
}
