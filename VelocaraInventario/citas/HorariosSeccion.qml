pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The day and its 30-minute slots as the server reports them: only free
// slots can be chosen; the footer says how many are left.
ColumnLayout {
    id: seccion
    required property AgendarCitaViewModel vm
    spacing: Tema.espacio

    Component.onCompleted: seccion.vm.pedirCarga()

    SelectorDia {
        Layout.fillWidth: true
        etiqueta: "Día"
        fecha: seccion.vm.fecha
        minimo: seccion.vm.diaMinimo
        maximo: seccion.vm.diaMaximo
        onElegido: dia => seccion.vm.fecha = dia
    }
    Label {
        textFormat: Text.PlainText
        text: "Horario (cada 30 min)"
        font.bold: true
    }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: seccion.vm.cargando && !seccion.vm.hayDisponibilidad
        running: visible
    }
    GridLayout {
        objectName: "casillas"
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        visible: seccion.vm.muestraGrilla
        columns: Math.max(1, Math.floor(width / 106))
        columnSpacing: Tema.espacio
        rowSpacing: Tema.espacio
        // By count, each slot reading its own data: a new answer or a choice
        // updates the same buttons, so the one clicked or holding the focus
        // stays (a list as the model would make every button again).
        Repeater {
            model: seccion.vm.casillas.length
            delegate: Button {
                id: casilla
                required property int index
                readonly property var modelData: seccion.vm.casillas[casilla.index]
                    ?? ({indice: -1, hora: "", detalle: "", libre: false, ocupada: false, elegida: false, accesible: ""})
                objectName: "casilla_" + casilla.modelData.indice
                Layout.fillWidth: true
                Layout.minimumWidth: 98
                Layout.preferredHeight: 48
                enabled: casilla.modelData.libre
                checkable: true
                checked: casilla.modelData.elegida === true
                highlighted: casilla.modelData.elegida
                Accessible.name: casilla.modelData.accesible
                contentItem: ColumnLayout {
                    spacing: 2
                    Label {
                        textFormat: Text.PlainText
                        Layout.alignment: Qt.AlignHCenter
                        text: casilla.modelData.hora
                        font.weight: Font.DemiBold
                        color: casilla.modelData.elegida ? Tema.textoAcento
                             : casilla.modelData.libre ? Tema.texto : Tema.textoSecundario
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        visible: text !== ""
                        text: casilla.modelData.detalle
                        textFormat: Text.PlainText
                        font.pixelSize: 10
                        color: casilla.modelData.elegida ? Tema.textoAcento : Tema.textoSecundario
                    }
                }
                background: Rectangle {
                    radius: 10
                    border.width: casilla.visualFocus ? 2 : 0
                    border.color: Tema.acento
                    color: casilla.modelData.elegida ? Tema.acento
                         : casilla.modelData.ocupada ? Qt.rgba(Tema.naranja.r, Tema.naranja.g, Tema.naranja.b, 0.18)
                         : Qt.rgba(Tema.borde.r, Tema.borde.g, Tema.borde.b, casilla.modelData.libre ? 0.35 : 0.17)
                }
                onClicked: {
                    seccion.vm.elegir(casilla.modelData.indice)
                    // A click toggles the button on its own: it shows what
                    // the choice holds, chosen again or not.
                    casilla.checked = Qt.binding(() => casilla.modelData.elegida === true)
                }
            }
        }
    }
    Label {
        objectName: "pieHorarios"
        Layout.fillWidth: true
        visible: text !== ""
        text: seccion.vm.pie
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Tema.textoSecundario
    }
}
