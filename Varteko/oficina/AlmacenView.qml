pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// The stock tab: the articles at or below their minimum ("Por surtir"), every
// article ("Todos"), the stock's value at cost; the search by name or code, a
// new article, an article's detail, and deleting an article (asked first,
// with how many movements go with it).
Item {
    id: vista
    objectName: "vistaAlmacen"
    // The tab frame's EspacioTaller (or, in tests, the store itself).
    required property var taller

    AlmacenViewModel {
        id: vm
        espacio: vista.taller
    }

    // A purchase opened from an article, on top with unsaved input: another
    // tab, signing out or quitting ask before they drop it (the frame reads
    // its form).
    // What the frame's question names: what the page on top says it has.
    readonly property string textoDescartar: pila.currentItem?.["textoDescartar"] ?? "" // qmllint disable
    function descartarCambios() {
        pila.pop()
    }
    function abrir(id) {
        pila.push(detalle, { espacio: vista.taller, articuloId: id })
    }
    function pedirEliminar(id, lista) {
        confirmarEliminar.articuloId = id
        confirmarEliminar.lista = lista
        confirmarEliminar.pregunta = vm.preguntaEliminar(id)
        confirmarEliminar.open()
    }

    Component {
        id: detalle
        ArticuloDetalleView {
            onVolver: pila.pop()
        }
    }
    Component {
        id: hojaNueva
        ArticuloFormView {}
    }

    PreguntaEliminar {
        id: confirmarEliminar
        objectName: "confirmarEliminarArticulo"
        property var articuloId: 0
        property string pregunta
        title: "¿Eliminar el artículo?"
        texto: confirmarEliminar.pregunta
        onConfirmado: vm.eliminar(confirmarEliminar.articuloId)
    }

    // A stock notice opens the list, whatever page the tab was left on; a
    // purchase on top with unsaved input asks first.
    Connections {
        target: vista.taller?.navegacion ?? null // qmllint disable
        function onListaAlmacenPedida() {
            if (pila.depth <= 1)
                return
            const formulario = FormulariosAbiertos.conCambios(vista)
            preguntaLista.texto = formulario?.["textoDescartar"] || preguntaLista.texto // qmllint disable
            preguntaLista.salir(formulario !== null, () => {
                FormulariosAbiertos.cerrarDentro(vista)
                pila.pop(null)
            })
        }
    }
    PreguntaDescartar {
        id: preguntaLista
        objectName: "preguntaDescartarAlmacen"
    }

    StackView {
        id: pila
        anchors.fill: parent
        initialItem: lista
    }

    Component {
        id: lista
        Page {
            objectName: "listaAlmacen"
            title: "Almacén"
            header: ToolBar {
                RowLayout {
                    anchors.fill: parent
                    spacing: 8
                    Label {
                        leftPadding: 8
                        text: "Almacén"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 16
                    }
                    Label {
                        text: "Buscar"
                        textFormat: Text.PlainText
                        leftPadding: 12
                    }
                    CampoBusqueda {
                        maximumLength: 40
                        objectName: "busquedaAlmacen"
                        Layout.fillWidth: true
                        Layout.maximumWidth: 420
                        placeholderText: "Nombre o código"
                        Accessible.name: "Buscar por nombre o código"
                        text: vm.busqueda
                        onTextEdited: vm.busqueda = text
                    }
                    Item { Layout.fillWidth: true }
                    ToolButton {
                        objectName: "botonNuevoArticulo"
                        icon.name: "list-add"
                        text: "Nuevo artículo"
                        onClicked: {
                        const hoja = hojaNueva.createObject(vista, { espacio: vista.taller })
                        hoja.open()
                    }
                    }
                }
            }

            ColumnLayout {
                anchors.fill: parent
                spacing: 0
                Label {
                    objectName: "errorAlmacen"
                    visible: vm.error.length > 0
                    Layout.fillWidth: true
                    Layout.margins: 8
                    text: vm.error
                    textFormat: Text.PlainText
                    color: Tema.rojo
                    wrapMode: Text.WordWrap
                }
                // The low ones first, in a strip of their own (a few rows; it
                // scrolls when many are low).
                ColumnLayout {
                    visible: !vm.vacio && vm.porSurtir.cantidad > 0
                    Layout.fillWidth: true
                    spacing: 0
                    RowLayout {
                        Layout.margins: 8
                        spacing: 6
                        Button {
                            flat: true
                            enabled: false
                            focusPolicy: Qt.NoFocus
                            icon.name: "dialog-warning"
                            icon.color: Tema.naranja
                            display: AbstractButton.IconOnly
                            Accessible.ignored: true
                            padding: 0
                        }
                        Label {
                            objectName: "tituloPorSurtir"
                            text: "Por surtir"
                            textFormat: Text.PlainText
                            font.bold: true
                            color: Tema.naranja
                        }
                    }
                    ListView {
                        id: bajos
                        objectName: "listaPorSurtir"
                        Layout.fillWidth: true
                        Layout.preferredHeight: Math.min(contentHeight, 180)
                        clip: true
                        model: vm.porSurtir
                        ScrollBar.vertical: ScrollBar {}
                        delegate: FilaArticulo {
                            id: bajo
                            required property var articuloId
                            objectName: "filaPorSurtir"
                            width: bajos.width
                            onActivada: vista.abrir(bajo.articuloId)
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.margins: 8
                        text: "Existencia en el mínimo o por debajo. Entra al artículo para solicitar la compra."
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 12
                        opacity: 0.65
                    }
                }
                Label {
                    visible: !vm.vacio
                    Layout.margins: 8
                    text: "Todos"
                    textFormat: Text.PlainText
                    font.bold: true
                }
                ListView {
                    id: todos
                    objectName: "listaArticulos"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    visible: !vm.vacio
                    model: vm.todos
                    reuseItems: true
                    ScrollBar.vertical: ScrollBar {}
                    delegate: FilaArticulo {
                        id: fila
                        required property var articuloId
                        objectName: "filaArticulo"
                        idFila: String(fila.articuloId)
                        width: todos.width
                        acciones: [
                            { texto: "Abrir", icono: "document-open", peligro: false, clave: "abrir" },
                            { texto: "Eliminar…", icono: "edit-delete-symbolic", peligro: true, clave: "eliminar" }
                        ]
                        onActivada: vista.abrir(fila.articuloId)
                        onAccion: clave => {
                            if (clave === "abrir")
                                vista.abrir(fila.articuloId)
                            else
                                vista.pedirEliminar(fila.articuloId, todos)
                        }
                    }
                }
                RowLayout {
                    visible: !vm.vacio
                    Layout.fillWidth: true
                    Label {
                        Layout.fillWidth: true
                        Layout.margins: 8
                        text: "Valor del inventario"
                        textFormat: Text.PlainText
                    }
                    Label {
                        objectName: "valorInventario"
                        Layout.margins: 8
                        text: vm.valorInventario
                        textFormat: Text.PlainText
                        font.bold: true
                    }
                }
                ColumnLayout {
                    objectName: "almacenVacio"
                    visible: vm.vacio
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    spacing: 8
                    Item { Layout.fillHeight: true }
                    Button {
                        Layout.alignment: Qt.AlignHCenter
                        flat: true
                        enabled: false
                        focusPolicy: Qt.NoFocus
                        icon.name: "package-x-generic"
                        icon.width: 48
                        icon.height: 48
                        display: AbstractButton.IconOnly
                        Accessible.ignored: true
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: "Almacén vacío"
                        textFormat: Text.PlainText
                        font.bold: true
                        font.pixelSize: 18
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: "Agrega aceite, filtros, anticongelante, balatas y lo que más uses."
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        opacity: 0.7
                    }
                    Item { Layout.fillHeight: true }
                }
            }
        }
    }
}
