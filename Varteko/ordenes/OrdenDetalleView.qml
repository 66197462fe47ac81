pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario
import Varteko

// One work order: its state (with the customer's WhatsApp notice), customer,
// vehicle, fault and diagnosis, warranty claim, photos, changed parts, work,
// costs and payments, notices sent, documents and the hand-over. Typed texts
// are written when their field is left and when the page closes.
Page {
    id: pagina
    objectName: "ordenDetalleView"
    required property EspacioTaller espacio
    property var ordenId: 0
    signal cerrar()

    // The back office's sheets for this order (stock used, labour) and its
    // purchase form, which goes on this tab's stack.
    function abrirUsoDeAlmacen(id) {
        hojaUsarAlmacen.createObject(pagina, { espacio: pagina.espacio, ordenId: id })?.open() // qmllint disable
    }
    function abrirCompra(compraId, ordenId) {
        pagina.pila.push(formaCompra, { espacio: pagina.espacio, compraId: compraId, ordenInicialId: ordenId })
    }
    function abrirTrabajo(id) {
        hojaTrabajo.createObject(pagina, { espacio: pagina.espacio, ordenId: id })?.open() // qmllint disable
    }
    Component {
        id: hojaUsarAlmacen
        UsarAlmacenView {}
    }
    Component {
        id: hojaTrabajo
        TrabajoView {}
    }
    Component {
        id: formaCompra
        CompraView {}
    }

    readonly property bool editable: vm.orden.editable ?? false
    readonly property var pila: pagina.StackView.view

    OrdenDetalleViewModel {
        id: vm
        espacio: pagina.espacio
        ordenId: pagina.ordenId
    }

    function generar(entrega) {
        const ruta = vm.generarPDF(entrega)
        if (ruta.length > 0)
            hoja.mostrar(ruta)
        else if (vm.errorPDF.length > 0)
            alertaPDF.open()
    }
    // Row actions that undo recorded work ask first, as deleting does elsewhere.
    function preguntar(titulo, boton, accion) {
        confirmarAccion.title = titulo // texto propio
        confirmarAccion.textoBoton = boton
        confirmarAccion.accion = accion
        confirmarAccion.open()
    }
    function cambiarEstado(titulo) {
        if (vm.cambiarEstado(titulo))
            preguntarAviso.open()
    }
    function entregar() {
        vm.confirmar()
        pagina.pila.push(entrega, {ordenId: pagina.ordenId, espacio: pagina.espacio})
    }

    Component {
        id: entrega
        EntregaView {
            onCerrar: pagina.pila.pop()
            onEntregada: {
                pagina.pila.pop()
                recienEntregado.open()
            }
        }
    }
    Component {
        id: pieza
        PiezaView {
            onCerrar: pagina.pila.pop()
        }
    }
    Component {
        id: pago
        PagoView {
            onCerrar: pagina.pila.pop()
        }
    }

    header: BarraPantalla {
        titulo: vm.orden.titulo ?? ""
        // A typed text that cannot be stored keeps the page open with its reason.
        onAtras: if (vm.confirmar()) pagina.cerrar()
    }

    DesplazableOrden {
        id: desplazable
        anchors.fill: parent

        ColumnLayout {
            width: desplazable.availableWidth - 2 * Tema.margen
            x: Tema.margen
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            Label {
                objectName: "errorOrden"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }

            // 1. After the vehicle's tag was scanned.
            SeccionOrden {
                objectName: "seccionNFC"
                visible: vm.orden.nfc ?? false
                titulo: "Auto escaneado por NFC"
                icono: "network-wireless-symbolic"
                Button {
                    objectName: "botonMarcarListo"
                    visible: !(vm.orden.listo ?? false)
                    Layout.fillWidth: true
                    icon.name: "emblem-ok-symbolic"
                    text: vm.orden.deAgencia ? "Marcar listo (se avisa a la agencia)" : "Marcar listo y avisar al cliente" // texto propio
                    highlighted: true
                    palette.highlight: Tema.verde
                    onClicked: vm.marcarListo()
                }
                Button {
                    objectName: "botonEntregarNFC"
                    Layout.fillWidth: true
                    icon.name: "dialog-password-symbolic"
                    text: "Entregar vehículo"
                    highlighted: true
                    onClicked: pagina.entregar()
                }
            }

            // 2. Type, times, technician, promise and state.
            SeccionOrden {
                FilaDato {
                    etiqueta: "Tipo"
                    valor: vm.orden.tipo ?? ""
                }
                FilaDato {
                    etiqueta: "Recibido"
                    valor: vm.orden.recibido ?? ""
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Técnico"
                        textFormat: Text.PlainText
                    }
                    ComboBox {
                        id: comboTecnico
                        objectName: "comboTecnico"
                        Layout.fillWidth: true
                        model: vm.tecnicos
                        currentIndex: vm.indiceTecnico
                        Accessible.name: "Técnico"
                        onActivated: indice => vm.asignarTecnico(indice)
                        // The picker's own text colour on its face (never the
                        // highlighted text's).
                        contentItem: EtiquetaPlana {
                            leftPadding: 8
                            text: comboTecnico.displayText
                            color: comboTecnico.palette.buttonText
                        }
                        delegate: ItemDelegate {
                            required property int index
                            required property string modelData
                            width: comboTecnico.width
                            contentItem: EtiquetaPlana {}
                            text: modelData
                            highlighted: comboTecnico.highlightedIndex === index
                        }
                    }
                }
                CampoEtiquetado {
                    id: campoPromesa
                    objectName: "campoPromesaDetalle"
                    visible: vm.orden.tienePromesa ?? false
                    etiqueta: "Promesa (d/m/aaaa h:mm)"
                    text: vm.orden.fechaPromesa ?? ""
                    onTextEdited: vm.editar("fechaPromesa", campoPromesa.text)
                    campo.onEditingFinished: vm.confirmar()
                }
                RowLayout {
                    visible: pagina.editable
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Estado"
                        textFormat: Text.PlainText
                    }
                    ComboBox {
                        id: comboEstado
                        objectName: "comboEstado"
                        Layout.fillWidth: true
                        model: ApoyoOrdenes.estadosElegibles()
                        currentIndex: ApoyoOrdenes.estadosElegibles().indexOf(vm.orden.estado ?? "")
                        Accessible.name: "Estado"
                        onActivated: indice => pagina.cambiarEstado(comboEstado.textAt(indice))
                        delegate: ItemDelegate {
                            required property int index
                            required property string modelData
                            width: comboEstado.width
                            icon.name: ApoyoOrdenes.iconoEstado(modelData)
                            text: modelData // texto propio
                            highlighted: comboEstado.highlightedIndex === index
                        }
                    }
                }
                RowLayout {
                    visible: !pagina.editable
                    Layout.fillWidth: true
                    Label {
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Estado"
                        textFormat: Text.PlainText
                    }
                    Item { Layout.fillWidth: true }
                    EtiquetaEstado {
                        objectName: "etiquetaEntregado"
                        estado: vm.orden.estado ?? ""
                    }
                }
                FilaDato {
                    visible: !pagina.editable && (vm.orden.entregadoEl ?? "").length > 0
                    etiqueta: "Entregado"
                    valor: vm.orden.entregadoEl ?? ""
                }
            }

            // 3. The customer's notice, or the dealership's note.
            SeccionOrden {
                objectName: "seccionAviso"
                titulo: vm.orden.encabezadoAviso ?? ""
                Button {
                    objectName: "botonAvisar"
                    visible: !(vm.orden.deAgencia ?? false)
                    icon.name: "mail-send-symbolic"
                    text: vm.orden.botonAviso ?? "" // texto propio
                    palette.buttonText: Tema.verde
                    onClicked: vm.avisar()
                }
                Label {
                    objectName: "mensajeAviso"
                    visible: !(vm.orden.deAgencia ?? false)
                    Layout.fillWidth: true
                    text: vm.orden.mensajeAviso ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
                RowLayout {
                    visible: vm.orden.deAgencia ?? false
                    Simbolo {
                        nombre: "building.2.fill"
                        tamano: 16
                    }
                    Label {
                        text: "Auto de la agencia"
                        textFormat: Text.PlainText
                    }
                }
                Label {
                    visible: vm.orden.deAgencia ?? false
                    Layout.fillWidth: true
                    text: "La agencia recibe una notificación en su app cuando el auto entra, queda listo y se entrega, y ve el estado, las fotos y la hora de cada cambio. No se avisa por WhatsApp."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
            }

            SeccionOrden {
                titulo: "Cliente"
                FilaDato {
                    objectName: "nombreCliente"
                    etiqueta: "Nombre"
                    valor: vm.orden.clienteNombre ?? ""
                }
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Teléfono"
                        textFormat: Text.PlainText
                    }
                    Item { Layout.fillWidth: true }
                    Button {
                        id: botonTelefono
                        objectName: "botonTelefono"
                        flat: true
                        icon.name: "call-start-symbolic"
                        text: vm.orden.clienteTelefono ?? ""
                        contentItem: EtiquetaPlana { color: Tema.enlace }
                        Accessible.name: "Llamar a " + botonTelefono.text
                        onClicked: avisoTelefono.visible = !ApoyoOrdenes.abrirTelefono(vm.orden.enlaceTelefono)
                    }
                }
                Label {
                    id: avisoTelefono
                    visible: false
                    text: "No hay un programa para llamar en este equipo."
                    textFormat: Text.PlainText
                    color: Tema.naranja
                    font.pixelSize: 12
                }
                FilaDato {
                    visible: (vm.orden.clienteCorreo ?? "").length > 0
                    etiqueta: "Correo"
                    valor: vm.orden.clienteCorreo ?? ""
                }
            }

            SeccionOrden {
                titulo: "Vehículo"
                FilaDato {
                    etiqueta: "Vehículo"
                    valor: vm.orden.vehiculo ?? ""
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Versión"
                    valor: vm.orden.version ?? ""
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Color"
                    valor: vm.orden.color ?? ""
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Placas"
                    valor: vm.orden.placas ?? ""
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "VIN"
                    valor: vm.orden.vin ?? ""
                }
                FilaDato {
                    etiqueta: "Km de entrada"
                    valor: vm.orden.km ?? ""
                }
                FilaDato {
                    etiqueta: "Gasolina"
                    valor: vm.orden.gasolina ?? ""
                }
            }

            SeccionOrden {
                titulo: "Falla y diagnóstico"
                Label {
                    objectName: "fallaReportada"
                    Layout.fillWidth: true
                    text: vm.orden.fallaReportada ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                }
                AreaEtiquetada {
                    id: campoDiagnostico
                    objectName: "campoDiagnostico"
                    etiqueta: "Diagnóstico"
                    placeholderText: "Diagnóstico del técnico"
                    lineasMaximas: 6
                    text: vm.orden.diagnostico ?? ""
                    onTextEdited: vm.editar("diagnostico", campoDiagnostico.text)
                    onEditingFinished: vm.confirmar()
                }
                CampoEtiquetado {
                    id: campoPresupuesto
                    objectName: "campoPresupuestoDetalle"
                    visible: !(vm.orden.garantia ?? false)
                    etiqueta: "Presupuesto"
                    placeholderText: "$0"
                    text: vm.orden.presupuesto ?? ""
                    campo.horizontalAlignment: TextInput.AlignRight
                    onTextEdited: vm.editar("presupuesto", campoPresupuesto.text)
                    campo.onEditingFinished: vm.confirmar()
                }
            }

            SeccionOrden {
                objectName: "seccionGarantia"
                visible: vm.orden.garantia ?? false
                titulo: "Garantía Tavri"
                icono: "security-high-symbolic"
                pie: "No repares sin número de reclamo autorizado: Tavri no paga trabajos sin autorización previa."
                CampoEtiquetado {
                    id: campoCertificado
                    objectName: "campoCertificadoDetalle"
                    etiqueta: "Número de certificado"
                    text: vm.orden.certificadoTavri ?? ""
                    onTextEdited: vm.editar("certificadoTavri", campoCertificado.text)
                    campo.onEditingFinished: vm.confirmar()
                }
                CampoEtiquetado {
                    id: campoReclamo
                    objectName: "campoReclamo"
                    etiqueta: "Número de reclamo"
                    text: vm.orden.numeroReclamo ?? ""
                    onTextEdited: vm.editar("numeroReclamo", campoReclamo.text)
                    campo.onEditingFinished: vm.confirmar()
                }
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Estado del reclamo"
                        textFormat: Text.PlainText
                    }
                    ComboBox {
                        id: comboReclamo
                        objectName: "comboReclamo"
                        Layout.fillWidth: true
                        model: vm.estadosReclamo()
                        currentIndex: vm.estadosReclamo().indexOf(vm.orden.estadoReclamo ?? "")
                        Accessible.name: "Estado del reclamo"
                        onActivated: indice => vm.cambiarEstadoReclamo(comboReclamo.textAt(indice))
                        delegate: ItemDelegate {
                            required property int index
                            required property string modelData
                            width: comboReclamo.width
                            text: modelData // texto propio
                            highlighted: comboReclamo.highlightedIndex === index
                        }
                    }
                }
                CampoEtiquetado {
                    id: campoMonto
                    objectName: "campoMontoAutorizado"
                    etiqueta: "Monto autorizado"
                    placeholderText: "$0"
                    text: vm.orden.montoAutorizado ?? ""
                    campo.horizontalAlignment: TextInput.AlignRight
                    onTextEdited: vm.editar("montoAutorizado", campoMonto.text)
                    campo.onEditingFinished: vm.confirmar()
                }
            }

            SeccionOrden {
                GrupoFotos {
                    categoria: "Falla al llegar"
                    opcional: true
                    lista: vm.fotosFalla
                    editable: pagina.editable
                }
            }
            SeccionOrden {
                GrupoFotos {
                    categoria: "Condiciones generales al llegar"
                    lista: vm.fotosCondiciones
                    editable: pagina.editable
                }
            }

            SeccionOrden {
                objectName: "seccionPiezas"
                titulo: "Reparación · piezas cambiadas"
                pie: pagina.editable ? "Registra cada pieza con foto de la dañada y de la nueva. Es la evidencia que pide Tavri para pagar el reclamo." : ""
                Repeater {
                    model: vm.piezas
                    delegate: ItemDelegate {
                        id: filaPieza
                        required property var modelData
                        required property int index
                        objectName: "pieza" + index
                        Layout.fillWidth: true
                        focusPolicy: Qt.StrongFocus
                        text: modelData.descripcion // texto propio
                        onClicked: pagina.pila.push(pieza, {ordenId: pagina.ordenId, piezaId: modelData.id, espacio: pagina.espacio})
                        contentItem: ColumnLayout {
                            spacing: 4
                            Label {
                                text: filaPieza.modelData.descripcion
                                textFormat: Text.PlainText
                                font.bold: true
                            }
                            RowLayout {
                                spacing: 12
                                Label {
                                    text: filaPieza.modelData.retiradas
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: Tema.textoSecundario
                                }
                                Label {
                                    text: filaPieza.modelData.nuevas
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: Tema.textoSecundario
                                }
                            }
                            Label {
                                visible: filaPieza.modelData.faltaNueva
                                text: "Falta foto de la pieza nueva"
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Tema.naranja
                            }
                        }
                    }
                }
                Button {
                    objectName: "botonAgregarPieza"
                    visible: pagina.editable
                    icon.name: "list-add-symbolic"
                    text: "Agregar pieza cambiada"
                    onClicked: pagina.pila.push(pieza, {ordenId: pagina.ordenId, piezaId: 0, espacio: pagina.espacio})
                }
                Label {
                    visible: !pagina.editable && vm.piezas.length === 0
                    text: "No se registraron piezas"
                    textFormat: Text.PlainText
                    color: Tema.textoSecundario
                }
            }

            SeccionOrden {
                titulo: "Refacciones"
                pie: pagina.editable ? "Al marcar una pieza como instalada se agrega a \"piezas cambiadas\" para tomarle fotos." : ""
                Repeater {
                    model: vm.compras
                    // The purchase row of the purchases tab (no destination:
                    // it is this order).
                    delegate: ItemDelegate {
                        id: filaCompra
                        required property var modelData
                        required property int index
                        objectName: "compraOrden" + index
                        Layout.fillWidth: true
                        focusPolicy: Qt.StrongFocus
                        text: modelData.titulo // texto propio
                        onClicked: pagina.abrirCompra(modelData.idCompra, 0)
                        contentItem: FilaCompra {
                            titulo: filaCompra.modelData.titulo ?? ""
                            destino: filaCompra.modelData.destino ?? ""
                            mostrarDestino: false
                            proveedor: filaCompra.modelData.proveedor ?? ""
                            sinProveedor: filaCompra.modelData.sinProveedor ?? false
                            costo: filaCompra.modelData.costo ?? ""
                            estadoTitulo: filaCompra.modelData.estadoTitulo ?? ""
                            estadoIcono: filaCompra.modelData.estadoIcono ?? ""
                            estadoColor: filaCompra.modelData.estadoColor ?? ""
                        }
                    }
                }
                Button {
                    visible: pagina.editable
                    icon.name: "list-add-symbolic"
                    text: "Solicitar pieza"
                    onClicked: pagina.abrirCompra(0, pagina.ordenId)
                }
            }

            SeccionOrden {
                titulo: "Material del almacén"
                Repeater {
                    model: vm.movimientos
                    delegate: FilaAccionable {
                        id: filaMaterial
                        required property var modelData
                        required property int index
                        objectName: "material" + index
                        Layout.fillWidth: true
                        acciones: pagina.editable ? [{texto: "Devolver", icono: "edit-undo-symbolic", peligro: true, clave: "devolver"}] : []
                        onAccion: pagina.preguntar("¿Devolver este material al almacén?", "Devolver",
                                                   () => vm.devolver(filaMaterial.modelData.id))
                        RowLayout {
                            Layout.fillWidth: true
                            Label {
                                Layout.fillWidth: true
                                text: filaMaterial.modelData.nombre
                                textFormat: Text.PlainText
                            }
                            Label {
                                text: filaMaterial.modelData.cantidad
                                textFormat: Text.PlainText
                                color: Tema.textoSecundario
                            }
                        }
                    }
                }
                Button {
                    objectName: "botonUsarAlmacen"
                    visible: pagina.editable
                    icon.name: "package-x-generic-symbolic"
                    text: "Usar del almacén"
                    onClicked: pagina.abrirUsoDeAlmacen(pagina.ordenId)
                }
            }

            SeccionOrden {
                titulo: "Mano de obra"
                Repeater {
                    model: vm.trabajos
                    delegate: FilaAccionable {
                        id: filaTrabajo
                        required property var modelData
                        required property int index
                        objectName: "trabajo" + index
                        Layout.fillWidth: true
                        acciones: pagina.editable ? [{texto: "Eliminar", icono: "user-trash-symbolic", peligro: true, clave: "eliminar"}] : []
                        onAccion: pagina.preguntar("¿Eliminar esta mano de obra?", "Eliminar",
                                                   () => vm.eliminarTrabajo(filaTrabajo.modelData.id))
                        Label {
                            text: filaTrabajo.modelData.descripcion
                            textFormat: Text.PlainText
                        }
                        Label {
                            text: filaTrabajo.modelData.detalle
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Tema.textoSecundario
                        }
                    }
                }
                Button {
                    visible: pagina.editable
                    icon.name: "appointment-new-symbolic"
                    text: "Registrar mano de obra"
                    onClicked: pagina.abrirTrabajo(pagina.ordenId)
                }
            }

            SeccionOrden {
                visible: (vm.orden.inventario ?? "").length > 0 || (vm.orden.objetosPersonales ?? "").length > 0
                         || (vm.orden.danosVisibles ?? "").length > 0
                titulo: "Inventario de recepción"
                Label {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: vm.orden.inventario ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Objetos personales"
                    valor: vm.orden.objetosPersonales ?? ""
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Daños visibles"
                    valor: vm.orden.danosVisibles ?? ""
                }
            }

            SeccionOrden {
                objectName: "seccionEntrega"
                visible: !pagina.editable && vm.existe
                titulo: "Entrega"
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Km de salida"
                    valor: vm.orden.kmEntrega ?? ""
                }
                Label {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: vm.orden.trabajosRealizados ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                }
                FilaDato {
                    visible: valor.length > 0
                    etiqueta: "Cobrado al cliente"
                    valor: vm.orden.cobrado ?? ""
                }
                FilaDato {
                    objectName: "recibio"
                    etiqueta: "Recibió"
                    valor: vm.orden.recibioNombre ?? ""
                }
            }
            SeccionOrden {
                visible: !pagina.editable && vm.existe && vm.fotosReparada.cantidad > 0
                GrupoFotos {
                    categoria: "Falla reparada"
                    lista: vm.fotosReparada
                    editable: false
                }
            }
            SeccionOrden {
                visible: !pagina.editable && vm.existe
                GrupoFotos {
                    categoria: "Condiciones de entrega"
                    lista: vm.fotosEntrega
                    editable: false
                }
            }

            SeccionOrden {
                objectName: "seccionAvisos"
                visible: vm.avisos.length > 0
                titulo: "Avisos enviados"
                Repeater {
                    model: vm.avisos
                    delegate: ColumnLayout {
                        id: filaAviso
                        required property var modelData
                        spacing: 2
                        Label {
                            text: filaAviso.modelData.estado
                            textFormat: Text.PlainText
                            font.bold: true
                        }
                        Label {
                            text: filaAviso.modelData.fecha
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: Tema.textoSecundario
                        }
                    }
                }
            }

            SeccionOrden {
                objectName: "seccionCostos"
                titulo: "Costos"
                pie: (vm.costos.sinCargos ?? false) ? "Se calcula con las refacciones, el material y la mano de obra registrados." : ""
                Repeater {
                    model: vm.costos.bloques ?? []
                    delegate: ColumnLayout {
                        id: bloque
                        required property var modelData
                        Layout.fillWidth: true
                        spacing: 4
                        FilaDato {
                            etiqueta: bloque.modelData.pagador
                            valor: bloque.modelData.venta
                        }
                        RowLayout {
                            visible: bloque.modelData.conPagado
                            Layout.fillWidth: true
                            Label {
                                text: bloque.modelData.pagado
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: Tema.textoSecundario
                            }
                            Item { Layout.fillWidth: true }
                            Label {
                                text: bloque.modelData.saldo
                                textFormat: Text.PlainText
                                font.pixelSize: 12
                                color: bloque.modelData.liquidado ? Tema.verde : Tema.naranja
                            }
                        }
                    }
                }
                Label {
                    objectName: "avisoGarantia"
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: vm.costos.avisoGarantia ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.naranja
                }
                FilaDato {
                    etiqueta: "Costo para el taller"
                    valor: vm.costos.costoTaller ?? ""
                }
                FilaDato {
                    etiqueta: "Utilidad"
                    valor: vm.costos.utilidad ?? ""
                    colorValor: (vm.costos.utilidadNegativa ?? false) ? Tema.rojo : Tema.texto
                }
            }

            SeccionOrden {
                objectName: "seccionPagos"
                titulo: "Pagos"
                Repeater {
                    model: vm.pagos
                    delegate: FilaAccionable {
                        id: filaPago
                        required property var modelData
                        required property int index
                        objectName: "pago" + index
                        Layout.fillWidth: true
                        acciones: [{texto: "Eliminar", icono: "user-trash-symbolic", peligro: true, clave: "eliminar"}]
                        onAccion: pagina.preguntar("¿Eliminar este pago?", "Eliminar",
                                                   () => vm.eliminarPago(filaPago.modelData.id))
                        RowLayout {
                            Layout.fillWidth: true
                            ColumnLayout {
                                spacing: 2
                                Label {
                                    text: filaPago.modelData.titulo
                                    textFormat: Text.PlainText
                                }
                                Label {
                                    text: filaPago.modelData.detalle
                                    textFormat: Text.PlainText
                                    font.pixelSize: 12
                                    color: Tema.textoSecundario
                                }
                            }
                            Item { Layout.fillWidth: true }
                            Label {
                                text: filaPago.modelData.monto
                                textFormat: Text.PlainText
                                font.family: "monospace"
                            }
                        }
                    }
                }
                Button {
                    objectName: "botonRegistrarPago"
                    icon.name: "wallet-open-symbolic"
                    text: "Registrar pago"
                    onClicked: {
                        vm.confirmar()
                        pagina.pila.push(pago, {ordenId: pagina.ordenId, espacio: pagina.espacio})
                    }
                }
            }

            SeccionOrden {
                titulo: "Documentos"
                Button {
                    objectName: "botonPdfRecepcion"
                    icon.name: "text-x-generic-symbolic"
                    text: "Orden de recepción (PDF)"
                    onClicked: pagina.generar(false)
                }
                Button {
                    objectName: "botonPdfEntrega"
                    visible: !pagina.editable && vm.existe
                    icon.name: "x-office-document-symbolic"
                    text: "Comprobante de entrega (PDF)"
                    onClicked: pagina.generar(true)
                }
            }

            Button {
                objectName: "botonEntregar"
                visible: pagina.editable
                Layout.fillWidth: true
                icon.name: "dialog-password-symbolic"
                text: "Entregar vehículo"
                highlighted: true
                onClicked: pagina.entregar()
            }

            Item { Layout.preferredHeight: Tema.margen }
        }
    }

    Dialog {
        id: preguntarAviso
        objectName: "preguntarAviso"
        anchors.centerIn: parent
        modal: true
        title: "¿Avisar al cliente que su vehículo está \"" + (vm.orden.estado ?? "").toLowerCase() + "\"?" // texto propio
        closePolicy: Popup.CloseOnEscape
        onOpened: botonAvisarWhatsApp.forceActiveFocus()
        footer: DialogButtonBox {
            Button {
                text: "Ahora no"
                objectName: "botonAhoraNo"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: preguntarAviso.reject()
            }
            Button {
                id: botonAvisarWhatsApp
                objectName: "botonAvisarWhatsApp"
                text: "Avisar por WhatsApp"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: {
                    preguntarAviso.close()
                    vm.avisar()
                }
            }
        }
    }

    Dialog {
        id: recienEntregado
        objectName: "recienEntregado"
        anchors.centerIn: parent
        modal: true
        title: "Vehículo entregado"
        closePolicy: Popup.CloseOnEscape
        onOpened: botonListo.forceActiveFocus()
        ColumnLayout {
            spacing: 8
            Button {
                objectName: "botonAgradecer"
                visible: !(vm.orden.deAgencia ?? false)
                Layout.fillWidth: true
                text: "Enviar agradecimiento por WhatsApp"
                onClicked: {
                    recienEntregado.close()
                    vm.avisar()
                }
            }
            Button {
                objectName: "botonCompartirComprobante"
                Layout.fillWidth: true
                text: "Compartir comprobante PDF"
                onClicked: {
                    recienEntregado.close()
                    pagina.generar(true)
                }
            }
            Button {
                id: botonListo
                objectName: "botonListoEntrega"
                Layout.fillWidth: true
                text: "Listo"
                onClicked: recienEntregado.close()
            }
        }
    }

    Dialog {
        id: alertaPDF
        objectName: "alertaPDF"
        anchors.centerIn: parent
        modal: true
        title: "No se pudo crear el PDF"
        closePolicy: Popup.CloseOnEscape
        onClosed: vm.limpiarErrorPDF()
        Label {
            text: vm.errorPDF
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: DialogButtonBox {
            Button {
                text: "OK"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: alertaPDF.close()
            }
        }
    }

    Dialog {
        id: confirmarAccion
        property string textoBoton
        property var accion: null
        anchors.centerIn: parent
        modal: true
        closePolicy: Popup.CloseOnEscape
        onOpened: botonNoConfirmar.forceActiveFocus()
        onClosed: confirmarAccion.accion = null
        footer: DialogButtonBox {
            Button {
                id: botonNoConfirmar
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarAccion.reject()
            }
            Button {
                objectName: "botonConfirmarAccion"
                text: confirmarAccion.textoBoton // texto propio
                palette.buttonText: Tema.rojo
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: {
                    const accion = confirmarAccion.accion
                    confirmarAccion.close()
                    if (accion)
                        accion()
                }
            }
        }
    }

    HojaCompartir {
        id: hoja
    }
}
