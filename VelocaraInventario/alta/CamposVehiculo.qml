pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import VelocaraInventario

// The sections every intake form shares: catalogue, prices and mileage,
// identification, specifications, description and photos, then what is still
// missing and the button that opens the review.
ColumnLayout {
    id: campos
    required property CrearVehiculoViewModel vm
    signal enviado()
    signal agregadoALaCola()
    spacing: 12
    Layout.fillWidth: true

    function abrirRevision() {
        if (campos.vm.textoFaltantes === "" && !campos.vm.enviando)
            revision.open()
    }

    SeccionFormulario {
        encabezado: "Catálogo"
        SelectorCatalogo {
            objectName: "selectorMarca"
            etiqueta: "Marca"
            opciones: campos.vm.marcas
            elegidoId: campos.vm.marcaId
            onElegido: id => campos.vm.elegirMarca(id)
        }
        SelectorCatalogo {
            objectName: "selectorModelo"
            etiqueta: "Modelo"
            opciones: campos.vm.modelos
            elegidoId: campos.vm.modeloId
            onElegido: id => campos.vm.elegirModelo(id)
        }
        SelectorCatalogo {
            objectName: "selectorAnio"
            etiqueta: "Año"
            opciones: campos.vm.anios
            elegidoId: campos.vm.anioId
            onElegido: id => campos.vm.elegirAnio(id)
        }
        SelectorCatalogo {
            objectName: "selectorVersion"
            etiqueta: "Versión"
            opciones: campos.vm.versiones
            elegidoId: campos.vm.versionId
            onElegido: id => campos.vm.elegirVersion(id)
        }
        Label {
            textFormat: Text.PlainText
            objectName: "notaVersionAutomatica"
            visible: campos.vm.versionAutomatica
            Layout.fillWidth: true
            text: "Versión elegida automáticamente con los datos del VIN. Verifícala."
            color: Tema.naranja
            wrapMode: Text.WordWrap
        }
        ColumnLayout {
            visible: campos.vm.versionesSugeridas.length > 0 && campos.vm.versionId === ""
            Layout.fillWidth: true
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "El anuncio no alcanza para elegir la versión con certeza. Hacé clic en la correcta:"
                wrapMode: Text.WordWrap
            }
            Flow {
                Layout.fillWidth: true
                spacing: 6
                Repeater {
                    model: campos.vm.versionesSugeridas
                    delegate: Button {
                        required property var modelData
                        text: modelData.nombre
                        contentItem: EtiquetaPlana {}
                        onClicked: campos.vm.elegirVersion(modelData.id)
                    }
                }
            }
        }
        Button {
            visible: campos.vm.versionLibreSugerida !== "" && campos.vm.versionId === ""
                     && campos.vm.versionLibre !== campos.vm.versionLibreSugerida
            text: "Usar \u201c" + campos.vm.versionLibreSugerida + "\u201d como versión"
            contentItem: EtiquetaPlana {}
            onClicked: campos.vm.usarVersionLibreSugerida()
        }
        CampoConEtiqueta {
            objectName: "campoVersionLibre"
            visible: campos.vm.versionId === ""
            etiqueta: "Versión (texto libre)"
            texto: campos.vm.versionLibre
            onEditado: t => campos.vm.versionLibre = t
        }
        Label {
            textFormat: Text.PlainText
            visible: campos.vm.cargandoCatalogo
            text: "Cargando catálogo…"
            opacity: 0.7
        }
    }

    SeccionFormulario {
        encabezado: "Precio y kilometraje"
        CampoConEtiqueta {
            objectName: "campoPrecio"
            etiqueta: "Precio de lista"
            placeholder: "Precio"
            soloNumeros: true
            texto: campos.vm.precio
            onEditado: t => campos.vm.precio = t
        }
        CampoConEtiqueta {
            objectName: "campoPrecioOferta"
            etiqueta: "Precio de oferta (opcional)"
            soloNumeros: true
            texto: campos.vm.precioOferta
            onEditado: t => campos.vm.precioOferta = t
        }
        CampoConEtiqueta {
            objectName: "campoKilometraje"
            etiqueta: "Kilometraje"
            soloNumeros: true
            texto: campos.vm.kilometraje
            onEditado: t => campos.vm.kilometraje = t
        }
    }

    SeccionFormulario {
        encabezado: "Identificación"
        CampoConEtiqueta {
            objectName: "campoVin"
            etiqueta: "VIN (opcional)"
            texto: campos.vm.vin
            entrada.font.capitalization: Font.AllUppercase
            onEditado: t => {
                campos.vm.vin = t
                campos.vm.pedirVerificacionVin()
            }
        }
        Label {
            objectName: "avisoVinDuplicado"
            visible: campos.vm.hayVinDuplicado
            Layout.fillWidth: true
            text: "Este VIN ya está en el inventario (id " + campos.vm.idVinDuplicado.substring(0, 8) + "…)"
            textFormat: Text.PlainText
            color: Tema.naranja
            wrapMode: Text.WordWrap
        }
        CampoConEtiqueta {
            objectName: "campoColor"
            etiqueta: "Color exterior"
            texto: campos.vm.colorExterior
            onEditado: t => campos.vm.colorExterior = t
        }
        CampoConEtiqueta {
            objectName: "campoFactura"
            etiqueta: "Tipo de factura (Agencia/Seminuevos)"
            texto: campos.vm.tipoFactura
            onEditado: t => campos.vm.tipoFactura = t
        }
    }

    SeccionFormulario {
        encabezado: "Especificaciones"
        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: 12
            CampoConEtiqueta {
                objectName: "campoMotor"
                etiqueta: "Motor (ej. 1.6L)"
                texto: campos.vm.motor
                onEditado: t => campos.vm.motor = t
            }
            CampoConEtiqueta {
                objectName: "campoCilindros"
                etiqueta: "Cilindros"
                soloNumeros: true
                texto: campos.vm.cilindros
                onEditado: t => campos.vm.cilindros = t
            }
            CampoConEtiqueta {
                objectName: "campoTransmision"
                etiqueta: "Transmisión (Manual/Automática/CVT)"
                texto: campos.vm.transmision
                onEditado: t => campos.vm.transmision = t
            }
            CampoConEtiqueta {
                objectName: "campoCombustible"
                etiqueta: "Combustible (Gasolina/Diesel/Híbrido)"
                texto: campos.vm.combustible
                onEditado: t => campos.vm.combustible = t
            }
            CampoConEtiqueta {
                objectName: "campoCarroceria"
                etiqueta: "Carrocería (Sedán/SUV/Pickup)"
                texto: campos.vm.carroceria
                onEditado: t => campos.vm.carroceria = t
            }
            CampoConEtiqueta {
                objectName: "campoPuertas"
                etiqueta: "Puertas"
                soloNumeros: true
                texto: campos.vm.puertas
                onEditado: t => campos.vm.puertas = t
            }
            CampoConEtiqueta {
                objectName: "campoPasajeros"
                etiqueta: "Pasajeros"
                soloNumeros: true
                texto: campos.vm.pasajeros
                onEditado: t => campos.vm.pasajeros = t
            }
            CampoConEtiqueta {
                objectName: "campoRendimiento"
                etiqueta: "Rendimiento (ej. 12 – 16 km/l)"
                texto: campos.vm.rendimiento
                onEditado: t => campos.vm.rendimiento = t
            }
        }
    }

    SeccionFormulario {
        encabezado: "Descripción"
        pie: "Se arma sola con los datos del vehículo. Si la editas, ya no se sobrescribe."
        Label {
            textFormat: Text.PlainText
            text: "Descripción libre"
            font.pixelSize: 12
            opacity: 0.75
        }
        TextArea {
            id: areaDescripcion
            objectName: "campoDescripcion"
            Keys.onTabPressed: areaDescripcion.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: areaDescripcion.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            Layout.fillWidth: true
            Layout.minimumHeight: 80
            wrapMode: TextEdit.Wrap
            text: campos.vm.descripcion
            Accessible.name: "Descripción libre"
            onTextChanged: if (text !== campos.vm.descripcion) campos.vm.descripcion = text
        }
        Button {
            objectName: "botonGenerarDescripcion"
            icon.name: "tools-wizard"
            text: "Generar descripción con los datos"
            enabled: campos.vm.descripcionAutomatica !== ""
            onClicked: campos.vm.escribirDescripcionAutomatica()
        }
    }

    SeccionFormulario {
        encabezado: "Fotos"
        RowLayout {
            Button {
                objectName: "botonTomarFoto"
                icon.name: "camera-photo"
                text: "Tomar foto"
                onClicked: camaraAlta.open()
            }
            Button {
                objectName: "botonElegirFotos"
                icon.name: "document-open"
                text: campos.vm.cantidadFotos > 0 ? "Elegir fotos (" + campos.vm.cantidadFotos + ")" : "Elegir…" // texto propio
                onClicked: dialogoFotos.open()
            }
        }
        Repeater {
            model: campos.vm.textosFotos
            delegate: RowLayout {
                id: filaFoto
                required property int index
                required property string modelData
                Layout.fillWidth: true
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    text: filaFoto.modelData
                }
                ToolButton {
                    icon.name: "go-up"
                    enabled: filaFoto.index > 0
                    Accessible.name: "Subir en el orden"
                    onClicked: campos.vm.moverFoto(filaFoto.index, filaFoto.index - 1)
                }
                ToolButton {
                    icon.name: "go-top"
                    enabled: filaFoto.index > 0
                    Accessible.name: "Poner primera (principal)"
                    ToolTip.visible: hovered
                    ToolTip.text: "Poner primera (principal)"
                    onClicked: campos.vm.moverFoto(filaFoto.index, 0)
                }
                ToolButton {
                    icon.name: "edit-delete"
                    Accessible.name: "Quitar"
                    ToolTip.visible: hovered
                    ToolTip.text: "Quitar"
                    onClicked: campos.vm.quitarFoto(filaFoto.index)
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: campos.vm.cantidadFotos > 1
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.6
            text: "Usa las flechas para cambiar el orden. La primera es la foto principal."
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "camposFaltantes"
        visible: campos.vm.textoFaltantes !== ""
        Layout.fillWidth: true
        text: campos.vm.textoFaltantes
        color: Tema.naranja
        wrapMode: Text.WordWrap
    }
    Label {
        objectName: "errorFormulario"
        visible: campos.vm.hayError && !revision.visible
        Layout.fillWidth: true
        text: campos.vm.error
        textFormat: Text.PlainText
        color: Tema.rojo
        wrapMode: Text.WordWrap
    }
    Button {
        objectName: "botonRevisar"
        Layout.fillWidth: true
        highlighted: true
        icon.name: "dialog-ok"
        text: campos.vm.enviando ? "Subiendo…" : "Revisar y subir" // texto propio
        enabled: campos.vm.textoFaltantes === "" && !campos.vm.enviando
        onClicked: campos.abrirRevision()
    }

    ConfirmarVehiculoView {
        id: revision
        vm: campos.vm
        onConfirmado: campos.enviado()
        onAgregadoALaCola: campos.agregadoALaCola()
    }

    FileDialog {
        id: dialogoFotos
        objectName: "dialogoFotos"
        title: "Elegir fotos"
        fileMode: FileDialog.OpenFiles
        nameFilters: ["Imágenes (*.jpg *.jpeg *.png *.webp *.bmp *.heic)"]
        onAccepted: campos.vm.agregarFotosDeArchivos(dialogoFotos.selectedFiles)
    }

    // The camera stays open: every photo joins the list as it is taken.
    CameraCaptureView {
        id: camaraAlta
        onFotoCapturada: imagen => campos.vm.agregarFotoTomada(imagen)
    }
}
