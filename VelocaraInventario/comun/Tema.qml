pragma Singleton
import QtQuick

// The one place screens take colours and sizes from: the desktop's own palette
// for the window's colours, and the named status colours (the same names and
// values as ColoresSistema.h on the C++ side). Screens never write a colour.
QtObject {
    readonly property SystemPalette paleta: SystemPalette { colorGroup: SystemPalette.Active }
    readonly property SystemPalette paletaInactiva: SystemPalette { colorGroup: SystemPalette.Disabled }

    readonly property color fondo: paleta.window
    readonly property color base: paleta.base
    readonly property color baseAlterna: paleta.alternateBase
    readonly property color texto: paleta.windowText
    readonly property color textoSecundario: Qt.rgba(paleta.windowText.r, paleta.windowText.g, paleta.windowText.b, 0.65)
    readonly property color acento: paleta.highlight
    readonly property color textoAcento: paleta.highlightedText
    readonly property color borde: paleta.mid
    readonly property color resaltado: Qt.rgba(paleta.highlight.r, paleta.highlight.g, paleta.highlight.b, 0.12)
    // Cards and strips on the window's background, and their pressed state.
    readonly property color tarjeta: paleta.alternateBase
    readonly property color tarjetaPresionada: paleta.midlight
    readonly property color textoTenue: Qt.rgba(paleta.windowText.r, paleta.windowText.g, paleta.windowText.b, 0.45)
    readonly property color enlace: paleta.highlight
    // The keyboard focus mark around cards and rows.
    readonly property color foco: paleta.highlight

    // Status colours.
    readonly property color verde: "#2ea04a"
    readonly property color naranja: "#e88400"
    readonly property color azul: "#006ee6"
    readonly property color rojo: "#e0342b"
    readonly property color morado: "#9b4dd0"
    readonly property color indigo: "#5856d6"
    readonly property color turquesa: "#1f9eb4"
    readonly property color secundario: "#808086"
    readonly property color peligro: rojo
    readonly property color exito: verde
    readonly property color advertencia: naranja
    readonly property color blanco: "#ffffff"
    readonly property color gris: "#8e8e93"
    readonly property color amarillo: "#ffcc00" // principal-photo star, flash on

    // A status colour by the name the server or a view model gives it.
    function colorDeNombre(nombre: string): color {
        switch (nombre) {
        case "orange": return naranja
        case "green": return verde
        case "red": return rojo
        case "blue": return azul
        case "teal": return turquesa
        case "purple": return morado
        }
        return gris
    }

    // Spacing and sizes shared by every screen.
    readonly property int margen: 16
    readonly property int espacio: 8
    readonly property int radio: 6
    readonly property int tamIcono: 22
    readonly property int anchoEtiqueta: 170
}
