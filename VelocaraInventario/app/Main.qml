import QtQuick
import QtQuick.Controls

ApplicationWindow {
    width: 1100
    height: 760
    minimumWidth: 900
    minimumHeight: 640
    visible: true
    title: "Velocara Inventario"
}
