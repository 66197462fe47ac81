import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Editar auto en la lista": corrects the prices, mileage, VIN, free-text
// version, colour, engine, invoice kind and description of a queued vehicle.
// Escape or "Cancelar" after anything was typed, or a photo added, removed or
// moved, asks first; so do they while chosen photos are being imported, and
// "Guardar" waits for them (it is off meanwhile).
DialogoFormulario {
    id: editor
    objectName: "editarEnCola"
    required property LoteCargaViewModel lote
    property string filaId
    property var textos: ({})
    property string falla
    // The entry's pictures while they are edited here.
    property FotosPorSubirModelo fotos: null
    readonly property bool bloqueado: editor.textos.bloqueado === true

    title: "Editar auto en la lista"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(560, (Overlay.overlay ? Overlay.overlay.width : 600) - 40)
    estado: [campoPrecioLista.text, campoPrecioNuevo.text, campoKm.text, campoVin.text, campoVersion.text,
        campoColor.text, campoMotor.text, campoFactura.text, campoDescripcion.text,
        editor.fotos ? editor.fotos.claves : []]
    // The fields are named by their own changes; the photos here.
    queEstado: ["", "", "", "", "", "", "", "", "", "fotos"]

    function abrir(id: string) {
        editor.filaId = id
        editor.textos = editor.lote.textosEdicion(id)
        editor.falla = ""
        editor.fotos = Aplicacion.fotos.nuevasFotosPorSubir(editor.lote.fotosDeFila(id))
        campoPrecioLista.campo.text = editor.textos.precioLista
        campoPrecioNuevo.campo.text = editor.textos.precioNuevo
        campoKm.campo.text = editor.textos.kilometraje
        campoVin.campo.text = editor.textos.vin
        campoVersion.campo.text = editor.textos.version
        campoColor.campo.text = editor.textos.color
        campoMotor.campo.text = editor.textos.motor
        campoFactura.campo.text = editor.textos.tipoFactura
        campoDescripcion.text = editor.textos.descripcion
        editor.open()
    }
    function guardar() {
        if (editor.fotos && editor.fotos.leyendo)
            return
        const r = editor.lote.guardarEdicion(editor.filaId, {
            precioLista: campoPrecioLista.text, precioNuevo: campoPrecioNuevo.text, kilometraje: campoKm.text,
            vin: campoVin.text, version: campoVersion.text, color: campoColor.text, motor: campoMotor.text,
            tipoFactura: campoFactura.text, descripcion: campoDescripcion.text })
        // An entry the upload took meanwhile keeps what it had; the queue says so.
        if (r === "" && editor.fotos)
            editor.lote.guardarFotos(editor.filaId, editor.fotos.imagenes())
        editor.falla = r
        if (editor.falla === "")
            editor.close()
    }

    height: Math.min(640, (Overlay.overlay ? Overlay.overlay.height : 680) - 40)
    // The photos of this opening go with it: a reading still under way is
    // given up once they are collected.
    onClosed: editor.fotos = null

    ScrollView {
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth
        ColumnLayout {
            id: columna
            width: parent.width
            spacing: 10
            Label {
                Layout.fillWidth: true
                text: editor.textos.resumen || ""
                textFormat: Text.PlainText
                font.bold: true
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                opacity: 0.6
                text: editor.bloqueado
                      ? "Este auto ya se creó en el servidor y solo falló la subida de fotos. Aquí puedes cambiar las fotos; sus datos se editan después desde el inventario."
                      : "La marca, el modelo y el año no se cambian aquí. Si están mal, quita el auto de la lista y vuelve a armarlo."
            }
            SeccionFormulario {
                encabezado: "Precio y kilometraje"
                enabled: !editor.bloqueado
                CampoEtiquetado { id: campoPrecioLista; etiquetaArriba: true; objectName: "editarPrecioLista"; etiqueta: "Precio de lista"; inputMethodHints: Qt.ImhFormattedNumbersOnly }
                CampoEtiquetado { id: campoPrecioNuevo; etiquetaArriba: true; etiqueta: "Precio de oferta (opcional)"; inputMethodHints: Qt.ImhFormattedNumbersOnly }
                CampoEtiquetado { id: campoKm; etiquetaArriba: true; objectName: "editarKilometraje"; etiqueta: "Kilometraje"; inputMethodHints: Qt.ImhFormattedNumbersOnly }
            }
            SeccionFormulario {
                encabezado: "Identificación y datos"
                enabled: !editor.bloqueado
                CampoEtiquetado { id: campoVin; etiquetaArriba: true; objectName: "editarVin"; etiqueta: "VIN (opcional)"; mayusculas: true; campo.font.capitalization: Font.AllUppercase }
                CampoEtiquetado { id: campoVersion; etiquetaArriba: true; objectName: "editarVersion"; visible: editor.textos.conVersionLibre === true; etiqueta: "Versión" }
                CampoEtiquetado { id: campoColor; etiquetaArriba: true; objectName: "editarColor"; etiqueta: "Color exterior" }
                CampoEtiquetado { id: campoMotor; etiquetaArriba: true; etiqueta: "Motor" }
                CampoEtiquetado { id: campoFactura; etiquetaArriba: true; etiqueta: "Tipo de factura" }
            }
            SeccionFormulario {
                encabezado: "Descripción"
                enabled: !editor.bloqueado
                Label { textFormat: Text.PlainText; text: "Descripción libre"; font.pixelSize: 12; opacity: 0.75 }
                TextArea {
                    LimiteTexto.usual: 2000
                    id: campoDescripcion
                    Layout.fillWidth: true
                    Layout.minimumHeight: 60
                    wrapMode: TextEdit.Wrap
                    Accessible.name: "Descripción libre"
                }
            }
            SeccionFormulario {
                encabezado: "Fotos (" + (editor.fotos ? editor.fotos.cantidad : 0) + ")" // texto propio
                RowLayout {
                    Button {
                        objectName: "botonTomarFotoCola"
                        icon.name: "camera-photo"
                        text: "Tomar foto"
                        onClicked: camaraCola.open()
                    }
                    Button {
                        objectName: "botonFotosGaleria"
                        icon.name: "document-open"
                        text: "Agregar fotos de la galería"
                        onClicked: dialogoFotosCola.open()
                    }
                }
                Label {
                    objectName: "importandoFotosCola"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: editor.fotos ? editor.fotos.importando : ""
                    textFormat: Text.PlainText
                    color: Tema.textoSecundario
                    wrapMode: Text.WordWrap
                }
                Label {
                    objectName: "avisoFotosCola"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: editor.fotos ? editor.fotos.avisoArchivos : ""
                    textFormat: Text.PlainText
                    color: Tema.naranja
                    wrapMode: Text.WordWrap
                }
                FotosPorSubirView {
                    visible: editor.fotos !== null && editor.fotos.cantidad > 0
                    Layout.fillWidth: true
                    modelo: editor.fotos
                }
            }
            Label {
                objectName: "fallaEdicion"
                textFormat: Text.PlainText
                visible: editor.falla !== ""
                Layout.fillWidth: true
                text: editor.falla
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
        }
    }

    SelectorFotos {
        id: dialogoFotosCola
        title: "Agregar fotos de la galería"
        currentFolder: Aplicacion.fotos.carpetaFotos()
        nameFilters: ["Imágenes (*.jpg *.jpeg *.png *.webp *.bmp *.heic)"]
        onAccepted: if (editor.fotos) editor.fotos.agregarDeArchivos(dialogoFotosCola.selectedFiles)
    }

    // The camera stays open: every photo joins this entry's list as it is taken.
    CameraCaptureView {
        id: camaraCola
        onCamaraChanged: if (editor.fotos) editor.fotos.recibirDe(camaraCola.camara)
    }

    footer: BotonesDialogo {
        Button {
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: editor.cancelar()
        }
        Button {
            objectName: "botonGuardarEdicion"
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            text: "Guardar"
            font.bold: true
            highlighted: true
            enabled: !(editor.fotos && editor.fotos.leyendo)
            onClicked: editor.guardar()
        }
    }
}
