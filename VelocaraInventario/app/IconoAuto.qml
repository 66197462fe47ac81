import QtQuick
import QtQuick.Shapes
import VelocaraInventario

// The car mark of the sign-in header, drawn so that it needs no icon font.
Item {
    id: icono
    property color color: Tema.acento
    implicitWidth: 64
    implicitHeight: 44

    Shape {
        anchors.fill: parent
        ShapePath {
            strokeWidth: 0
            fillColor: icono.color
            startX: 4; startY: 30
            PathLine { x: 10; y: 16 }
            PathLine { x: 20; y: 6 }
            PathLine { x: 44; y: 6 }
            PathLine { x: 54; y: 16 }
            PathLine { x: 60; y: 30 }
            PathLine { x: 60; y: 36 }
            PathLine { x: 4; y: 36 }
        }
    }
    Rectangle { x: 12; y: 30; width: 12; height: 12; radius: 6; color: icono.color; border.color: Tema.blanco; border.width: 2 }
    Rectangle { x: 40; y: 30; width: 12; height: 12; radius: 6; color: icono.color; border.color: Tema.blanco; border.width: 2 }
    Rectangle { x: 22; y: 10; width: 9; height: 7; color: Tema.blanco; opacity: 0.8 }
    Rectangle { x: 33; y: 10; width: 9; height: 7; color: Tema.blanco; opacity: 0.8 }
}
