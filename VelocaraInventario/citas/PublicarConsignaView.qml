pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Publicar consigna": the owner's data, the car as the owner sent it (VIN,
// mileage, price and colour can be corrected), and the upload as a
// consignment. After it, "Unidad lista" with the new reference and the
// server's warnings; "Listo" closes.
HojaCitas {
    id: hoja
    objectName: "publicarConsigna"
    title: "Publicar consigna"
    property ListaConsignasBase lista
    property string citaId
    readonly property PublicarConsignaViewModel vm: hoja.citaId !== "" && hoja.lista
        ? Aplicacion.citas.nuevaPublicacion(hoja.lista, hoja.citaId) : null
    signal publicada(string citaId, string vehiculoId)

    Connections {
        target: hoja.vm
        function onPublicadaConsigna(citaId: string, vehiculoId: string) {
            hoja.publicada(citaId, vehiculoId)
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        visible: hoja.vm !== null
        ColumnLayout {
            width: parent.width - Tema.margen
            spacing: Tema.espacio
            Label {
                text: hoja.vm ? hoja.vm.titulo : ""
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
            }
            ColumnLayout {
                visible: hoja.vm !== null && hoja.vm.hayConsigna && !hoja.vm.publicado
                Label { textFormat: Text.PlainText; text: "Consigna"; font.bold: true }
                Repeater {
                    model: hoja.vm ? hoja.vm.filasConsigna : []
                    delegate: RowLayout {
                        id: dato
                        required property var modelData
                        Label { textFormat: Text.PlainText; text: dato.modelData.etiqueta; Layout.preferredWidth: 120; color: Tema.textoSecundario }
                        Label { textFormat: Text.PlainText; text: dato.modelData.valor }
                    }
                }
            }
            GridLayout {
                Layout.fillWidth: true
                visible: hoja.vm !== null && !hoja.vm.publicado
                columns: 2
                CampoConEtiqueta { objectName: "vinPublicar"; Layout.fillWidth: true; etiqueta: "VIN"; texto: hoja.vm ? hoja.vm.vin : ""; onEditado: t => hoja.vm.vin = t }
                CampoConEtiqueta { objectName: "kmPublicar"; Layout.fillWidth: true; etiqueta: "Kilometraje"; texto: hoja.vm ? hoja.vm.kilometraje : ""; onEditado: t => hoja.vm.kilometraje = t }
                CampoConEtiqueta { objectName: "precioPublicar"; Layout.fillWidth: true; etiqueta: "Precio de lista"; texto: hoja.vm ? hoja.vm.precio : ""; onEditado: t => hoja.vm.precio = t }
                CampoConEtiqueta { objectName: "colorPublicar"; Layout.fillWidth: true; etiqueta: "Color exterior"; texto: hoja.vm ? hoja.vm.color : ""; onEditado: t => hoja.vm.color = t }
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                visible: hoja.vm !== null && !hoja.vm.publicado
                text: hoja.vm ? hoja.vm.nota : ""
                wrapMode: Text.WordWrap
                color: Tema.textoSecundario
            }
            Label {
                textFormat: Text.PlainText
                objectName: "avisoPublicar"
                Layout.fillWidth: true
                visible: text !== "" && hoja.vm !== null && !hoja.vm.publicado
                text: hoja.vm ? hoja.vm.aviso : ""
                wrapMode: Text.WordWrap
                color: Tema.naranja
            }
            Label {
                objectName: "errorPublicar"
                Layout.fillWidth: true
                visible: hoja.vm !== null && hoja.vm.hayError
                text: hoja.vm ? hoja.vm.error : ""
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }
            ColumnLayout {
                objectName: "unidadLista"
                visible: hoja.vm !== null && hoja.vm.publicado
                Label { textFormat: Text.PlainText; text: "Unidad lista"; font.bold: true; font.pixelSize: 18; color: Tema.verde }
                Label { textFormat: Text.PlainText; text: hoja.vm ? "Referencia " + hoja.vm.ref : "" }
                Repeater {
                    model: hoja.vm ? hoja.vm.advertencias : []
                    delegate: Label {
                        required property string modelData
                        text: modelData
                        textFormat: Text.PlainText
                        color: Tema.naranja
                        wrapMode: Text.WordWrap
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            visible: hoja.vm === null || !hoja.vm.publicado
            text: "Cancelar"
            onClicked: hoja.close()
        }
        Button {
            objectName: "botonPublicar"
            visible: hoja.vm !== null && !hoja.vm.publicado
            text: hoja.vm && hoja.vm.publicando ? "Subiendo…" : "Subir al inventario" // texto propio
            icon.name: "document-export"
            font.bold: true
            enabled: hoja.vm !== null && hoja.vm.puedePublicar
            onClicked: hoja.vm.publicarConsigna()
        }
        Button {
            objectName: "botonListo"
            visible: hoja.vm !== null && hoja.vm.publicado
            text: "Listo"
            onClicked: hoja.close()
        }
    }
}
