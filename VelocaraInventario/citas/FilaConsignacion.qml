import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One consignment visit: the car, the visit's time, the owner with his phone,
// the adviser and, while programmed, the prepared WhatsApp message. The
// phone opens with the desktop's handler; when nothing takes it, the number
// can be copied instead.
RowLayout {
    id: fila
    required property var datos
    spacing: 12

    Simbolo {
        Layout.preferredWidth: 28
        Layout.alignment: Qt.AlignTop
        nombre: fila.datos.icono
        color: Tema[fila.datos.color] ?? Tema.texto
    }
    ColumnLayout {
        Layout.fillWidth: true
        spacing: 2
        Label {
            Layout.fillWidth: true
            text: fila.datos.titulo
            textFormat: Text.PlainText
            font.weight: Font.DemiBold
            elide: Text.ElideRight
        }
        Label {
            objectName: "horaConsigna"
            Layout.fillWidth: true
            text: fila.datos.hora
            textFormat: Text.PlainText
            color: fila.datos.vencida ? Tema.rojo : Tema.texto
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            visible: fila.datos.vin !== ""
            text: fila.datos.vin
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Tema.textoSecundario
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Label {
            Layout.fillWidth: true
            text: fila.datos.dueno
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Tema.textoSecundario
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        Button {
            objectName: "telefonoConsigna"
            visible: fila.datos.enlaceTelefono !== ""
            flat: true
            padding: 2
            icon.name: "call-start"
            text: fila.datos.telefono
            contentItem: EtiquetaPlana {}
            font.pixelSize: 11
            Accessible.name: "Llamar a " + fila.datos.telefono
            onClicked: {
                if (!Aplicacion.citas.abrirEnlace(fila.datos.enlaceTelefono))
                    sinTelefono.open()
            }
        }
        Label {
            Layout.fillWidth: true
            text: fila.datos.asesor
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            maximumLineCount: 3
            elide: Text.ElideRight
            font.pixelSize: 11
            color: Tema.textoSecundario
        }
        Button {
            objectName: "whatsappConsigna"
            Layout.topMargin: 2
            visible: fila.datos.whatsapp !== ""
            icon.name: "chat-message-new-symbolic"
            icon.color: Tema.verde
            text: "Confirmar por WhatsApp"
            font.pixelSize: 11
            font.weight: Font.DemiBold
            onClicked: {
                if (!Aplicacion.citas.abrirEnlace(fila.datos.whatsapp))
                    sinWhatsApp.open()
            }
        }
    }

    Dialog {
        id: sinTelefono
        objectName: "dialogoCopiarTelefono"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "No se pudo abrir el teléfono"
        Label {
            text: "Este equipo no tiene una aplicación para llamar. Puedes copiar el número " + fila.datos.telefono + "."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            width: 400
        }
        footer: BotonesDialogo {
            Button {
                text: "Copiar número"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
                icon.name: "edit-copy"
                onClicked: {
                    Aplicacion.citas.copiarTexto(fila.datos.telefono)
                    sinTelefono.close()
                }
            }
            Button {
                text: "Cerrar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: sinTelefono.close()
            }
        }
    }
    Dialog {
        id: sinWhatsApp
        objectName: "sinWhatsAppConsigna"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "No se pudo abrir WhatsApp"
        standardButtons: Dialog.Close
        Label {
            textFormat: Text.PlainText
            text: "El enlace no se pudo abrir en este equipo."
            width: 400
            wrapMode: Text.WordWrap
        }
    }
}
