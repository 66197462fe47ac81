import QtQuick
import QtQuick.Controls
import VelocaraInventario

// One photo of a partner's car, cropped to its tile, through the shared
// thumbnail cache (which only fetches https or the server's own addresses);
// a car icon without a photo or when it could not be loaded (the cell draws
// it then), a spinner while it loads.
Rectangle {
    id: foto
    property string url
    color: Qt.rgba(Tema.borde.r, Tema.borde.g, Tema.borde.b, 0.3)
    radius: 10
    clip: true

    ThumbnailImageView {
        id: imagen
        objectName: "imagenFotoSocio"
        anchors.fill: parent
        visible: foto.url !== ""
        url: foto.url
        tamano: Qt.size(foto.width, foto.height)
        radio: foto.radius
    }
    Simbolo {
        anchors.centerIn: parent
        visible: foto.url === ""
        nombre: "velocara-auto-symbolic"
        color: Tema.textoSecundario
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: imagen.cargando
        running: visible
        width: 28
        height: 28
    }
}
