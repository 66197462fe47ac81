import QtQuick

// One action of a list row as screen readers and automation see it: a button
// named after the action, in the accessibility tree while the row is at rest
// (the row's menu, where the mouse and the keyboard find the same action,
// exists only while it is open), whose press runs the action. It draws
// nothing and takes no clicks nor the keyboard focus.
Item {
    id: accion
    required property string nombre
    signal presionada()

    width: 1
    height: 1
    Accessible.role: Accessible.Button
    Accessible.name: accion.nombre
    Accessible.onPressAction: accion.presionada()
}
