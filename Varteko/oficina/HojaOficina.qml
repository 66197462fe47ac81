pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// A back-office data-entry sheet: its title, its form, "Cancelar" and
// "Guardar". "Guardar" first takes the focus (so a field still being edited
// commits what it holds), then asks the form to save (`guardarPedido`); the
// form closes the sheet only when the save succeeded, otherwise `error`
// shows in red and everything typed stays. Enter saves (Ctrl+Enter inside a
// multi-line field); Escape and "Cancelar" cancel, asking first once the form
// changed (the form lists its fields in `estado`). Created for one use: it
// destroys itself once closed.
DialogoFormulario {
    id: hoja
    property string titulo
    // Its name for a screen reader (its header draws `titulo` itself).
    title: hoja.titulo
    property bool puedeGuardar: true
    property string error
    default property alias contenido: columna.data
    signal guardarPedido()

    function guardar() {
        botonGuardar.forceActiveFocus(Qt.OtherFocusReason)
        if (hoja.puedeGuardar)
            hoja.guardarPedido()
    }

    parent: Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 520, 560)
    height: Math.min(implicitHeight, parent ? parent.height - 48 : implicitHeight)
    modal: true
    focus: true
    onClosed: hoja.destroy()

    header: Label {
        objectName: "tituloHoja"
        text: hoja.titulo
        textFormat: Text.PlainText
        elide: Text.ElideRight
        font.bold: true
        font.pixelSize: 16
        padding: 16
        bottomPadding: 4
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        clip: true
        contentWidth: availableWidth
        // Follows the form as sections show and hide.
        contentHeight: columna.implicitHeight
        implicitHeight: columna.implicitHeight
        implicitWidth: columna.implicitWidth
        ColumnLayout {
            id: columna
            width: desplazable.availableWidth
            spacing: 10
        }
    }

    footer: ColumnLayout {
        spacing: 0
        Label {
            objectName: "errorHoja"
            visible: hoja.error.length > 0
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            text: hoja.error
            textFormat: Text.PlainText
            color: Tema.rojo
            wrapMode: Text.WordWrap
        }
        DialogButtonBox {
            Layout.fillWidth: true
            Button {
                objectName: "botonCancelar"
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: hoja.cancelar()
            }
            Button {
                id: botonGuardar
                objectName: "botonGuardar"
                text: "Guardar"
                icon.name: "document-save"
                enabled: hoja.puedeGuardar
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: hoja.guardar()
            }
        }
    }

    // Enter in a one-line field saves (a multi-line field keeps its new line).
    TeclaPredeterminada {
        boton: botonGuardar
    }
    Shortcut {
        sequences: ["Ctrl+Return", "Ctrl+Enter"]
        enabled: hoja.opened
        onActivated: hoja.guardar()
    }
}
