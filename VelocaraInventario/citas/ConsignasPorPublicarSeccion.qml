pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Ya llegaron · por publicar": the consigned cars whose owners came; each
// "Publicar" opens its publication, after which the visit is marked published
// and `alPublicar` runs.
ColumnLayout {
    id: seccion
    // Off, the section asks nothing of the server.
    property bool activa: true
    readonly property ConsignasRecibidasViewModel vm: Aplicacion.citas.nuevasConsignasRecibidas()
    signal alPublicar()
    spacing: Tema.espacio

    // The screen that holds the section calls it each time it is shown (a
    // page over it closed, too): the cars that arrived meanwhile appear.
    function alAparecer() {
        if (seccion.activa)
            seccion.vm.pedirCarga()
    }

    Label {
        Layout.fillWidth: true
        Layout.leftMargin: Tema.margen
        visible: seccion.vm.hayError
        text: seccion.vm.error
        textFormat: Text.PlainText
        color: Tema.rojo
        wrapMode: Text.WordWrap
    }
    ColumnLayout {
        Layout.fillWidth: true
        Layout.leftMargin: Tema.margen
        Layout.rightMargin: Tema.margen
        visible: seccion.vm.pendientes.length > 0
        Label { textFormat: Text.PlainText; text: "Ya llegaron · por publicar"; font.bold: true; color: Tema.textoSecundario }
        Repeater {
            model: seccion.vm.pendientes
            delegate: ColumnLayout {
                id: llegada
                required property var modelData
                Layout.fillWidth: true
                spacing: Tema.espacio
                FilaConsignacion {
                    Layout.fillWidth: true
                    datos: llegada.modelData
                }
                Button {
                    objectName: "publicar_" + llegada.modelData.id
                    Layout.fillWidth: true
                    highlighted: true
                    icon.name: "document-send-symbolic"
                    text: "Publicar"
                    onClicked: {
                        const hoja = publicar.createObject(seccion, {lista: seccion.vm, citaId: llegada.modelData.id})
                        hoja.closed.connect(hoja.destroy)
                        hoja.open()
                    }
                }
            }
        }
        Label {
            textFormat: Text.PlainText
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            color: Tema.textoSecundario
            text: "Son los dueños que sí se presentaron a su cita. Al publicar el auto pasa a la lista de abajo."
        }
    }
    Component {
        id: publicar
        PublicarConsignaView {}
    }
    // The owner hears of it once the list has come back with the mark.
    Connections {
        target: seccion.vm
        function onConsignaMarcada() {
            seccion.alPublicar()
        }
    }
}
