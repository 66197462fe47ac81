pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The photo manager of one vehicle: its photos as a grid (order, principal,
// rotate, backgrounds, retake, delete), the camera, photos from files, the
// guided sequence of the company's photo guide, selection mode to delete
// several, and the download of every photo to the Pictures folder. All the
// work is its view model's; this file lays it out and opens its dialogs.
// Keys in the grid: arrows move the current photo, Ctrl+Left/Right move the
// photo itself, Delete deletes it (asking first), Menu or Shift+F10 opens its
// menu, Space selects it in selection mode; F5 reloads. While selecting,
// Escape ends the selection; a second Escape leaves.
// The photos of a refused upload wait at the top ("Subir de nuevo") until
// they are sent again; leaving drops them, after asking.
Page {
    id: pantalla
    objectName: "vehiculoFotosView"

    // The vehicle (VehiculoListado) from the list that opened the screen.
    required property var vehiculo
    readonly property VehiculoFotosViewModel vm: Aplicacion.fotos.nuevoVehiculoFotos(pantalla.vehiculo)
    readonly property int cantidad: pantalla.vm ? pantalla.vm.fotos.cantidad : 0

    title: pantalla.vm ? pantalla.vm.nombreVehiculo : ""

    StackView.onActivated: pantalla.vm.alAparecer()
    StackView.onDeactivated: pantalla.vm.alDesaparecer()
    // Opened again from a failed upload's notice: why it failed, and the
    // photos it kept (their key).
    property string fallaPrevia: ""
    property string fotosSinSubir: ""
    Component.onCompleted: {
        if (pantalla.fallaPrevia !== "")
            pantalla.vm.mostrarFalla(pantalla.fallaPrevia)
        if (pantalla.fotosSinSubir !== "")
            pantalla.vm.recuperarSinSubir(pantalla.fotosSinSubir)
        if (pantalla.StackView.view === null)
            pantalla.vm.alAparecer()
    }
    StackView.onRemoved: pantalla.vm.alSalir()
    Component.onDestruction: {
        if (pantalla.vm) {
            pantalla.vm.alDesaparecer()
            pantalla.vm.alSalir()
        }
    }

    function fotoActual(): string {
        // The grid moves its current index with a moved photo when it lays
        // out (its next frame): a key pressed before that acts on the photo
        // now current, not on the one that was.
        rejilla.forceLayout()
        return pantalla.vm.fotos.idEn(rejilla.currentIndex)
    }
    function pedirEliminar(fotoId: string) {
        confirmarEliminarFoto.fotoId = fotoId
        confirmarEliminarFoto.title = "¿Eliminar la foto " + (pantalla.vm.fotos.posicion(fotoId) + 1) + "?" // texto propio
        confirmarEliminarFoto.open()
    }
    function pedirTipoFondo(fotoId: string) {
        dialogoTipoFondo.fotoId = fotoId
        dialogoTipoFondo.open()
    }
    function pedirRetomar(fotoId: string) {
        camaraRetomar.fotoId = fotoId
        camaraRetomar.open()
    }
    function abrirGuia() {
        if (pantalla.vm.iniciarGuia())
            camaraGuia.open()
    }

    Shortcut {
        sequence: "F5"
        onActivated: pantalla.vm.pedirCarga()
    }

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        // While selecting, Escape ends the selection (below), not the page.
        escapeVuelve: !pantalla.vm.seleccionando
        onAtras: pantalla.StackView.view.pop()

        Shortcut {
            sequence: "Esc"
            enabled: pantalla.StackView.status === StackView.Active && pantalla.vm.seleccionando
            onActivated: pantalla.vm.seleccionando = false
        }

        Button {
            objectName: "botonSeleccionar"
            visible: pantalla.cantidad > 0
            enabled: !pantalla.vm.subiendo
            text: pantalla.vm.seleccionando ? "Cancelar" : "Seleccionar" // texto propio
            icon.name: pantalla.vm.seleccionando ? "window-close-symbolic" : "edit-select-all-symbolic"
            onClicked: pantalla.vm.seleccionando = !pantalla.vm.seleccionando
        }
        ToolButton {
            objectName: "botonActualizar"
            icon.name: "view-refresh-symbolic"
            Accessible.name: "Actualizar"
            ToolTip.visible: hovered
            ToolTip.text: "Actualizar (F5)"
            onClicked: pantalla.vm.pedirCarga()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        spacing: 12

        Label {
            objectName: "errorFotos"
            visible: pantalla.vm.error !== ""
            Layout.fillWidth: true
            text: pantalla.vm.error
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.Wrap
            font.pixelSize: 12
        }
        RowLayout {
            visible: pantalla.vm.importando !== ""
            Layout.fillWidth: true
            spacing: 8
            BusyIndicator {
                running: parent.visible
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
            }
            Label {
                objectName: "importandoFotos"
                Layout.fillWidth: true
                text: pantalla.vm.importando
                textFormat: Text.PlainText
                color: Tema.textoSecundario
                wrapMode: Text.Wrap
                font.pixelSize: 12
            }
        }
        // The photos of a refused upload, waiting to be sent again.
        RowLayout {
            objectName: "fotosSinSubir"
            visible: pantalla.vm.fotosSinSubir.length > 0
            Layout.fillWidth: true
            spacing: 8
            Label {
                text: pantalla.vm.fotosSinSubir.length === 1 ? "1 foto sin subir" : pantalla.vm.fotosSinSubir.length + " fotos sin subir" // texto propio
                textFormat: Text.PlainText
                font.bold: true
            }
            ListView {
                objectName: "listaFotosSinSubir"
                Layout.fillWidth: true
                Layout.preferredHeight: 60
                orientation: ListView.Horizontal
                spacing: 4
                clip: true
                interactive: contentWidth > width
                model: pantalla.vm.fotosSinSubir
                Accessible.role: Accessible.List
                Accessible.name: "Fotos sin subir" // texto propio
                delegate: Image {
                    required property url modelData
                    required property int index
                    objectName: "fotoSinSubir"
                    width: 80
                    height: 60
                    fillMode: Image.PreserveAspectCrop
                    sourceSize.width: 160
                    asynchronous: true
                    source: modelData
                    Accessible.role: Accessible.Graphic
                    Accessible.name: "Foto " + (index + 1) // texto propio
                }
            }
            Button {
                objectName: "botonSubirDeNuevo"
                text: "Subir de nuevo" // texto propio
                icon.name: "view-refresh-symbolic"
                enabled: !pantalla.vm.subiendo
                onClicked: pantalla.vm.subirDeNuevo()
            }
        }
        Label {
            objectName: "avisoFotos"
            visible: pantalla.vm.aviso !== ""
            Layout.fillWidth: true
            text: pantalla.vm.aviso
            textFormat: Text.PlainText
            color: Tema.textoSecundario
            wrapMode: Text.Wrap
            font.pixelSize: 12
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            GridView {
                id: rejilla
                objectName: "rejillaFotos"
                visible: pantalla.cantidad > 0 || pantalla.vm.cargando
                anchors.fill: parent
                clip: true
                // As many 150-point columns as fit.
                cellWidth: Math.max(158, Math.floor(width / Math.max(1, Math.floor(width / 158))))
                cellHeight: 158
                model: pantalla.vm.fotos
                activeFocusOnTab: true
                keyNavigationEnabled: true
                highlightMoveDuration: 0
                boundsBehavior: Flickable.StopAtBounds
                ScrollBar.vertical: ScrollBar {}
                Accessible.role: Accessible.List
                Accessible.name: "Fotos del auto"
                onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
                move: Transition {
                    NumberAnimation { properties: "x,y"; duration: 120 }
                }

                Keys.onPressed: event => {
                    const id = pantalla.fotoActual()
                    if (id === "")
                        return
                    if ((event.modifiers & Qt.ControlModifier) && (event.key === Qt.Key_Left || event.key === Qt.Key_Right)) {
                        pantalla.vm.pedirMover(id, event.key === Qt.Key_Left ? -1 : 1)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Delete && !pantalla.vm.seleccionando) {
                        pantalla.pedirEliminar(id)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Menu || (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier))) {
                        rejilla.currentItem.abrirMenu(rejilla.currentItem.width / 2, rejilla.currentItem.height / 2)
                        event.accepted = true
                    } else if (event.key === Qt.Key_Space && pantalla.vm.seleccionando) {
                        pantalla.vm.alternarSeleccion(id)
                        event.accepted = true
                    }
                }

                delegate: Item {
                    id: lugar
                    required property string fotoId
                    required property string miniatura
                    required property bool esPrincipal
                    required property bool tienePlano
                    required property string fondoEstado
                    required property int indice
                    width: rejilla.cellWidth
                    height: rejilla.cellHeight
                    // The grid's drag and keys read the photo from here.
                    readonly property alias celdaFoto: celda
                    function abrirMenu(x: real, y: real) { celda.abrirMenu(x, y) }

                    CeldaFoto {
                        id: celda
                        anchors.centerIn: parent
                        vm: pantalla.vm
                        fotoId: lugar.fotoId
                        miniatura: lugar.miniatura
                        esPrincipal: lugar.esPrincipal
                        tienePlano: lugar.tienePlano
                        fondoEstado: lugar.fondoEstado
                        indice: lugar.indice
                        vista: rejilla
                        esActual: lugar.GridView.isCurrentItem && rejilla.activeFocus
                        onPedirEliminar: id => pantalla.pedirEliminar(id)
                        onPedirTipoFondo: id => pantalla.pedirTipoFondo(id)
                        onPedirRetomar: id => pantalla.pedirRetomar(id)
                    }
                }
            }

            BusyIndicator {
                anchors.centerIn: parent
                visible: pantalla.vm.cargando && pantalla.cantidad === 0
                running: visible
            }

            // No photos yet.
            ColumnLayout {
                objectName: "sinFotos"
                visible: pantalla.cantidad === 0 && !pantalla.vm.cargando
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.top: parent.top
                anchors.topMargin: 40
                spacing: 8
                Simbolo {
                    Layout.alignment: Qt.AlignHCenter
                    nombre: "insert-image-symbolic"
                    tamano: 48
                    color: Tema.textoSecundario
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Sin fotos todavía"
                    textFormat: Text.PlainText
                    font.pixelSize: 18
                    font.bold: true
                }
                Label {
                    Layout.alignment: Qt.AlignHCenter
                    text: "Agregá las primeras fotos de este auto."
                    textFormat: Text.PlainText
                    color: Tema.textoSecundario
                }
            }
        }

        Label {
            visible: pantalla.cantidad > 0 || pantalla.vm.cargando
            Layout.fillWidth: true
            text: pantalla.vm.seleccionando
                  ? "Haz clic en las fotos que quieras eliminar."
                  : "Arrastra las fotos o usa las flechas (Ctrl+Izquierda y Ctrl+Derecha) para cambiar el orden. Clic derecho para más opciones."
            textFormat: Text.PlainText
            color: Tema.textoSecundario
            wrapMode: Text.Wrap
            font.pixelSize: 12
        }

        // Selection bar.
        RowLayout {
            objectName: "barraSeleccion"
            visible: pantalla.vm.seleccionando
            Layout.fillWidth: true
            Button {
                objectName: "botonSeleccionarTodas"
                text: pantalla.vm.cantidadSeleccionadas === pantalla.cantidad ? "Quitar selección" : "Seleccionar todas" // texto propio
                onClicked: pantalla.vm.seleccionarTodasOQuitar()
            }
            Item { Layout.fillWidth: true }
            Button {
                objectName: "botonEliminarSeleccion"
                text: pantalla.vm.cantidadSeleccionadas > 0 ? "Eliminar (" + pantalla.vm.cantidadSeleccionadas + ")" : "Eliminar" // texto propio
                icon.name: "user-trash-symbolic"
                icon.color: Tema.peligro
                palette.buttonText: Tema.peligro
                enabled: pantalla.vm.cantidadSeleccionadas > 0 && !pantalla.vm.subiendo
                onClicked: confirmarEliminarSeleccion.open()
            }
        }

        // Adding photos and backgrounds.
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            visible: !pantalla.vm.seleccionando
            Button {
                objectName: "botonTomarFoto"
                Layout.fillWidth: true
                text: "Tomar foto"
                icon.name: "camera-photo-symbolic"
                highlighted: true
                enabled: !pantalla.vm.subiendo
                onClicked: camaraLibre.open()
            }
            Button {
                objectName: "botonFotoGuiada"
                Layout.fillWidth: true
                visible: pantalla.vm.hayGuia
                text: "Fotos guiadas"
                icon.name: "camera-photo-symbolic"
                enabled: !pantalla.vm.subiendo
                onClicked: pantalla.abrirGuia()
            }
            Button {
                objectName: "botonFondoTodas"
                Layout.fillWidth: true
                visible: pantalla.vm.fondosActivos && !pantalla.vm.fondosAutomaticos && pantalla.cantidad > 0
                text: "Cambiar el fondo de las fotos"
                icon.name: "velocara-varita-symbolic"
                enabled: !pantalla.vm.subiendo
                onClicked: pantalla.vm.pedirCambiarFondoDeTodas()
            }
            Button {
                objectName: "botonAgregarFotos"
                Layout.fillWidth: true
                text: pantalla.vm.subiendo ? "Subiendo…" : "Agregar fotos" // texto propio
                icon.name: "insert-image-symbolic"
                enabled: !pantalla.vm.subiendo
                onClicked: dialogoArchivos.open()
                BusyIndicator {
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.left: parent.left
                    anchors.leftMargin: 6
                    height: parent.height - 8
                    width: height
                    visible: pantalla.vm.subiendo
                    running: visible
                }
            }
        }

        Button {
            objectName: "botonDescargar"
            Layout.fillWidth: true
            text: pantalla.vm.descargando ? "Descargando…" : "Descargar fotos a Imágenes" // texto propio
            icon.name: "document-save-symbolic"
            enabled: !pantalla.vm.descargando && pantalla.cantidad > 0
            onClicked: pantalla.vm.pedirDescarga()
        }
        Label {
            objectName: "errorDescarga"
            visible: pantalla.vm.errorDescarga !== ""
            Layout.fillWidth: true
            text: pantalla.vm.errorDescarga
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.Wrap
            font.pixelSize: 12
        }
    }

    Connections {
        target: pantalla.vm
        function onDescargaChanged() {
            if (!pantalla.vm.descargando && pantalla.vm.resultadoDescarga !== "")
                descargaLista.open()
        }
    }

    Dialog {
        id: descargaLista
        objectName: "descargaLista"
        anchors.centerIn: parent
        width: 420
        modal: true
        focus: true
        title: "Fotos guardadas"
        Label {
            width: descargaLista.availableWidth
            text: pantalla.vm.resultadoDescarga
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
        }
        footer: BotonesDialogo {
            Button {
                objectName: "botonAbrirCarpeta"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
                text: "Abrir carpeta"
                onClicked: pantalla.vm.abrirCarpetaDescarga()
            }
            Button {
                id: botonListoId
                objectName: "botonListo"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                text: "Listo"
                onClicked: descargaLista.close()
            }
            TeclaPredeterminada {
                boton: botonListoId
            }
        }
    }

    // The photo is named by its place in the grid.
    PreguntaEliminar {
        id: confirmarEliminarFoto
        objectName: "confirmarEliminarFoto"
        property string fotoId: ""
        texto: "Esta acción no se puede deshacer."
        nombreConfirmar: "confirmarEliminarFotoSi"
        onConfirmado: pantalla.vm.pedirEliminar(confirmarEliminarFoto.fotoId)
    }

    PreguntaEliminar {
        id: confirmarEliminarSeleccion
        objectName: "confirmarEliminarSeleccion"
        readonly property int n: pantalla.vm.cantidadSeleccionadas
        title: "¿Eliminar " + n + " foto" + (n === 1 ? "" : "s") + "?" // texto propio
        texto: "Esta acción no se puede deshacer."
        nombreConfirmar: "confirmarEliminarSeleccionSi"
        onConfirmado: pantalla.vm.eliminarSeleccionadas()
    }

    Dialog {
        id: dialogoTipoFondo
        objectName: "dialogoTipoFondo"
        property string fotoId: ""
        anchors.centerIn: parent
        width: 460
        modal: true
        focus: true
        title: "¿Qué muestra esta foto?"
        onClosed: dialogoTipoFondo.fotoId = ""
        ColumnLayout {
            width: dialogoTipoFondo.availableWidth
            Button {
                objectName: "tipoExterior"
                Layout.fillWidth: true
                text: "Exterior del auto"
                onClicked: {
                    pantalla.vm.pedirCambiarFondoConTipo(dialogoTipoFondo.fotoId, "EXTERIOR")
                    dialogoTipoFondo.close()
                }
            }
            Button {
                objectName: "tipoCabina"
                Layout.fillWidth: true
                text: "Interior (se cambia lo que se ve por las ventanas)"
                onClicked: {
                    pantalla.vm.pedirCambiarFondoConTipo(dialogoTipoFondo.fotoId, "CABINA")
                    dialogoTipoFondo.close()
                }
            }
        }
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: dialogoTipoFondo.close()
            }
        }
    }

    SelectorFotos {
        id: dialogoArchivos
        title: "Agregar fotos"
        currentFolder: Aplicacion.fotos.carpetaFotos()
        nameFilters: ["Imágenes (*.jpg *.jpeg *.png *.webp *.bmp *.gif *.tif *.tiff *.heic)", "Todos los archivos (*)"]
        onAccepted: pantalla.vm.pedirArchivos(dialogoArchivos.selectedFiles)
    }

    // The free camera: every photo goes up on its own as soon as it is taken
    // (or read), also one that comes out after the camera closed.
    CameraCaptureView {
        id: camaraLibre
        onCamaraChanged: pantalla.vm.recibirDe(camaraLibre.camara)
    }

    // A guided sequence over the company's photo guide; closing it uploads
    // what was taken, each with its shot.
    CameraCaptureView {
        id: camaraGuia
        paso: pantalla.vm.hayTomaActual
              ? {numero: pantalla.vm.pasoGuia + 1, total: pantalla.vm.totalTomas,
                 etiqueta: pantalla.vm.etiquetaToma, indicacion: pantalla.vm.indicacionToma}
              : null
        onFotoCapturada: imagen => { if (pantalla.vm.guardarCapturaGuia(imagen)) camaraGuia.close() }
        onSaltar: { if (pantalla.vm.saltarToma()) camaraGuia.close() }
        onCerrada: pantalla.vm.terminarGuia()
    }

    // The retake of one photo: closes after its photo.
    CameraCaptureView {
        id: camaraRetomar
        property string fotoId: ""
        cerrarAlCapturar: true
        onFotoCapturada: imagen => pantalla.vm.pedirRetomar(camaraRetomar.fotoId, imagen)
        onCerrada: camaraRetomar.fotoId = ""
    }
}
