import QtQuick
import QtQuick.Controls
import VelocaraInventario

// Asked before a form with typed data, photos or a signature is left without
// saving: "Seguir editando" (the focused button, also Escape) or "Descartar".
// Every route away from a page (Back, Escape, Alt+Left, a notice or link that
// opens another order or appointment, another tab, signing out) goes through
// `salir`: a page with unsaved input says so in `cambiosSinGuardar`.
Dialog {
    id: dialogo
    objectName: "descartarCambios"
    signal descartar()
    // What runs once the user discards (or at once, with nothing unsaved).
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

    anchors.centerIn: parent
    modal: true
    title: "¿Salir sin guardar?"
    closePolicy: Popup.CloseOnEscape
    onOpened: botonSeguir.forceActiveFocus()

    Label {
        text: "Lo que escribiste, las fotos y la firma de este formulario se pierden."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    footer: DialogButtonBox {
        Button {
            id: botonSeguir
            text: "Seguir editando"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: dialogo.reject()
        }
        Button {
            objectName: "botonDescartar"
            text: "Descartar"
            palette.buttonText: Tema.rojo
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
            onClicked: {
                const accion = dialogo.pendiente
                dialogo.pendiente = null
                dialogo.close()
                dialogo.descartar()
                if (accion)
                    accion()
            }
        }
    }
}
