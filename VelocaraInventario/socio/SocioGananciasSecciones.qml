pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Ganancias": the period, the real profit, the best groups, the comparison
// by grouping and measure, the monthly bars, the expenses by category and the
// best and worst sales (each opens its car).
ColumnLayout {
    id: seccion
    required property SocioPanelViewModel vm
    signal abrir(string id)
    readonly property var g: seccion.vm.ganancias
    spacing: Tema.espacio

    component Titulo: Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        elide: Text.ElideRight
        Layout.topMargin: Tema.espacio
        font.bold: true
        color: Tema.textoSecundario
    }
    component Barra: Item {
        id: barra
        property real proporcion
        property bool negativa
        Layout.fillWidth: true
        implicitHeight: 8
        Rectangle {
            height: 8
            radius: 4
            width: Math.max(4, Math.min(1, barra.proporcion) * barra.width)
            color: barra.negativa ? Tema.rojo : Tema.acento
        }
    }
    component FilaValor: FilaSocio {
        Layout.fillWidth: true
    }
    component FilaUnidad: ItemDelegate {
        id: filaUnidad
        required property var modelData
        objectName: "venta_" + filaUnidad.modelData.id
        Layout.fillWidth: true
        hoverEnabled: true
        // A row is reached by Tab too (a delegate takes no focus by default).
        focusPolicy: Qt.StrongFocus
        Accessible.name: filaUnidad.modelData.titulo
        onClicked: seccion.abrir(filaUnidad.modelData.id)
        Keys.onReturnPressed: seccion.abrir(filaUnidad.modelData.id)
        HoverHandler { cursorShape: Qt.PointingHandCursor }
        contentItem: RowLayout {
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: filaUnidad.modelData.titulo }
                Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: filaUnidad.modelData.ref; font.pixelSize: 11; color: Tema.textoSecundario }
            }
            Label { textFormat: Text.PlainText; Layout.maximumWidth: filaUnidad.availableWidth / 2; elide: Text.ElideRight; text: filaUnidad.modelData.valor; }
        }
    }

    Titulo { text: seccion.g.encabezado ?? "" }
    RowLayout {
        Label { textFormat: Text.PlainText; text: "Periodo" }
        ComboBox {
            objectName: "periodo"
            CambiosFormulario.fuera: true // what the chart shows, not input
            Layout.fillWidth: true
            model: seccion.vm.periodos
            currentIndex: seccion.vm.periodo
            Accessible.name: "Periodo"
            // Drawn as plain text, like every option list.
            delegate: ItemDelegate {
                id: opcionPeriodo
                required property string modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                text: opcionPeriodo.modelData
                highlighted: opcionPeriodo.ListView.isCurrentItem
                contentItem: EtiquetaPlana {}
            }
            onActivated: indice => seccion.vm.periodo = indice
        }
    }
    Label {
        textFormat: Text.PlainText
        objectName: "gananciaReal"
        text: seccion.g.gananciaReal ?? ""
        font.pixelSize: 30
        font.bold: true
    }
    Label { textFormat: Text.PlainText; text: seccion.g.lineaGanancia ?? ""; font.pixelSize: 12; color: Tema.textoSecundario }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: seccion.g.pieIncompletas ?? ""
        wrapMode: Text.WordWrap
        font.pixelSize: 11
        color: Tema.textoSecundario
    }

    Titulo { visible: seccion.g.mostrarAnalisis ?? false; text: "Lo que más te deja por auto" }
    Repeater {
        model: seccion.g.mejoresGrupos ?? []
        delegate: FilaValor {
            required property var modelData
            required property int index
            objectName: "mejorGrupo_" + index
            etiqueta: modelData.nombre
            detalle: modelData.detalle
            valor: modelData.valor
        }
    }

    Titulo { visible: seccion.g.mostrarAnalisis ?? false; text: "Compara" }
    RowLayout {
        visible: seccion.g.mostrarAnalisis ?? false
        Label { textFormat: Text.PlainText; text: "Agrupar por" }
        ComboBox {
            objectName: "agrupacion"
            CambiosFormulario.fuera: true // what the chart shows, not input
            Layout.fillWidth: true
            model: seccion.vm.agrupaciones
            currentIndex: seccion.vm.agrupacion
            Accessible.name: "Agrupar por"
            // Drawn as plain text, like every option list.
            delegate: ItemDelegate {
                id: opcionAgrupacion
                required property string modelData
                required property int index
                width: ListView.view ? ListView.view.width : implicitWidth
                text: opcionAgrupacion.modelData
                highlighted: opcionAgrupacion.ListView.isCurrentItem
                contentItem: EtiquetaPlana {}
            }
            onActivated: indice => seccion.vm.agrupacion = indice
        }
    }
    TabBar {
        objectName: "medida"
        CambiosFormulario.fuera: true // what the chart shows, not input
        visible: seccion.g.mostrarAnalisis ?? false
        Layout.fillWidth: true
        currentIndex: seccion.vm.medida
        Accessible.name: "Medida"
        onCurrentIndexChanged: seccion.vm.medida = currentIndex
        Repeater {
            model: seccion.vm.medidas
            delegate: TabButton {
                required property string modelData
                text: modelData // texto propio
            }
        }
    }
    Repeater {
        model: seccion.g.comparacion ?? []
        delegate: ColumnLayout {
            id: comparado
            required property var modelData
            required property int index
            objectName: "comparado_" + comparado.index
            Layout.fillWidth: true
            spacing: 5
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: comparado.modelData.nombre }
            Barra { proporcion: comparado.modelData.proporcion; negativa: comparado.modelData.negativa }
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: comparado.modelData.detalle; font.pixelSize: 11; color: Tema.textoSecundario }
        }
    }

    Titulo { visible: seccion.g.hayMeses ?? false; text: "Ganancia por mes" }
    GraficaBarras {
        objectName: "graficaMeses"
        visible: seccion.g.hayMeses ?? false
        Layout.fillWidth: true
        Layout.preferredHeight: 180
        Layout.topMargin: 6
        Layout.bottomMargin: 6
        modelo: seccion.g.graficaMeses ?? ({})
        tituloCategorias: "Mes"
        tituloValores: "Ganancia"
        prefijoBarra: "barraMes_"
        Accessible.name: "Ganancia por mes"
    }
    Repeater {
        model: seccion.g.meses ?? []
        delegate: FilaValor {
            required property var modelData
            etiqueta: modelData.etiqueta
            valor: modelData.valor
        }
    }

    Titulo { visible: (seccion.g.categorias ?? []).length > 0; text: "En qué se gasta" }
    Repeater {
        model: seccion.g.categorias ?? []
        delegate: ColumnLayout {
            id: categoria
            required property var modelData
            Layout.fillWidth: true
            spacing: 5
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: categoria.modelData.titulo }
            Barra { proporcion: categoria.modelData.proporcion; negativa: categoria.modelData.negativa }
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; elide: Text.ElideRight; text: categoria.modelData.detalle; font.pixelSize: 11; color: Tema.textoSecundario }
        }
    }

    Titulo { visible: (seccion.g.mejores ?? []).length > 0; text: "Tus mejores ventas" }
    Repeater {
        model: seccion.g.mejores ?? []
        delegate: FilaUnidad {}
    }
    Titulo { visible: (seccion.g.peores ?? []).length > 0; text: "Las que menos dejaron" }
    Repeater {
        model: seccion.g.peores ?? []
        delegate: FilaUnidad {}
    }

    Titulo { text: "Resumen del periodo" }
    Repeater {
        model: seccion.g.resumen ?? []
        delegate: FilaValor {
            required property var modelData
            etiqueta: modelData.etiqueta
            valor: modelData.valor
        }
    }
}
