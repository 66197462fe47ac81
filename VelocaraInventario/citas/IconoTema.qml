import QtQuick
import QtQuick.Controls.impl
import VelocaraInventario

// An icon of the desktop's icon theme, drawn in one colour (none: its own colours).
IconImage {
    property string nombre
    property color tinte: "transparent"
    name: nombre
    color: tinte
    sourceSize.width: Tema.tamIcono
    sourceSize.height: Tema.tamIcono
    fillMode: Image.PreserveAspectFit
}
