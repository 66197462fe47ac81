// The form is loaded once the sheet has its visit; a bound component could
// not be built from the list's Loader in Qt 6.4, so this file is not bound.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Publicar consigna": the owner's data and the shared vehicle form, filled
// once from the car its owner described (catalogue, version, technical data;
// photos are added here), uploaded at once as a consignment from its review.
// After it, the end of every intake, "Unidad lista": the new reference, the
// server's warnings and the unit's tag; its "Listo" closes the sheet.
HojaCitas {
    id: hoja
    objectName: "publicarConsigna"
    title: hoja.vm && hoja.vm.publicado ? "Unidad lista" : "Publicar consigna"
    property ListaConsignasBase lista
    property string citaId
    // Opened again from a refused publication's notice: the visit (`cita`),
    // the form as it was sent (`borradorAlta`) and why (`fallaPrevia`).
    property var cita: undefined
    property var borradorAlta: undefined
    property string fallaPrevia: ""
    readonly property PublicarConsignaViewModel vm: hoja.borradorAlta !== undefined
        ? Aplicacion.citas.reabrirPublicacion(hoja.cita, hoja.borradorAlta, hoja.fallaPrevia)
        : hoja.citaId !== "" && hoja.lista ? Aplicacion.citas.nuevaPublicacion(hoja.lista, hoja.citaId) : null
    // The publication goes on if the sheet is closed while it is sent; a
    // failure is told by the window, with «Reabrir». Once the form holds the
    // visit's data, what the user changes (fields, the catalogue and
    // version, photos) asks before Escape, "Cancelar" or closing the window
    // drops it.
    enCamino: hoja.vm !== null && hoja.vm.formulario.enviando
    property bool precargaTomada: false
    estado: hoja.vm ? [hoja.vm.formulario.cantidadFotos, hoja.vm.formulario.versionId] : []
    queEstado: ["fotos", "elegido"]

    onVmChanged: if (hoja.vm) hoja.vm.pedirPrecarga()
    Component.onCompleted: if (hoja.vm) hoja.vm.pedirPrecarga()

    Connections {
        target: hoja.vm
        function onPublicadaConsigna() {
            hoja.marcarGuardado()
        }
        function onEstadoChanged() {
            if (hoja.vm.precargado && !hoja.precargaTomada && hoja.opened) {
                hoja.precargaTomada = true
                hoja.tomarComoInicial()
            }
        }
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        visible: hoja.vm !== null && !hoja.vm.publicado
        ColumnLayout {
            width: desplazable.availableWidth - Tema.margen
            spacing: Tema.espacio
            Label {
                Layout.fillWidth: true
                text: hoja.vm ? hoja.vm.titulo : ""
                textFormat: Text.PlainText
                font.bold: true
                font.pixelSize: 16
                elide: Text.ElideRight
            }
            SeccionFormulario {
                visible: hoja.vm !== null && hoja.vm.hayConsigna && !hoja.vm.publicado
                encabezado: "Consigna"
                Repeater {
                    model: hoja.vm ? hoja.vm.filasConsigna : []
                    delegate: RowLayout {
                        id: dato
                        required property var modelData
                        Layout.fillWidth: true
                        Label { textFormat: Text.PlainText; text: dato.modelData.etiqueta; Layout.preferredWidth: 120; color: Tema.textoSecundario }
                        Label { textFormat: Text.PlainText; text: dato.modelData.valor; Layout.fillWidth: true; elide: Text.ElideRight }
                    }
                }
            }
            Loader {
                Layout.fillWidth: true
                active: hoja.vm !== null
                visible: hoja.vm !== null && !hoja.vm.publicado
                sourceComponent: CamposVehiculo {
                    vm: hoja.vm.formulario
                    onEnviado: hoja.vm.alCrearse()
                }
            }
        }
    }

    VehiculoCreadoView {
        objectName: "unidadLista"
        anchors.fill: parent
        visible: hoja.vm !== null && hoja.vm.publicado
        // The sheet's own title says it.
        header: null
        ref: hoja.vm ? hoja.vm.ref : ""
        url: hoja.vm ? hoja.vm.formulario.urlCreado : ""
        advertencias: hoja.vm ? hoja.vm.advertencias : []
        onTerminado: hoja.close()
    }

    footer: BotonesDialogo {
        visible: hoja.vm === null || !hoja.vm.publicado
        Button {
            visible: hoja.vm === null || !hoja.vm.publicado
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
    }
}
