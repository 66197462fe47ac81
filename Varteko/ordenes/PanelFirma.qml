import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The signature pad: a white area to sign in with the mouse (or a pen). It
// starts empty every time; "Guardar" hands back the PNG, "Cancelar" (or
// Escape) leaves the field as it was. Keyboard users reach "Borrar",
// "Cancelar" and "Guardar" with Tab.
Dialog {
    id: panel
    objectName: "panelFirma"
    property string titulo
    signal firmado(var png)

    title: panel.titulo // texto propio
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(Overlay.overlay ? Overlay.overlay.width - 48 : 560, 560)
    closePolicy: Popup.CloseOnEscape
    onOpened: {
        lienzo.borrar()
        botonCancelar.forceActiveFocus()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 12
        Label {
            text: "Firme dentro del recuadro"
            textFormat: Text.PlainText
            color: Tema.textoSecundario
        }
        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 260
            radius: 12
            color: Tema.blanco
            border.color: Qt.rgba(Tema.gris.r, Tema.gris.g, Tema.gris.b, 0.4)
            border.width: 1
            clip: true
            LienzoFirma {
                id: lienzo
                objectName: "lienzoFirma"
                anchors.fill: parent
                anchors.margins: 1
                Accessible.role: Accessible.Canvas
                Accessible.name: "Área de firma"
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "botonBorrarFirma"
            text: "Borrar"
            enabled: lienzo.trazos > 0
            DialogButtonBox.buttonRole: DialogButtonBox.ResetRole // qmllint disable
            onClicked: lienzo.borrar()
        }
        Button {
            id: botonCancelar
            objectName: "botonCancelarFirma"
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: panel.reject()
        }
        Button {
            objectName: "botonGuardarFirma"
            text: "Guardar"
            enabled: lienzo.tieneFirma
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            onClicked: {
                const png = lienzo.png()
                if (png.byteLength > 0)
                    panel.firmado(png)
                panel.close()
            }
        }
    }
}
