import QtQuick 2.15
import QtQuick.Layouts 1.15
import "atajos.mjs" as Atajos

// The shortcut tiles of Velocara Inventario: each opens one of the
// application's intake screens through its URL. Plain Qt Quick only, so the
// same file runs on the desktop shell and in the `qml` viewer.
Item {
    id: raiz

    implicitWidth: fila.implicitWidth + 24
    implicitHeight: fila.implicitHeight + 24
    Layout.minimumWidth: raiz.implicitWidth
    Layout.minimumHeight: raiz.implicitHeight
    Layout.preferredWidth: raiz.implicitWidth
    Layout.preferredHeight: raiz.implicitHeight

    Row {
        id: fila
        anchors.centerIn: parent
        spacing: 12

        Repeater {
            model: Atajos.atajos

            delegate: AtajoVista {
                required property var modelData

                objectName: modelData.kind
                icono: modelData.icono
                titulo: modelData.titulo
                color: modelData.color
                url: modelData.url
            }
        }
    }
}
