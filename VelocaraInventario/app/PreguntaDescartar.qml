import QtQuick
import QtQuick.Controls
import VelocaraInventario

// Asked before a page with unsaved input is left: "Seguir editando" (the
// focused button, also Escape) or "Descartar". A route away from the page
// goes through `salir`, which runs its action at once when nothing is unsaved.
Dialog {
    id: dialogo
    objectName: "preguntaDescartar"
    property string texto: "Los cambios que hiciste en este formulario se pierden."
    // What runs once the user discards.
    property var pendiente: null

    function salir(cambiosSinGuardar: bool, accion) {
        if (!cambiosSinGuardar) {
            accion()
            return
        }
        dialogo.pendiente = accion
        dialogo.open()
    }
    onRejected: dialogo.pendiente = null

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    title: "¿Salir sin guardar?"
    closePolicy: Popup.CloseOnEscape
    onOpened: botonSeguir.forceActiveFocus()

    Label {
        width: parent.width
        text: dialogo.texto
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    footer: BotonesDialogo {
        Button {
            id: botonSeguir
            objectName: "botonSeguirEditando"
            text: "Seguir editando"
            onClicked: dialogo.reject()
        }
        Button {
            objectName: "botonDescartar"
            text: "Descartar"
            palette.buttonText: Tema.rojo
            onClicked: {
                const accion = dialogo.pendiente
                dialogo.pendiente = null
                dialogo.close()
                if (accion)
                    accion()
            }
        }
    }
}
