pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Ubicación y llaves": every unit with where it is and who holds its keys,
// those out longest first; a search field, one chip per kind of place, and
// a click (or Enter) on a unit opens its location and keys.
Page {
    id: pantalla
    objectName: "ubicacionUnidades"
    title: "Ubicación y llaves"
    readonly property UbicacionUnidadesViewModel vm: Aplicacion.control.nuevaListaUbicaciones()
    readonly property ModeloUbicaciones unidades: pantalla.vm.unidades

    function abrir(vehiculo: var) {
        pantalla.StackView.view.push(pantallaUnidad, {vehiculo: vehiculo})
    }

    // Page 1 each time the screen shows, also when coming back from a unit.
    StackView.onActivated: pantalla.vm.recargar()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
        ToolButton {
            objectName: "botonActualizar"
            icon.name: "view-refresh-symbolic"
            text: "Actualizar"
            display: AbstractButton.IconOnly
            Accessible.name: "Actualizar"
            ToolTip.visible: hovered
            ToolTip.text: "Actualizar (F5)"
            onClicked: pantalla.vm.recargar()
        }
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: pantalla.StackView.status === StackView.Active
        onActivated: pantalla.vm.recargar()
    }

    Component {
        id: pantallaUnidad
        UbicacionLlavesView {}
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8

        CampoBusqueda {
            id: busqueda
            objectName: "busquedaUbicaciones"
            Layout.fillWidth: true
            placeholderText: "Buscar por referencia, VIN, marca o modelo"
            text: pantalla.unidades.busqueda
            onTextEdited: pantalla.unidades.busqueda = text
        }

        Flickable {
            Layout.fillWidth: true
            Layout.preferredHeight: chips.implicitHeight
            contentWidth: chips.implicitWidth
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            Row {
                id: chips
                spacing: 8
                Repeater {
                    model: pantalla.vm.chips
                    Button {
                        id: chip
                        required property var modelData
                        readonly property bool elegido: pantalla.vm.ubicacion === chip.modelData.indice
                        objectName: "chip:" + chip.modelData.titulo
                        text: chip.modelData.titulo // texto propio
                        checkable: false
                        flat: true
                        leftPadding: 12
                        rightPadding: 12
                        topPadding: 8
                        bottomPadding: 8
                        Accessible.name: chip.modelData.titulo
                        Accessible.checkable: true
                        Accessible.checked: chip.elegido
                        onClicked: pantalla.vm.ubicacion = chip.modelData.indice
                        background: Rectangle {
                            radius: height / 2
                            color: chip.elegido ? Qt.rgba(chip.modelData.color.r, chip.modelData.color.g, chip.modelData.color.b, 0.18)
                                                : Tema.tarjeta
                            border.width: chip.visualFocus ? 2 : (chip.elegido ? 1 : 0)
                            border.color: chip.visualFocus ? Tema.foco : chip.modelData.color
                        }
                        contentItem: Row {
                            spacing: 6
                            Simbolo {
                                anchors.verticalCenter: parent.verticalCenter
                                nombre: chip.modelData.simbolo
                                color: chip.elegido ? chip.modelData.color : Tema.texto
                                tamano: 14
                            }
                            Label {
                                anchors.verticalCenter: parent.verticalCenter
                                text: chip.modelData.titulo
                                textFormat: Text.PlainText
                                font.weight: Font.Medium
                                color: chip.elegido ? chip.modelData.color : Tema.texto
                            }
                        }
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                    }
                }
            }
        }

        Label {
            objectName: "errorUbicaciones"
            Layout.fillWidth: true
            visible: pantalla.unidades.hayError
            text: pantalla.unidades.error
            textFormat: Text.PlainText
            color: Tema.rojo
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "vacioUbicaciones"
            visible: pantalla.unidades.cantidad === 0 && !pantalla.unidades.cargando && !pantalla.unidades.hayError
            text: pantalla.vm.textoVacio
            textFormat: Text.PlainText
            color: Tema.textoSecundario
        }

        ListView {
            id: lista
            objectName: "listaUbicaciones"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pantalla.unidades
            activeFocusOnTab: true
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            ScrollBar.vertical: ScrollBar {}
            delegate: FilaLista {
                id: fila
                required property string vehiculoId
                required property string titulo
                required property string referencia
                required property string miniatura
                required property var ubicacion
                required property var vehiculo
                required property int index
                objectName: "unidad:" + fila.referencia
                width: ListView.view ? ListView.view.width : implicitWidth
                height: Math.max(72, implicitContentHeight + 16)
                text: fila.titulo // texto propio: the row draws its own labels
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view !== null && fila.ListView.view.activeFocus
                Accessible.name: fila.titulo + ", " + fila.referencia
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                onClicked: {
                    fila.ListView.view.currentIndex = fila.index
                    pantalla.abrir(fila.vehiculo)
                }
                HoverHandler { cursorShape: Qt.PointingHandCursor }
                contentItem: RowLayout {
                    spacing: 12
                    ThumbnailImageView {
                        Layout.preferredWidth: 56
                        Layout.preferredHeight: 56
                        tamano: Qt.size(56, 56)
                        radio: 8
                        url: fila.miniatura
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 3
                        Label {
                            Layout.fillWidth: true
                            text: fila.titulo
                            textFormat: Text.PlainText
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: fila.referencia
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: Tema.textoSecundario
                            elide: Text.ElideRight
                        }
                        UbicacionBadge {
                            Layout.fillWidth: true
                            ubicacion: fila.ubicacion
                        }
                    }
                }
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: pantalla.unidades.cargando && pantalla.unidades.cantidad === 0
                visible: running
            }
        }
        BusyIndicator {
            objectName: "cargandoMasUbicaciones"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 32
            visible: pantalla.unidades.cargandoMas
            running: visible
        }
    }
}
