import QtQuick

// One window with one label, the size of the program's.
Window {
    width: 1100
    height: 760
    visible: true
    Text {
        anchors.centerIn: parent
        text: "Velocara Inventario"
    }
}
