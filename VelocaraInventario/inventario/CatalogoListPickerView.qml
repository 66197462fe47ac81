pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// A pushed list of catalogue entries with a search field; a tap reports the
// entry and closes the screen.
Page {
    id: pantalla
    objectName: "catalogoListPicker"
    // Entries as maps with "id" and the name key.
    property var items: []
    property bool cargando: false
    property string claveNombre: "nombre"
    signal seleccionado(var item)

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
    }

    FiltroCatalogo {
        id: filtro
        entradas: pantalla.items
        cargando: pantalla.cargando
        claveNombre: pantalla.claveNombre
        busqueda: campoBusqueda.text
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: 12
        spacing: 8
        CampoBusqueda {
            id: campoBusqueda
            objectName: "busqueda"
            Layout.fillWidth: true
            focus: true
            placeholderText: "Buscar"
            lista: listaEntradas
        }
        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            visible: filtro.estado === FiltroCatalogo.Cargando
            running: visible
        }
        Label {
            objectName: "sinCoincidencias"
            visible: filtro.estado === FiltroCatalogo.SinCoincidencias
            text: filtro.textoSinCoincidencias
            textFormat: Text.PlainText
            opacity: 0.6
        }
        ListView {
            id: listaEntradas
            objectName: "entradas"
            activeFocusOnTab: true
            // Tabbing in marks the first row when none is current yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: filtro.filtradas
            delegate: ItemDelegate {
                id: fila
                required property var modelData
                width: ListView.view.width
                text: fila.modelData[pantalla.claveNombre]
                contentItem: EtiquetaPlana {}
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view.activeFocus
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                onClicked: {
                    pantalla.seleccionado(fila.modelData)
                    pantalla.StackView.view.pop()
                }
            }
        }
    }
}
