pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import VelocaraComun

// A bar chart laid out from a model worked out in C++ (modeloGraficaBarras,
// nucleo/GraficaBarras.h): the value axis's marks with their grid lines, the
// zero line, one band per category with its bar (a negative one hangs below
// the zero line, in red) and its label under it, and the two axis titles.
// Hovering a band shows its category and amount; nothing else reacts.
Rectangle {
    id: grafica
    // {marcas:[{etiqueta, posicion}], cero, barras:[{etiqueta, descripcion, arriba, alto, negativa}]}
    property var modelo: ({})
    property string tituloCategorias
    property string tituloValores
    // A bar's object name is this prefix and its index ("barraMes_0").
    property string prefijoBarra: "barra_"
    // How much of its band a bar takes.
    property real anchoRelativo: 0.6

    readonly property var marcas: grafica.modelo.marcas ?? []
    readonly property var barras: grafica.modelo.barras ?? []
    readonly property real anchoBanda: grafica.barras.length > 0 ? area.width / grafica.barras.length : area.width
    // With more months than their labels fit, only every n-th one is labelled.
    readonly property int saltoEtiquetas: {
        let ancho = 0
        for (const b of grafica.barras)
            ancho = Math.max(ancho, metricas.advanceWidth(b.etiqueta))
        return Math.max(1, Math.ceil((ancho + Tema.espacio) / Math.max(1, grafica.anchoBanda)))
    }
    readonly property real anchoMarcas: {
        let ancho = 0
        for (const m of grafica.marcas)
            ancho = Math.max(ancho, metricas.advanceWidth(m.etiqueta))
        return Math.ceil(ancho)
    }

    color: Tema.base
    implicitHeight: 180
    Accessible.role: Accessible.Chart

    FontMetrics {
        id: metricas
        font: tituloValores.font
    }

    Label {
        id: tituloValores
        textFormat: Text.PlainText
        text: grafica.tituloValores
        color: Tema.texto
        rotation: -90
        // Turned on its centre: its height is its width on the page.
        x: Tema.espacio + (height - width) / 2
        y: area.y + (area.height - height) / 2
    }

    // The plot: marks, bars and the zero line are placed in it by fraction of its height.
    Item {
        id: area
        x: Tema.espacio + tituloValores.height + Tema.espacio + grafica.anchoMarcas + 6
        y: metricas.height / 2 + Tema.espacio
        width: Math.max(0, grafica.width - x - Tema.espacio)
        height: Math.max(0, grafica.height - y - 2 * metricas.height - 3 * 4)

        Repeater {
            model: grafica.marcas
            delegate: Item {
                id: marca
                required property var modelData
                required property int index
                y: marca.modelData.posicion * area.height
                width: area.width
                Rectangle {
                    width: parent.width
                    height: 1
                    color: Tema.borde
                    opacity: 0.5
                }
                Label {
                    objectName: "marcaEje_" + marca.index
                    textFormat: Text.PlainText
                    text: marca.modelData.etiqueta
                    color: Tema.texto
                    x: -6 - width
                    y: -height / 2
                }
            }
        }

        Repeater {
            model: grafica.barras
            delegate: Item {
                id: banda
                required property var modelData
                required property int index
                x: banda.index * grafica.anchoBanda
                width: grafica.anchoBanda
                height: area.height

                Rectangle {
                    id: barra
                    objectName: grafica.prefijoBarra + banda.index
                    visible: banda.modelData.alto > 0
                    width: banda.width * grafica.anchoRelativo
                    x: (banda.width - width) / 2
                    y: banda.modelData.arriba * area.height
                    // A bar too small to see still shows one pixel.
                    height: Math.max(1, banda.modelData.alto * area.height)
                    // Every bar, a loss too, in the accent colour: a loss reads by hanging
                    // below the zero line.
                    color: Tema.acento
                    Accessible.role: Accessible.Graphic
                    Accessible.name: banda.modelData.descripcion
                }
                Label {
                    textFormat: Text.PlainText
                    visible: banda.index % grafica.saltoEtiquetas === 0
                    text: banda.modelData.etiqueta
                    color: Tema.texto
                    // No wider than the bands up to the next label shown, and inside the chart.
                    width: Math.min(implicitWidth, grafica.anchoBanda * grafica.saltoEtiquetas, area.width)
                    elide: Text.ElideRight
                    horizontalAlignment: Text.AlignHCenter
                    x: Math.max(-banda.x, Math.min((banda.width - width) / 2, area.width - banda.x - width))
                    y: area.height + 4
                }
                HoverHandler { id: encima }
                ToolTip {
                    id: aviso
                    visible: encima.hovered
                    x: (banda.width - width) / 2
                    y: barra.y - height - 4
                    contentItem: Label {
                        textFormat: Text.PlainText
                        text: banda.modelData.descripcion
                        color: aviso.palette.toolTipText
                    }
                }
            }
        }

        Rectangle {
            objectName: "lineaCero"
            y: (grafica.modelo.cero ?? 1) * area.height
            width: parent.width
            height: 1
            color: Tema.textoSecundario
        }
    }

    Label {
        textFormat: Text.PlainText
        text: grafica.tituloCategorias
        color: Tema.texto
        x: area.x + (area.width - width) / 2
        y: area.y + area.height + 4 + metricas.height + 4
    }
}
