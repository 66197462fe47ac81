pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The purchases tab: its own page stack, whose first page lists every
// purchase of the workshop by state, with the cost of what is listed. A row
// opens the purchase; its menu (right click, "more" button, Menu key) advances it one
// state. The bar leads to the suppliers and to a new purchase.
Item {
    id: pestana
    property EspacioTaller espacioTaller

    // A purchase on top with unsaved input: another tab, signing out or
    // quitting ask before they drop it (the frame reads its form).
    // What the frame's question names: what the page on top says it has.
    readonly property string textoDescartar: pila.currentItem?.["textoDescartar"] ?? "" // qmllint disable
    // Every form of the stack is dropped (a supplier's form over its purchase).
    function descartarCambios() {
        pila.pop(null)
    }

    // Opens the purchase with this id (0: a new one) on the tab's stack.
    function abrirCompra(id: int) {
        pila.push(formaCompra, { espacio: pestana.espacioTaller, compraId: id })
    }

    // A purchases notice opens the list, whatever page the tab was left on;
    // a purchase on top with unsaved input asks first.
    Connections {
        target: pestana.espacioTaller ? pestana.espacioTaller.navegacion : null
        function onListaComprasPedida() {
            if (pila.depth <= 1)
                return
            const formulario = FormulariosAbiertos.conCambios(pestana)
            preguntaLista.texto = formulario?.["textoDescartar"] || preguntaLista.texto // qmllint disable
            preguntaLista.salir(formulario !== null, () => {
                FormulariosAbiertos.cerrarDentro(pestana)
                pila.pop(null)
            })
        }
    }
    PreguntaDescartar {
        id: preguntaLista
        objectName: "preguntaDescartarCompras"
    }

    StackView {
        id: pila
        objectName: "pilaCompras"
        anchors.fill: parent
        clip: true
        initialItem: paginaLista
    }

    Component {
        id: formaCompra
        CompraView {}
    }
    Component {
        id: listaProveedores
        ProveedoresView {}
    }

    Component {
        id: paginaLista
        Page {
            id: pagina
            objectName: "paginaCompras"

            ComprasViewModel {
                id: vm
                espacio: pestana.espacioTaller
            }

            header: BarraPantalla {
                titulo: "Compras"
                puedeVolver: false
                ToolButton {
                    objectName: "botonProveedores"
                    text: "Proveedores"
                    icon.name: "system-users-symbolic"
                    display: AbstractButton.TextBesideIcon
                    onClicked: pila.push(listaProveedores, { espacio: pestana.espacioTaller })
                }
                ToolButton {
                    objectName: "botonNuevaCompra"
                    text: "Nueva compra"
                    icon.name: "list-add-symbolic"
                    display: AbstractButton.IconOnly
                    ToolTip.visible: hovered
                    ToolTip.text: "Nueva compra"
                    onClicked: pestana.abrirCompra(0)
                }
            }

            Shortcut {
                sequences: ["Ctrl+F"]
                enabled: pagina.visible && pila.currentItem === pagina
                onActivated: busqueda.campo.forceActiveFocus(Qt.ShortcutFocusReason)
            }
            Shortcut {
                sequences: ["Ctrl+N"]
                enabled: pagina.visible && pila.currentItem === pagina
                onActivated: pestana.abrirCompra(0)
            }

            ColumnLayout {
                anchors.fill: parent
                anchors.margins: Tema.margen
                spacing: Tema.espacio

                CampoEtiquetado {
                    id: busqueda
                    objectName: "buscarCompras"
                    CambiosFormulario.fuera: true // a search, not input
                    etiqueta: "Buscar"
                    placeholderText: "Pieza, número de parte, proveedor u orden"
                    onTextEdited: vm.busqueda = busqueda.text
                }
                TabBar {
                    id: filtros
                    objectName: "filtroCompras"
                    CambiosFormulario.fuera: true // a filter of the list, not input
                    Layout.fillWidth: true
                    Accessible.name: "Filtro"
                    currentIndex: vm.filtro
                    onCurrentIndexChanged: vm.filtro = filtros.currentIndex
                    Repeater {
                        model: vm.filtros
                        TabButton {
                            required property string modelData
                            required property int index
                            objectName: "filtro_" + index
                            text: modelData // texto propio
                            Keys.onReturnPressed: filtros.setCurrentIndex(index)
                            Keys.onEnterPressed: filtros.setCurrentIndex(index)
                        }
                    }
                }
                Label {
                    objectName: "errorCompras"
                    visible: vm.error.length > 0
                    Layout.fillWidth: true
                    text: vm.error
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.rojo
                }
                ListView {
                    id: lista
                    objectName: "listaCompras"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    clip: true
                    spacing: 2
                    activeFocusOnTab: false
                    model: vm.filas
                    ScrollBar.vertical: ScrollBar {}
                    delegate: FilaAccionable {
                        id: fila
                        required property int index
                        required property int idCompra
                        required property string titulo
                        required property string destino
                        required property string proveedor
                        required property bool sinProveedor
                        required property string costo
                        required property string estadoTitulo
                        required property string estadoIcono
                        required property string estadoColor
                        required property int siguiente
                        required property string siguienteTitulo
                        required property string siguienteIcono
                        objectName: "filaCompra_" + fila.idCompra
                        idFila: String(fila.idCompra)
                        width: ListView.view.width
                        Accessible.name: fila.titulo + ", " + fila.estadoTitulo
                        acciones: fila.siguiente >= 0
                                  ? [{ texto: "Marcar como " + fila.siguienteTitulo.toLowerCase(), icono: fila.siguienteIcono,
                                       peligro: false, clave: "avanzar" }] : []
                        onActiveFocusChanged: if (fila.activeFocus) lista.currentIndex = fila.index
                        onActivada: pestana.abrirCompra(fila.idCompra)
                        onAccion: {
                            const id = fila.idCompra
                            const indice = fila.index
                            vm.avanzar(id, fila.siguiente)
                            lista.enfocarFila(id, indice)
                        }
                        FilaCompra {
                            titulo: fila.titulo
                            destino: fila.destino
                            proveedor: fila.proveedor
                            sinProveedor: fila.sinProveedor
                            costo: fila.costo
                            estadoTitulo: fila.estadoTitulo
                            estadoIcono: fila.estadoIcono
                            estadoColor: fila.estadoColor
                        }
                    }
                    // After a row's action the keyboard stays on that purchase, once
                    // the list is redrawn (on the row now at its place when the
                    // filter took it out).
                    function enfocarFila(id: int, indice: int) {
                        Qt.callLater(() => { // qmllint disable
                            let destino = -1
                            for (let i = 0; i < lista.count && destino < 0; ++i) {
                                const f = lista.itemAtIndex(i)
                                if (f && f["idCompra"] === id)
                                    destino = i
                            }
                            if (destino < 0)
                                destino = Math.min(indice, lista.count - 1)
                            if (destino < 0)
                                return
                            lista.currentIndex = destino
                            lista.positionViewAtIndex(destino, ListView.Contain)
                            const f = lista.itemAtIndex(destino)
                            if (f)
                                f.forceActiveFocus(Qt.TabFocusReason)
                        })
                    }
                    // Arrow keys move the focused row; Enter opens it, Menu opens its actions.
                    Keys.onUpPressed: {
                        lista.decrementCurrentIndex()
                        lista.currentItem.forceActiveFocus(Qt.TabFocusReason)
                    }
                    Keys.onDownPressed: {
                        lista.incrementCurrentIndex()
                        lista.currentItem.forceActiveFocus(Qt.TabFocusReason)
                    }
                }
                Label {
                    objectName: "pieCompras"
                    visible: !vm.vacio
                    Layout.fillWidth: true
                    text: vm.pie
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.textoSecundario
                }
            }

            ColumnLayout {
                objectName: "sinCompras"
                visible: vm.vacio
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 460)
                spacing: 12
                Simbolo {
                    Layout.alignment: Qt.AlignHCenter
                    nombre: "package-x-generic-symbolic"
                    tamano: 48
                    color: Tema.textoTenue
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Sin compras"
                    textFormat: Text.PlainText
                    font.pixelSize: 20
                    font.bold: true
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Las piezas que solicites desde una orden o el almacén aparecen aquí."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.textoSecundario
                }
            }
        }
    }
}
