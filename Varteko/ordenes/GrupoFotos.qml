import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// One photo category of a form: its title (" (si aplica)" when optional), the
// thumbnails and, when the group can be changed, "Agregar fotos…" (a file
// dialog, up to 10 pictures at a time) with the category's hint under it.
ColumnLayout {
    id: grupo
    property string categoria
    property bool opcional: false
    property ListaFotos lista
    property bool editable: true
    // The photos are already stored with the order: removing one asks first.
    property bool guardadas: false
    // What a form that holds it says it lost (`CambiosFormulario`, `QueSePierde`).
    readonly property string loQueGuarda: "fotos"
    // The photos, in order, as the form's unsaved input reads them
    // (`CambiosFormulario`), and the user's additions and removals, counted;
    // photos stored with the order as they change are no unsaved input.
    readonly property var valorFormulario: grupo.lista ? grupo.lista.fotos : []
    property int ediciones: 0
    spacing: 6
    Layout.fillWidth: true

    Label {
        objectName: "tituloGrupoFotos"
        text: grupo.categoria + (grupo.opcional ? " (si aplica)" : "")
        textFormat: Text.PlainText
        font.bold: true
    }
    TiraFotos {
        fotos: grupo.lista ? grupo.lista.fotos : []
        borrable: grupo.editable
        guardadas: grupo.guardadas
        onBorrar: indice => {
            grupo.lista.borrar(indice)
            if (!grupo.guardadas)
                ++grupo.ediciones
        }
    }
    RowLayout {
        visible: grupo.editable
        spacing: 8
        Button {
            objectName: "agregarFotos"
            text: "Agregar fotos…"
            icon.name: "insert-image-symbolic"
            enabled: grupo.lista && !grupo.lista.cargando
            Accessible.name: "Agregar fotos: " + grupo.categoria
            onClicked: dialogo.open()
        }
        BusyIndicator {
            visible: grupo.lista && grupo.lista.cargando
            running: visible
            Layout.preferredHeight: 24
            Layout.preferredWidth: 24
        }
    }
    Label {
        visible: grupo.lista && grupo.lista.aviso.length > 0
        Layout.fillWidth: true
        text: grupo.lista ? grupo.lista.aviso : ""
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Tema.naranja
        font.pixelSize: 12
    }
    Label {
        visible: grupo.editable
        Layout.fillWidth: true
        text: ApoyoOrdenes.pistaCategoria(grupo.categoria)
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        color: Tema.textoSecundario
        font.pixelSize: 12
    }

    // A batch the user picked is in.
    Connections {
        target: grupo.lista
        function onAgregadas() {
            if (!grupo.guardadas)
                ++grupo.ediciones
        }
    }

    SelectorFotos {
        id: dialogo
        title: "Agregar fotos"
        acceptLabel: "Agregar"
        rejectLabel: "Cancelar"
        nameFilters: ["Imágenes (*.jpg *.jpeg *.png *.heic *.webp *.bmp)", "Todos los archivos (*)"]
        onAccepted: grupo.lista.agregarArchivos(dialogo.selectedFiles)
    }
}
