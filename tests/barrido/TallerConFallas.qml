import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import VelocaraInventario

// For the sweep's self-test only, never part of the program: a page of the
// workshop's orders tab whose note is dropped when the user clicks another
// tab, even when the tab then stays (its question answered "Seguir
// editando"). Apart from that fault it keeps the desktop rules: every other
// way out asks, through its bar.
Page {
    id: pagina
    objectName: "paginaPierdePestana"
    title: "Nota del taller"
    // The workshop's tab bar, given by the test as it opens this page.
    property TabBar pestanas: null

    function olvidar() {
        campoNota.text = ""
    }
    // Every tab's click drops the note.
    onPestanasChanged: {
        for (let i = 0; pagina.pestanas && i < pagina.pestanas.count; ++i)
            pagina.pestanas.itemAt(i).clicked.connect(pagina.olvidar) // qmllint disable
    }
    Component.onDestruction: {
        for (let i = 0; pagina.pestanas && i < pagina.pestanas.count; ++i)
            pagina.pestanas.itemAt(i).clicked.disconnect(pagina.olvidar) // qmllint disable
    }
    StackView.onActivated: campoNota.forceActiveFocus()

    header: BarraPantalla {
        titulo: "Nota del taller"
        onAtras: pagina.StackView.view.pop()
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        TextField {
            id: campoNota
            objectName: "campoNotaTaller"
            Layout.fillWidth: true
            maximumLength: 40
            placeholderText: "Nota"
            Accessible.name: "Nota"
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
