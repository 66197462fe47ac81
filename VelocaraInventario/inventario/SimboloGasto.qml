import QtQuick
import QtQuick.Controls

// The blue mark of an expense category, drawn from the category's symbol name.
Label {
    id: marca
    property string simbolo: ""
    horizontalAlignment: Text.AlignHCenter
    color: "#1f6fd1"
    font.pixelSize: 18
    text: marca.simbolo === "wrench.and.screwdriver.fill" ? "🔧"
        : marca.simbolo === "paintbrush.fill" ? "🖌"
        : marca.simbolo === "sparkles" ? "✨"
        : marca.simbolo === "fuelpump.fill" ? "⛽" : "⋯"
}
