pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import VelocaraInventario

// "Ordenar": the sort order of an inventory list and the reset to the default
// order. It only writes its list's filters; the list reloads when they change.
ToolButton {
    id: boton
    objectName: "filtrosInventarioMenu"
    required property ListaInventario lista

    Accessible.name: "Ordenar"
    // Pressed through accessibility, it opens its menu as a click does.
    Accessible.onPressAction: menu.open()
    ToolTip.visible: hovered
    ToolTip.text: "Ordenar"
    implicitWidth: 40
    onClicked: menu.open()

    Simbolo {
        objectName: "simboloOrden"
        anchors.centerIn: parent
        nombre: boton.lista.simboloOrden
        tamano: 20
    }

    Menu {
        id: menu
        objectName: "menuOrden"
        y: boton.height

        MenuItem {
            text: "Ordenar por"
            enabled: false
        }
        Repeater {
            model: boton.lista.ordenesMenu
            // One order of many: each entry drawn as a radio item.
            delegate: MenuItem {
                id: opcionOrden
                required property var modelData
                text: modelData.titulo // texto propio
                checkable: true
                checked: boton.lista.ordenCodigo === modelData.codigo
                indicator: Rectangle {
                    objectName: "indicadorOpcion"
                    implicitWidth: 14
                    implicitHeight: 14
                    x: opcionOrden.mirrored ? opcionOrden.width - width - opcionOrden.rightPadding : opcionOrden.leftPadding
                    y: opcionOrden.topPadding + (opcionOrden.availableHeight - height) / 2
                    radius: width / 2
                    color: Tema.base
                    border.color: Tema.borde
                    Rectangle {
                        anchors.centerIn: parent
                        width: 6
                        height: 6
                        radius: 3
                        color: Tema.texto
                        visible: opcionOrden.checked
                    }
                }
                onTriggered: boton.lista.elegirOrden(modelData.codigo)
            }
        }
        MenuSeparator {
            visible: !boton.lista.filtrosPredeterminados
            height: visible ? implicitHeight : 0
        }
        MenuItem {
            objectName: "restablecerOrden"
            text: "Restablecer orden"
            visible: !boton.lista.filtrosPredeterminados
            height: visible ? implicitHeight : 0
            palette.windowText: Tema.peligro
            onTriggered: boton.lista.restablecerOrden()
        }
    }
}
