pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// The one day picker of both modules: a day field with its visible label (above
// it, or beside it with `alLado`), the chosen day as text, and a month grid
// that only offers days between `minimo` and `maximo`. `fecha` is bound to the
// form's day (a local midnight), which `elegido` sets. A click on an allowed
// day chooses it; arrow keys move the marked day, Enter chooses it, Page
// Up/Down change the month, Escape closes the grid.
// The grid is six weeks of plain cells (Qt's MonthGrid sets context
// properties on its delegates, which Qt rejects with a warning per cell).
GridLayout {
    id: selector
    property string etiqueta: "Día"
    property bool alLado: false
    property real anchoEtiqueta: Tema.anchoEtiqueta
    property date fecha: new Date()
    property date minimo: new Date(1900, 0, 1)
    property date maximo: new Date(2100, 0, 1)
    signal elegido(date dia)
    // The day, as the form's unsaved input reads it (`CambiosFormulario`),
    // and the user's choices, counted.
    readonly property date valorFormulario: selector.fecha
    // What the question before leaving calls it (`QueSePierde`).
    readonly property string loQueGuarda: "dia"
    property int ediciones: 0

    columns: selector.alLado ? 2 : 1
    rowSpacing: 4
    columnSpacing: Tema.espacio

    // Days are compared as the millisecond count of their local midnight.
    function soloDia(d) {
        return new Date(d.getFullYear(), d.getMonth(), d.getDate())
    }
    function permitido(d) {
        const dia = selector.soloDia(d).getTime()
        return dia >= selector.soloDia(selector.minimo).getTime()
                && dia <= selector.soloDia(selector.maximo).getTime()
    }
    function texto(d) {
        return d.toLocaleDateString(Qt.locale("es_MX"), "dddd d 'de' MMMM 'de' yyyy")
    }

    Label {
        textFormat: Text.PlainText
        Layout.preferredWidth: selector.alLado ? selector.anchoEtiqueta : -1
        text: selector.etiqueta
        font.bold: !selector.alLado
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
        readonly property string nombreAccesible: selector.etiqueta
        property date cursor: new Date()
        // The first cell of the grid: the week's first day on or before the 1st.
        readonly property date inicio: {
            const primero = new Date(calendario.cursor.getFullYear(), calendario.cursor.getMonth(), 1)
            const atras = (primero.getDay() - Qt.locale().firstDayOfWeek + 7) % 7
            return new Date(primero.getFullYear(), primero.getMonth(), 1 - atras)
        }
        x: boton.x
        y: boton.y + boton.height
        width: Math.max(boton.width, 320)
        // Kept inside the window when the field sits near its bottom.
        margins: Tema.espacio
        modal: true
        focus: true
        padding: Tema.espacio

        function mover(dias) {
            const d = new Date(calendario.cursor.getFullYear(), calendario.cursor.getMonth(),
                               calendario.cursor.getDate() + dias)
            if (selector.permitido(d))
                calendario.cursor = d
        }
        function mes(paso) {
            const d = new Date(calendario.cursor.getFullYear(), calendario.cursor.getMonth() + paso, 1)
            if (selector.permitido(d))
                calendario.cursor = d
            else if (paso < 0 && selector.soloDia(selector.minimo).getTime() > d.getTime())
                calendario.cursor = selector.soloDia(selector.minimo)
            else if (paso > 0)
                calendario.cursor = selector.soloDia(selector.maximo)
        }
        // The form stores the day; `fecha` follows it through its binding.
        function elegir(d) {
            if (!selector.permitido(d))
                return
            ++selector.ediciones
            selector.elegido(selector.soloDia(d))
            calendario.close()
        }

        ColumnLayout {
            anchors.fill: parent
            focus: true
            Accessible.role: Accessible.Table
            Accessible.name: selector.etiqueta
            Keys.onLeftPressed: calendario.mover(-1)
            Keys.onRightPressed: calendario.mover(1)
            Keys.onUpPressed: calendario.mover(-7)
            Keys.onDownPressed: calendario.mover(7)
            Keys.onReturnPressed: calendario.elegir(calendario.cursor)
            Keys.onEnterPressed: calendario.elegir(calendario.cursor)
            Keys.onSpacePressed: calendario.elegir(calendario.cursor)
            Keys.onPressed: evento => {
                if (evento.key === Qt.Key_PageUp || evento.key === Qt.Key_PageDown) {
                    calendario.mes(evento.key === Qt.Key_PageUp ? -1 : 1)
                    evento.accepted = true
                }
            }
            RowLayout {
                ToolButton {
                    objectName: "mesAnterior"
                    icon.name: "go-previous"
                    // Drawn in the text's colour: the theme's own arrow is a
                    // pale grey that reads as disabled on a flat button.
                    icon.color: palette.buttonText
                    focusPolicy: Qt.NoFocus
                    Accessible.name: "Mes anterior"
                    onClicked: calendario.mes(-1)
                }
                Label {
                    objectName: "tituloMes"
                    textFormat: Text.PlainText
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: calendario.cursor.toLocaleDateString(Qt.locale("es_MX"), "MMMM yyyy")
                    font.bold: true
                }
                ToolButton {
                    objectName: "mesSiguiente"
                    icon.name: "go-next"
                    icon.color: palette.buttonText
                    focusPolicy: Qt.NoFocus
                    Accessible.name: "Mes siguiente"
                    onClicked: calendario.mes(1)
                }
            }
            Grid {
                id: rejilla
                objectName: "rejillaDias"
                Layout.fillWidth: true
                columns: 7
                readonly property real ancho: width / 7
                Repeater {
                    model: 7
                    delegate: Label {
                        id: cabecera
                        required property int index
                        width: rejilla.ancho
                        textFormat: Text.PlainText
                        horizontalAlignment: Text.AlignHCenter
                        color: Tema.textoSecundario
                        text: Qt.locale().dayName((Qt.locale().firstDayOfWeek + cabecera.index) % 7, Locale.ShortFormat)
                    }
                }
                Repeater {
                    model: 42
                    delegate: Label {
                        id: celda
                        required property int index
                        readonly property date dia: new Date(calendario.inicio.getFullYear(), calendario.inicio.getMonth(),
                                                             calendario.inicio.getDate() + celda.index)
                        readonly property bool delMes: celda.dia.getMonth() === calendario.cursor.getMonth()
                        readonly property bool valido: celda.delMes && selector.permitido(celda.dia)
                        readonly property bool actual: celda.dia.getTime() === selector.soloDia(calendario.cursor).getTime()
                        objectName: celda.delMes ? "dia_" + celda.dia.getDate() : ""
                        width: rejilla.ancho
                        height: 32
                        textFormat: Text.PlainText
                        text: celda.dia.getDate()
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                        enabled: celda.valido
                        opacity: celda.valido ? 1 : 0.3
                        color: celda.actual ? Tema.textoAcento : Tema.texto
                        Accessible.role: Accessible.Button
                        Accessible.name: selector.texto(celda.dia)
                        Accessible.onPressAction: calendario.elegir(celda.dia)
                        background: Rectangle {
                            radius: Tema.radio
                            color: celda.actual ? Tema.acento : "transparent"
                        }
                        TapHandler {
                            onTapped: calendario.elegir(celda.dia)
                        }
                        HoverHandler {
                            cursorShape: Qt.PointingHandCursor
                        }
                    }
                }
            }
        }
    }
}
