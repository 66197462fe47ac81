pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// The orders tab: the workshop's orders, newest reception first, in three
// lists by state or found by a search; an order opens over the list in the
// tab's own page stack, as do the reception and the order's forms.
StackView {
    id: pila
    objectName: "ordenesView"
    required property EspacioTaller espacio

    // A form on top with unsaved input (reception, delivery…): a notice, a
    // link, another tab or signing out ask before they drop it.
    // Any page may be on top: what its forms hold, read without knowing its type.
    readonly property var paginaActual: pila.currentItem
    // Only the page on show: one popped by a discard may still be on its way out.
    function conCambios(): bool {
        return !!pila.currentItem && FormulariosAbiertos.conCambios(pila.currentItem) !== null
    }
    readonly property string textoDescartar: paginaActual && paginaActual.textoDescartar ? paginaActual.textoDescartar : ""
    function descartarCambios() {
        pila.pop()
    }
    DescartarCambios {
        id: descartar
        // The page on top may say itself what would be lost.
        textoPagina: pila.textoDescartar
    }

    function abrirOrden(id) {
        descartar.salir(pila.conCambios(), () => pila.mostrarOrden(id))
    }
    function mostrarOrden(id) {
        pila.pop(null, StackView.Immediate)
        pila.push(detalle, {ordenId: id, espacio: pila.espacio})
    }
    function recibir(citaId) {
        descartar.salir(pila.conCambios(), () => {
            pila.pop(null, StackView.Immediate)
            pila.push(recepcion, {citaId: citaId ?? "", espacio: pila.espacio})
        })
    }

    OrdenesViewModel {
        id: vm
        espacio: pila.espacio
        onAbrirOrden: (id, folio) => pila.abrirOrden(id)
    }
    Component.onCompleted: vm.atenderPeticion()

    Component {
        id: detalle
        OrdenDetalleView {
            onCerrar: pila.pop()
        }
    }
    Component {
        id: recepcion
        RecepcionView {
            onCerrar: pila.pop()
            onGuardada: (id, folio) => pila.mostrarOrden(id)
        }
    }

    initialItem: Page {
        id: listaPagina
        objectName: "listaOrdenes"
        header: BarraPantalla {
            titulo: "Taller"
            puedeVolver: false
            ToolButton {
                objectName: "botonEscanear"
                visible: vm.hayEscaner
                icon.name: "network-wireless-symbolic"
                text: "Escanear NFC del auto"
                display: AbstractButton.IconOnly
                ToolTip.visible: hovered
                ToolTip.text: "Escanear NFC del auto"
                onClicked: vm.escanear()
            }
            Button {
                objectName: "botonRecibir"
                icon.name: "list-add-symbolic"
                text: "Recibir vehículo"
                highlighted: true
                onClicked: pila.recibir("")
            }
        }

        Shortcut {
            sequence: "Ctrl+N"
            enabled: pila.currentItem === listaPagina && pila.visible
            onActivated: pila.recibir("")
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Tema.margen
            spacing: Tema.espacio

            RowLayout {
                Layout.fillWidth: true
                spacing: Tema.espacio
                Label {
                    text: "Buscar"
                    textFormat: Text.PlainText
                }
                CampoBusqueda {
                    id: campoBusqueda
                    objectName: "campoBusqueda"
                    Layout.fillWidth: true
                    placeholderText: "Cliente, placas, VIN, folio"
                    text: vm.busqueda
                    onTextEdited: vm.busqueda = text
                    Keys.onDownPressed: lista.forceActiveFocus()
                }
            }

            // A positioner, not a layout: the chips are rebuilt whenever their
            // counts change, and a Row always places the new ones.
            Row {
                objectName: "filtros"
                visible: !vm.buscando
                spacing: 0
                Repeater {
                    model: vm.filtros
                    delegate: Button {
                        id: segmento
                        required property int index
                        required property string modelData
                        objectName: "filtro" + index
                        checkable: true
                        checked: vm.filtro === index
                        text: modelData // texto propio
                        Accessible.name: modelData
                        onClicked: vm.filtro = index
                    }
                }
            }

            Label {
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }

            ListView {
                id: lista
                objectName: "listaOrdenesVista"
                Layout.fillWidth: true
                Layout.fillHeight: true
                clip: true
                model: vm
                spacing: 2
                keyNavigationEnabled: true
                activeFocusOnTab: true
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: "Órdenes"
                onActiveFocusChanged: {
                    if (!activeFocus || count === 0)
                        return
                    if (currentIndex < 0)
                        currentIndex = 0
                    if (currentItem)
                        currentItem.forceActiveFocus(Qt.TabFocusReason)
                }

                delegate: FilaOrden {
                    width: ListView.view.width
                    onAbrir: id => pila.abrirOrden(id)
                    onEliminar: (id, folio) => confirmar.pedir(id, folio)
                }

                ColumnLayout {
                    objectName: "listaVacia"
                    anchors.centerIn: parent
                    width: Math.min(parent.width - 48, 420)
                    visible: lista.count === 0
                    spacing: 8
                    Simbolo {
                        Layout.alignment: Qt.AlignHCenter
                        nombre: vm.buscando ? "edit-find-symbolic" : "car.fill"
                        tamano: 48
                        color: Tema.textoTenue
                    }
                    Label {
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.buscando ? "Sin resultados" : "Sin vehículos"
                        textFormat: Text.PlainText
                        font.pixelSize: 18
                        font.bold: true
                    }
                    Label {
                        objectName: "textoVacio"
                        Layout.fillWidth: true
                        horizontalAlignment: Text.AlignHCenter
                        text: vm.textoVacio
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Tema.textoSecundario
                    }
                }
            }
        }

        Dialog {
            id: confirmar
            objectName: "confirmarEliminarOrden"
            property var ordenId: 0
            property int folio: 0
            function pedir(id, f) {
                confirmar.ordenId = id
                confirmar.folio = f
                confirmar.open()
            }
            anchors.centerIn: parent
            modal: true
            title: "¿Eliminar la orden #" + confirmar.folio + "? Se borran sus fotos y firmas." // texto propio
            closePolicy: Popup.CloseOnEscape
            onOpened: botonCancelarEliminar.forceActiveFocus()
            onClosed: confirmar.ordenId = 0
            footer: DialogButtonBox {
                Button {
                    id: botonCancelarEliminar
                    text: "Cancelar"
                    DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                    onClicked: confirmar.reject()
                }
                Button {
                    objectName: "botonConfirmarEliminar"
                    text: "Eliminar"
                    palette.buttonText: Tema.rojo
                    DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                    onClicked: {
                        vm.eliminar(confirmar.ordenId)
                        confirmar.close()
                    }
                }
            }
        }
    }
}
