pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Avisos": the dealership's notices, newest as the server sends them; a
// notice about a car the panel holds opens that car.
ColumnLayout {
    id: seccion
    required property SocioPanelViewModel vm
    signal abrir(string id)
    spacing: Tema.espacio

    Component.onCompleted: seccion.vm.pedirAvisos()

    Label {
        textFormat: Text.PlainText
        objectName: "sinAvisos"
        Layout.fillWidth: true
        visible: seccion.vm.filasAvisos.vacia
        text: "Aquí verás cuando se venda uno de tus autos o se le cargue un gasto."
        wrapMode: Text.WordWrap
        color: Tema.textoSecundario
    }
    // The rows stay through a reload: only those that changed are touched.
    Repeater {
        model: seccion.vm.filasAvisos
        delegate: ItemDelegate {
            id: aviso
            required property var fila
            readonly property bool enlace: aviso.fila.vehiculoId !== ""
            objectName: "aviso_" + aviso.fila.id
            Layout.fillWidth: true
            hoverEnabled: aviso.enlace
            focusPolicy: aviso.enlace ? Qt.StrongFocus : Qt.NoFocus
            Accessible.name: aviso.fila.titulo
            onClicked: if (aviso.enlace) seccion.abrir(aviso.fila.vehiculoId)
            Keys.onReturnPressed: if (aviso.enlace) seccion.abrir(aviso.fila.vehiculoId)
            HoverHandler { cursorShape: aviso.enlace ? Qt.PointingHandCursor : Qt.ArrowCursor }
            background: Rectangle {
                radius: Tema.radio
                color: aviso.enlace && (aviso.hovered || aviso.visualFocus) ? Tema.resaltado : "transparent"
            }
            contentItem: RowLayout {
                spacing: 12
                Simbolo {
                    Layout.preferredWidth: 24
                    Layout.alignment: Qt.AlignTop
                    nombre: aviso.fila.venta ? "emblem-ok-symbolic" : "applications-engineering-symbolic"
                    color: Tema.texto
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: aviso.fila.titulo; font.bold: !aviso.fila.leido; wrapMode: Text.Wrap }
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: aviso.fila.cuerpo; wrapMode: Text.Wrap; color: Tema.textoSecundario }
                    Label { textFormat: Text.PlainText; text: aviso.fila.fecha; font.pixelSize: 11; color: Tema.textoSecundario }
                }
                Simbolo {
                    visible: aviso.enlace
                    nombre: "go-next"
                }
            }
        }
    }
}
