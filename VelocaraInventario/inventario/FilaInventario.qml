import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// One vehicle of the full inventory list. Browsing, a tap opens the vehicle
// and a swipe to the left offers "Vendido" (not for a sold vehicle) and
// "Eliminar"; selecting, a tap selects or deselects it. Its texts come from
// the list's roles.
SwipeDelegate {
    id: fila
    objectName: "filaInventario"

    required property InventarioCompletoViewModel vm
    required property bool soloConsigna
    required property string vehiculoId
    required property string titulo
    required property string referencia
    required property string miniatura
    required property string tituloEstado
    required property color colorEstado
    required property bool vendido
    required property string precioLista
    required property string asesorConsigna
    required property string vendidoPor
    required property string taller
    required property string tallerQueSeHace
    required property bool seleccionado
    required property bool procesando

    // A tap outside selection mode: the screen opens the vehicle.
    signal abrir(string vehiculoId)

    width: ListView.view ? ListView.view.width : implicitWidth
    enabled: !fila.procesando
    swipe.enabled: !fila.vm.modoSeleccion

    onClicked: {
        if (fila.vm.modoSeleccion)
            fila.vm.alternarSeleccionDe(fila.vehiculoId)
        else
            fila.abrir(fila.vehiculoId)
    }

    // The actions behind the row. The swipe makes them in a context of its
    // own, which Qt 6.4 refuses for bound components; so this file is not
    // bound and the actions name the row by its id.
    // qmllint disable unqualified
    swipe.right: Row {
        x: fila.width - width
        height: fila.height
        Button {
            objectName: "accionVendido"
            height: fila.height
            visible: !fila.vendido
            text: "Vendido"
            palette.button: "#2ea04a"
            palette.buttonText: "white"
            onClicked: {
                fila.swipe.close()
                fila.vm.pedirVenta(fila.vehiculoId)
            }
        }
        Button {
            objectName: "accionEliminar"
            height: fila.height
            text: "Eliminar"
            palette.button: "#e0342b"
            palette.buttonText: "white"
            onClicked: {
                fila.swipe.close()
                fila.vm.pedirEliminacion(fila.vehiculoId)
            }
        }
    }
    // qmllint enable unqualified

    contentItem: RowLayout {
        spacing: 12
        Simbolo {
            visible: fila.vm.modoSeleccion
            nombre: fila.seleccionado ? "checkmark.circle.fill" : "circle"
            color: fila.seleccionado ? "#006ee6" : "gray"
            tamano: 20
        }
        ThumbnailImageView {
            Layout.preferredWidth: 56
            Layout.preferredHeight: 56
            tamano: Qt.size(56, 56)
            radio: 8
            url: fila.miniatura
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2
            Label {
                Layout.fillWidth: true
                text: fila.titulo
                textFormat: Text.PlainText
                font.pixelSize: 15
                font.weight: Font.Medium
                elide: Text.ElideRight
            }
            Label {
                text: fila.referencia
                textFormat: Text.PlainText
                font.pixelSize: 12
                opacity: 0.6
            }
            Row {
                visible: fila.soloConsigna
                spacing: 4
                Simbolo {
                    nombre: fila.asesorConsigna !== "" ? "person.fill" : "person.fill.questionmark"
                    color: fila.asesorConsigna !== "" ? "gray" : "#e88400"
                    tamano: 12
                }
                Label {
                    text: fila.asesorConsigna !== "" ? fila.asesorConsigna : "Sin asesor · toca para agregarlo"
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: fila.asesorConsigna !== "" ? "gray" : "#e88400"
                }
            }
            Row {
                visible: fila.vendidoPor !== ""
                spacing: 4
                opacity: 0.6
                Simbolo {
                    nombre: "person.fill"
                    tamano: 12
                }
                Label {
                    text: fila.vendidoPor
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                }
            }
            Row {
                visible: fila.taller !== ""
                spacing: 4
                Simbolo {
                    nombre: "wrench.and.screwdriver.fill"
                    color: "#e88400"
                    tamano: 12
                }
                Label {
                    text: fila.taller
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: "#e88400"
                }
            }
            Label {
                Layout.fillWidth: true
                visible: fila.taller !== ""
                text: fila.tallerQueSeHace
                textFormat: Text.PlainText
                font.pixelSize: 11
                opacity: 0.6
                elide: Text.ElideRight
                maximumLineCount: 1
            }
            Label {
                visible: fila.precioLista !== ""
                text: fila.precioLista
                textFormat: Text.PlainText
                font.pixelSize: 12
                opacity: 0.6
            }
        }
        BusyIndicator {
            visible: fila.procesando
            running: visible
            Layout.preferredWidth: 28
            Layout.preferredHeight: 28
        }
        // The status badge.
        Label {
            visible: !fila.procesando
            text: fila.tituloEstado
            textFormat: Text.PlainText
            color: fila.colorEstado
            font.pixelSize: 11
            font.weight: Font.DemiBold
            leftPadding: 8
            rightPadding: 8
            topPadding: 4
            bottomPadding: 4
            background: Rectangle {
                radius: height / 2
                color: Qt.rgba(fila.colorEstado.r, fila.colorEstado.g, fila.colorEstado.b, 0.15)
            }
        }
    }
}
