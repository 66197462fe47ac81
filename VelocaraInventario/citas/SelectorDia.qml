pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A day field with its visible label: the chosen day as text, and a month
// grid that only offers days between `minimo` and `maximo`. Arrow keys move
// the day in the grid, Enter chooses it, Escape closes the grid.
ColumnLayout {
    id: selector
    property string etiqueta: "Día"
    property date fecha: new Date()
    property date minimo: new Date(1900, 0, 1)
    property date maximo: new Date(2100, 0, 1)
    signal elegido(date dia)

    spacing: 4

    function soloDia(d: date): date {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate())
    }
    function permitido(d: date): bool {
        const dia = selector.soloDia(d)
        return dia >= selector.soloDia(selector.minimo) && dia <= selector.soloDia(selector.maximo)
    }
    function texto(d: date): string {
        return d.toLocaleDateString(Qt.locale("es_MX"), "dddd d 'de' MMMM 'de' yyyy")
    }

    Label {
        textFormat: Text.PlainText
        text: selector.etiqueta
        font.bold: true
    }
    Button {
        id: boton
        objectName: "botonDia"
        Layout.fillWidth: true
        icon.name: "x-office-calendar"
        text: selector.texto(selector.fecha) // texto propio
        Accessible.name: selector.etiqueta + ": " + boton.text
        onClicked: {
            calendario.cursor = selector.soloDia(selector.fecha)
            calendario.open()
        }
    }

    Popup {
        id: calendario
        objectName: "calendarioDia"
        property date cursor: new Date()
        y: boton.y + boton.height
        width: Math.max(boton.width, 320)
        modal: true
        focus: true
        padding: Tema.espacio

        function mover(dias: int) {
            const d = new Date(calendario.cursor)
            d.setDate(d.getDate() + dias)
            if (selector.permitido(d))
                calendario.cursor = d
        }
        function elegir(d: date) {
            if (!selector.permitido(d))
                return
            selector.fecha = selector.soloDia(d)
            selector.elegido(selector.fecha)
            calendario.close()
        }

        ColumnLayout {
            anchors.fill: parent
            focus: true
            Keys.onLeftPressed: calendario.mover(-1)
            Keys.onRightPressed: calendario.mover(1)
            Keys.onUpPressed: calendario.mover(-7)
            Keys.onDownPressed: calendario.mover(7)
            Keys.onReturnPressed: calendario.elegir(calendario.cursor)
            Keys.onEnterPressed: calendario.elegir(calendario.cursor)
            RowLayout {
                ToolButton {
                    icon.name: "go-previous"
                    Accessible.name: "Mes anterior"
                    onClicked: {
                        const d = new Date(calendario.cursor.getFullYear(), calendario.cursor.getMonth() - 1, 1)
                        calendario.cursor = selector.permitido(d) ? d : selector.soloDia(selector.minimo)
                    }
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: calendario.cursor.toLocaleDateString(Qt.locale("es_MX"), "MMMM yyyy")
                    font.bold: true
                }
                ToolButton {
                    icon.name: "go-next"
                    Accessible.name: "Mes siguiente"
                    onClicked: {
                        const d = new Date(calendario.cursor.getFullYear(), calendario.cursor.getMonth() + 1, 1)
                        calendario.cursor = selector.permitido(d) ? d : selector.soloDia(selector.maximo)
                    }
                }
            }
            DayOfWeekRow {
                Layout.fillWidth: true
            }
            MonthGrid {
                id: rejilla
                objectName: "rejillaDias"
                Layout.fillWidth: true
                year: calendario.cursor.getFullYear()
                month: calendario.cursor.getMonth()
                delegate: Label {
                    textFormat: Text.PlainText
                    id: celda
                    required property var model
                    readonly property bool valido: celda.model.month === rejilla.month
                                                   && selector.permitido(celda.model.date)
                    readonly property bool actual: celda.model.date.getTime() === selector.soloDia(calendario.cursor).getTime()
                    objectName: "dia_" + celda.model.day
                    text: celda.model.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: celda.valido ? 1 : 0.3
                    color: celda.actual ? Tema.textoAcento : Tema.texto
                    background: Rectangle {
                        radius: Tema.radio
                        color: celda.actual ? Tema.acento : "transparent"
                    }
                }
                onClicked: dia => calendario.elegir(dia)
            }
        }
    }
}
