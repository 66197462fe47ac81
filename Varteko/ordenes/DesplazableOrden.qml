import QtQuick
import QtQuick.Controls

// The scrolling body of an order form: whatever takes the keyboard focus
// inside it (Tab, Shift+Tab) is scrolled into view.
ScrollView {
    id: desplazable
    clip: true
    contentWidth: availableWidth

    function mostrar(item) {
        const vista = desplazable.contentItem
        if (!item || !vista || !vista.contentItem) // qmllint disable
            return
        let p = item
        while (p && p !== vista.contentItem)
            p = p.parent
        if (!p)
            return
        const y = item.mapToItem(vista.contentItem, 0, 0).y
        const margen = 12
        if (y < vista.contentY + margen)
            vista.contentY = Math.max(0, y - margen)
        else if (y + item.height > vista.contentY + vista.height - margen)
            vista.contentY = Math.max(0, Math.min(vista.contentHeight - vista.height, y + item.height - vista.height + margen))
    }

    Connections {
        target: desplazable.Window.window
        function onActiveFocusItemChanged() {
            desplazable.mostrar(desplazable.Window.window.activeFocusItem)
        }
    }
}
