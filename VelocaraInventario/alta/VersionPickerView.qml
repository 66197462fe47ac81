pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Elegir versión": the versions of a year, searchable by name, engine or
// transmission; picking one reports it and goes back to the form.
Page {
    id: pantalla
    objectName: "versionPicker"
    title: "Elegir versión"
    // Versions as maps {id, nombre, subtitulo}.
    property var versiones: []
    // Identifier of the owner's chosen version; empty without one.
    property string seleccionadaId: ""
    signal elegida(string id)
    // Outside a stack (inside a sheet) the owner closes the picker on this.
    signal salir()

    function volver() {
        if (pantalla.StackView.view)
            pantalla.StackView.view.pop()
        else
            pantalla.salir()
    }

    header: BarraPantalla {
        titulo: pantalla.title
        // Outside a stack (inside a sheet) back closes the sheet.
        puedeVolver: pantalla.StackView.index > 0 || pantalla.StackView.view === null
        onAtras: pantalla.volver()
    }

    FiltroVersiones {
        id: filtro
        versiones: pantalla.versiones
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
            placeholderText: "Buscar por nombre, motor o transmisión"
            Accessible.name: "Buscar versión"
            lista: listaVersiones
        }
        Label {
            objectName: "sinCoincidencias"
            visible: filtro.sinCoincidencias
            text: filtro.textoSinCoincidencias
            textFormat: Text.PlainText
            opacity: 0.6
        }
        ListView {
            id: listaVersiones
            objectName: "versiones"
            activeFocusOnTab: true
            // Tabbing in marks the first row when none is current yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            highlightMoveDuration: 0
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: filtro.filtradas
            delegate: FilaLista {
                id: fila
                required property var modelData
                width: ListView.view.width
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view.activeFocus
                Accessible.name: fila.modelData.nombre
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
                onClicked: {
                    pantalla.elegida(fila.modelData.id)
                    pantalla.volver()
                }
                contentItem: RowLayout {
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2
                        // The texts take the row's width, so the mark stands at its end.
                        Label {
                            Layout.fillWidth: true
                            text: fila.modelData.nombre
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                        }
                        Label {
                            Layout.fillWidth: true
                            elide: Text.ElideRight
                            visible: fila.modelData.subtitulo !== ""
                            text: fila.modelData.subtitulo
                            textFormat: Text.PlainText
                            font.pixelSize: 11
                            opacity: 0.6
                        }
                    }
                    Simbolo {
                        objectName: "marcaElegida"
                        Layout.alignment: Qt.AlignRight | Qt.AlignVCenter
                        visible: pantalla.seleccionadaId !== "" && fila.modelData.id === pantalla.seleccionadaId
                        nombre: "object-select-symbolic"
                        color: fila.palette.highlight
                    }
                }
            }
        }
    }
}
