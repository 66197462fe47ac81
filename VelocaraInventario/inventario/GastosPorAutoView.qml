pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Gastos por auto": the whole inventory, searchable and paged; touching a
// vehicle opens its expenses on the same navigation stack.
Page {
    id: pantalla
    objectName: "gastosPorAuto"
    title: "Gastos por auto"
    readonly property GastosPorAutoViewModel vm: Aplicacion.inventario.nuevoGastosPorAuto()

    // Where the list was when a vehicle was opened: back from it, the list
    // shows the same rows (a pass through the stack may move it on its own).
    property real lugar: -1
    StackView.onActivated: {
        pantalla.vm.alAparecer()
        if (pantalla.lugar >= 0) {
            vehiculos.contentY = Math.min(pantalla.lugar,
                                          vehiculos.originY + Math.max(0, vehiculos.contentHeight - vehiculos.height))
            pantalla.lugar = -1
        }
    }

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
    }

    Component {
        id: pantallaGastos
        GastosVehiculoView {}
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        CampoBusqueda {
            objectName: "busqueda"
            Layout.fillWidth: true
            placeholderText: "Buscar por referencia, VIN, marca o modelo"
            text: pantalla.vm.busqueda
            onTextEdited: pantalla.vm.busqueda = text
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "Hacé clic en un auto para ver o registrar sus gastos."
            font.pixelSize: 11
            opacity: 0.6
        }
        Label {
            objectName: "error"
            Layout.fillWidth: true
            visible: pantalla.vm.hayError
            text: pantalla.vm.error
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            objectName: "vacio"
            visible: pantalla.vm.cantidad === 0 && !pantalla.vm.cargando && !pantalla.vm.hayError
            text: "No se encontraron vehículos."
            opacity: 0.6
        }
        ListView {
            id: vehiculos
            objectName: "vehiculos"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pantalla.vm.vehiculos
            reuseItems: true
            // A reused last row does not ask for the next page (Qt 6.4): the end of the list does.
            onAtYEndChanged: if (atYEnd) pantalla.vm.vehiculos.pedirSiguiente()
            activeFocusOnTab: true
            // Tabbing in marks the first row when none is current yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            delegate: FilaLista {
                id: fila
                required property string vehiculoId
                required property string titulo
                required property string referencia
                required property string miniatura
                required property int index
                objectName: "filaVehiculoGastos"
                width: ListView.view ? ListView.view.width : implicitWidth
                height: 68
                text: fila.titulo
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view !== null && fila.ListView.view.activeFocus
                Accessible.name: fila.titulo
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                onClicked: {
                    fila.ListView.view.currentIndex = fila.index
                    pantalla.lugar = vehiculos.contentY
                    pantalla.StackView.view.push(pantallaGastos, {vehiculoId: fila.vehiculoId, unidad: fila.titulo})
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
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
                        spacing: 2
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
                            opacity: 0.6
                            elide: Text.ElideRight
                        }
                    }
                }
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: pantalla.vm.cargando && pantalla.vm.cantidad === 0
                visible: running
            }
        }
        BusyIndicator {
            objectName: "cargandoMas"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredHeight: 32
            visible: pantalla.vm.cargandoMas
            running: visible
        }
    }
}
