import QtQuick
import QtQuick.Controls
import QtQuick.Layouts

// The "Día" row of the appointment forms: the previous and next day buttons
// (never before today), the day typed as dd/mm/aaaa (Up and Down move it by
// one day) and the day written out.
RowLayout {
    id: fila
    required property var formulario
    spacing: 6

    function textoCorto(): string {
        const p = fila.formulario.fechaIso.split("-")
        return p.length === 3 ? p[2] + "/" + p[1] + "/" + p[0] : ""
    }

    Label {
        Layout.preferredWidth: 90
        text: "Día"
        textFormat: Text.PlainText
    }
    ToolButton {
        objectName: "diaAnterior"
        enabled: fila.formulario.puedeRetroceder
        icon.name: "go-previous"
        text: "Día anterior"
        display: AbstractButton.IconOnly
        ToolTip.visible: hovered
        ToolTip.text: "Día anterior"
        onClicked: fila.formulario.moverDia(-1)
    }
    TextField {
        id: campo
        maximumLength: 10
        objectName: "campoDia"
        Layout.preferredWidth: 120
        text: fila.textoCorto()
        placeholderText: "dd/mm/aaaa"
        Accessible.name: "Día"
        inputMethodHints: Qt.ImhDate
        onEditingFinished: {
            if (!fila.formulario.ponerFechaTexto(campo.text))
                campo.text = fila.textoCorto()
        }
        Keys.onUpPressed: fila.formulario.moverDia(1)
        Keys.onDownPressed: fila.formulario.moverDia(-1)
        Connections {
            target: fila.formulario
            function onFechaChanged() {
                campo.text = fila.textoCorto()
            }
        }
    }
    ToolButton {
        objectName: "diaSiguiente"
        icon.name: "go-next-symbolic"
        text: "Día siguiente"
        display: AbstractButton.IconOnly
        ToolTip.visible: hovered
        ToolTip.text: "Día siguiente"
        onClicked: fila.formulario.moverDia(1)
    }
    Label {
        objectName: "textoDia"
        Layout.fillWidth: true
        text: fila.formulario.textoFecha
        textFormat: Text.PlainText
        opacity: 0.7
        elide: Text.ElideRight
    }
}
