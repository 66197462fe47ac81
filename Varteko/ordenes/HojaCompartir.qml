import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Shares a generated document: save a copy where the user chooses, then open
// it (or open the generated file directly) with the desktop's viewer. Each
// `mostrar` starts afresh, so the same document can be shared again.
Dialog {
    id: hoja
    objectName: "hojaCompartir"
    property string ruta
    property string copia
    property string mensaje
    property bool error: false

    function mostrar(r) {
        hoja.ruta = r
        hoja.copia = ""
        hoja.mensaje = ""
        hoja.error = false
        hoja.open()
    }

    function guardarEn(archivo: url) {
        const falla = ApoyoOrdenes.guardarCopia(hoja.ruta, archivo)
        hoja.error = falla.length > 0
        if (hoja.error) {
            hoja.mensaje = falla
        } else {
            hoja.copia = ApoyoOrdenes.rutaCopia(archivo)
            hoja.mensaje = "Copia guardada. Puedes abrirla con \u201CAbrir\u201D."
        }
    }

    title: "Compartir documento"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(Overlay.overlay ? Overlay.overlay.width - 48 : 480, 480)
    closePolicy: Popup.CloseOnEscape
    onOpened: botonGuardar.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        spacing: 8
        Label {
            objectName: "nombreDocumento"
            Layout.fillWidth: true
            text: ApoyoOrdenes.nombreArchivo(hoja.ruta)
            textFormat: Text.PlainText
            font.bold: true
            elide: Text.ElideMiddle
        }
        Label {
            objectName: "mensajeCompartir"
            Layout.fillWidth: true
            visible: hoja.mensaje.length > 0
            text: hoja.mensaje
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: hoja.error ? Tema.rojo : Tema.textoSecundario
        }
    }

    footer: DialogButtonBox {
        Button {
            id: botonGuardar
            objectName: "guardarCopia"
            text: "Guardar copia…"
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
            onClicked: guardarDestino.abrir(ApoyoOrdenes.carpetaCopia(), ApoyoOrdenes.copiaSugerida(hoja.ruta))
        }
        Button {
            objectName: "abrirDocumento"
            text: "Abrir"
            DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
            onClicked: {
                const abierto = ApoyoOrdenes.abrirArchivo(hoja.copia.length > 0 ? hoja.copia : hoja.ruta)
                hoja.error = !abierto
                hoja.mensaje = abierto ? "Se abrió el documento." : "No hay un programa para abrir el PDF en este equipo."
            }
        }
        Button {
            objectName: "cerrarCompartir"
            text: "Cerrar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.close()
        }
    }

    FileDialog {
        id: destino
        objectName: "dialogoGuardarPdf"
        title: "Guardar copia"
        fileMode: FileDialog.SaveFile
        acceptLabel: "Guardar"
        rejectLabel: "Cancelar"
        nameFilters: ["Documentos PDF (*.pdf)"]
        defaultSuffix: "pdf"
        onAccepted: {
            if (ApoyoOrdenes.pideReemplazo(hoja.ruta, destino.selectedFile)) {
                reemplazo.elegido = destino.selectedFile
                reemplazo.ruta = ApoyoOrdenes.rutaCopia(destino.selectedFile)
                reemplazo.open()
            } else {
                hoja.guardarEn(destino.selectedFile)
            }
        }
    }
    PreguntaReemplazar {
        id: reemplazo
        objectName: "preguntaReemplazarCopia"
        property url elegido
        onReemplazar: hoja.guardarEn(reemplazo.elegido)
    }
    DialogoGuardar {
        id: guardarDestino
        dialogo: destino
    }
}
