pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Gastos": one vehicle's expenses with the server's total; "+" records a new
// one. The arrow keys go through the rows; a row's delete button, its menu
// (right click, the Menu key or Shift+F10) and Delete on the current row ask
// before deleting that expense.
Page {
    id: pantalla
    objectName: "gastosVehiculo"
    title: "Gastos"
    required property string vehiculoId
    // The vehicle as the screen that opened this one names it ("Kia Rio 2020").
    property string unidad: ""
    readonly property GastosVehiculoViewModel vm: Aplicacion.inventario.nuevoGastosVehiculo(pantalla.vehiculoId,
                                                                                            pantalla.unidad)

    Component.onCompleted: pantalla.vm.pedirCarga()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()

        ToolButton {
            objectName: "botonAgregar"
            icon.name: "list-add-symbolic"
            display: AbstractButton.IconOnly
            text: "Agregar gasto"
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: "Agregar gasto"
            onClicked: nuevoGasto.abrir()
        }
        ToolButton {
            objectName: "botonActualizar"
            icon.name: "view-refresh-symbolic"
            text: "Actualizar"
            onClicked: pantalla.vm.pedirCarga()
        }
        Shortcut {
            sequence: "F5"
            onActivated: pantalla.vm.pedirCarga()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        Label {
            objectName: "error"
            Layout.fillWidth: true
            visible: pantalla.vm.hayError
            text: pantalla.vm.error
            textFormat: Text.PlainText
            color: Tema.peligro
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        RowLayout {
            objectName: "filaTotal"
            Layout.fillWidth: true
            visible: pantalla.vm.hayDatos && pantalla.vm.gastos.length > 0
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Total gastado"
            }
            Label {
                textFormat: Text.PlainText
                objectName: "total"
                text: pantalla.vm.total
                font.bold: true
                font.pixelSize: 16
            }
        }
        Label {
            textFormat: Text.PlainText
            text: "Gastos"
            font.bold: true
            opacity: 0.7
        }
        Label {
            textFormat: Text.PlainText
            objectName: "sinGastos"
            Layout.fillWidth: true
            visible: pantalla.vm.hayDatos && pantalla.vm.gastos.length === 0
            text: "Todavía no hay gastos registrados para esta unidad."
            font.pixelSize: 12
            opacity: 0.6
            wrapMode: Text.WordWrap
        }
        ListView {
            id: lista
            objectName: "gastos"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: pantalla.vm.gastos
            activeFocusOnTab: true
            // Tabbing in marks the first row when none is current yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            // The row a confirmed deletion was on: the reload after it remakes
            // the rows, and the current one stays at that place (the next row
            // once it went, the one before for the last). It holds for that
            // reload only; later ones start from the first row as any reload.
            property int filaAccion: -1
            function volverAFila() {
                const fila = lista.filaAccion
                lista.filaAccion = -1
                if (fila >= 0 && lista.count > 0)
                    lista.currentIndex = Math.min(fila, lista.count - 1)
            }
            // Once the load ends, whether its rows differ or not (a refused
            // deletion lists the same ones again).
            Connections {
                target: pantalla.vm
                function onCargandoChanged() {
                    if (!pantalla.vm.cargando)
                        Qt.callLater(lista.volverAFila) // qmllint disable
                }
            }
            // Each row lays its parts in columns: the symbol, the lines of
            // text (which take what is left and elide), the amount right
            // aligned and the delete button. Only the text column grows, so
            // amounts and buttons stand at the same x on every row, however
            // long the texts are.
            delegate: FilaLista {
                id: fila
                required property var modelData
                required property int index
                objectName: "filaGasto"
                width: ListView.view.width
                text: fila.modelData.concepto
                Accessible.name: fila.modelData.concepto + ", " + fila.modelData.monto
                focusPolicy: Qt.ClickFocus
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view.activeFocus
                onClicked: fila.ListView.view.currentIndex = fila.index
                // By any way (its button, Delete, its menu) the row acted on
                // becomes the current one and holds the keyboard: after the
                // question the focus is back on it, or on the row now in its place.
                function eliminar() {
                    lista.currentIndex = fila.index
                    lista.forceActiveFocus()
                    confirmacion.pedir(fila.modelData.id, fila.modelData.concepto)
                }
                function abrirMenu(x: real, y: real) {
                    fila.ListView.view.currentIndex = fila.index
                    menuGasto.gastoId = fila.modelData.id
                    menuGasto.concepto = fila.modelData.concepto
                    menuGasto.popup(fila, x, y)
                }
                Keys.onDeletePressed: fila.eliminar()
                Keys.onMenuPressed: fila.abrirMenu(fila.width - 8, fila.height / 2)
                Keys.onPressed: event => {
                    if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier)) {
                        fila.abrirMenu(fila.width - 8, fila.height / 2)
                        event.accepted = true
                    }
                }
                TapHandler {
                    acceptedButtons: Qt.RightButton
                    onTapped: eventPoint => fila.abrirMenu(eventPoint.position.x, eventPoint.position.y)
                }
                leftPadding: 8
                rightPadding: 8
                topPadding: 6
                bottomPadding: 6
                contentItem: RowLayout {
                    spacing: 12
                    Simbolo {
                        Layout.preferredWidth: 28
                        Layout.minimumWidth: 28
                        Layout.alignment: Qt.AlignVCenter
                        nombre: fila.modelData.icono
                        color: Tema.azul
                        tamano: 20
                    }
                    ColumnLayout {
                        objectName: "textosGasto"
                        Layout.fillWidth: true
                        // Its width comes from the row, never from its texts.
                        Layout.preferredWidth: 0
                        Layout.minimumWidth: 0
                        Layout.alignment: Qt.AlignVCenter
                        spacing: 2
                        Label {
                            Layout.fillWidth: true
                            text: fila.modelData.concepto
                            textFormat: Text.PlainText
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            textFormat: Text.PlainText
                            text: fila.modelData.categoria + " · " + fila.modelData.fecha
                            font.pixelSize: 11
                            color: Tema.textoSecundario
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: fila.modelData.hayRegistro
                            text: "Registró " + fila.modelData.registradoPor
                            textFormat: Text.PlainText
                            font.pixelSize: 10
                            color: Tema.textoSecundario
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: fila.modelData.notas !== ""
                            text: fila.modelData.notas
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: Tema.textoSecundario
                            wrapMode: Text.Wrap
                            maximumLineCount: 2
                            elide: Text.ElideRight
                        }
                    }
                    Label {
                        objectName: "montoGasto"
                        Layout.minimumWidth: implicitWidth
                        Layout.alignment: Qt.AlignVCenter
                        horizontalAlignment: Text.AlignRight
                        textFormat: Text.PlainText
                        text: fila.modelData.monto
                        font.weight: Font.DemiBold
                    }
                    ToolButton {
                        objectName: "botonEliminarGasto"
                        Layout.minimumWidth: implicitWidth
                        Layout.alignment: Qt.AlignVCenter
                        icon.name: "user-trash-symbolic"
                        icon.color: Tema.peligro
                        display: AbstractButton.IconOnly
                        text: "Eliminar"
                        Accessible.name: "Eliminar " + fila.modelData.concepto
                        ToolTip.visible: hovered
                        ToolTip.text: "Eliminar"
                        onClicked: fila.eliminar()
                    }
                }
            }
            BusyIndicator {
                anchors.centerIn: parent
                running: pantalla.vm.cargando && !pantalla.vm.hayDatos
                visible: running
            }
        }
    }

    // A row's menu, on the expense of the row that opened it.
    Menu {
        id: menuGasto
        objectName: "menuFilaGasto"
        property string gastoId: ""
        property string concepto: ""
        MenuItem {
            objectName: "accionEliminar"
            text: "Eliminar…"
            icon.name: "edit-delete-symbolic"
            icon.color: Tema.peligro
            palette.windowText: Tema.peligro
            onTriggered: confirmacion.pedir(menuGasto.gastoId, menuGasto.concepto)
        }
    }

    // Deleting asks first and then acts on the expense it asked about.
    PreguntaEliminar {
        id: confirmacion
        objectName: "confirmarEliminar"
        property string gastoId: ""
        property string concepto: ""
        function pedir(id: string, concepto: string) {
            confirmacion.gastoId = id
            confirmacion.concepto = concepto
            confirmacion.open()
        }
        title: "¿Eliminar " + confirmacion.concepto + "?"
        texto: "Se eliminará «" + confirmacion.concepto + "». Esta acción no se puede deshacer."
        nombreConfirmar: "botonEliminar"
        // The question is modal: the current row is still the one it is about.
        onConfirmado: {
            lista.filaAccion = lista.currentIndex
            pantalla.vm.eliminarGasto(confirmacion.gastoId)
        }
    }

    AgregarGastoView {
        id: nuevoGasto
        anchors.centerIn: parent
        fuente: pantalla.vm
    }
}
