import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// What the self-updater shows over the whole window: the prompt for a newer
// build, the download panel while it installs, and the failure alert.
Item {
    id: avisos
    objectName: "avisosActualizacion"

    property ActualizacionApp act: Aplicacion.actualizacion

    Dialog {
        id: aviso
        objectName: "avisoVersionNueva"
        anchors.centerIn: Overlay.overlay
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: "Hay una versión nueva"
        visible: avisos.act.mostrarAviso
        onClosed: avisos.act.cerrarAviso()

        width: 420
        contentItem: Label {
            objectName: "mensajeVersionNueva"
            text: avisos.act.mensajeAviso
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        // The box places the buttons by their roles; they act through their
        // own handlers.
        footer: BotonesDialogo {
            Button {
                objectName: "botonAhoraNo"
                text: "Ahora no"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: avisos.act.ahoraNo()
            }
            Button {
                objectName: "botonActualizar"
                text: "Actualizar"
                highlighted: true
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: avisos.act.actualizar()
            }
        }
    }

    // Modal: the application ends while it is shown, unless the download is
    // cancelled ("Cancelar", or Escape). It takes the keyboard as it opens.
    Popup {
        id: descarga
        objectName: "panelDescarga"
        readonly property string nombreAccesible: "Actualización"
        anchors.centerIn: Overlay.overlay
        modal: true
        focus: true
        closePolicy: Popup.CloseOnEscape
        padding: 24
        // Opened and closed with the installation, not bound: Escape closes
        // it, and a bound `visible` would not open it for the next one.
        Connections {
            target: avisos.act
            function onInstalandoChanged() {
                if (avisos.act.instalando)
                    descarga.open()
                else
                    descarga.close()
            }
        }
        // Escape cancels; an installation that ended closes it with nothing to cancel.
        onClosed: {
            if (avisos.act.instalando)
                avisos.act.cancelarInstalacion()
        }
        Overlay.modal: Rectangle {
            color: Qt.rgba(0, 0, 0, 0.45)
        }
        background: Rectangle {
            radius: 16
            color: descarga.palette.window
            opacity: 0.96
        }

        ColumnLayout {
            spacing: 12
            ProgressBar {
                objectName: "progresoDescarga"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 220
                indeterminate: avisos.act.progreso < 0
                value: Math.max(0, avisos.act.progreso)
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "Descargando la actualización…"
                font.pixelSize: 17
                font.weight: Font.DemiBold
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "La app se cerrará y se abrirá sola."
                font.pixelSize: 13
                opacity: 0.6
            }
            BotonesDialogo {
                Layout.fillWidth: true
                padding: 0
                Button {
                    objectName: "botonCancelarDescarga"
                    text: "Cancelar"
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                    onClicked: avisos.act.cancelarInstalacion()
                }
            }
        }
    }

    Dialog {
        id: fallo
        objectName: "errorActualizacion"
        anchors.centerIn: Overlay.overlay
        modal: true
        closePolicy: Popup.CloseOnEscape
        title: "No se pudo actualizar"
        visible: avisos.act.hayError
        onClosed: avisos.act.cerrarError()

        width: 460
        contentItem: Label {
            objectName: "mensajeErrorActualizacion"
            text: avisos.act.errorActualizacion
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
        }
        footer: BotonesDialogo {
            Button {
                objectName: "botonEntendido"
                text: "Entendido"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: fallo.close()
            }
        }
    }
}
