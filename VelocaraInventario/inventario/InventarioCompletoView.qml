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

    // The vehicle's edit form (its saves refresh the row, even after the form is gone).
    function abrirEdicion(vehiculoId: string) {
        const pila = pantalla.StackView.view
        if (pila)
            pila.push(pantallaEdicion, {vehiculo: pantalla.vm.vehiculo(vehiculoId)})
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
            // A sheet closed as the window goes away goes with its screen.
            hoja.closed.connect(() => {
                if (!pantalla)
                    return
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
                if (!pantalla)
                    return
                pantalla.vm.limpiarFicha()
                vista.destroy()
            })
            vista.open()
        }
    }

    StackView.onActivated: pantalla.alAparecer()
    // Outside a navigation stack the screen is shown once, when it is made.
    Component.onCompleted: if (pantalla.StackView.view === null) pantalla.alAparecer()
    function alAparecer() {
        pantalla.vm.alAparecer()
        consignasPorPublicar.alAparecer()
    }

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        // While selecting, Escape ends the selection (below), not the page.
        escapeVuelve: !pantalla.vm.modoSeleccion
        onAtras: pantalla.StackView.view.pop()

        CampoBusqueda {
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
        Shortcut {
            sequence: "Esc"
            enabled: pantalla.StackView.status === StackView.Active && pantalla.vm.modoSeleccion
            onActivated: {
                campoBusqueda.focus = false
                pantalla.vm.alternarModoSeleccion()
            }
        }
        // Ctrl+P prints the chosen vehicles' sheets, as the print bar does.
        Shortcut {
            sequence: "Ctrl+P"
            enabled: pantalla.StackView.status === StackView.Active && botonImprimirFicha.visible
                     && botonImprimirFicha.enabled
            onActivated: botonImprimirFicha.clicked()
        }
    }

    // The print bar, while vehicles are selected.
    footer: Pane {
        visible: pantalla.vm.modoSeleccion && pantalla.vm.cantidadSeleccionados > 0
        padding: 12
        Button {
            id: botonImprimirFicha
            objectName: "botonImprimirFicha"
            anchors.left: parent.left
            anchors.right: parent.right
            highlighted: true
            enabled: !pantalla.vm.generandoFicha
            icon.name: pantalla.vm.generandoFicha ? "" : "document-print-symbolic"
            text: "Imprimir ficha (" + pantalla.vm.cantidadSeleccionados + ")" // texto propio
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

            // Selection controls. Selection mode is a toggle (a check box to
            // screen readers), whose label says what a click does next.
            FilaNavegable {
                id: botonModoSeleccion
                objectName: "botonModoSeleccion"
                Layout.fillWidth: true
                checkable: true
                checked: pantalla.vm.modoSeleccion
                Accessible.onToggleAction: botonModoSeleccion.clicked()
                // Off, a list of empty boxes (nothing is ticked yet); on, the way out.
                icon.name: pantalla.vm.modoSeleccion ? "window-close-symbolic" : "velocara-elegir-symbolic"
                text: pantalla.vm.modoSeleccion ? "Cancelar selección" : "Seleccionar autos para imprimir ficha" // texto propio
                palette.windowText: Tema.azul
                icon.color: Tema.azul
                onClicked: {
                    campoBusqueda.focus = false
                    pantalla.vm.alternarModoSeleccion()
                }
            }
            FilaNavegable {
                objectName: "botonSeleccionarTodos"
                Layout.fillWidth: true
                visible: pantalla.vm.modoSeleccion
                enabled: pantalla.vm.vehiculos.cantidad > 0
                icon.name: "edit-select-all-symbolic"
                text: "Seleccionar los " + pantalla.vm.vehiculos.cantidad + " de la lista" // texto propio
                onClicked: pantalla.vm.seleccionarTodos()
            }
            FilaNavegable {
                objectName: "botonQuitarSeleccion"
                Layout.fillWidth: true
                visible: pantalla.vm.modoSeleccion && pantalla.vm.cantidadSeleccionados > 0
                icon.name: "list-remove-symbolic"
                icon.color: Tema.peligro
                text: "Quitar selección (" + pantalla.vm.cantidadSeleccionados + ")" // texto propio
                palette.windowText: Tema.peligro
                onClicked: pantalla.vm.limpiarSeleccion()
            }

            // The consignment list's own sections.
            FilaNavegable {
                objectName: "filaDocumentosRequeridos"
                Layout.fillWidth: true
                visible: pantalla.soloConsigna
                icon.name: "edit-find-symbolic"
                text: "Documentos requeridos"
                onClicked: pantalla.abrirDocumentosConsigna()
            }
            // The consigned cars that arrived and wait to be published.
            ConsignasPorPublicarSeccion {
                id: consignasPorPublicar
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
                    textFormat: Text.PlainText
                    text: "Asesor"
                }
                ComboBox {
                    id: selectorAsesor
                    objectName: "selectorAsesor"
                    CambiosFormulario.fuera: true // a filter of the list, not input
                    Layout.fillWidth: true
                    model: pantalla.vm.opcionesAsesor
                    currentIndex: pantalla.vm.indiceAsesor
                    onActivated: index => pantalla.vm.indiceAsesor = index
                    Accessible.name: "Asesor"
                    // Advisers' names come from the server: drawn as plain text.
                    delegate: ItemDelegate {
                        id: opcionAsesor
                        required property string modelData
                        required property int index
                        width: ListView.view ? ListView.view.width : implicitWidth
                        text: opcionAsesor.modelData
                        highlighted: selectorAsesor.highlightedIndex === opcionAsesor.index
                        contentItem: EtiquetaPlana {}
                    }
                }
            }

            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.margins: 12
                objectName: "pistaInventario"
                // Selecting, a click chooses the car for the sheets.
                text: pantalla.vm.modoSeleccion
                      ? "Hacé clic en un auto para agregarlo a la ficha o quitarlo — Escape termina la selección." // texto propio
                      : "Hacé clic en un auto para corregir precio, kilometraje u otros datos — clic derecho para venderlo o eliminarlo."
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
                color: Tema.peligro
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
        textFormat: Text.PlainText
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
    PreguntaEliminar {
        id: confirmarEliminacion
        objectName: "confirmarEliminacion"
        title: pantalla.vm.preguntaEliminacion
        texto: "Deja de aparecer en el inventario y en la app. No se puede deshacer."
        visible: pantalla.vm.confirmandoEliminacion
        onConfirmado: pantalla.vm.confirmarEliminacion()
        onClosed: pantalla.vm.descartarEliminacion()
    }
}
