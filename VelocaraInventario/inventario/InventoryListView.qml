pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Fotos por auto": find a vehicle of the inventory, or one still without
// photos, and open its photo manager. Everything it shows and does belongs to
// its view model; this file only lays it out.
Page {
    id: pantalla
    objectName: "inventoryListView"
    title: "Fotos por auto"

    readonly property InventoryListViewModel vm: Aplicacion.inventario.nuevoInventarioFotos()

    // The vehicle whose photo manager is open: back from it, its row (and
    // photo count) is read again.
    property string abiertoId: ""
    // The vehicle's photo manager.
    function abrirFotos(vehiculoId: string) {
        const pila = pantalla.StackView.view
        const vehiculo = pantalla.vm.vehiculo(vehiculoId)
        if (pila && vehiculo) {
            pantalla.abiertoId = vehiculoId
            pila.push(Qt.resolvedUrl("../fotos/VehiculoFotosView.qml"), {vehiculo: vehiculo})
        }
    }

    StackView.onActivated: {
        pantalla.vm.alAparecer()
        if (pantalla.abiertoId !== "")
            pantalla.vm.volvioDeVehiculo(pantalla.abiertoId)
        pantalla.abiertoId = ""
    }
    // F5 reads the whole list again.
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: pantalla.StackView.status === StackView.Active || pantalla.StackView.view === null
        onActivated: pantalla.vm.recargar()
    }
    // Outside a navigation stack the screen is shown once, when it is made.
    Component.onCompleted: if (pantalla.StackView.view === null) pantalla.vm.alAparecer()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()

        CampoBusqueda {
            objectName: "campoBusqueda"
            Layout.preferredWidth: 440
            placeholderText: "Buscar por referencia, VIN, marca o modelo"
            text: pantalla.vm.busqueda
            onTextEdited: pantalla.vm.escribirBusqueda(text)
        }
        FiltrosInventarioMenu {
            lista: pantalla.vm
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Switch {
            objectName: "interruptorSinFotos"
            CambiosFormulario.fuera: true // a filter of the list, not input
            Layout.fillWidth: true
            Layout.margins: 8
            text: "Solo autos sin fotos"
            checked: pantalla.vm.soloSinFotos
            onToggled: pantalla.vm.soloSinFotos = checked
        }
        Label {
            objectName: "errorInventario"
            Layout.fillWidth: true
            Layout.margins: 12
            visible: pantalla.vm.error !== ""
            text: pantalla.vm.error
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.Wrap
        }

        ListView {
            objectName: "listaFotosPorAuto"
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
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: FilaLista {
                id: fila
                objectName: "filaFotosPorAuto"
                required property string vehiculoId
                required property string titulo
                required property string miniatura
                required property string lineaFotos
                required property string subtitulo
                required property int index

                width: ListView.view ? ListView.view.width : implicitWidth
                text: fila.titulo
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view !== null && fila.ListView.view.activeFocus
                Accessible.name: fila.titulo
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                onClicked: {
                    fila.ListView.view.currentIndex = fila.index
                    pantalla.abrirFotos(fila.vehiculoId)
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
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: fila.lineaFotos
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            opacity: 0.6
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            text: fila.subtitulo
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            opacity: 0.6
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }

        // The next page on its way.
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: pantalla.vm.cargandoMas
            running: visible
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "textoVacio"
        anchors.centerIn: parent
        visible: pantalla.vm.vehiculos.cantidad === 0 && !pantalla.vm.cargando && pantalla.vm.error === ""
        text: pantalla.vm.soloSinFotos ? "Todos los autos ya tienen fotos." : "No se encontraron vehículos."
        opacity: 0.6
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: pantalla.vm.cargando && pantalla.vm.vehiculos.cantidad === 0
        running: visible
    }
}
