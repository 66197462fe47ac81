// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One of the partner's cars, looked up in the panel every time it changes:
// photos and data, the new price (while for sale), the real cost and
// commission, the expenses and the money breakdown. A save goes on when the
// page is left; a refusal then is the window's notice, which opens the page
// again with what was typed (`cuentaPrevia`, `precioPrevio`) and why.
Page {
    id: pantalla
    objectName: "socioUnidadView"
    required property SocioPanelViewModel vm
    required property string unidadId
    // Read again on every new panel (the title and data follow a reload).
    property int revision: 0
    readonly property var u: {
        pantalla.revision
        return pantalla.vm.hayPanel ? pantalla.vm.detalleUnidad(pantalla.unidadId) : ({hay: false, titulo: "Auto"})
    }
    readonly property SocioCuentaForm cuenta: Aplicacion.socio.nuevaCuenta(pantalla.vm, pantalla.unidadId)
    title: pantalla.u.titulo
    // A typed price, cost or commission not yet saved (`cuenta`, and the
    // price section's `form`): leaving asks first (the panel's Back, Escape
    // and tabs; the window through `FormulariosAbiertos`), in the words of
    // the panel's `CambiosFormulario`, which follows this page.

    // What a refused save sent ([costo, comisión] or [lista, oferta]) and why.
    property var cuentaPrevia: null
    property var precioPrevio: null
    property string fallaPrevia: ""

    Connections {
        target: pantalla.vm
        function onPanelChanged() {
            ++pantalla.revision
            pantalla.cuenta.llenarCampos()
        }
    }
    Component.onCompleted: {
        pantalla.cuenta.llenarCampos()
        if (pantalla.cuentaPrevia)
            pantalla.cuenta.retomar(pantalla.cuentaPrevia, pantalla.fallaPrevia)
        FormulariosAbiertos.poner(pantalla)
    }

    component FilaDato: FilaSocio {
        Layout.fillWidth: true
    }
    component Titulo: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        elide: Text.ElideRight
        Layout.topMargin: Tema.espacio
        font.bold: true
        color: Tema.textoSecundario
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
                objectName: "autoFueraDePeriodo"
                Layout.topMargin: Tema.margen
                visible: !pantalla.u.hay
                text: "Este auto no está en el periodo elegido."
                color: Tema.textoSecundario
            }
            // The photos one at a time: dragged, or Left/Right once focused;
            // the dots below say which one is shown.
            ListView {
                id: carrusel
                objectName: "fotosAuto"
                Layout.fillWidth: true
                Layout.preferredHeight: 240
                visible: pantalla.u.hay && (pantalla.u.fotos ?? []).length > 0
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                highlightMoveDuration: 200
                keyNavigationEnabled: true
                activeFocusOnTab: true
                clip: true
                Accessible.role: Accessible.List
                Accessible.name: "Fotos del auto"
                model: pantalla.u.fotos ?? []
                delegate: FotoSocio {
                    required property string modelData
                    width: ListView.view.width
                    height: 240
                    url: modelData
                    border.width: carrusel.activeFocus ? 2 : 0
                    border.color: Tema.foco
                }
            }
            PageIndicator {
                objectName: "indicadorFotos"
                Layout.alignment: Qt.AlignHCenter
                visible: carrusel.visible && carrusel.count > 1
                count: carrusel.count
                currentIndex: carrusel.currentIndex
            }
            Titulo { visible: pantalla.u.hayFicha ?? false; text: "El auto" }
            Repeater {
                model: pantalla.u.filasAuto ?? []
                delegate: FilaDato {
                    required property var modelData
                    etiqueta: modelData.etiqueta
                    valor: modelData.valor
                }
            }
            Loader {
                id: seccionPrecio
                Layout.fillWidth: true
                active: (pantalla.u.hay ?? false) && !(pantalla.u.vendido ?? true)
                sourceComponent: SocioPrecioSeccion {
                    vm: pantalla.vm
                    unidadId: pantalla.unidadId
                    previo: pantalla.precioPrevio
                    fallaPrevia: pantalla.precioPrevio ? pantalla.fallaPrevia : ""
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: pantalla.u.hay ?? false
                Titulo { text: pantalla.u.encabezadoCuenta ?? "" }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    CampoEtiquetado {
                        etiquetaArriba: true
                        objectName: "costoReal"
                        Layout.fillWidth: true
                        etiqueta: "Costo real"
                        placeholderText: "Sin capturar"
                        text: pantalla.cuenta.costoReal
                        onTextEdited: pantalla.cuenta.costoReal = text
                        campo.horizontalAlignment: TextInput.AlignRight
                    }
                    CampoEtiquetado {
                        etiquetaArriba: true
                        objectName: "comision"
                        Layout.fillWidth: true
                        etiqueta: "Comisión de la venta"
                        placeholderText: "Sin capturar"
                        text: pantalla.cuenta.comision
                        onTextEdited: pantalla.cuenta.comision = text
                        campo.horizontalAlignment: TextInput.AlignRight
                    }
                }
                Button {
                    objectName: "botonGuardarCuenta"
                    text: pantalla.cuenta.guardando ? "Guardando…" : "Guardar" // texto propio
                    icon.name: "document-save"
                    enabled: !pantalla.cuenta.guardando
                    onClicked: pantalla.cuenta.guardarCuenta()
                }
                Label {
                    objectName: "pieCuenta"
                    Layout.fillWidth: true
                    text: pantalla.cuenta.pie
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 11
                    color: Tema.textoSecundario
                }
                Titulo { text: "Gastos de la unidad" }
                Label {
                    textFormat: Text.PlainText
                    visible: (pantalla.u.gastos ?? []).length === 0
                    text: "Sin gastos registrados"
                    color: Tema.textoSecundario
                }
                Repeater {
                    model: pantalla.u.gastos ?? []
                    delegate: FilaDato {
                        required property var modelData
                        etiqueta: modelData.etiqueta
                        detalle: modelData.detalle
                        valor: modelData.valor
                    }
                }
                FilaDato { etiqueta: "Total de gastos"; valor: pantalla.u.totalGastos ?? ""; negrita: true }
                Titulo { text: "Cuenta" }
                Repeater {
                    model: pantalla.u.cuenta ?? []
                    delegate: FilaDato {
                        required property var modelData
                        etiqueta: modelData.etiqueta
                        detalle: modelData.detalle
                        valor: modelData.valor
                        negrita: modelData.negrita
                    }
                }
            }
        }
    }
}
