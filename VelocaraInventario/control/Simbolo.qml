import QtQuick
import QtQuick.Controls

// A named symbol drawn as a glyph of the installed fonts. The name is the
// data the screens pass; unknown names show a dot.
Label {
    id: simbolo
    property string nombre
    readonly property var glifos: ({
        "building.2.fill": "\u2302",
        "steeringwheel": "\u2638",
        "wrench.and.screwdriver.fill": "\u2692",
        "arrow.triangle.turn.up.right.diamond.fill": "\u27A6",
        "person.crop.circle.badge.checkmark": "\u263B",
        "person.fill": "\u263A",
        "person.fill.questionmark": "\u263A?",
        "checklist": "\u2611",
        "xmark.circle": "\u2297",
        "checkmark.circle": "\u2713",
        "checkmark.circle.fill": "\u2714",
        "circle": "\u25CB",
        "minus.circle": "\u2296",
        "printer": "\u25A4",
        "doc.text.magnifyingglass": "\u2315",
        "line.3.horizontal.decrease.circle": "\u229C",
        "line.3.horizontal.decrease.circle.fill": "\u25C9"
    })
    text: simbolo.glifos[simbolo.nombre] ?? "\u2022"
    textFormat: Text.PlainText
}
