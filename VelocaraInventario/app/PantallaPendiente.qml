import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// Stands in for a screen of the menu that is not built yet: names it and says so.
Page {
    id: pagina
    objectName: "pantallaPendiente"
    property string titulo
    // The screen's type name, for whoever looks for it.
    property string pantalla
    title: pagina.titulo

    header: BarraPantalla {
        titulo: pagina.titulo
        puedeVolver: pagina.StackView.index > 0
        onAtras: pagina.StackView.view.pop()
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 12
        Label {
            objectName: "tituloPendiente"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: pagina.titulo
            textFormat: Text.PlainText
            font.pixelSize: 24
            font.bold: true
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            objectName: "avisoPendiente"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Esta pantalla todavía no está disponible."
            opacity: 0.7
            wrapMode: Text.WordWrap
        }
    }
}
