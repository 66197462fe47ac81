pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Unidad lista": the end of every intake flow. Confirms the creation, shows
// the reference and the server's warnings, and offers to program the unit's
// NFC tag now. "Listo" (or going back) closes it.
Page {
    id: pantalla
    objectName: "vehiculoCreado"
    title: "Unidad lista"
    property string ref
    // The unit's link; "" when the server sent none or it is not an address.
    property string url
    property var advertencias: []
    readonly property string urlEtiqueta: Aplicacion.control.urlValida(pantalla.url)

    // "Listo" or going back; a sheet that shows this page closes on it.
    signal terminado()

    function terminar() {
        pantalla.terminado()
        const vista = pantalla.StackView.view
        if (vista)
            vista.pop()
    }

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.terminar()
    }

    TeclaPredeterminada { boton: botonListo }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: Math.min(680, desplazable.availableWidth - 2 * Tema.margen)
            x: (desplazable.availableWidth - width) / 2
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            SeccionFormulario {
                RowLayout {
                    spacing: 8
                    Simbolo { nombre: "checkmark.circle.fill"; color: Tema.verde; tamano: 22 }
                    Label {
                        objectName: "textoCreado"
                        text: "Vehículo creado"
                        textFormat: Text.PlainText
                        font.pixelSize: 17
                        font.bold: true
                        color: Tema.verde
                    }
                }
                Label {
                    objectName: "textoReferencia"
                    text: "Referencia " + pantalla.ref
                    textFormat: Text.PlainText
                }
                Repeater {
                    model: pantalla.advertencias
                    RowLayout {
                        id: aviso
                        required property string modelData
                        required property int index
                        objectName: "advertencia_" + aviso.index
                        Layout.fillWidth: true
                        spacing: 6
                        Simbolo { nombre: "exclamationmark.triangle.fill"; color: Tema.naranja; tamano: 14 }
                        Label {
                            Layout.fillWidth: true
                            text: aviso.modelData
                            textFormat: Text.PlainText
                            wrapMode: Text.WordWrap
                            font.pixelSize: 12
                            color: Tema.naranja
                        }
                    }
                }
            }

            SeccionFormulario {
                objectName: "seccionEtiquetaCreado"
                encabezado: "Etiqueta NFC de la unidad"
                pie: "Programa la etiqueta ahora y pégala en la unidad: queda lista para tomar y entregar llaves desde el primer día. Si prefieres, hazlo después desde Ubicación y llaves."
                ProgramarNFCControles {
                    visible: pantalla.urlEtiqueta !== ""
                    url: pantalla.urlEtiqueta
                }
                Label {
                    objectName: "textoSinEnlace"
                    visible: pantalla.urlEtiqueta === ""
                    Layout.fillWidth: true
                    text: "Podrás programar la etiqueta desde \"Ubicación y llaves\"."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
            }

            Button {
                id: botonListo
                objectName: "botonListo"
                Layout.fillWidth: true
                text: "Listo"
                font.bold: true
                highlighted: true
                onClicked: pantalla.terminar()
            }
            Item { Layout.preferredHeight: 8 }
        }
    }
}
