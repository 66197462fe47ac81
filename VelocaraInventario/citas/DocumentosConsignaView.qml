pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Documentos requeridos": the documents an owner must bring to consign a
// car. Add with the field (Enter), remove or move a document from its
// context menu ("more" button, right click, Menu key; Delete removes it), and save the
// whole list ("Guardar", Ctrl+S). Leaving while the list is on its way
// leaves it going; a refusal then is the window's notice, which opens this
// page again with that list (`documentosPrevios`), the one it replaced
// (`documentosLeidos`) and why (`fallaPrevia`).
Page {
    id: pantalla
    objectName: "documentosConsignaView"
    title: "Documentos requeridos"
    readonly property DocumentosConsignaViewModel vm: Aplicacion.citas.nuevosDocumentos()
    readonly property bool activa: pantalla.StackView.status === StackView.Active
    property var documentosPrevios: null
    property var documentosLeidos: []
    property string fallaPrevia: ""

    Component.onCompleted: {
        if (pantalla.documentosPrevios !== null && pantalla.documentosPrevios !== undefined)
            pantalla.vm.retomar(pantalla.documentosPrevios, pantalla.fallaPrevia, pantalla.documentosLeidos)
        else
            pantalla.vm.pedirCarga()
    }

    function volver() {
        if (pantalla.StackView.view)
            pantalla.StackView.view.pop()
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: pantalla.activa && pantalla.vm.puedeGuardar
        onActivated: pantalla.vm.guardarLista()
    }

    header: BarraPantalla {
        titulo: "Documentos requeridos"
        onAtras: pantalla.volver()
        ToolButton {
            objectName: "botonGuardarDocumentos"
            icon.name: "document-save"
            text: pantalla.vm.guardando ? "Guardando…" : "Guardar" // texto propio
            display: AbstractButton.TextBesideIcon
            font.bold: true
            enabled: pantalla.vm.puedeGuardar
            onClicked: pantalla.vm.guardarLista()
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width - 2 * Tema.margen
            x: Tema.margen
            spacing: Tema.espacio
            Label {
                textFormat: Text.PlainText
                Layout.topMargin: Tema.margen
                text: "Documentos requeridos"
                font.bold: true
                color: Tema.textoSecundario
            }
            Repeater {
                model: pantalla.vm.documentos
                delegate: FilaAccionable {
                    id: documento
                    required property string modelData
                    required property int index
                    objectName: "documento_" + documento.index
                    idFila: documento.modelData
                    Layout.fillWidth: true
                    Accessible.name: documento.modelData
                    acciones: {
                        const r = []
                        if (documento.index > 0)
                            r.push({texto: "Subir", icono: "go-up", peligro: false, clave: "subir"})
                        if (documento.index < pantalla.vm.documentos.length - 1)
                            r.push({texto: "Bajar", icono: "go-down", peligro: false, clave: "bajar"})
                        r.push({texto: "Quitar", icono: "edit-delete", peligro: true, clave: "quitar"})
                        return r
                    }
                    onAccion: clave => {
                        if (clave === "subir")
                            pantalla.vm.mover(documento.index, documento.index - 1)
                        else if (clave === "bajar")
                            pantalla.vm.mover(documento.index, documento.index + 1)
                        else
                            pantalla.vm.quitar(documento.index)
                    }
                    // It takes the row's width, so the actions button
                    // stands at the right end of every row.
                    Label {
                        Layout.fillWidth: true
                        text: documento.modelData
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                }
            }
            RowLayout {
                Layout.fillWidth: true
                CampoEtiquetado {
                    id: nuevo
                    etiquetaArriba: true
                    objectName: "nuevoDocumento"
                    Layout.fillWidth: true
                    etiqueta: "Nuevo documento"
                    placeholderText: "Agregar documento (ej. Carta responsiva)"
                    text: pantalla.vm.nuevo
                    onTextEdited: pantalla.vm.nuevo = text
                    onAccepted: pantalla.vm.agregar()
                }
                Button {
                    objectName: "botonAgregarDocumento"
                    Layout.alignment: Qt.AlignBottom
                    text: "Agregar"
                    icon.name: "list-add"
                    enabled: pantalla.vm.puedeAgregar
                    onClicked: {
                        pantalla.vm.agregar()
                        // The button turns itself off with the field emptied:
                        // the keyboard goes back to the field for the next one.
                        nuevo.campo.forceActiveFocus(Qt.OtherFocusReason)
                    }
                }
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: pantalla.vm.nota
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: Tema.textoSecundario
            }
            Label {
                objectName: "errorDocumentos"
                Layout.fillWidth: true
                visible: pantalla.vm.hayError
                text: pantalla.vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }
            RowLayout {
                objectName: "documentosGuardados"
                visible: pantalla.vm.mostrarGuardado
                Simbolo { nombre: "emblem-ok-symbolic"; color: Tema.verde }
                Label { textFormat: Text.PlainText; text: "Guardado"; color: Tema.verde }
            }
        }
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: pantalla.vm.cargando && pantalla.vm.documentos.length === 0
        running: visible
    }
}
