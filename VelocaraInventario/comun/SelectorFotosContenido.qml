pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// What the photo chooser (SelectorFotos) shows between its title and its
// buttons: the folder buttons, the folder, its entries, the file-name field,
// the name filter and the error. Made only while the chooser is shown.
ColumnLayout {
    id: contenido
    required property Dialog selector
    required property NavegadorArchivos modelo
    spacing: Tema.espacio

    // The keyboard starts in the list, which keeps its current row in sight.
    Connections {
        target: contenido.selector
        function onOpened() {
            lista.forceActiveFocus(Qt.PopupFocusReason)
        }
    }
    Connections {
        target: contenido.modelo
        function onActualChanged() {
            if (contenido.modelo.actual >= 0)
                lista.positionViewAtIndex(contenido.modelo.actual, ListView.Contain)
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Tema.espacio
        Button {
            objectName: "botonSubirCarpeta"
            flat: true
            icon.name: "go-up-symbolic"
            text: "Subir"
            enabled: contenido.modelo.puedeSubir
            onClicked: contenido.modelo.subir()
        }
        Button {
            objectName: "botonCarpetaInicio"
            flat: true
            icon.name: "user-home-symbolic"
            text: "Inicio"
            onClicked: contenido.modelo.irAInicio()
        }
        Button {
            objectName: "botonCarpetaImagenes"
            flat: true
            icon.name: "folder-pictures-symbolic"
            text: "Imágenes"
            enabled: contenido.modelo.hayImagenes
            onClicked: contenido.modelo.irAImagenes()
        }
        Item {
            Layout.fillWidth: true
        }
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Tema.espacio
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Carpeta"
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        Label {
            objectName: "carpetaSelectorFotos"
            Layout.fillWidth: true
            text: contenido.modelo.carpeta
            textFormat: Text.PlainText
            elide: Text.ElideMiddle
            color: Tema.textoSecundario
            Accessible.name: "Carpeta: " + contenido.modelo.carpeta
        }
    }

    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        color: Tema.base
        border.width: 1
        border.color: lista.activeFocus ? Tema.foco : Tema.borde
        radius: Tema.radio

        ListView {
            id: lista
            objectName: "listaSelectorFotos"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            model: contenido.modelo
            reuseItems: true
            activeFocusOnTab: true
            // The keys are the chooser's (see NavegadorArchivos::tecla).
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}
            Accessible.role: Accessible.List
            Accessible.name: "Archivos de la carpeta"
            Keys.onPressed: evento => {
                evento.accepted = contenido.modelo.tecla(evento.key, evento.modifiers)
            }

            delegate: Rectangle {
                id: fila
                required property int index
                required property string nombre
                required property bool elegida
                required property string icono
                objectName: "archivo:" + fila.nombre
                width: lista.width
                height: Math.max(Tema.tamIcono, textoNombre.implicitHeight) + Tema.espacio
                color: fila.elegida ? Tema.acento : sobreFila.containsMouse ? Tema.resaltado : "transparent"
                border.width: lista.activeFocus && contenido.modelo.actual === fila.index ? 1 : 0
                border.color: fila.elegida ? Tema.textoAcento : Tema.foco
                Accessible.role: Accessible.ListItem
                Accessible.name: fila.nombre
                Accessible.selectable: true
                Accessible.selected: fila.elegida
                Accessible.onPressAction: contenido.modelo.clic(fila.index, Qt.NoModifier)
                Accessible.onToggleAction: contenido.modelo.clic(fila.index, Qt.ControlModifier)

                RowLayout {
                    anchors.fill: parent
                    anchors.leftMargin: Tema.espacio
                    anchors.rightMargin: Tema.espacio
                    spacing: Tema.espacio
                    Simbolo {
                        nombre: fila.icono
                        tamano: 18
                        color: fila.elegida ? Tema.textoAcento : Tema.texto
                    }
                    Label {
                        id: textoNombre
                        Layout.fillWidth: true
                        text: fila.nombre
                        textFormat: Text.PlainText
                        elide: Text.ElideMiddle
                        color: fila.elegida ? Tema.textoAcento : Tema.texto
                    }
                }
                MouseArea {
                    id: sobreFila
                    anchors.fill: parent
                    hoverEnabled: true
                    onPressed: lista.forceActiveFocus(Qt.MouseFocusReason)
                    onClicked: raton => contenido.modelo.clic(fila.index, raton.modifiers)
                    onDoubleClicked: contenido.modelo.dobleClic(fila.index)
                }
            }
        }

        Label {
            objectName: "carpetaSinArchivos"
            anchors.centerIn: parent
            visible: lista.count === 0 && !contenido.modelo.cargando
            text: "No hay archivos de este tipo en esta carpeta."
            textFormat: Text.PlainText
            color: Tema.textoSecundario
        }
        BusyIndicator {
            anchors.centerIn: parent
            visible: contenido.modelo.cargando
            running: visible
        }
    }

    CampoEtiquetado {
        objectName: "nombreSelectorFotos"
        etiqueta: "Nombre de archivo"
        placeholderText: "\"foto 1.jpg\" \"foto 2.jpg\"" // texto propio
        // Several absolute paths, each quoted.
        maximumLength: 8192
        text: contenido.modelo.nombre
        onTextEdited: contenido.modelo.nombre = text
        onAccepted: contenido.modelo.aceptar()
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Tema.espacio
        Label {
            Layout.preferredWidth: Tema.anchoEtiqueta
            text: "Tipo de archivo"
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        ComboBox {
            objectName: "filtroSelectorFotos"
            Layout.fillWidth: true
            model: contenido.modelo.filtros // texto propio
            currentIndex: contenido.modelo.filtro
            Accessible.name: "Tipo de archivo"
            onActivated: indice => contenido.modelo.filtro = indice
        }
    }

    Label {
        objectName: "errorSelectorFotos"
        Layout.fillWidth: true
        visible: contenido.modelo.error !== ""
        text: contenido.modelo.error
        textFormat: Text.PlainText
        color: Tema.peligro
        elide: Text.ElideMiddle
    }
}
