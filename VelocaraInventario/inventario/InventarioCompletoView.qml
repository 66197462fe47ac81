pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Inventario" (and, with `soloConsigna`, "Consignación"): the working list of
// the dealership's vehicles. Search, sort, page, open a vehicle, sell or
// delete it, and select several to print their vehicle sheets. Everything it
// shows and does belongs to its view model; this file only lays it out.
Page {
    id: pantalla
    objectName: "inventarioCompletoView"

    required property bool soloConsigna
    title: pantalla.soloConsigna ? "Consignación" : "Inventario"
    readonly property InventarioCompletoViewModel vm: Aplicacion.inventario.nuevoInventarioCompleto(pantalla.soloConsigna)

    // The vehicle's edit form; when it saves, the row is refreshed from the server.
    function abrirEdicion(vehiculoId: string) {
        const pila = pantalla.StackView.view
        if (!pila)
            return
        const edicion = pila.push(pantallaEdicion, {vehiculo: pantalla.vm.vehiculo(vehiculoId)})
        edicion.guardado.connect(() => pantalla.vm.refrescar(vehiculoId))
    }
    // The documents an owner must bring to consign a car.
    function abrirDocumentosConsigna() {
        const pila = pantalla.StackView.view
        if (pila)
            pila.push(Qt.resolvedUrl("../citas/DocumentosConsignaView.qml"))
    }

    Component {
        id: pantallaEdicion
        // The workshop, owner and tag sections of the form arrive with their own screens.
        EditarVehiculoView {
            hojaVenta: hojaVendidoPorEdicion
        }
    }
    Component {
        id: hojaVendidoPorEdicion
        HojaVendidoPor {}
    }

    // "Vendido" from a row: who sold it and for how much; confirming marks the
    // vehicle kept for the sheet sold through the list.
    Component {
        id: hojaVentaComponente
        VendidoPorSheet {}
    }
    // The sheets just made, with share and print.
    Component {
        id: vistaPreviaComponente
        VistaPreviaFichasView {}
    }

    Connections {
        target: pantalla.vm
        function onVehiculoAVenderChanged() {
            if (!pantalla.vm.vendiendo)
                return
            const hoja = hojaVentaComponente.createObject(pantalla, {
                modelo: Aplicacion.inventario.nuevoVendidoPor(pantalla.vm.vehiculoAVender, "", "", "Guardar")
            })
            hoja.confirmado.connect((nombre, precio) => pantalla.vm.confirmarVenta(nombre, precio))
            hoja.closed.connect(() => {
                pantalla.vm.descartarVenta()
                hoja.destroy()
            })
            hoja.open()
        }
        function onFichaGeneradaChanged() {
            if (!pantalla.vm.hayFicha)
                return
            const vista = vistaPreviaComponente.createObject(pantalla, {
                modelo: Aplicacion.inventario.nuevaVistaPreviaFichas(pantalla.vm.fichaGenerada)
            })
            vista.closed.connect(() => {
                pantalla.vm.limpiarFicha()
                vista.destroy()
            })
            vista.open()
        }
    }

    StackView.onActivated: pantalla.vm.alAparecer()
    // Outside a navigation stack the screen is shown once, when it is made.
    Component.onCompleted: if (pantalla.StackView.view === null) pantalla.vm.alAparecer()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()

        TextField {
            id: campoBusqueda
            objectName: "campoBusqueda"
            Layout.preferredWidth: 440
            placeholderText: "Buscar: marca, modelo, año, VIN o referencia"
            text: pantalla.vm.busqueda
            onTextEdited: pantalla.vm.escribirBusqueda(text)
        }
        FiltrosInventarioMenu {
            lista: pantalla.vm
        }
    }

    // The print bar, while vehicles are selected.
    footer: Pane {
        visible: pantalla.vm.modoSeleccion && pantalla.vm.cantidadSeleccionados > 0
        padding: 12
        Button {
            objectName: "botonImprimirFicha"
            anchors.left: parent.left
            anchors.right: parent.right
            highlighted: true
            enabled: !pantalla.vm.generandoFicha
            text: (pantalla.vm.generandoFicha ? "" : "\u25A4  ") + "Imprimir ficha (" + pantalla.vm.cantidadSeleccionados + ")"
            onClicked: pantalla.vm.imprimirFicha()
            BusyIndicator {
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height - 8
                width: height
                visible: pantalla.vm.generandoFicha
                running: visible
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        // Selection controls, the consignment sections, the hint and the message.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            // Selection controls.
            ItemDelegate {
                objectName: "botonModoSeleccion"
                Layout.fillWidth: true
                text: pantalla.vm.modoSeleccion ? "\u2297  Cancelar selección" : "\u2611  Seleccionar autos para imprimir ficha"
                palette.windowText: "#006ee6"
                onClicked: {
                    campoBusqueda.focus = false
                    pantalla.vm.alternarModoSeleccion()
                }
            }
            ItemDelegate {
                objectName: "botonSeleccionarTodos"
                Layout.fillWidth: true
                visible: pantalla.vm.modoSeleccion
                enabled: pantalla.vm.vehiculos.cantidad > 0
                text: "\u2713  Seleccionar los " + pantalla.vm.vehiculos.cantidad + " de la lista"
                onClicked: pantalla.vm.seleccionarTodos()
            }
            ItemDelegate {
                objectName: "botonQuitarSeleccion"
                Layout.fillWidth: true
                visible: pantalla.vm.modoSeleccion && pantalla.vm.cantidadSeleccionados > 0
                text: "\u2296  Quitar selección (" + pantalla.vm.cantidadSeleccionados + ")"
                palette.windowText: "#e0342b"
                onClicked: pantalla.vm.limpiarSeleccion()
            }

            // The consignment list's own sections.
            ItemDelegate {
                objectName: "filaDocumentosRequeridos"
                Layout.fillWidth: true
                visible: pantalla.soloConsigna
                text: "\u2315  Documentos requeridos"
                onClicked: pantalla.abrirDocumentosConsigna()
            }
            // The consigned cars that arrived and wait to be published.
            ConsignasPorPublicarSeccion {
                objectName: "seccionConsignasPorPublicar"
                Layout.fillWidth: true
                activa: pantalla.soloConsigna
                visible: pantalla.soloConsigna
                onAlPublicar: pantalla.vm.alPublicarConsigna()
            }
            RowLayout {
                Layout.fillWidth: true
                Layout.margins: 12
                visible: pantalla.soloConsigna && pantalla.vm.asesores.length > 0
                Label {
                    text: "Asesor"
                }
                ComboBox {
                    objectName: "selectorAsesor"
                    Layout.fillWidth: true
                    model: pantalla.vm.opcionesAsesor
                    currentIndex: pantalla.vm.indiceAsesor
                    onActivated: index => pantalla.vm.indiceAsesor = index
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.margins: 12
                text: "Tocá un auto para corregir precio, kilometraje u otros datos — deslizá para venderlo o eliminarlo."
                wrapMode: Text.Wrap
                font.pixelSize: 12
                opacity: 0.6
            }
            Label {
                objectName: "errorInventario"
                Layout.fillWidth: true
                Layout.margins: 12
                visible: pantalla.vm.error !== ""
                text: pantalla.vm.error
                textFormat: Text.PlainText
                color: "#e0342b"
                wrapMode: Text.Wrap
            }
        }

        ListView {
            id: lista
            objectName: "listaInventario"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pantalla.vm.vehiculos
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            delegate: FilaInventario {
                vm: pantalla.vm
                soloConsigna: pantalla.soloConsigna
                onAbrir: vehiculoId => pantalla.abrirEdicion(vehiculoId)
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
        objectName: "textoVacio"
        anchors.centerIn: parent
        visible: pantalla.vm.vehiculos.cantidad === 0 && !pantalla.vm.cargando && pantalla.vm.error === ""
        text: pantalla.soloConsigna ? "No hay autos en consignación." : "No se encontraron vehículos."
        opacity: 0.6
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: pantalla.vm.cargando && pantalla.vm.vehiculos.cantidad === 0
        running: visible
    }

    // --- Delete confirmation ----------------------------------------------------------------
    Dialog {
        id: confirmarEliminacion
        objectName: "confirmarEliminacion"
        anchors.centerIn: Overlay.overlay
        modal: true
        title: "¿Eliminar este vehículo?"
        visible: pantalla.vm.confirmandoEliminacion
        onClosed: pantalla.vm.descartarEliminacion()

        ColumnLayout {
            spacing: 16
            Label {
                Layout.maximumWidth: 360
                text: "Deja de aparecer en el inventario y en la app. No se puede deshacer."
                wrapMode: Text.Wrap
            }
            RowLayout {
                Layout.alignment: Qt.AlignRight
                Button {
                    text: "Cancelar"
                    onClicked: confirmarEliminacion.close()
                }
                Button {
                    objectName: "botonConfirmarEliminar"
                    text: "Eliminar"
                    palette.buttonText: "#e0342b"
                    onClicked: pantalla.vm.confirmarEliminacion()
                }
            }
        }
    }
}
