import QtQuick
import QtQuick.Controls
import VelocaraComun

// Asked before a page with unsaved input is left: "Seguir editando" (the
// focused button, also Escape) or "Descartar". Every route away from the
// page (Back, Escape, Alt+Left, a notice or link that opens another screen,
// another tab, signing out) goes through `salir`, which runs its action at
// once when nothing is unsaved. `texto` says what is lost. Staying ("Seguir
// editando", Escape) gives the focus back to the form's control that held
// it, not to the tab or button that tried to leave.
// Where nothing would be discarded (a request on its way, which goes on or
// is cut) the title and both buttons say what leaving does instead
// (`titulo`, `textoSeguir`, `textoDejar`; `pierde` false draws the last one
// plain).
Dialog {
    id: dialogo
    objectName: "preguntaDescartar"
    property string texto: "Lo que cambiaste se pierde."
    property string titulo: "¿Salir sin guardar?"
    property string textoSeguir: "Seguir editando"
    property string textoDejar: "Descartar"
    property bool pierde: true
    // What runs once the user discards.
    property var pendiente: null

    function salir(cambiosSinGuardar: bool, accion) {
        // A way out already agreed to (the bar asked first) asks no more.
        if (!cambiosSinGuardar || FormulariosAbiertos.descartando) {
            accion()
            return
        }
        dialogo.pendiente = accion
        dialogo.open()
    }
    onRejected: dialogo.pendiente = null

    // The form's control to go back to, and whether the user stays.
    property Item volverA: null
    property bool seQueda: true
    onAboutToShow: {
        dialogo.volverA = FormulariosAbiertos.focoDelFormulario(dialogo)
        dialogo.seQueda = true
    }
    onClosed: {
        if (dialogo.seQueda)
            FormulariosAbiertos.devolverFoco(dialogo.volverA)
        dialogo.volverA = null
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: 440
    modal: true
    title: dialogo.titulo
    header: TituloDialogo {
        dialogo: dialogo
    }
    closePolicy: Popup.CloseOnEscape
    onOpened: botonSeguir.forceActiveFocus()

    Label {
        width: parent.width
        text: dialogo.texto
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
    }
    // The buttons in the desktop's own order.
    footer: DialogButtonBox {
        Button {
            id: botonSeguir
            objectName: "botonSeguirEditando"
            text: dialogo.textoSeguir
            contentItem: EtiquetaPlana {
                horizontalAlignment: Text.AlignHCenter
            }
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: dialogo.reject()
        }
        Button {
            objectName: "botonDescartar"
            text: dialogo.textoDejar
            contentItem: EtiquetaPlana {
                horizontalAlignment: Text.AlignHCenter
            }
            palette.buttonText: dialogo.pierde ? Tema.rojo : dialogo.palette.buttonText
            DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
            onClicked: {
                const accion = dialogo.pendiente
                dialogo.pendiente = null
                dialogo.seQueda = false
                dialogo.close()
                if (accion)
                    accion()
            }
        }
    }
}
