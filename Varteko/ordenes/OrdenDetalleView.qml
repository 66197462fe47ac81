pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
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

    // A typed amount or date that does not read cannot be written when the
    // page goes (the view model's `cambiosSinGuardar`): a notice, another
    // order or another tab ask first.
    // What is typed is written before any way out (Back, another tab, a
    // notice, signing out, closing the window, Ctrl+Q), never left to the
    // page's end; false while some of it cannot be written.
    function escribirPendientes(): bool {
        return vm.confirmar()
    }
    readonly property string textoDescartar: vm.textoSinGuardar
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

    // An error of an action far down the order (the thank-you after the
    // delivery, the state notice) is scrolled into view where it shows; one
    // about a field being typed in leaves that field where it is.
    Connections {
        target: vm
        function onErrorChanged() {
            const foco = pagina.Window.activeFocusItem
            if (vm.error.length > 0 && !(foco instanceof TextInput) && !(foco instanceof TextEdit))
                Qt.callLater(() => desplazable.mostrar(errorOrden))
        }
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
                id: errorOrden
                objectName: "errorOrden"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }

            // 1. After the vehicle's tag was scanned.
            EscaneoNfcSeccion {
                vm: vm
                onEntregar: pagina.entregar()
            }

            // 2. Type, times, technician, promise and state.
            EstadoOrdenSeccion {
                vm: vm
                editable: pagina.editable
                onCambiarEstado: titulo => pagina.cambiarEstado(titulo)
            }

            // 3. The customer's notice, or the dealership's note.
            AvisoClienteSeccion { vm: vm }

            ClienteOrdenSeccion { vm: vm }
            VehiculoOrdenSeccion { vm: vm }
            FallaSeccion { vm: vm }
            GarantiaSeccion { vm: vm }

            SeccionOrden {
                GrupoFotos {
                    categoria: "Falla al llegar"
                    opcional: true
                    lista: vm.fotosFalla
                    editable: pagina.editable
                    guardadas: true
                }
            }
            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosCondicionesOrden"
                    categoria: "Condiciones generales al llegar"
                    lista: vm.fotosCondiciones
                    editable: pagina.editable
                    guardadas: true
                }
            }

            PiezasSeccion {
                vm: vm
                editable: pagina.editable
                onAbrirPieza: piezaId => pagina.pila.push(pieza, {ordenId: pagina.ordenId, piezaId: piezaId, espacio: pagina.espacio})
            }
            RefaccionesSeccion {
                vm: vm
                editable: pagina.editable
                onAbrirCompra: compraId => pagina.abrirCompra(compraId, 0)
                onSolicitarPieza: pagina.abrirCompra(0, pagina.ordenId)
            }
            MaterialSeccion {
                vm: vm
                editable: pagina.editable
                onPreguntar: (titulo, boton, accion) => pagina.preguntar(titulo, boton, accion)
                onUsarAlmacen: pagina.abrirUsoDeAlmacen(pagina.ordenId)
            }
            ManoObraSeccion {
                vm: vm
                editable: pagina.editable
                onPreguntar: (titulo, boton, accion) => pagina.preguntar(titulo, boton, accion)
                onRegistrarTrabajo: pagina.abrirTrabajo(pagina.ordenId)
            }
            InventarioRecepcionSeccion { vm: vm }

            EntregaOrdenSeccion {
                vm: vm
                editable: pagina.editable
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

            AvisosEnviadosSeccion { vm: vm }

            CostosSeccion { vm: vm }

            PagosSeccion {
                vm: vm
                onPreguntar: (titulo, boton, accion) => pagina.preguntar(titulo, boton, accion)
                onRegistrarPago: {
                    vm.confirmar()
                    pagina.pila.push(pago, {ordenId: pagina.ordenId, espacio: pagina.espacio})
                }
            }

            DocumentosSeccion {
                vm: vm
                editable: pagina.editable
                onGenerar: entrega => pagina.generar(entrega)
            }

            Button {
                id: botonEntregar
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
        // "Entregar vehículo", where the focus goes back to, is gone with the
        // delivery: the keyboard lands on the control before it (the
        // delivery receipt).
        onClosed: Qt.callLater(() => { // qmllint disable
            const foco = pagina.Window.activeFocusItem
            if (foco === botonEntregar || (foco && !foco.visible)) {
                const antes = botonEntregar.nextItemInFocusChain(false)
                if (antes)
                    antes.forceActiveFocus(Qt.BacktabFocusReason)
            }
        })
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
        width: Math.min(pagina.width - 48, 440)
        modal: true
        title: "No se pudo crear el PDF"
        closePolicy: Popup.CloseOnEscape
        onClosed: vm.limpiarErrorPDF()
        Label {
            width: alertaPDF.availableWidth
            text: vm.errorPDF
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: DialogButtonBox {
            Button {
                id: botonOkPdf
                objectName: "botonOkPdf"
                text: "OK"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: alertaPDF.close()
            }
        }
        // Its one button is the default: Enter closes it.
        TeclaPredeterminada {
            boton: botonOkPdf
            enabled: alertaPDF.visible
        }
    }

    Dialog {
        id: confirmarAccion
        objectName: "confirmarAccionOrden"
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
