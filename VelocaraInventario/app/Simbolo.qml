import QtQuick
import QtQuick.Shapes

// A symbol by its name, drawn with glyphs the desktop's usual fonts carry (the
// bell is drawn, no usual font has one).
Item {
    id: simbolo
    property string nombre
    property color color: "#202124"
    property real tamano: 20

    readonly property var glifos: ({
        "text.alignleft": "\u2630",
        "barcode.viewfinder": "\u25A5",
        "square.and.pencil": "\u270E",
        "square.stack.3d.up": "\u2750",
        "mappin.and.ellipse": "\u25C9",
        "wave.3.right.circle": "\u224B",
        "calendar.badge.clock": "\u25F7",
        "calendar.badge.plus": "\u271A",
        "calendar.badge.minus": "\u2212",
        "person.badge.key.fill": "\u26B7",
        "key.fill": "\u26B7",
        "list.bullet.rectangle": "\u2637",
        "photo.stack": "\u25A3",
        "dollarsign.circle": "$",
        "building.2.fill": "\u2302",
        "chevron.right": "\u203A",
        "person.crop.circle": "\u25CE",
        "arrow.uturn.backward.circle.fill": "\u21A9",
        "exclamationmark.triangle.fill": "\u26A0",
        "message.fill": "\u2709",
        "ellipsis.circle": "\u22EF",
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
    readonly property bool esCampana: simbolo.nombre === "bell" || simbolo.nombre === "bell.fill"

    implicitWidth: simbolo.tamano
    implicitHeight: simbolo.tamano

    Text {
        anchors.centerIn: parent
        visible: !simbolo.esCampana
        text: simbolo.glifos[simbolo.nombre] ?? "\u25CF"
        color: simbolo.color
        font.pixelSize: simbolo.tamano
    }

    // The clapper under the bell.
    Rectangle {
        visible: simbolo.esCampana
        x: simbolo.width / 2 - width / 2
        y: simbolo.height / 2 + simbolo.tamano * 0.33
        width: simbolo.tamano * 0.22
        height: width
        radius: width / 2
        color: simbolo.color
    }

    Shape {
        visible: simbolo.esCampana
        anchors.centerIn: parent
        width: 20
        height: 20
        scale: simbolo.tamano / 20
        ShapePath {
            strokeColor: simbolo.color
            strokeWidth: 1.6
            fillColor: simbolo.nombre === "bell.fill" ? simbolo.color : "transparent"
            startX: 10; startY: 2.5
            PathCubic { x: 15; y: 8.5; control1X: 13.5; control1Y: 2.5; control2X: 15; control2Y: 5 }
            PathLine { x: 15; y: 12.5 }
            PathLine { x: 17.5; y: 15.5 }
            PathLine { x: 2.5; y: 15.5 }
            PathLine { x: 5; y: 12.5 }
            PathLine { x: 5; y: 8.5 }
            PathCubic { x: 10; y: 2.5; control1X: 5; control1Y: 5; control2X: 6.5; control2Y: 2.5 }
        }
    }
}
