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
    SelectorCatalogo {
        objectName: "selectorMarca"
        etiqueta: "Marca"
        opciones: seccion.vm.marcas
        elegidoId: seccion.vm.marcaId
        onElegido: id => seccion.vm.elegirMarca(id)
    }
    SelectorCatalogo {
        objectName: "selectorModelo"
        etiqueta: "Modelo"
        opciones: seccion.vm.modelos
        elegidoId: seccion.vm.modeloId
        onElegido: id => seccion.vm.elegirModelo(id)
    }
    SelectorCatalogo {
        objectName: "selectorAnio"
        etiqueta: "Año"
        opciones: seccion.vm.anios
        elegidoId: seccion.vm.anioId
        onElegido: id => seccion.vm.elegirAnio(id)
    }
    SelectorCatalogo {
        objectName: "selectorVersion"
        etiqueta: "Versión"
        opciones: seccion.vm.versiones
        elegidoId: seccion.vm.versionId
        onElegido: id => seccion.vm.elegirVersion(id)
    }
    Label {
        textFormat: Text.PlainText
        objectName: "notaVersionAutomatica"
        visible: seccion.vm.versionAutomatica
        Layout.fillWidth: true
        text: "Versión elegida automáticamente con los datos del VIN. Verifícala."
        color: Tema.naranja
        wrapMode: Text.WordWrap
    }
    ColumnLayout {
        visible: seccion.vm.versionesSugeridas.length > 0 && seccion.vm.versionId === ""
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
                model: seccion.vm.versionesSugeridas
                delegate: Button {
                    required property var modelData
                    text: modelData.nombre
                    contentItem: EtiquetaPlana {}
                    onClicked: seccion.vm.elegirVersion(modelData.id)
                }
            }
        }
    }
    Button {
        visible: seccion.vm.versionLibreSugerida !== "" && seccion.vm.versionId === ""
                 && seccion.vm.versionLibre !== seccion.vm.versionLibreSugerida
        text: "Usar \u201c" + seccion.vm.versionLibreSugerida + "\u201d como versión"
        contentItem: EtiquetaPlana {}
        onClicked: seccion.vm.usarVersionLibreSugerida()
    }
    CampoConEtiqueta {
        objectName: "campoVersionLibre"
        visible: seccion.vm.versionId === ""
        etiqueta: "Versión (texto libre)"
        texto: seccion.vm.versionLibre
        onEditado: t => seccion.vm.versionLibre = t
    }
    Label {
        textFormat: Text.PlainText
        visible: seccion.vm.cargandoCatalogo
        text: "Cargando catálogo…"
        opacity: 0.7
    }
}
