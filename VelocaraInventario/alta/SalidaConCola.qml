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
    // What else quitting would lose or leave untold (unsaved input, a
    // vehicle being uploaded), named in this same question.
    property string ademas: ""

    // For the window's closing handler: whether it asks (and keeps the window).
    function alCerrar(cierre: var, ademas: string): bool {
        if (aviso.confirmado || Aplicacion.alta.lote.porSubir === 0)
            return false
        cierre.accepted = false
        aviso.ademas = ademas
        aviso.open()
        return true
    }

    title: "¿Salir con vehículos sin subir?"
    modal: true
    focus: true
    width: 440
    anchors.centerIn: Overlay.overlay
    closePolicy: Popup.CloseOnEscape
    Column {
        width: parent.width
        spacing: 12
        Label {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.WordWrap
            text: "En la cola de carga hay " + Aplicacion.alta.lote.porSubir
                  + (Aplicacion.alta.lote.porSubir === 1 ? " vehículo sin subir" : " vehículos sin subir")
                  + ". Si salís ahora se pierden con sus fotos."
        }
        Label {
            objectName: "ademasSalidaConCola"
            visible: aviso.ademas !== ""
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.WordWrap
            text: aviso.ademas
            color: Tema.advertencia
        }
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
        // The rest was named here: the window asks no more.
        aviso.ventana["cierreConfirmado"] = true // qmllint disable
        aviso.ventana.close()
    }
}
