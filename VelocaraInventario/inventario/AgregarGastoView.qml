pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Nuevo gasto": a sheet over the expenses screen. Each opening starts an
// empty form (category "Otro", today's date).
Dialog {
    id: hoja
    objectName: "agregarGasto"
    // The expenses screen's model, which hands out fresh forms.
    required property GastosVehiculoViewModel fuente
    property AgregarGastoViewModel vm: null
    title: "Nuevo gasto"
    modal: true
    width: 460

    function abrir() {
        hoja.vm = hoja.fuente.nuevoGasto()
        hoja.open()
    }
    onClosed: hoja.vm = null

    Connections {
        target: hoja.vm
        function onCerrar() { hoja.close() }
    }

    ColumnLayout {
        width: parent.width
        spacing: 10
        enabled: hoja.vm !== null
        TextField {
            objectName: "concepto"
            Layout.fillWidth: true
            placeholderText: "Concepto (ej. Cambio de balatas)"
            text: hoja.vm ? hoja.vm.concepto : ""
            onTextEdited: if (hoja.vm) hoja.vm.concepto = text
        }
        RowLayout {
            Layout.fillWidth: true
            Label { text: "Categoría" }
            ComboBox {
                objectName: "categoria"
                Layout.fillWidth: true
                model: hoja.vm ? hoja.vm.categorias : []
                textRole: "titulo"
                currentIndex: hoja.vm ? hoja.vm.categoria : -1
                onActivated: index => { if (hoja.vm) hoja.vm.categoria = index }
            }
        }
        TextField {
            objectName: "monto"
            Layout.fillWidth: true
            placeholderText: "Monto"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: hoja.vm ? hoja.vm.monto : ""
            onTextEdited: if (hoja.vm) hoja.vm.monto = text
        }
        Label {
            objectName: "avisoMonto"
            Layout.fillWidth: true
            visible: hoja.vm !== null && hoja.vm.avisoMonto !== ""
            text: hoja.vm ? hoja.vm.avisoMonto : ""
            color: "#b35900"
            font.pixelSize: 11
            wrapMode: Text.WordWrap
        }
        RowLayout {
            Layout.fillWidth: true
            Label { text: "Fecha" }
            Button {
                objectName: "fecha"
                text: hoja.vm ? hoja.vm.textoFecha : ""
                onClicked: calendario.open()
            }
        }
        TextArea {
            objectName: "notas"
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
            color: "red"
            wrapMode: Text.WordWrap
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }
        Button {
            text: "Cancelar"
            onClicked: hoja.close()
        }
        Button {
            objectName: "botonGuardar"
            text: hoja.vm && hoja.vm.guardando ? "Guardando…" : "Guardar"
            highlighted: true
            enabled: hoja.vm !== null && hoja.vm.puedeGuardar
            onClicked: hoja.vm.guardarGasto()
        }
    }

    Popup {
        id: calendario
        modal: true
        anchors.centerIn: parent
        property int anio: hoja.vm ? hoja.vm.anio : 2000
        property int mes: hoja.vm ? hoja.vm.mes - 1 : 0
        ColumnLayout {
            RowLayout {
                Layout.fillWidth: true
                Button {
                    text: "‹"
                    onClicked: {
                        if (calendario.mes === 0) { calendario.mes = 11; calendario.anio -= 1 }
                        else calendario.mes -= 1
                    }
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: rejilla.title
                }
                Button {
                    text: "›"
                    onClicked: {
                        if (calendario.mes === 11) { calendario.mes = 0; calendario.anio += 1 }
                        else calendario.mes += 1
                    }
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
            }
            MonthGrid {
                id: rejilla
                Layout.fillWidth: true
                year: calendario.anio
                month: calendario.mes
                onClicked: fecha => {
                    if (hoja.vm)
                        hoja.vm.ponerFecha(fecha.getFullYear(), fecha.getMonth() + 1, fecha.getDate())
                    calendario.close()
                }
            }
        }
    }
}
