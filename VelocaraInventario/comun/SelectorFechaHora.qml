import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// A date-and-time field: the shared day picker for its day, beside its label,
// and the hour and the minute under it. `fecha` is the day (a local
// midnight), `hora` and `minuto` the time; every change the user makes is
// reported whole through `elegido`, and the form's bindings bring it back.
ColumnLayout {
    id: control
    property string etiqueta
    property real anchoEtiqueta: Tema.anchoEtiqueta
    property date fecha: new Date()
    property int hora: 9
    property int minuto: 0
    property date minimo: new Date(1900, 0, 1)
    property date maximo: new Date(2100, 0, 1)
    signal elegido(date dia, int hora, int minuto)

    spacing: 4

    function dosCifras(n) {
        return (n < 10 ? "0" : "") + n
    }

    SelectorDia {
        objectName: control.objectName !== "" ? control.objectName + ":dia" : ""
        Layout.fillWidth: true
        alLado: true
        anchoEtiqueta: control.anchoEtiqueta
        etiqueta: control.etiqueta
        fecha: control.fecha
        minimo: control.minimo
        maximo: control.maximo
        onElegido: dia => control.elegido(dia, control.hora, control.minuto)
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: Tema.espacio
        Label {
            Layout.preferredWidth: control.anchoEtiqueta
            text: "Hora"
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignRight
        }
        SpinBox {
            id: cajaHora
            objectName: control.objectName !== "" ? control.objectName + ":hora" : ""
            from: 0
            to: 23
            value: control.hora
            editable: true
            wrap: true
            textFromValue: (valor, region) => control.dosCifras(valor)
            valueFromText: (texto, region) => parseInt(texto, 10)
            Accessible.name: control.etiqueta + ": hora"
            // Its own text field, so that the number typed is a named field too.
            contentItem: TextInput {
                text: cajaHora.displayText
                font: cajaHora.font
                color: cajaHora.palette.text
                selectionColor: cajaHora.palette.highlight
                selectedTextColor: cajaHora.palette.highlightedText
                horizontalAlignment: Qt.AlignHCenter
                verticalAlignment: Qt.AlignVCenter
                readOnly: !cajaHora.editable
                validator: cajaHora.validator
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 2
                Accessible.role: Accessible.EditableText
                Accessible.name: control.etiqueta + ": hora"
            }
            onValueModified: control.elegido(control.fecha, cajaHora.value, control.minuto)
        }
        Label {
            text: ":"
            textFormat: Text.PlainText
        }
        SpinBox {
            id: cajaMinuto
            objectName: control.objectName !== "" ? control.objectName + ":minuto" : ""
            from: 0
            to: 59
            value: control.minuto
            editable: true
            wrap: true
            textFromValue: (valor, region) => control.dosCifras(valor)
            valueFromText: (texto, region) => parseInt(texto, 10)
            Accessible.name: control.etiqueta + ": minutos"
            // Its own text field, so that the number typed is a named field too.
            contentItem: TextInput {
                text: cajaMinuto.displayText
                font: cajaMinuto.font
                color: cajaMinuto.palette.text
                selectionColor: cajaMinuto.palette.highlight
                selectedTextColor: cajaMinuto.palette.highlightedText
                horizontalAlignment: Qt.AlignHCenter
                verticalAlignment: Qt.AlignVCenter
                readOnly: !cajaMinuto.editable
                validator: cajaMinuto.validator
                inputMethodHints: Qt.ImhDigitsOnly
                maximumLength: 2
                Accessible.role: Accessible.EditableText
                Accessible.name: control.etiqueta + ": minutos"
            }
            onValueModified: control.elegido(control.fecha, control.hora, cajaMinuto.value)
        }
        Item {
            Layout.fillWidth: true
        }
    }
}
