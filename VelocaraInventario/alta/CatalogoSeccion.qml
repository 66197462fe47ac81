pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The catalogue of a vehicle form: brand, model, year and version pickers,
// the versions an ad or a VIN suggests, the free-text version and the invoice type.
SeccionFormulario {
    id: seccion
    required property CrearVehiculoViewModel vm
    encabezado: "Catálogo"

    // The picker goes on the stack the intake screen lives in; a form inside
    // a sheet (publishing a consignment) shows it in a sheet of its own.
    function abrirVersiones() {
        let p = seccion.parent
        // The nearest enclosing stack (it is the one with push and depth).
        while (p && !(typeof p.push === "function" && p.depth !== undefined)) // qmllint disable
            p = p.parent
        const datos = { versiones: seccion.vm.versiones, seleccionadaId: seccion.vm.versionId }
        if (p) {
            const picker = p.push(pantallaVersiones, datos)
            picker.elegida.connect(id => seccion.vm.elegirVersion(id))
            return
        }
        const hoja = hojaVersiones.createObject(seccion, datos)
        hoja.closed.connect(hoja.destroy)
        hoja.open()
    }
    Component {
        id: pantallaVersiones
        VersionPickerView {}
    }
    Component {
        id: hojaVersiones
        Dialog {
            id: hoja
            objectName: "hojaVersiones"
            property var versiones: []
            property string seleccionadaId: ""
            parent: Overlay.overlay
            anchors.centerIn: parent
            width: Math.min(560, parent.width - 2 * Tema.margen)
            height: Math.min(600, parent.height - 2 * Tema.margen)
            modal: true
            padding: 0
            closePolicy: Popup.CloseOnEscape
            // Its name for screen readers; the picker shows it in its own bar.
            title: "Elegir versión"
            header: null
            VersionPickerView {
                anchors.fill: parent
                versiones: hoja.versiones
                seleccionadaId: hoja.seleccionadaId
                onElegida: id => seccion.vm.elegirVersion(id)
                onSalir: hoja.close()
            }
        }
    }
    SelectorCatalogo {
        objectName: "selectorMarca"
        etiqueta: "Marca"
        opciones: seccion.vm.marcas
        elegidoId: seccion.vm.marcaId
        onElegido: id => seccion.vm.elegirMarca(id)
    }
    SelectorCatalogo {
        objectName: "selectorModelo"
        habilitado: seccion.vm.marcaId !== ""
        etiqueta: "Modelo"
        opciones: seccion.vm.modelos
        elegidoId: seccion.vm.modeloId
        onElegido: id => seccion.vm.elegirModelo(id)
    }
    SelectorCatalogo {
        objectName: "selectorAnio"
        habilitado: seccion.vm.modeloId !== ""
        etiqueta: "Año"
        opciones: seccion.vm.anios
        elegidoId: seccion.vm.anioId
        onElegido: id => seccion.vm.elegirAnio(id)
    }
    // The version: with a chosen year whose versions the catalogue lists, a
    // row that opens the version picker; without versions, a free text.
    FilaValor {
        objectName: "botonVersion"
        visible: seccion.vm.anioId !== "" && seccion.vm.versiones.length > 0
        etiqueta: "Versión"
        valor: seccion.vm.versionId !== "" ? seccion.vm.versionNombre : "Elegir…"
        onClicked: seccion.abrirVersiones()
    }
    // The chosen version's engine and transmission; its line is kept while
    // the version row shows, so that choosing a version moves nothing below.
    Label {
        objectName: "subtituloVersion"
        textFormat: Text.PlainText
        visible: seccion.vm.anioId !== "" && seccion.vm.versiones.length > 0
        Layout.fillWidth: true
        text: seccion.vm.versionId !== "" ? seccion.vm.versionSubtitulo : ""
        color: Tema.textoSecundario
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
    RowLayout {
        visible: seccion.vm.versionAutomatica
        Layout.fillWidth: true
        spacing: 6
        Simbolo {
            nombre: "wand.and.stars"
            color: Tema.textoSecundario
            tamano: 14
        }
        Label {
            textFormat: Text.PlainText
            objectName: "notaVersionAutomatica"
            Layout.fillWidth: true
            text: "Versión elegida automáticamente con los datos del VIN. Verifícala."
            color: Tema.textoSecundario
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
    }
    // What the ad suggests while no version is chosen: the catalogue versions
    // it may be, or else a text to use as the version (the group stays after it).
    ColumnLayout {
        objectName: "versionesDelAnuncio"
        visible: seccion.vm.versionId === ""
                 && (seccion.vm.versionesSugeridas.length > 0 || seccion.vm.versionLibreSugerida !== "")
        Layout.fillWidth: true
        spacing: 6
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: "El anuncio no alcanza para elegir la versión con certeza. Haz clic en la correcta:"
            color: Tema.textoSecundario
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        Flow {
            Layout.fillWidth: true
            spacing: 6
            Repeater {
                model: seccion.vm.versionesSugeridas
                delegate: BotonSugerido {
                    required property var modelData
                    simbolo: "checkmark.circle"
                    text: modelData.nombre
                    onClicked: seccion.vm.elegirVersion(modelData.id)
                }
            }
        }
        BotonSugerido {
            objectName: "botonUsarVersionLibre"
            visible: seccion.vm.versionLibreSugerida !== "" && seccion.vm.versionesSugeridas.length === 0
            simbolo: "document-edit-symbolic"
            text: "Usar \u201c" + seccion.vm.versionLibreSugerida + "\u201d como versión"
            onClicked: seccion.vm.usarVersionLibreSugerida()
        }
    }
    // A button whose text comes from the ad, drawn as plain text after its symbol.
    component BotonSugerido: Button {
        id: boton
        property string simbolo
        contentItem: RowLayout {
            spacing: 6
            Simbolo {
                nombre: boton.simbolo
                color: boton.palette.buttonText
                tamano: 16
            }
            Label {
                Layout.fillWidth: true
                text: boton.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: boton.font
                color: boton.palette.buttonText
            }
        }
    }
    CampoEtiquetado {
        etiquetaArriba: true
        objectName: "campoVersionLibre"
        visible: seccion.vm.conVersionLibre
        etiqueta: "Versión (texto libre)"
        text: seccion.vm.versionLibre
        onTextEdited: seccion.vm.versionLibre = text
    }
    Label {
        textFormat: Text.PlainText
        visible: seccion.vm.cargandoCatalogo
        text: "Cargando catálogo…"
        opacity: 0.7
    }
}
