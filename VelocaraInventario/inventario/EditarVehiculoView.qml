pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Editar vehículo": the full edit form of one listed vehicle, pushed on the
// opener's navigation stack. `guardado` tells the opener that the vehicle
// changed on the server; after a successful save the form closes itself. The
// save runs to its end even when the user leaves: the lists hear its answer,
// and a failure the form cannot show is told in the window, whose notice
// opens the form again with the edits (`edicionPrevia`) and the reason
// (`fallaPrevia`).
Page {
    id: pantalla
    objectName: "editarVehiculo"
    title: "Editar vehículo"
    // The vehicle as listed (a QVariant holding a VehiculoListado); the form
    // shows the whole vehicle, which its view model asks the server for.
    required property var vehiculo
    readonly property EditarVehiculoViewModel vm: Aplicacion.inventario.nuevoEditarVehiculo(pantalla.vehiculo)
    signal guardado()
    // The edits of a refused save, put back over the vehicle, and why it was refused.
    property var edicionPrevia: null
    property string fallaPrevia: ""
    // The owner's data of a refused save of the owner section ([nombre, teléfono]).
    property var duenoPrevio: null

    // The sale sheet: a popup with `tituloAuto`, `nombreInicial`,
    // `precioInicial` and `textoBoton`, which emits `confirmado(nombre, precio)`
    // before it closes. Without it, picking "Vendido" goes back as a cancelled
    // sheet would.
    property Component hojaVenta: componenteHojaVenta

    Component {
        id: componenteHojaVenta
        HojaVendidoPor {}
    }

    Connections {
        target: pantalla.vm
        function onGuardado() { pantalla.guardado() }
        // Saved: the form closes when it is the page on show; a page the
        // user opened over it meanwhile (its expenses) stays where it is.
        function onCerrar() {
            const pila = pantalla.StackView.view
            if (pila && pila.currentItem === pantalla)
                pila.pop()
        }
        function onPidiendoVendedorChanged() {
            if (!pantalla.vm.pidiendoVendedor)
                return
            if (pantalla.hojaVenta === null) {
                pantalla.vm.hojaVentaCerrada()
                return
            }
            const hoja = pantalla.hojaVenta.createObject(pantalla, {
                tituloAuto: pantalla.vm.tituloVenta,
                nombreInicial: pantalla.vm.vendidoPor,
                precioInicial: pantalla.vm.precioFinal,
                textoBoton: "Listo"
            })
            hoja.confirmado.connect((nombre, precio) => pantalla.vm.confirmarVenta(nombre, precio))
            hoja.closed.connect(() => {
                pantalla.vm.hojaVentaCerrada()
                hoja.destroy()
            })
            hoja.open()
        }
    }

    // The versions load when the form opens and whenever it shows again.
    // Shown the first time, the form's first field has the keyboard (the
    // owner's name of a consigned unit, else the status); coming back from a
    // picker, the focus stays where the user left it.
    property bool yaMostrada: false
    Component.onCompleted: {
        if (pantalla.edicionPrevia)
            pantalla.vm.retomar(pantalla.edicionPrevia, pantalla.fallaPrevia)
        pantalla.vm.pedirVersiones()
    }
    StackView.onActivated: {
        pantalla.vm.pedirVersiones()
        if (pantalla.yaMostrada)
            return
        pantalla.yaMostrada = true
        pantalla.enfocarPrimerCampo()
    }
    // The form shows once the whole vehicle is in: its first field takes the
    // keyboard then.
    property bool focoPendiente: false
    function enfocarPrimerCampo() {
        pantalla.focoPendiente = !pantalla.vm.vehiculoCompleto
        if (pantalla.focoPendiente)
            return
        if (duenoConsigna.item !== null && duenoConsigna.visible)
            duenoConsigna.item["enfocar"]() // qmllint disable
        else
            selectorEstado.enfocar()
    }
    Connections {
        target: pantalla.vm
        function onVehiculoChanged() {
            if (pantalla.focoPendiente && pantalla.vm.vehiculoCompleto)
                Qt.callLater(pantalla.enfocarPrimerCampo) // qmllint disable
        }
    }

    // Back (the button, Escape, Alt+Left) asks first while the form or its
    // owner section holds changes not saved (their view models and fields).
    function intentarSalir() {
        descartar.salir(barraEditar.cambios.cambiosSinGuardar, () => {
            if (pantalla.StackView.view)
                pantalla.StackView.view.pop()
        })
    }
    // "Guardar cambios" saves everything the form shows: the owner's data of
    // a consigned unit first, then the vehicle (see `guardarYLuego`).
    function guardarTodo() {
        if (duenoConsigna.item !== null && duenoConsigna.visible)
            duenoConsigna.item["guardarYLuego"](() => pantalla.vm.guardarCambios()) // qmllint disable
        else
            pantalla.vm.guardarCambios()
    }
    header: BarraPantalla {
        id: barraEditar
        preguntaPropia: true
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.intentarSalir()
    }

    PreguntaDescartar {
        id: descartar
        // What differs, in the words of every other way out of the screen.
        texto: barraEditar.cambios.textoDescartar
    }

    Component {
        id: pantallaCatalogo
        CatalogoListPickerView {}
    }
    Component {
        id: pantallaVersiones
        VersionPickerView {}
    }
    Component {
        id: pantallaGastos
        GastosVehiculoView {}
    }

    // Until the whole vehicle is in, the form shows nothing of it: its
    // request on its way, or why it failed and a way to ask again.
    ColumnLayout {
        objectName: "cargaVehiculo"
        anchors.centerIn: parent
        width: Math.min(480, parent.width - 2 * Tema.margen)
        visible: !pantalla.vm.vehiculoCompleto
        spacing: 12
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: pantalla.vm.cargandoVehiculo
            running: visible
        }
        Label {
            objectName: "esperandoGuardado"
            Layout.fillWidth: true
            visible: pantalla.vm.esperandoGuardado
            text: "Se están guardando los cambios anteriores de este vehículo; el formulario se abre en cuanto terminen."
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Label {
            objectName: "errorVehiculo"
            Layout.fillWidth: true
            visible: !pantalla.vm.cargandoVehiculo
            text: pantalla.vm.errorVehiculo
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.Wrap
            horizontalAlignment: Text.AlignHCenter
        }
        Button {
            objectName: "botonReintentarVehiculo"
            Layout.alignment: Qt.AlignHCenter
            visible: !pantalla.vm.cargandoVehiculo
            text: "Reintentar"
            onClicked: pantalla.vm.reintentarVehiculo()
        }
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        visible: pantalla.vm.vehiculoCompleto

        ColumnLayout {
            id: formulario
            objectName: "formulario"
            width: Math.min(860, desplazable.availableWidth - 24)
            x: (desplazable.availableWidth - width) / 2
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            // The unit's current workshop order, with the way to its history.
            SeccionEnTaller {
                objectName: "lugarSeccionTaller"
                visible: pantalla.vm.enTaller
                vehiculoId: pantalla.vm.vehiculoId
                taller: pantalla.vm.taller
            }
            Loader {
                id: duenoConsigna
                objectName: "lugarDuenoConsigna"
                Layout.fillWidth: true
                active: pantalla.vm.conDuenoConsigna
                visible: pantalla.vm.esConsigna
                // The owner section of the consignment screens (loaded by file:
                // a component from another file cannot be built here under Bound).
                source: Qt.resolvedUrl("../citas/DuenoConsignaSeccion.qml")
                onLoaded: {
                    item.vehiculo = Qt.binding(() => pantalla.vm.vehiculo)
                    item.tituloAuto = Qt.binding(() => pantalla.vm.tituloVenta)
                    if (pantalla.duenoPrevio) {
                        item.previo = pantalla.duenoPrevio
                        item.fallaPrevia = pantalla.fallaPrevia
                    }
                    item.vehiculoId = pantalla.vm.vehiculoId
                }
            }
            SeccionFormulario {
                visible: !pantalla.vm.enTaller
                FilaNavegable {
                    Layout.fillWidth: true
                    icon.name: "applications-engineering-symbolic"
                    text: "Taller: historial, fotos y horas"
                    onClicked: pantalla.StackView.view.push(Qt.resolvedUrl("../control/TallerDelAutoView.qml"),
                                                            {vehiculoId: pantalla.vm.vehiculoId, titulo: "Taller"})
                }
            }

            SeccionFormulario {
                encabezado: "Estado"
                SelectorOpciones {
                    id: selectorEstado
                    vm: pantalla.vm
                    objectName: "selectorEstado"
                    titulo: "Estado"
                    opciones: pantalla.vm.opcionesEstado
                    valor: pantalla.vm.estado
                    onElegido: v => pantalla.vm.estado = v
                }
                FilaValor {
                    objectName: "botonVendidoPor"
                    visible: pantalla.vm.vendido
                    etiqueta: "Vendido por"
                    valor: pantalla.vm.textoVendidoPor
                    onClicked: pantalla.vm.pedirVendedor()
                }
                FilaValor {
                    objectName: "botonPrecioVenta"
                    visible: pantalla.vm.vendido
                    etiqueta: "Precio de venta"
                    valor: pantalla.vm.textoPrecioVenta
                    onClicked: pantalla.vm.pedirVendedor()
                }
            }

            SeccionFormulario {
                encabezado: "Catálogo"
                pie: "Corrige aquí marca, modelo, año o versión si se cargó algo equivocado. La versión se busca en el catálogo según el año; si no aparece ninguna, se usa texto libre."
                FilaValor {
                    objectName: "botonMarca"
                    etiqueta: "Marca"
                    valor: pantalla.vm.marcaNombre
                    onClicked: {
                        const picker = pantalla.StackView.view.push(pantallaCatalogo, {title: "Marca"})
                        picker.items = Qt.binding(() => pantalla.vm.marcas)
                        picker.cargando = Qt.binding(() => pantalla.vm.cargandoCatalogo)
                        picker.seleccionado.connect(m => pantalla.vm.seleccionarMarca(m.id, m.nombre))
                        pantalla.vm.pedirMarcas()
                    }
                }
                FilaValor {
                    objectName: "botonModelo"
                    etiqueta: "Modelo"
                    valor: pantalla.vm.faltaModelo ? "Elegir…" : pantalla.vm.modeloNombre
                    onClicked: {
                        const picker = pantalla.StackView.view.push(pantallaCatalogo, {title: "Modelo"})
                        picker.items = Qt.binding(() => pantalla.vm.modelos)
                        picker.cargando = Qt.binding(() => pantalla.vm.cargandoCatalogo)
                        picker.seleccionado.connect(m => pantalla.vm.seleccionarModelo(m.id, m.nombre))
                        pantalla.vm.pedirModelos()
                    }
                }
                CampoEtiquetado {
                    objectName: "campoAnio"
                    etiqueta: "Año"
                    placeholderText: "Año"
                    inputMethodHints: Qt.ImhDigitsOnly
                    text: pantalla.vm.anio
                    onTextEdited: {
                        pantalla.vm.anio = text
                        pantalla.vm.pedirVersiones()
                    }
                }
                RowLayout {
                    visible: pantalla.vm.cargandoCatalogo && pantalla.vm.versiones.length === 0
                    BusyIndicator {
                        Layout.preferredHeight: 24
                        Layout.preferredWidth: 24
                        running: parent.visible
                    }
                    Label {
                        textFormat: Text.PlainText
                        text: "Buscando versiones…"
                        opacity: 0.6
                    }
                }
                FilaValor {
                    objectName: "botonVersion"
                    visible: pantalla.vm.versiones.length > 0
                    etiqueta: "Versión"
                    valor: (pantalla.vm.versionSeleccionadaId !== "" ? pantalla.vm.versionSeleccionadaNombre
                                                                          : "Elegir…")
                    onClicked: {
                        const picker = pantalla.StackView.view.push(pantallaVersiones, {
                            versiones: pantalla.vm.versiones,
                            seleccionadaId: pantalla.vm.versionSeleccionadaId
                        })
                        picker.elegida.connect(id => pantalla.vm.elegirVersion(id))
                    }
                }
                CampoEtiquetado {
                    objectName: "campoVersionLibre"
                    visible: !pantalla.vm.cargandoCatalogo && pantalla.vm.versiones.length === 0
                    etiqueta: "Versión"
                    placeholderText: "Versión (texto libre)"
                    maximumLength: 120
                    text: pantalla.vm.versionLibre
                    onTextEdited: pantalla.vm.versionLibre = text
                }
            }

            SeccionFormulario {
                objectName: "seccionEtiqueta"
                visible: pantalla.vm.muestraEtiqueta
                encabezado: "Etiqueta NFC"
                pie: pantalla.vm.pieEtiqueta
                RowLayout {
                    spacing: 8
                    Simbolo {
                        nombre: pantalla.vm.etiquetaProgramada ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
                        color: pantalla.vm.etiquetaProgramada ? Tema.exito : Tema.advertencia
                        tamano: 16
                    }
                    Label {
                        objectName: "textoEtiqueta"
                        text: pantalla.vm.textoEtiqueta
                        textFormat: Text.PlainText
                        color: pantalla.vm.etiquetaProgramada ? Tema.exito : Tema.advertencia
                    }
                }
                // Programming a tag records it for this unit; the form then
                // shows the local time as the tag's date.
                Binding {
                    target: pantalla.vm
                    property: "conEscritorNfc"
                    value: lugarControlesNFC.vm.disponible
                }
                ProgramarNFCControles {
                    id: lugarControlesNFC
                    objectName: "lugarControlesNFC"
                    url: pantalla.vm.urlEtiqueta
                    vehiculoId: pantalla.vm.vehiculoId
                    onAlProgramar: pantalla.vm.etiquetaRecienProgramada()
                }
            }

            SeccionFormulario {
                FilaNavegable {
                    objectName: "botonGastos"
                    Layout.fillWidth: true
                    icon.name: "velocara-dinero-symbolic"
                    text: "Gastos de esta unidad"
                    onClicked: pantalla.StackView.view.push(pantallaGastos, {vehiculoId: pantalla.vm.vehiculoId,
                                                                     unidad: pantalla.vm.tituloVenta})
                }
            }

            CamposEdicionVehiculo {
                vm: pantalla.vm
            }

            SeccionFormulario {
                visible: pantalla.vm.hayError
                Label {
                    objectName: "error"
                    Layout.fillWidth: true
                    text: pantalla.vm.error
                    textFormat: Text.PlainText
                    color: Tema.peligro
                    wrapMode: Text.WordWrap
                }
            }

            SeccionFormulario {
                TeclaPredeterminada {
                    boton: botonGuardar
                }
                Button {
                    id: botonGuardar
                    objectName: "botonGuardar"
                    Layout.fillWidth: true
                    enabled: pantalla.vm.puedeGuardar
                    text: pantalla.vm.guardando ? "Guardando…" : "Guardar cambios" // texto propio
                    font.bold: true
                    onClicked: pantalla.guardarTodo()
                }
                // What is missing for the button to be pressed, where it is.
                Label {
                    objectName: "faltaParaGuardar"
                    Layout.fillWidth: true
                    visible: text !== ""
                    text: pantalla.vm.faltaParaGuardar
                    textFormat: Text.PlainText
                    color: Tema.advertencia
                    wrapMode: Text.WordWrap
                    horizontalAlignment: Text.AlignHCenter
                }
            }

            Item { Layout.preferredHeight: 12 }
        }
    }
}
