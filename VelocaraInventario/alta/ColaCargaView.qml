pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Cola de carga": the vehicles put aside on the intake screens, uploaded
// one by one in a single run.
Page {
    id: pantalla
    objectName: "colaCarga"
    title: "Cola de carga"
    // While the queue is on show it tells its failures in its rows; else the
    // window does, with the way back here.
    readonly property LoteCargaViewModel lote: Aplicacion.alta.lote
    // Opened again from a failed upload's notice (its row says why).
    property string fallaPrevia: ""

    function editar(fila: var) {
        if (!fila.editable)
            return
        pantalla.lote.limpiarAviso()
        editor.abrir(fila.id)
    }
    function pedirQuitar(fila: var) {
        confirmarQuitar.filaId = fila.id
        confirmarQuitar.resumen = fila.resumen
        confirmarQuitar.open()
    }
    function programarEtiqueta(fila: var) {
        const vista = pantalla.StackView.view
        if (vista)
            vista.push(Qt.resolvedUrl("../control/ProgramarEtiquetaView.qml"),
                       { etiqueta: Aplicacion.control.etiquetaPendiente(fila.ref, fila.urlEtiqueta) })
    }

    header: BarraPantalla {
        titulo: pantalla.title
        onAtras: pantalla.StackView.view.pop()
    }

    // Escape and Alt+Left go back.
    Keys.onEscapePressed: event => {
        event.accepted = true
        pantalla.StackView.view.pop()
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier)) {
            event.accepted = true
            pantalla.StackView.view.pop()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        spacing: 10

        ColumnLayout {
            objectName: "colaVacia"
            visible: pantalla.lote.cantidad === 0
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 60
            Layout.maximumWidth: 480
            spacing: 8
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "Sin vehículos en la lista"
                font.pixelSize: 20
                font.bold: true
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                opacity: 0.7
                text: "Cargá un vehículo por cualquiera de las 3 formas y elegí \"Agregar a la lista\" para juntar varios antes de subirlos."
            }
        }

        Label {
            textFormat: Text.PlainText
            visible: pantalla.lote.aviso !== ""
            Layout.fillWidth: true
            text: pantalla.lote.aviso
            color: Tema.naranja
            wrapMode: Text.WordWrap
        }

        ListView {
            id: lista
            objectName: "listaCola"
            visible: pantalla.lote.cantidad > 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            // Rows change in place: the focus and the keyboard's place stay.
            model: pantalla.lote.modeloFilas
            Accessible.role: Accessible.List
            Accessible.name: "Vehículos en la lista"
            Keys.onReturnPressed: if (currentItem) pantalla.editar(currentItem.fila) // qmllint disable
            Keys.onDeletePressed: if (currentItem) pantalla.pedirQuitar(currentItem.fila) // qmllint disable
            delegate: FilaLista {
                id: delegado
                required property var fila
                required property int index
                objectName: "filaCola" + index
                width: ListView.view.width
                highlighted: ListView.isCurrentItem && lista.activeFocus
                hoverEnabled: true
                Accessible.name: delegado.fila.resumen
                onClicked: {
                    lista.currentIndex = delegado.index
                    pantalla.editar(delegado.fila)
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: {
                        lista.currentIndex = delegado.index
                        menuFila.popup()
                    }
                }
                Menu {
                    id: menuFila
                    MenuItem {
                        text: "Editar"
                        icon.name: "document-edit-symbolic"
                        enabled: delegado.fila.editable
                        onTriggered: pantalla.editar(delegado.fila)
                    }
                    MenuItem {
                        text: "Quitar de la lista"
                        icon.name: "edit-delete"
                        onTriggered: pantalla.pedirQuitar(delegado.fila)
                    }
                }
                contentItem: RowLayout {
                    spacing: 10
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 4
                        Label {
                            text: delegado.fila.resumen
                            textFormat: Text.PlainText
                            font.bold: true
                        }
                        Label {
                            textFormat: Text.PlainText
                            visible: delegado.fila.precio !== ""
                            text: delegado.fila.precio
                            opacity: 0.7
                        }
                        Label {
                            objectName: "estadoFila"
                            Layout.fillWidth: true
                            text: delegado.fila.linea
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            color: delegado.fila.estado === "error" ? Tema.rojo
                                 : delegado.fila.estado === "exito" ? Tema.verde
                                 : delegado.fila.estado === "subiendo" ? Tema.azul : Tema.textoSecundario
                        }
                        Button {
                            visible: delegado.fila.urlEtiqueta !== ""
                            flat: true
                            icon.name: "network-wireless"
                            text: "Programar etiqueta NFC"
                            onClicked: pantalla.programarEtiqueta(delegado.fila)
                        }
                    }
                    // The mark of a row that opens its editor.
                    Simbolo {
                        objectName: "marcaEditable"
                        visible: delegado.fila.editable
                        nombre: "document-edit-symbolic"
                        color: Tema.textoSecundario
                        tamano: 14
                    }
                    Label {
                        textFormat: Text.PlainText
                        visible: delegado.fila.fotos > 0
                        text: delegado.fila.fotos + (delegado.fila.fotos === 1 ? " foto" : " fotos")
                        opacity: 0.7
                    }
                    ToolButton {
                        icon.name: "view-more-symbolic"
                        text: "Acciones"
                        display: AbstractButton.IconOnly
                        Accessible.name: "Acciones"
                        onClicked: {
                            lista.currentIndex = delegado.index
                            menuFila.popup()
                        }
                    }
                }
            }
        }

        Label {
            textFormat: Text.PlainText
            visible: pantalla.lote.cantidad > 0
            Layout.fillWidth: true
            wrapMode: Text.WordWrap
            font.pixelSize: 11
            opacity: 0.6
            text: "Haz clic en un auto para editarlo antes de subirlo. Se suben uno por uno, en el orden de la lista."
        }

        Button {
            objectName: "botonSubirTodos"
            visible: pantalla.lote.cantidad > 0
            Layout.fillWidth: true
            highlighted: true
            icon.name: pantalla.lote.subiendoTodo ? "view-refresh" : "go-up"
            text: pantalla.lote.subiendoTodo ? "Subiendo…" : pantalla.lote.textoBotonSubir // texto propio
            font.bold: true
            enabled: !pantalla.lote.subiendoTodo && pantalla.lote.porSubir > 0
            onClicked: pantalla.lote.iniciarSubida()
        }
    }

    // Names the vehicle; only its own button takes it out.
    PreguntaEliminar {
        id: confirmarQuitar
        objectName: "confirmarQuitar"
        property string filaId
        property string resumen
        title: "¿Quitar " + confirmarQuitar.resumen + " de la lista?" // texto propio
        texto: "Sale de la lista; lo que ya se subió queda en el servidor."
        textoAccion: "Quitar"
        iconoAccion: "list-remove"
        nombreConfirmar: "botonQuitarConfirmado"
        onClosed: lista.forceActiveFocus()
        onConfirmado: pantalla.lote.quitarFila(confirmarQuitar.filaId)
    }

    EditarEnColaView {
        id: editor
        lote: pantalla.lote
    }
}
