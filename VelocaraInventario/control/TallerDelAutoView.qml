pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Taller" of one unit: every workshop order the server holds for it, with
// its dates, work, parts, state changes and photos; a photo opens large.
// Read only; loads each time it shows, and with "Actualizar" or F5.
Page {
    id: pantalla
    objectName: "tallerDelAuto"
    required property string vehiculoId
    property string titulo: "Taller"
    readonly property TallerDelAutoViewModel vm: Aplicacion.control.nuevoTallerDelAuto(pantalla.vehiculoId)
    title: pantalla.titulo

    StackView.onActivated: pantalla.vm.pedirCarga()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
        ToolButton {
            objectName: "botonActualizarTaller"
            icon.name: "view-refresh-symbolic"
            text: "Actualizar"
            display: AbstractButton.IconOnly
            Accessible.name: "Actualizar"
            ToolTip.visible: hovered
            ToolTip.text: "Actualizar (F5)"
            onClicked: pantalla.vm.pedirCarga()
        }
    }
    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: pantalla.StackView.status === StackView.Active
        onActivated: pantalla.vm.pedirCarga()
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: Math.min(760, desplazable.availableWidth - 2 * Tema.margen)
            x: (desplazable.availableWidth - width) / 2
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            RowLayout {
                objectName: "errorTaller"
                visible: pantalla.vm.hayError
                Layout.fillWidth: true
                spacing: 6
                Simbolo { nombre: "exclamationmark.triangle.fill"; color: Tema.rojo; tamano: 16 }
                Label {
                    Layout.fillWidth: true
                    text: pantalla.vm.error
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.rojo
                }
            }

            ColumnLayout {
                objectName: "sinOrdenes"
                visible: pantalla.vm.muestraVacio
                Layout.fillWidth: true
                Layout.topMargin: 40
                spacing: 8
                Simbolo {
                    Layout.alignment: Qt.AlignHCenter
                    nombre: "applications-engineering-symbolic"
                    color: Tema.textoSecundario
                    tamano: 40
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Sin órdenes de taller"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                }
                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: "Cuando esta unidad entre a un taller, aquí verás su estado y sus fotos."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.textoSecundario
                }
            }

            Repeater {
                model: pantalla.vm.ordenes
                ColumnLayout {
                    id: orden
                    required property var modelData
                    objectName: "orden:" + orden.modelData.id
                    Layout.fillWidth: true
                    spacing: 12

                    SeccionFormulario {
                        encabezado: orden.modelData.encabezado
                        FilaDato {
                            etiquetaTenue: true
                            etiqueta: orden.modelData.filas[0].titulo
                            valor: orden.modelData.filas[0].valor
                        }
                        FilaDato {
                            etiquetaTenue: true
                            etiqueta: "Estado"
                            valor: orden.modelData.estado
                            colorValor: orden.modelData.colorEstado
                            negrita: true
                        }
                        Repeater {
                            model: orden.modelData.filas.slice(1)
                            FilaDato {
                                required property var modelData
                                etiquetaTenue: true
                                etiqueta: modelData.titulo
                                valor: modelData.valor
                                negrita: modelData.negrita
                            }
                        }
                        BloqueTexto {
                            titulo: "Qué se le hace"
                            texto: orden.modelData.queSeHace
                        }
                        BloqueTexto {
                            visible: orden.modelData.diagnostico !== ""
                            titulo: "Diagnóstico"
                            texto: orden.modelData.diagnostico
                        }
                        BloqueTexto {
                            visible: orden.modelData.trabajosRealizados !== ""
                            titulo: "Trabajos realizados"
                            texto: orden.modelData.trabajosRealizados
                        }
                        BloqueTexto {
                            visible: orden.modelData.trabajos.length > 0
                            titulo: "Piezas y mano de obra"
                            lineas: orden.modelData.trabajos
                        }
                        Button {
                            id: plegable
                            objectName: "historialEstados:" + orden.modelData.id
                            checkable: true
                            flat: true
                            icon.name: plegable.checked ? "pan-down-symbolic" : "pan-end-symbolic"
                            text: "Historial de estados"
                            Accessible.role: Accessible.ButtonDropDown
                        }
                        Repeater {
                            model: plegable.checked ? orden.modelData.historial : []
                            RowLayout {
                                id: cambio
                                required property var modelData
                                Layout.fillWidth: true
                                Layout.leftMargin: 16
                                Label {
                                    Layout.fillWidth: true
                                    text: cambio.modelData.etiqueta
                                    textFormat: Text.PlainText
                                    elide: Text.ElideRight
                                }
                                Label {
                                    text: cambio.modelData.fecha
                                    textFormat: Text.PlainText
                                    font.pixelSize: 11
                                    color: Tema.textoSecundario
                                }
                            }
                        }
                    }

                    Repeater {
                        model: orden.modelData.grupos
                        SeccionFormulario {
                            id: grupo
                            required property var modelData
                            encabezado: grupo.modelData.titulo
                            Flickable {
                                Layout.fillWidth: true
                                Layout.preferredHeight: tiras.implicitHeight + 8
                                contentWidth: tiras.implicitWidth
                                flickableDirection: Flickable.HorizontalFlick
                                boundsBehavior: Flickable.StopAtBounds
                                clip: true
                                Row {
                                    id: tiras
                                    y: 4
                                    spacing: 8
                                    Repeater {
                                        model: grupo.modelData.fotos
                                        AbstractButton {
                                            id: tira
                                            required property var modelData
                                            objectName: "foto:" + tira.modelData.id
                                            width: 110
                                            height: implicitContentHeight
                                            focusPolicy: Qt.StrongFocus
                                            Accessible.role: Accessible.Button
                                            Accessible.name: "Foto del " + tira.modelData.fecha
                                            Keys.onReturnPressed: tira.clicked()
                                            Keys.onEnterPressed: tira.clicked()
                                            onClicked: visor.abrir(tira.modelData)
                                            HoverHandler { cursorShape: Qt.PointingHandCursor }
                                            contentItem: Column {
                                                spacing: 2
                                                Rectangle {
                                                    width: 110
                                                    height: 110
                                                    radius: 8
                                                    color: Tema.tarjeta
                                                    border.width: tira.visualFocus ? 2 : 0
                                                    border.color: Tema.foco
                                                    ThumbnailImageView {
                                                        anchors.fill: parent
                                                        anchors.margins: tira.visualFocus ? 2 : 0
                                                        tamano: Qt.size(110, 110)
                                                        radio: 8
                                                        url: tira.modelData.url
                                                    }
                                                }
                                                Label {
                                                    width: 110
                                                    horizontalAlignment: Text.AlignHCenter
                                                    text: tira.modelData.fecha
                                                    textFormat: Text.PlainText
                                                    font.pixelSize: 10
                                                    color: Tema.textoSecundario
                                                    elide: Text.ElideRight
                                                }
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 8 }
        }
    }

    BusyIndicator {
        objectName: "indicadorTaller"
        anchors.centerIn: parent
        running: pantalla.vm.muestraIndicador
        visible: running
    }

    // The photo at the size of the window, on black; "Cerrar" or Escape closes it.
    Popup {
        id: visor
        objectName: "visorFotoTaller"
        readonly property string nombreAccesible: "Foto del taller"
        property var foto: null
        function abrir(foto: var) {
            visor.foto = foto
            visor.open()
        }
        parent: Overlay.overlay
        x: 0
        y: 0
        width: parent ? parent.width : 0
        height: parent ? parent.height : 0
        modal: true
        focus: true
        padding: 0
        closePolicy: Popup.CloseOnEscape
        onClosed: visor.foto = null
        background: Rectangle { color: "black" }
        contentItem: ColumnLayout { // qmllint disable deferred-property-id
            spacing: 0
            ToolBar {
                Layout.fillWidth: true
                RowLayout {
                    anchors.fill: parent
                    ToolButton {
                        objectName: "botonCerrarVisor"
                        text: "Cerrar"
                        onClicked: visor.close()
                    }
                    Label {
                        Layout.fillWidth: true
                        text: visor.foto ? visor.foto.fecha : ""
                        textFormat: Text.PlainText
                        font.bold: true
                        elide: Text.ElideRight
                    }
                }
            }
            ThumbnailImageView {
                id: imagenVisor
                objectName: "imagenVisor"
                Layout.fillWidth: true
                Layout.fillHeight: true
                tamano: Qt.size(width, height)
                ajustar: true
                iconoSinFoto: false
                url: visor.foto ? visor.foto.url : ""
                BusyIndicator {
                    objectName: "cargandoVisor"
                    anchors.centerIn: parent
                    running: imagenVisor.cargando
                    visible: running
                }
                ColumnLayout {
                    objectName: "fallaVisor"
                    anchors.centerIn: parent
                    visible: imagenVisor.fallida
                    spacing: 8
                    Simbolo {
                        Layout.alignment: Qt.AlignHCenter
                        nombre: "image-missing-symbolic"
                        color: Tema.blanco
                        tamano: 48
                    }
                    Label {
                        text: "No se pudo cargar la foto"
                        textFormat: Text.PlainText
                        color: Tema.blanco
                        font.pixelSize: 18
                    }
                }
            }
        }
    }
}
