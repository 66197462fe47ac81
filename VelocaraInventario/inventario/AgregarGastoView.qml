pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Nuevo gasto": a sheet over the expenses screen. Each opening starts an
// empty form (category "Otro", today's date). Escape or "Cancelar" after
// anything was typed or chosen asks first. While the expense is being sent
// they close the sheet at once: the request goes on, the list reloads once
// it is accepted, and a refusal is told below the page on show, from where
// the sheet opens again with what was typed (`borrador`) and the reason
// (`fallaPrevia`).
DialogoFormulario {
    id: hoja
    objectName: "agregarGasto"
    // The expenses screen's model, which hands out fresh forms.
    required property GastosVehiculoViewModel fuente
    property AgregarGastoViewModel vm: null
    title: "Nuevo gasto"
    // Over the whole window, wherever it was made (its screen, or the
    // window's notice that opens it again).
    parent: Overlay.overlay
    anchors.centerIn: parent
    modal: true
    focus: true
    width: 460

    property var borrador: undefined
    property string fallaPrevia: ""
    // The vehicle and its name, for a sheet opened again once its screen is gone.
    property string vehiculoId: ""
    property string unidad: ""
    function abrir() {
        hoja.vm = hoja.fuente.nuevoGasto()
        hoja.open()
    }
    // Opened again by the window's notice: a fresh form, from its screen or,
    // once that is gone, from the vehicle's expenses anew.
    onAboutToShow: {
        if (hoja.vm)
            return
        if (!hoja.fuente && hoja.vehiculoId !== "")
            hoja.fuente = Aplicacion.inventario.nuevoGastosVehiculo(hoja.vehiculoId, hoja.unidad)
        if (hoja.fuente)
            hoja.vm = hoja.fuente.nuevoGasto()
    }
    onClosed: hoja.vm = null
    // However it was opened, typing starts in the first field. What comes
    // back was not sent, so leaving asks.
    onOpened: {
        if (hoja.vm && hoja.borrador !== undefined)
            hoja.vm.restaurar(hoja.borrador, hoja.fallaPrevia)
        campoConcepto.forceActiveFocus()
    }
    enCamino: !!hoja.vm && hoja.vm.guardando
    estado: hoja.vm ? [hoja.vm.concepto, hoja.vm.categoria, hoja.vm.monto, hoja.vm.textoFecha, hoja.vm.notas] : []

    Connections {
        target: hoja.vm
        function onCerrar() { hoja.close() }
    }

    ColumnLayout {
        width: parent.width
        spacing: 10
        enabled: hoja.vm !== null
        // Which vehicle the expense is for, wherever the sheet opened.
        Label {
            objectName: "unidadGasto"
            Layout.fillWidth: true
            visible: text !== ""
            text: hoja.vm ? hoja.vm.unidad : ""
            textFormat: Text.PlainText
            font.weight: Font.Medium
            elide: Text.ElideRight
        }
        Label {
            text: "Concepto"
            textFormat: Text.PlainText
        }
        TextField {
            id: campoConcepto
            LimiteTexto.usual: 120
            objectName: "concepto"
            Accessible.name: "Concepto"
            Layout.fillWidth: true
            placeholderText: "Concepto (ej. Cambio de balatas)"
            text: hoja.vm ? hoja.vm.concepto : ""
            onTextEdited: if (hoja.vm) hoja.vm.concepto = text
        }
        RowLayout {
            Layout.fillWidth: true
            Label {
                text: "Categoría"
                textFormat: Text.PlainText
                Layout.preferredWidth: 80
            }
            // Each category with its symbol, in the list and in the closed box.
            ComboBox {
                id: campoCategoria
                objectName: "categoria"
                Accessible.name: "Categoría"
                Layout.fillWidth: true
                model: hoja.vm ? hoja.vm.categorias : [] // texto propio
                textRole: "titulo"
                currentIndex: hoja.vm ? hoja.vm.categoria : -1
                onActivated: index => { if (hoja.vm) hoja.vm.categoria = index }
                contentItem: RowLayout {
                    spacing: 8
                    Simbolo {
                        objectName: "simboloCategoria"
                        Layout.leftMargin: 8
                        nombre: campoCategoria.currentIndex >= 0 && hoja.vm
                                ? hoja.vm.categorias[campoCategoria.currentIndex].icono : ""
                        visible: nombre !== ""
                        color: Tema.azul
                        tamano: 16
                    }
                    Label {
                        Layout.fillWidth: true
                        text: campoCategoria.displayText
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        verticalAlignment: Text.AlignVCenter
                    }
                }
                delegate: ItemDelegate {
                    id: opcionCategoria
                    required property int index
                    required property var modelData
                    objectName: "opcionCategoria_" + opcionCategoria.index
                    width: campoCategoria.width
                    text: opcionCategoria.modelData.titulo // texto propio
                    highlighted: campoCategoria.highlightedIndex === opcionCategoria.index
                    contentItem: RowLayout {
                        spacing: 8
                        Simbolo {
                            nombre: opcionCategoria.modelData.icono
                            color: Tema.azul
                            tamano: 16
                        }
                        Label {
                            Layout.fillWidth: true
                            text: opcionCategoria.modelData.titulo
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                    }
                }
            }
        }
        Label {
            text: "Monto"
            textFormat: Text.PlainText
        }
        TextField {
            LimiteTexto.usual: 20
            objectName: "monto"
            Accessible.name: "Monto"
            Layout.fillWidth: true
            placeholderText: "Monto"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: hoja.vm ? hoja.vm.monto : ""
            onTextEdited: if (hoja.vm) hoja.vm.monto = text
        }
        Label {
            textFormat: Text.PlainText
            objectName: "avisoMonto"
            Layout.fillWidth: true
            visible: hoja.vm !== null && hoja.vm.avisoMonto !== ""
            text: hoja.vm ? hoja.vm.avisoMonto : ""
            color: Tema.advertencia
            font.pixelSize: 11
            wrapMode: Text.WordWrap
        }
        SelectorDia {
            Layout.fillWidth: true
            alLado: true
            anchoEtiqueta: 80
            etiqueta: "Fecha"
            fecha: hoja.vm ? new Date(hoja.vm.anio, hoja.vm.mes - 1, hoja.vm.dia) : new Date()
            onElegido: dia => {
                if (hoja.vm)
                    hoja.vm.ponerFecha(dia.getFullYear(), dia.getMonth() + 1, dia.getDate())
            }
        }
        Label {
            text: "Notas"
            textFormat: Text.PlainText
        }
        TextArea {
            LimiteTexto.usual: 2000
            objectName: "notas"
            Accessible.name: "Notas"
            Layout.fillWidth: true
            Layout.minimumHeight: 48
            Layout.maximumHeight: 110
            placeholderText: "Notas (opcional)"
            wrapMode: TextEdit.Wrap
            text: hoja.vm ? hoja.vm.notas : ""
            onTextChanged: if (hoja.vm && text !== hoja.vm.notas) hoja.vm.notas = text
        }
        Label {
            objectName: "error"
            Layout.fillWidth: true
            visible: hoja.vm !== null && hoja.vm.hayError
            text: hoja.vm ? hoja.vm.error : ""
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.WordWrap
        }
    }

    // The box places the buttons by their roles; they act through their own
    // handlers.
    footer: BotonesDialogo {
        Button {
            objectName: "botonCancelarGasto"
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
        Button {
            id: botonGuardar
            objectName: "botonGuardar"
            text: hoja.vm && hoja.vm.guardando ? "Guardando…" : "Guardar" // texto propio
            highlighted: true
            enabled: hoja.vm !== null && hoja.vm.puedeGuardar
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            onClicked: hoja.vm.guardarGasto()
        }
    }
    TeclaPredeterminada {
        boton: botonGuardar
    }
}
