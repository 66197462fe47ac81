pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Revisar antes de subir": the form's vehicle once more, read-only, with the
// choice of uploading it now or adding it to the upload queue.
Dialog {
    id: hoja
    objectName: "confirmarVehiculo"
    required property CrearVehiculoViewModel vm
    signal confirmado()
    signal agregadoALaCola()

    title: "Revisar antes de subir"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(560, (Overlay.overlay ? Overlay.overlay.width : 600) - 40)
    height: Math.min(620, (Overlay.overlay ? Overlay.overlay.height : 640) - 40)
    // Leaving it while the vehicle is sent lets the upload go on: the form
    // under it says "Subiendo…" and then how it ended.
    closePolicy: Popup.CloseOnEscape

    // The inventory and the queue may have gained this VIN since it was typed.
    onAboutToShow: hoja.vm.pedirVerificacionVin()

    function valor(t: string): string {
        return t === "" ? "—" : t
    }
    function subir() {
        if (!hoja.vm.enviando && !hoja.vm.leyendoFotos)
            hoja.vm.enviar()
    }

    Connections {
        target: hoja.vm
        function onVehiculoListo() {
            hoja.close()
            hoja.confirmado()
        }
    }

    component Fila: RowLayout {
        id: fila
        property string etiqueta
        property string valor
        Layout.fillWidth: true
        Label {
            textFormat: Text.PlainText
            text: fila.etiqueta
            opacity: 0.75
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignRight
            text: fila.valor
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
    }

    contentItem: ScrollView { // qmllint disable deferred-property-id
        id: desplazable
        clip: true
        contentWidth: availableWidth
        ColumnLayout {
            // Room for the scroll bar: it never covers a value.
            width: desplazable.availableWidth - desplazable.ScrollBar.vertical.width - 4
            spacing: 10
            SeccionFormulario {
                encabezado: "Catálogo"
                Fila { etiqueta: "Marca"; valor: hoja.valor(hoja.vm.marcaNombre) }
                Fila { etiqueta: "Modelo"; valor: hoja.valor(hoja.vm.modeloNombre) }
                Fila { etiqueta: "Año"; valor: hoja.valor(hoja.vm.anioTexto) }
                Fila {
                    etiqueta: "Versión"
                    valor: hoja.valor(hoja.vm.versionNombre !== "" ? hoja.vm.versionNombre : hoja.vm.versionLibre)
                }
            }
            SeccionFormulario {
                encabezado: "Precio y kilometraje"
                Fila { objectName: "revisionPrecio"; etiqueta: "Precio"; valor: hoja.valor(hoja.vm.precioLegible) }
                Fila {
                    visible: hoja.vm.precioOferta !== ""
                    etiqueta: "Precio de oferta"
                    valor: hoja.vm.precioOfertaLegible
                }
                Fila { objectName: "revisionKilometraje"; etiqueta: "Kilometraje"; valor: hoja.valor(hoja.vm.kilometrajeLegible) }
            }
            SeccionFormulario {
                visible: hoja.vm.vin !== ""
                encabezado: "Identificación"
                Fila { etiqueta: "VIN"; valor: hoja.vm.vin }
                RowLayout {
                    visible: hoja.vm.hayVinDuplicado
                    Layout.fillWidth: true
                    spacing: Tema.espacio
                    Simbolo {
                        nombre: "dialog-warning-symbolic"
                        color: Tema.naranja
                        tamano: 14
                    }
                    // The whole id: the review is where the user decides.
                    Label {
                        objectName: "revisionVinDuplicado"
                        Layout.fillWidth: true
                        text: "Ya existe un vehículo con este VIN (ref. " + hoja.vm.idVinDuplicado + ")"
                        textFormat: Text.PlainText
                        color: Tema.naranja
                        wrapMode: Text.WordWrap
                    }
                }
                LineaConSimbolo {
                    objectName: "revisionVinEnLista"
                    visible: hoja.vm.vinEnLista !== ""
                    simbolo: "exclamationmark.triangle.fill"
                    text: "Ya hay un vehículo con este VIN en la lista de carga (" + hoja.vm.vinEnLista + ")"
                    color: Tema.naranja
                }
            }
            SeccionFormulario {
                encabezado: "Especificaciones"
                Fila { etiqueta: "Color exterior"; valor: hoja.valor(hoja.vm.colorExterior) }
                Fila { etiqueta: "Motor"; valor: hoja.valor(hoja.vm.motor) }
                Fila { etiqueta: "Cilindros"; valor: hoja.valor(hoja.vm.cilindros) }
                Fila { etiqueta: "Transmisión"; valor: hoja.valor(hoja.vm.transmision) }
                Fila { etiqueta: "Combustible"; valor: hoja.valor(hoja.vm.combustible) }
                Fila { etiqueta: "Carrocería"; valor: hoja.valor(hoja.vm.carroceria) }
                Fila { etiqueta: "Factura"; valor: hoja.valor(hoja.vm.tipoFactura) }
            }
            SeccionFormulario {
                visible: hoja.vm.descripcion !== ""
                encabezado: "Descripción"
                Label {
                    Layout.fillWidth: true
                    text: hoja.vm.descripcion
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    opacity: 0.75
                }
            }
            Label {
                textFormat: Text.PlainText
                objectName: "fotosRevision"
                text: hoja.vm.cantidadFotos > 0
                      ? hoja.vm.cantidadFotos + " foto" + (hoja.vm.cantidadFotos === 1 ? "" : "s")
                      : "Sin fotos"
            }
        }
    }

    // The actions stay in sight under the scrolled values.
    footer: Pane {
        background: null
        ColumnLayout {
            width: parent.width
            spacing: 10
            Label {
                objectName: "errorRevision"
                visible: hoja.vm.hayError
                Layout.fillWidth: true
                text: hoja.vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
            Label {
                textFormat: Text.PlainText
                visible: hoja.vm.enviando && hoja.vm.fotosPorComprimir > 0
                text: "Preparando fotos: " + hoja.vm.fotosComprimidas + " de " + hoja.vm.fotosPorComprimir
            }
            // Photos chosen for this vehicle are still being read: neither
            // action leaves without them.
            Label {
                objectName: "importandoRevision"
                visible: hoja.vm.leyendoFotos
                Layout.fillWidth: true
                text: hoja.vm.importandoFotos !== "" ? hoja.vm.importandoFotos : "Importando fotos…"
                textFormat: Text.PlainText
                color: Tema.textoSecundario
                wrapMode: Text.WordWrap
            }
            Button {
                objectName: "botonSubirAhora"
                Layout.fillWidth: true
                enabled: !hoja.vm.enviando && !hoja.vm.leyendoFotos
                highlighted: true
                icon.name: hoja.vm.enviando ? "view-refresh" : "go-up"
                text: hoja.vm.enviando ? "Subiendo…" : "Confirmar y subir ahora" // texto propio
                font.bold: true
                onClicked: hoja.subir()
            }
            Button {
                objectName: "botonAgregarALista"
                visible: !hoja.vm.modoConsigna
                Layout.fillWidth: true
                enabled: !hoja.vm.enviando && !hoja.vm.creado && !hoja.vm.leyendoFotos
                icon.name: "document-save"
                text: "Agregar a la lista y cargar otro"
                onClicked: {
                    if (Aplicacion.alta.lote.agregarDesdeFormulario(hoja.vm)) {
                        hoja.close()
                        hoja.agregadoALaCola()
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.6
                text: hoja.vm.modoConsigna
                      ? "Se sube como consigna y se publica en los canales activos de la empresa."
                      : "\"Agregar a la lista\" guarda este vehículo sin subirlo y limpia el formulario para el siguiente — subís todos juntos después desde \"Cola de carga\"."
            }
            BotonesDialogo {
                Layout.fillWidth: true
                padding: 0
                Button {
                    objectName: "botonCancelarRevision"
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                    text: "Cancelar"
                    onClicked: hoja.reject()
                }
            }
        }
    }
}
