pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// Where one unit is, who has its keys, its key page (tag controls, copy the
// link, open it in the browser), its appointments and its key history. The
// unit and its key movements load each time the screen shows, and with
// "Actualizar" or F5.
Page {
    id: pantalla
    objectName: "ubicacionLlaves"
    // The unit as the opener holds it (a QVariant holding a VehiculoListado).
    required property var vehiculo
    readonly property UbicacionLlavesViewModel vm: Aplicacion.control.nuevaUbicacionLlaves(pantalla.vehiculo)
    title: pantalla.vm.titulo

    StackView.onActivated: pantalla.vm.pedirCarga()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
        ToolButton {
            objectName: "botonActualizarLlaves"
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

            Label {
                objectName: "errorLlaves"
                visible: pantalla.vm.hayError
                Layout.fillWidth: true
                text: pantalla.vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                color: Tema.rojo
            }

            SeccionFormulario {
                objectName: "seccionUbicacionActual"
                encabezado: "Ubicación actual"
                RowLayout {
                    id: lugar
                    readonly property var datos: pantalla.vm.lugar
                    spacing: 8
                    Simbolo { nombre: lugar.datos.simbolo; color: lugar.datos.color; tamano: 18 }
                    Label {
                        objectName: "tituloLugar"
                        text: lugar.datos.titulo
                        textFormat: Text.PlainText
                        font.pixelSize: 16
                        font.bold: true
                        color: lugar.datos.color
                    }
                }
                Repeater {
                    model: pantalla.vm.filasUbicacion
                    FilaDato {
                        required property var modelData
                        etiquetaTenue: true
                        etiqueta: modelData.titulo
                        valor: modelData.valor
                        resaltado: modelData.resaltado
                        lineas: 3
                    }
                }
                Label {
                    objectName: "textoEnSucursal"
                    visible: pantalla.vm.muestraEnSucursal
                    Layout.fillWidth: true
                    text: "Sin salidas registradas: la unidad está en la sucursal."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
            }

            SeccionFormulario {
                objectName: "seccionEtiquetaNFC"
                visible: pantalla.vm.urlEnlace !== ""
                encabezado: "Etiqueta NFC de la unidad"
                pie: "Programa una etiqueta NFC (NTAG213 o NTAG215) por unidad y pégala en el vehículo. Al acercar un celular a la etiqueta se abre la ficha completa del auto, con las opciones de tomar llaves y agendar cita. Ver la ficha es libre, pero tomar llaves y agendar solo puede hacerlo el personal registrado: cada persona se registra una vez con el código de acceso de la empresa (te lo da el administrador) y recibe su token personal, con el que queda registrado quién fue, a dónde y la hora. \"Bloquear\" deja la etiqueta de solo lectura y ya no se puede cambiar."
                ProgramarNFCControles {
                    url: pantalla.vm.urlEnlace
                    vehiculoId: pantalla.vm.vehiculoId
                }
                FilaNavegable {
                    objectName: "botonCompartirEnlace"
                    Layout.fillWidth: true
                    icon.name: "edit-copy-symbolic"
                    text: "Compartir el enlace de llaves"
                    onClicked: pantalla.vm.compartirEnlace()
                }
                FilaNavegable {
                    objectName: "botonAbrirPaginaLlaves"
                    Layout.fillWidth: true
                    icon.name: "web-browser-symbolic"
                    text: "Abrir la página de llaves"
                    onClicked: pantalla.vm.abrirEnlace()
                }
                Label {
                    objectName: "avisoEnlace"
                    visible: pantalla.vm.aviso !== ""
                    Layout.fillWidth: true
                    text: pantalla.vm.aviso
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
            }

            SeccionFormulario {
                CitasUnidadSeccion {
                    Layout.fillWidth: true
                    vehiculo: pantalla.vehiculo
                    vehiculoId: pantalla.vm.vehiculoId
                }
            }

            SeccionFormulario {
                objectName: "seccionHistorialLlaves"
                encabezado: "Historial de llaves"
                Label {
                    objectName: "textoSinMovimientos"
                    visible: pantalla.vm.muestraSinMovimientos
                    text: "Todavía no hay movimientos."
                    textFormat: Text.PlainText
                    color: Tema.textoSecundario
                }
                // The rows stay through a reload: only those that changed are touched.
                Repeater {
                    model: pantalla.vm.filasMovimientos
                    ColumnLayout {
                        id: movimiento
                        required property var fila
                        objectName: "movimiento:" + movimiento.fila.id
                        Layout.fillWidth: true
                        Layout.topMargin: 2
                        Layout.bottomMargin: 2
                        spacing: 2
                        RowLayout {
                            spacing: 6
                            Simbolo { nombre: movimiento.fila.simbolo; color: movimiento.fila.color; tamano: 14 }
                            Label {
                                text: movimiento.fila.etiqueta
                                textFormat: Text.PlainText
                                font.weight: Font.DemiBold
                                color: movimiento.fila.color
                            }
                        }
                        Label {
                            Layout.fillWidth: true
                            text: movimiento.fila.persona
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                        }
                        Label {
                            visible: movimiento.fila.registro !== ""
                            text: movimiento.fila.registro
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: Tema.textoSecundario
                        }
                        Label {
                            text: movimiento.fila.fecha
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            color: Tema.textoSecundario
                        }
                    }
                }
            }
            Item { Layout.preferredHeight: 8 }
        }
    }

    BusyIndicator {
        objectName: "indicadorLlaves"
        anchors.centerIn: parent
        running: pantalla.vm.muestraIndicador
        visible: running
    }
}
