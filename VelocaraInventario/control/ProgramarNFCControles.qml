import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The tag programming rows of a section: the lock switch and the write
// button (or, without an NFC writer, the notice that says so) and the result
// of the last attempt. `alProgramar` follows every programmed tag; when
// `vehiculoId` is given the tag is recorded on the server first.
ColumnLayout {
    id: controles
    objectName: "controlesNFC"
    property string url
    property string vehiculoId
    signal alProgramar()
    readonly property ControlesNFCViewModel vm: Aplicacion.control.nuevosControlesNFC()
    spacing: 6
    Layout.fillWidth: true

    Binding { target: controles.vm; property: "url"; value: controles.url }
    Binding { target: controles.vm; property: "vehiculoId"; value: controles.vehiculoId }
    Connections {
        target: controles.vm
        function onAlProgramar() { controles.alProgramar() }
    }

    RowLayout {
        visible: controles.vm.disponible
        spacing: 8
        Switch {
            objectName: "interruptorBloquear"
            text: "Bloquear"
            checked: controles.vm.bloquear
            onToggled: controles.vm.bloquear = checked
        }
        Button {
            objectName: "botonProgramarNFC"
            icon.name: "network-wireless-symbolic"
            text: "Programar etiqueta"
            enabled: !controles.vm.trabajando
            onClicked: controles.vm.programar()
        }
    }
    Label {
        objectName: "avisoSinNFC"
        visible: !controles.vm.disponible
        Layout.fillWidth: true
        text: controles.vm.aviso
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        color: Tema.textoSecundario
    }
    RowLayout {
        objectName: "resultadoNFC"
        visible: controles.vm.casoResultado !== ""
        spacing: 6
        Simbolo {
            nombre: controles.vm.casoResultado === "exito" ? "checkmark.circle.fill" : "exclamationmark.triangle.fill"
            color: controles.vm.casoResultado === "exito" ? Tema.verde : Tema.rojo
            tamano: 14
        }
        Label {
            Layout.fillWidth: true
            text: controles.vm.textoResultado
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font.pixelSize: 12
            color: controles.vm.casoResultado === "exito" ? Tema.verde : Tema.rojo
        }
    }
}
