pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// A row of thumbnails (96 × 72, cropped); a click or Enter opens the photo
// whole, the corner button (or Delete on a focused thumbnail) removes it when
// the group allows it; a photo already saved (`guardadas`) only after the
// common question. Bytes that are no image leave no thumbnail.
ColumnLayout {
    id: tira
    property var fotos: []
    property bool borrable: false
    property bool guardadas: false
    signal borrar(int indice)
    function pedirBorrar(indice: int) {
        if (!tira.guardadas) {
            tira.borrar(indice)
            return
        }
        confirmarQuitar.indice = indice
        confirmarQuitar.open()
    }
    spacing: 4
    Layout.fillWidth: true

    Label {
        objectName: "sinFotos"
        visible: tira.fotos.length === 0
        text: "Sin fotos"
        textFormat: Text.PlainText
        color: Tema.textoSecundario
    }

    ListView {
        id: lista
        visible: tira.fotos.length > 0
        Layout.fillWidth: true
        Layout.preferredHeight: 80
        orientation: ListView.Horizontal
        spacing: 8
        clip: true
        model: tira.fotos.length
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }

        delegate: Button {
            id: miniatura
            required property int index
            objectName: "miniatura" + index
            visible: imagen.valida
            width: imagen.valida ? 96 : 0
            height: 72
            y: 4
            padding: 0
            text: "Foto " + (index + 1) // texto propio
            Accessible.name: "Foto " + (index + 1)
            onClicked: visor.abrir(tira.fotos[miniatura.index])
            Keys.onDeletePressed: if (tira.borrable) tira.pedirBorrar(miniatura.index)
            contentItem: Item { // qmllint disable
                ImagenBytes {
                    id: imagen
                    anchors.fill: parent
                    recortar: true
                    // A removed photo's row may read once more before it goes.
                    datos: tira.fotos[miniatura.index] ?? new ArrayBuffer(0)
                }
            }
            background: Rectangle {
                radius: 8
                color: Tema.tarjeta
                border.color: miniatura.activeFocus ? Tema.foco : "transparent"
                border.width: 2
            }
            RoundButton {
                objectName: "quitarFoto" + miniatura.index
                visible: tira.borrable
                anchors.top: parent.top
                anchors.right: parent.right
                anchors.margins: 4
                width: 24
                height: 24
                padding: 2
                icon.name: "window-close-symbolic"
                icon.width: 14
                icon.height: 14
                display: AbstractButton.IconOnly
                text: "Quitar foto " + (miniatura.index + 1) // texto propio
                Accessible.name: "Quitar foto " + (miniatura.index + 1)
                onClicked: tira.pedirBorrar(miniatura.index)
            }
        }
    }

    PreguntaEliminar {
        id: confirmarQuitar
        objectName: "confirmarQuitarFoto"
        property int indice: -1
        title: "¿Quitar la foto " + (confirmarQuitar.indice + 1) + "?"
        texto: "La foto se borra de la orden. No se puede deshacer."
        textoAccion: "Quitar foto"
        nombreConfirmar: "botonConfirmarQuitarFoto"
        nombreCancelar: "botonCancelarQuitarFoto"
        onConfirmado: tira.borrar(confirmarQuitar.indice)
    }

    Dialog {
        id: visor
        objectName: "visorFoto"
        property var datos
        function abrir(d) {
            visor.datos = d
            visor.open()
        }
        title: "Foto"
        modal: true
        anchors.centerIn: Overlay.overlay
        width: Overlay.overlay ? Overlay.overlay.width * 0.8 : 640
        height: Overlay.overlay ? Overlay.overlay.height * 0.8 : 480
        closePolicy: Popup.CloseOnEscape
        onClosed: visor.datos = undefined
        ImagenBytes {
            anchors.fill: parent
            datos: visor.datos ?? new ArrayBuffer(0)
        }
        footer: DialogButtonBox {
            Button {
                id: cerrarVisor
                objectName: "cerrarVisor"
                text: "Cerrar"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: visor.close()
            }
        }
        // Its one button is the default: Enter closes it.
        TeclaPredeterminada {
            boton: cerrarVisor
            enabled: visor.visible
        }
    }
}
