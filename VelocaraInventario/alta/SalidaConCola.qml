import QtQuick
import QtQuick.Controls
import VelocaraInventario

// Asks before the window closes while the upload queue still holds vehicles
// not uploaded: the queue lives only in memory.
Dialog {
    id: aviso
    objectName: "salidaConCola"
    // The window it keeps from closing; given by the window once it is loaded.
    property ApplicationWindow ventana: null
    property bool confirmado: false

    // For the window's closing handler.
    function alCerrar(cierre: var) {
        if (aviso.confirmado || Aplicacion.alta.lote.porSubir === 0)
            return
        cierre.accepted = false
        aviso.open()
    }

    title: "¿Salir con vehículos sin subir?"
    modal: true
    focus: true
    width: 440
    anchors.centerIn: Overlay.overlay
    closePolicy: Popup.CloseOnEscape
    Label {
        textFormat: Text.PlainText
        width: parent.width
        wrapMode: Text.WordWrap
        text: "En la cola de carga hay " + Aplicacion.alta.lote.porSubir
              + (Aplicacion.alta.lote.porSubir === 1 ? " vehículo sin subir" : " vehículos sin subir")
              + ". Si salís ahora se pierden con sus fotos."
    }
    footer: BotonesDialogo {
        Button {
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: aviso.reject()
        }
        Button {
            objectName: "botonSalirIgual"
            text: "Salir igual"
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
            palette.buttonText: Tema.rojo
            onClicked: aviso.accept()
        }
    }
    onAccepted: {
        aviso.confirmado = true
        aviso.ventana.close()
    }
}
