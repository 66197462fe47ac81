import QtQuick
import QtQuick.Controls
import VelocaraInventario

// Asked before a form with typed data, photos or a signature is left without
// saving: "Seguir editando" (the default, also Escape) or "Descartar".
Dialog {
    id: dialogo
    objectName: "descartarCambios"
    signal descartar()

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
                dialogo.close()
                dialogo.descartar()
            }
        }
    }
}
