pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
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

    CatalogoSeccion {
        vm: campos.vm
    }

    SeccionFormulario {
        encabezado: "Precio y kilometraje"
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoPrecio"
            etiqueta: "Precio de lista"
            placeholderText: "Precio"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: campos.vm.precio
            onTextEdited: campos.vm.precio = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoPrecioOferta"
            etiqueta: "Precio de oferta (opcional)"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: campos.vm.precioOferta
            onTextEdited: campos.vm.precioOferta = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoKilometraje"
            etiqueta: "Kilometraje"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: campos.vm.kilometraje
            onTextEdited: campos.vm.kilometraje = text
        }
    }

    SeccionFormulario {
        encabezado: "Identificación"
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoVin"
            etiqueta: "VIN (opcional)"
            text: campos.vm.vin
            mayusculas: true
            campo.font.capitalization: Font.AllUppercase
            onTextEdited: campos.vm.vin = text
        }
        LineaConSimbolo {
            objectName: "avisoVinDuplicado"
            visible: campos.vm.hayVinDuplicado
            simbolo: "exclamationmark.triangle.fill"
            text: "Este VIN ya está en el inventario (id " + campos.vm.idVinDuplicado.substring(0, 8) + "…)"
            color: Tema.naranja
            tamanoLetra: 12
        }
        LineaConSimbolo {
            objectName: "avisoVinEnLista"
            visible: campos.vm.vinEnLista !== ""
            simbolo: "exclamationmark.triangle.fill"
            text: "Este VIN ya está en la lista de carga (" + campos.vm.vinEnLista + ")"
            color: Tema.naranja
            tamanoLetra: 12
        }
    }

    DatosTecnicosSeccion {
        vm: campos.vm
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
            LimiteTexto.usual: 2000
            objectName: "campoDescripcion"
            Layout.fillWidth: true
            Layout.minimumHeight: 80
            wrapMode: TextEdit.Wrap
            text: campos.vm.descripcion
            Accessible.name: "Descripción libre"
            onTextChanged: if (text !== campos.vm.descripcion) campos.vm.descripcion = text
        }
        Button {
            objectName: "botonGenerarDescripcion"
            icon.name: "velocara-varita-symbolic"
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
                text: "Elegir fotos (" + campos.vm.cantidadFotos + ")" // texto propio
                onClicked: dialogoFotos.open()
            }
        }
        Label {
            objectName: "importandoFotos"
            visible: campos.vm.importandoFotos !== ""
            Layout.fillWidth: true
            text: campos.vm.importandoFotos
            textFormat: Text.PlainText
            color: Tema.textoSecundario
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "avisoFotos"
            visible: campos.vm.avisoFotos !== ""
            Layout.fillWidth: true
            text: campos.vm.avisoFotos
            textFormat: Text.PlainText
            color: Tema.naranja
            wrapMode: Text.WordWrap
        }
        // Reorder, put first and remove in the grid; the first is the principal photo.
        FotosPorSubirView {
            visible: campos.vm.cantidadFotos > 0
            Layout.fillWidth: true
            modelo: campos.vm.cuadriculaFotos
        }
    }

    Label {
        textFormat: Text.PlainText
        objectName: "camposFaltantes"
        visible: campos.vm.textoFaltantes !== "" && !campos.vm.enviando
        Layout.fillWidth: true
        text: campos.vm.textoFaltantes
        color: Tema.textoSecundario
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
        icon.name: "object-select-symbolic"
        // Photos still being read wait for their end: the review shows them all.
        text: campos.vm.enviando ? "Subiendo…" : campos.vm.leyendoFotos ? "Importando fotos…" : "Revisar y subir" // texto propio
        enabled: campos.vm.textoFaltantes === "" && !campos.vm.enviando && !campos.vm.leyendoFotos
        onClicked: campos.abrirRevision()
    }

    ConfirmarVehiculoView {
        id: revision
        vm: campos.vm
        onConfirmado: campos.enviado()
        onAgregadoALaCola: campos.agregadoALaCola()
    }

    SelectorFotos {
        id: dialogoFotos
        title: "Elegir fotos"
        currentFolder: Aplicacion.fotos.carpetaFotos()
        nameFilters: ["Imágenes (*.jpg *.jpeg *.png *.webp *.bmp *.heic)"]
        onAccepted: campos.vm.agregarFotosDeArchivos(dialogoFotos.selectedFiles)
    }

    // The camera stays open: every photo joins this form's list as it is taken.
    CameraCaptureView {
        id: camaraAlta
        onCamaraChanged: if (campos.vm) campos.vm.recibirDe(camaraAlta.camara)
    }
}
