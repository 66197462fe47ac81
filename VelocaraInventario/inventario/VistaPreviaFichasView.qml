import QtQuick
import QtQuick.Controls
import QtQuick.Dialogs
import QtQuick.Layouts
import VelocaraInventario

// A vehicle-sheet file shown over the whole window, with its page count in
// the title, "Compartir" (a copy saved where the user chooses, which can then
// be opened) and "Imprimir" (the print dialog; the job then goes on while
// the preview stays in use). The presenter gives the view model
// (Aplicacion.inventario.nuevasFichas or Aplicacion.inventario.nuevaVistaPreviaFichas) and opens it.
Popup {
    id: vista
    objectName: "vistaPreviaFichas"
    readonly property string nombreAccesible: "Vista previa de las fichas"
    required property VistaPreviaFichasViewModel modelo
    // Opened from a share button: the save dialog comes up at once, over the preview.
    property bool compartirAlAbrir: false
    // The title of a document that is no set of sheets (a partner's statement).
    property string tituloDocumento: ""

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 640
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape
    onOpened: {
        if (compartirAlAbrir && modelo.hayArchivo)
            guardarCopia.abrir(vista.modelo.carpetaSugerida, vista.modelo.archivoSugerido)
    }
    Component.onCompleted: vista.modelo.documento = vista.tituloDocumento

    Connections {
        target: vista.modelo
        function onReemplazoPendienteChanged() {
            if (vista.modelo.hayReemplazoPendiente)
                dialogoReemplazo.open()
        }
        function onCopiaGuardadaChanged() {
            if (vista.modelo.hayCopiaGuardada)
                dialogoCopia.open()
        }
        function onDialogoImprimirPedido() {
            dialogoImprimir.open()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ToolBar {
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    objectName: "botonCerrar"
                    icon.name: "window-close-symbolic"
                    text: "Cerrar"
                    onClicked: vista.close()
                }
                Label {
                    objectName: "tituloFichas"
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: vista.modelo.generando ? "Generando…"
                                                 : vista.tituloDocumento !== "" ? vista.tituloDocumento : vista.modelo.titulo
                    textFormat: Text.PlainText
                    font.bold: true
                    elide: Text.ElideRight
                }
                ToolButton {
                    objectName: "botonCompartir"
                    icon.name: "document-save-as-symbolic"
                    text: "Compartir"
                    enabled: vista.modelo.hayArchivo
                    onClicked: guardarCopia.abrir(vista.modelo.carpetaSugerida, vista.modelo.archivoSugerido)
                }
                BusyIndicator {
                    objectName: "imprimiendo"
                    Layout.preferredWidth: 28
                    Layout.preferredHeight: 28
                    running: vista.modelo.imprimiendo
                    visible: running
                    Accessible.name: "Imprimiendo"
                }
                Shortcut {
                    sequence: "Ctrl+P"
                    enabled: botonImprimir.enabled && botonImprimir.visible
                    onActivated: botonImprimir.clicked()
                }
                ToolButton {
                    id: botonImprimir
                    objectName: "botonImprimir"
                    icon.name: "document-print-symbolic"
                    text: "Imprimir"
                    enabled: vista.modelo.hayArchivo
                    onClicked: vista.modelo.imprimir()
                }
            }
        }

        Label {
            objectName: "errorFichas"
            Layout.fillWidth: true
            Layout.margins: 12
            visible: text.length > 0
            text: vista.modelo.error
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.WordWrap
        }

        // The pages scroll under the bar, never over it.
        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true

            BusyIndicator {
                anchors.centerIn: parent
                running: vista.modelo.generando
                visible: running
            }
            PaginasFichasPdf {
                objectName: "paginasFichas"
                anchors.fill: parent
                visible: vista.modelo.hayArchivo
                fuente: vista.modelo.url
            }
        }
    }

    FileDialog {
        id: dialogoGuardar
        title: vista.modelo.tituloGuardar
        fileMode: FileDialog.SaveFile
        // Qt's own dialog (where the desktop offers none) would say "Abrir".
        acceptLabel: "Guardar"
        rejectLabel: "Cancelar"
        nameFilters: ["Documento PDF (*.pdf)"]
        defaultSuffix: "pdf"
        onAccepted: vista.modelo.guardarCopia(dialogoGuardar.selectedFile)
    }
    DialogoGuardar {
        id: guardarCopia
        dialogo: dialogoGuardar
    }

    DialogoImprimir {
        id: dialogoImprimir
        opciones: vista.modelo.opcionesImpresion
        onAccepted: vista.modelo.confirmarImpresion()
        // Back on the preview's "Imprimir", however the dialog closed.
        onClosed: botonImprimir.forceActiveFocus()
    }

    PreguntaReemplazar {
        id: dialogoReemplazo
        objectName: "dialogoReemplazo"
        ruta: vista.modelo.rutaLocal(vista.modelo.reemplazoPendiente)
        onReemplazar: vista.modelo.confirmarReemplazo()
        onRejected: vista.modelo.cancelarReemplazo()
    }

    Dialog {
        id: dialogoCopia
        objectName: "dialogoCopia"
        title: "Copia guardada"
        modal: true
        focus: true
        anchors.centerIn: parent
        closePolicy: Popup.CloseOnEscape

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            Label {
                Layout.fillWidth: true
                text: vista.modelo.rutaLocal(vista.modelo.copiaGuardada)
                textFormat: Text.PlainText
                wrapMode: Text.WrapAnywhere
            }
            TeclaPredeterminada {
                boton: botonAbrirCopia
            }
            BotonesDialogo {
                Layout.fillWidth: true
                padding: 0
                Button {
                    text: "Listo"
                    flat: true
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                    onClicked: dialogoCopia.close()
                }
                Button {
                    id: botonAbrirCopia
                    objectName: "botonAbrirCopia"
                    highlighted: true
                    text: "Abrir"
                    DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                    onClicked: {
                        dialogoCopia.close()
                        vista.modelo.abrirCopia()
                    }
                }
            }
        }
    }
}
