pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Escanear NFC": reads a unit's tag and opens the unit's full sheet. This
// computer has no NFC reader: the button stays disabled and the notice says
// so; a link that a reader reports is looked up all the same.
Page {
    id: pantalla
    objectName: "escanearNFC"
    title: "Escanear NFC"
    readonly property EscanearNFCViewModel vm: Aplicacion.control.nuevoEscaner()

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
    }

    Component {
        id: pantallaFicha
        FichaCompletaNFCView {}
    }
    Connections {
        target: pantalla.vm
        function onMostrarFicha(vehiculo: var) {
            const vista = pantalla.StackView.view
            if (vista)
                vista.push(pantallaFicha, {vehiculo: vehiculo})
        }
    }

    ColumnLayout {
        width: Math.min(560, pantalla.width - 2 * Tema.margen)
        x: (pantalla.width - width) / 2
        y: Tema.margen
        spacing: 16

        ColumnLayout {
            Layout.fillWidth: true
            Layout.topMargin: 12
            Layout.bottomMargin: 12
            spacing: 16
            Simbolo {
                Layout.alignment: Qt.AlignHCenter
                nombre: "wave.3.right.circle"
                color: Tema.azul
                tamano: 48
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: "Acerca al lector la etiqueta NFC pegada en la unidad para ver toda su información."
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.textoSecundario
            }
            Button {
                objectName: "botonEscanear"
                Layout.alignment: Qt.AlignHCenter
                highlighted: true
                enabled: pantalla.vm.puedeEscanear
                icon.name: pantalla.vm.ocupado ? "" : "network-wireless-symbolic"
                text: pantalla.vm.textoBoton // texto propio
                onClicked: pantalla.vm.escanear()
            }
            BusyIndicator {
                objectName: "indicadorEscaneo"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredHeight: 28
                visible: pantalla.vm.ocupado
                running: visible
            }
            Label {
                objectName: "avisoSinLector"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: pantalla.vm.aviso
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                font.pixelSize: 12
                color: Tema.textoSecundario
            }
        }

        RowLayout {
            objectName: "errorEscaneo"
            visible: pantalla.vm.hayError
            Layout.fillWidth: true
            spacing: 6
            Simbolo { nombre: "exclamationmark.triangle.fill"; color: Tema.rojo; tamano: 16 }
            Label {
                objectName: "textoErrorEscaneo"
                Layout.fillWidth: true
                text: pantalla.vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }
        }
    }
}
