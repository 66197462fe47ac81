import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// An order's state as a coloured badge: its icon and title in the state's
// colour over a capsule of the same colour at 15 % opacity. A stored title
// that names no state shows as "Recibido".
Rectangle {
    id: etiqueta
    property string estado
    readonly property string titulo: ApoyoOrdenes.estadoLeido(etiqueta.estado)
    readonly property color tono: Tema[ApoyoOrdenes.colorEstado(etiqueta.estado)]

    implicitWidth: fila.implicitWidth + 16
    implicitHeight: fila.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(etiqueta.tono.r, etiqueta.tono.g, etiqueta.tono.b, 0.15)
    Accessible.role: Accessible.StaticText
    Accessible.name: etiqueta.titulo

    RowLayout {
        id: fila
        anchors.centerIn: parent
        spacing: 4
        Simbolo {
            nombre: ApoyoOrdenes.iconoEstado(etiqueta.estado)
            tamano: 14
            color: etiqueta.tono
        }
        Label {
            objectName: "textoEstado"
            text: etiqueta.titulo
            textFormat: Text.PlainText
            color: etiqueta.tono
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
}
