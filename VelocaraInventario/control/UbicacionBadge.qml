import QtQuick
import VelocaraInventario
import QtQuick.Controls

// Where a unit is, in two lines: the kind of place with its symbol and
// colour, and (away from the branch) destination, key holder and time out,
// red once the unit is overdue. `ubicacion` is the lists' "ubicacion" role.
Column {
    id: badge
    property var ubicacion: ({})
    spacing: 2

    Row {
        spacing: 4
        Simbolo {
            nombre: badge.ubicacion.simbolo ?? "building.2.fill"
            color: badge.ubicacion.color ?? Tema.verde
            tamano: 12
        }
        Label {
            text: badge.ubicacion.titulo ?? "En sucursal"
            textFormat: Text.PlainText
            color: badge.ubicacion.color ?? Tema.verde
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }
    }
    Label {
        visible: badge.ubicacion.segundaLinea ?? false
        width: badge.width
        text: badge.ubicacion.texto ?? ""
        textFormat: Text.PlainText
        color: badge.ubicacion.colorTexto ?? Tema.gris
        font.pixelSize: 12
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }
}
