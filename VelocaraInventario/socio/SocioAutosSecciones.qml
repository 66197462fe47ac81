pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Mis autos": the cars for sale or the sold ones, searched by brand, model
// or reference (Ctrl+F); a click or Enter opens a car.
ColumnLayout {
    id: seccion
    required property SocioPanelViewModel vm
    signal abrir(string id)
    spacing: Tema.espacio

    CampoBusqueda {
        id: busqueda
        objectName: "busquedaAutos"
        Layout.fillWidth: true
        placeholderText: "Marca, modelo o referencia"
        Accessible.name: "Buscar autos"
        text: seccion.vm.busqueda
        onTextEdited: seccion.vm.busqueda = text
    }
    TabBar {
        objectName: "mostrar"
        CambiosFormulario.fuera: true // a filter of the list, not input
        Layout.fillWidth: true
        Accessible.name: "Mostrar"
        currentIndex: seccion.vm.verVendidos ? 1 : 0
        onCurrentIndexChanged: seccion.vm.verVendidos = currentIndex === 1
        TabButton {
            objectName: "enVenta"
            text: seccion.vm.textoEnVenta // texto propio
        }
        TabButton {
            objectName: "vendidos"
            text: seccion.vm.textoVendidos // texto propio
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "vacioAutos"
        visible: seccion.vm.filasAutos.vacia
        text: seccion.vm.vacioAutos
        color: Tema.textoSecundario
    }
    // The rows stay through a reload: only those that changed are touched.
    Repeater {
        model: seccion.vm.filasAutos
        delegate: ItemDelegate {
            id: filaAuto
            required property var fila
            objectName: "auto_" + filaAuto.fila.id
            Layout.fillWidth: true
            hoverEnabled: true
            // A row is reached by Tab too (a delegate takes no focus by default).
            focusPolicy: Qt.StrongFocus
            Accessible.name: filaAuto.fila.titulo
            onClicked: seccion.abrir(filaAuto.fila.id)
            Keys.onReturnPressed: seccion.abrir(filaAuto.fila.id)
            Keys.onSpacePressed: seccion.abrir(filaAuto.fila.id)
            HoverHandler { cursorShape: Qt.PointingHandCursor }
            background: Rectangle {
                radius: Tema.radio
                color: filaAuto.hovered || filaAuto.visualFocus ? Tema.resaltado : "transparent"
                border.width: filaAuto.visualFocus ? 1 : 0
                border.color: Tema.acento
            }
            contentItem: RowLayout {
                spacing: 12
                FotoSocio {
                    Layout.preferredWidth: 92
                    Layout.preferredHeight: 69
                    Layout.alignment: Qt.AlignTop
                    url: filaAuto.fila.miniatura
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 3
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: filaAuto.fila.titulo; font.bold: true; maximumLineCount: 2; wrapMode: Text.WordWrap; elide: Text.ElideRight }
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: filaAuto.fila.linea2; font.pixelSize: 11; color: Tema.textoSecundario }
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: filaAuto.fila.linea3; font.weight: Font.DemiBold }
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; visible: text !== ""; text: filaAuto.fila.linea4; font.pixelSize: 11; color: Tema.textoSecundario }
                    Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; visible: text !== ""; text: filaAuto.fila.falta; font.pixelSize: 11; color: Tema.textoSecundario }
                }
            }
        }
    }
    Label {
        textFormat: Text.PlainText
        visible: text !== ""
        text: seccion.vm.pieAutos
        font.pixelSize: 11
        color: Tema.textoSecundario
    }
}
