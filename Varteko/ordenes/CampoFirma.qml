import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// A form's signature field: an invitation to sign, or the signature taken
// (at most 90 high) with "Haz clic para volver a firmar"; either opens the pad.
Button {
    id: campo
    property string titulo
    property var firma
    signal firmado(var png)
    // What a form that holds it says it lost (`CambiosFormulario`, `QueSePierde`).
    readonly property string loQueGuarda: "firma"
    // The signature as the form's unsaved input reads it
    // (`CambiosFormulario`), and the user's signings, counted.
    readonly property var valorFormulario: vista.datos
    property int ediciones: 0

    Layout.fillWidth: true
    text: campo.titulo // texto propio
    Accessible.name: vista.valida ? campo.titulo + ": firmado" : campo.titulo
    onClicked: panel.open()

    contentItem: ColumnLayout { // qmllint disable
        spacing: 4
        Rectangle {
            visible: vista.valida
            Layout.fillWidth: true
            Layout.preferredHeight: 90
            radius: 8
            color: Tema.blanco
            ImagenBytes {
                id: vista
                objectName: "imagenFirma"
                anchors.fill: parent
                datos: campo.firma ?? new ArrayBuffer(0)
            }
        }
        Label {
            visible: vista.valida
            text: "Haz clic para volver a firmar"
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Tema.textoSecundario
        }
        RowLayout {
            visible: !vista.valida
            spacing: 6
            Simbolo {
                nombre: "document-edit-symbolic"
                tamano: 16
            }
            Label {
                text: campo.titulo
                textFormat: Text.PlainText
            }
        }
    }

    PanelFirma {
        id: panel
        titulo: campo.titulo
        onFirmado: png => {
            ++campo.ediciones
            campo.firmado(png)
        }
    }
}
