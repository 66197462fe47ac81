pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import QtMultimedia
import VelocaraInventario

// The camera over the whole window: live picture, close, flash, lens choice,
// shutter, the count of photos taken and, in a guided sequence, the current
// shot with a way to skip it. Every photo (upright, landscape, 4:3) goes to
// whoever opened it through `fotoCapturada` as soon as it is taken, also one
// still being prepared as it closes (`cerrada` comes after it); nothing is
// kept here. Keys: Space or Enter takes a photo, F switches the flash,
// Escape closes. A new camera model is made for every opening. Without a
// camera the photos are chosen from files, and go out the same way.
Popup {
    id: camaraVista
    objectName: "camaraVista"
    readonly property string nombreAccesible: "Cámara"

    // Close after the first photo delivered (retake).
    property bool cerrarAlCapturar: false
    // The guide step: {numero, total, etiqueta, indicacion}, or null.
    property var paso: null
    property CameraViewModel camara: null

    signal fotoCapturada(var imagen)
    signal saltar()
    signal cerrada()

    parent: Overlay.overlay
    x: 0
    y: 0
    width: parent ? parent.width : 900
    height: parent ? parent.height : 640
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape

    onOpened: {
        // A camera closed before that still hands out the photo it was
        // preparing is left to itself: that photo is no business of this opening.
        camaraVista.camara = Aplicacion.fotos.nuevaCamara(camaraVista)
        camaraVista.camara.ponerSalidaVideo(video)
        camaraVista.camara.pedirInicio()
        contenido.forceActiveFocus()
    }
    // A photo still being prepared goes out as the others did, and only
    // then `cerrada` (the camera's `terminada`).
    onClosed: {
        if (camaraVista.camara)
            camaraVista.camara.desechar()
        else
            camaraVista.cerrada()
    }

    function elegirArchivos() {
        archivosCamara.open()
    }

    function disparar() {
        if (camaraVista.camara && camaraVista.camara.autorizado && !camaraVista.camara.capturando)
            camaraVista.camara.capturar()
    }

    Connections {
        target: camaraVista.camara
        function onFotoLista(imagen) {
            camaraVista.fotoCapturada(imagen)
            if (camaraVista.cerrarAlCapturar)
                camaraVista.close()
        }
        function onTerminada() {
            camaraVista.camara = null
            camaraVista.cerrada()
        }
    }

    background: Rectangle {
        color: Qt.rgba(0, 0, 0, 1)
    }

    FocusScope {
        id: contenido
        anchors.fill: parent
        focus: true
        Keys.onSpacePressed: camaraVista.disparar()
        Keys.onReturnPressed: camaraVista.disparar()
        Keys.onEnterPressed: camaraVista.disparar()
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F && camaraVista.camara) {
                camaraVista.camara.alternarFlash()
                event.accepted = true
            }
        }

        // The live picture: 4:3 in a wide window, 3:4 otherwise, filled and cut at the edges.
        VideoOutput {
            id: video
            objectName: "vistaPrevia"
            readonly property bool ancho: contenido.width > contenido.height
            readonly property real proporcion: ancho ? 4 / 3 : 3 / 4
            visible: camaraVista.camara !== null && camaraVista.camara.autorizado
            anchors.centerIn: parent
            width: Math.min(contenido.width, contenido.height * proporcion)
            height: width / proporcion
            fillMode: VideoOutput.PreserveAspectCrop
        }

        // Shading so the controls read over any picture.
        Column {
            anchors.fill: parent
            Rectangle {
                width: parent.width
                height: 140
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.5) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0) }
                }
            }
            Item {
                width: parent.width
                height: Math.max(0, parent.height - 360)
            }
            Rectangle {
                width: parent.width
                height: 220
                gradient: Gradient {
                    GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0) }
                    GradientStop { position: 1; color: Qt.rgba(0, 0, 0, 0.55) }
                }
            }
        }

        ColumnLayout {
            anchors.fill: parent
            anchors.topMargin: 8
            anchors.bottomMargin: 30
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                spacing: 8
                RoundButton {
                    objectName: "cerrarCamara"
                    icon.name: "window-close-symbolic"
                    icon.color: Tema.blanco
                    Accessible.name: "Cerrar cámara"
                    ToolTip.visible: hovered
                    ToolTip.text: "Cerrar (Esc)"
                    background: Rectangle { radius: 18; color: Qt.rgba(0, 0, 0, 0.35) }
                    implicitWidth: 36
                    implicitHeight: 36
                    onClicked: camaraVista.close()
                }
                RoundButton {
                    objectName: "botonFlash"
                    visible: camaraVista.camara !== null && camaraVista.camara.flashDisponible
                    readonly property bool activo: camaraVista.camara !== null && camaraVista.camara.flashActivado
                    icon.name: activo ? "velocara-flash-symbolic" : "velocara-flash-off-symbolic"
                    icon.color: activo ? Tema.amarillo : Tema.blanco
                    Accessible.name: activo ? "Apagar flash" : "Encender flash"
                    ToolTip.visible: hovered
                    ToolTip.text: "Flash (F)"
                    background: Rectangle { radius: 18; color: Qt.rgba(0, 0, 0, 0.35) }
                    implicitWidth: 36
                    implicitHeight: 36
                    onClicked: camaraVista.camara.alternarFlash()
                }
                Item { Layout.fillWidth: true }
                Label {
                    objectName: "contadorFotos"
                    visible: camaraVista.camara !== null && camaraVista.camara.cantidadTomadas > 0
                    text: camaraVista.camara ? camaraVista.camara.textoContador : ""
                    textFormat: Text.PlainText
                    color: Tema.blanco
                    font.weight: Font.Medium
                    leftPadding: 12
                    rightPadding: 12
                    topPadding: 6
                    bottomPadding: 6
                    background: Rectangle { radius: height / 2; color: Qt.rgba(0, 0, 0, 0.35) }
                }
            }

            // The current shot of a guided sequence.
            Rectangle {
                objectName: "tarjetaGuia"
                visible: camaraVista.paso !== null
                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 8
                Layout.preferredWidth: Math.min(360, camaraVista.width - 32)
                implicitHeight: guia.implicitHeight + 24
                radius: 14
                color: Qt.rgba(0, 0, 0, 0.45)
                ColumnLayout {
                    id: guia
                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 6
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: camaraVista.paso ? "Foto " + camaraVista.paso.numero + " de " + camaraVista.paso.total : ""
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.8)
                        font.pixelSize: 12
                        font.weight: Font.DemiBold
                    }
                    Label {
                        Layout.alignment: Qt.AlignHCenter
                        text: camaraVista.paso ? camaraVista.paso.etiqueta : ""
                        textFormat: Text.PlainText
                        color: Tema.blanco
                        font.pixelSize: 20
                        font.bold: true
                    }
                    Label {
                        Layout.fillWidth: true
                        text: camaraVista.paso ? camaraVista.paso.indicacion : ""
                        textFormat: Text.PlainText
                        color: Qt.rgba(1, 1, 1, 0.9)
                        horizontalAlignment: Text.AlignHCenter
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                    }
                    Button {
                        objectName: "saltarFoto"
                        Layout.alignment: Qt.AlignHCenter
                        text: "Saltar esta foto"
                        flat: true
                        palette.buttonText: Tema.amarillo
                        onClicked: camaraVista.saltar()
                    }
                }
            }

            Item { Layout.fillHeight: true }

            // No camera on this device: the photos come from files.
            Button {
                id: botonArchivos
                objectName: "elegirArchivosCamara"
                visible: camaraVista.camara !== null && camaraVista.camara.sinCamara
                Layout.alignment: Qt.AlignHCenter
                icon.name: "document-open"
                text: camaraVista.cerrarAlCapturar ? "Elegir una foto de archivos" : "Elegir fotos de archivos" // texto propio
                onClicked: camaraVista.elegirArchivos()
                onVisibleChanged: if (visible) botonArchivos.forceActiveFocus(Qt.OtherFocusReason)
            }

            Label {
                objectName: "importandoCamara"
                visible: camaraVista.camara !== null && camaraVista.camara.importando !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.maximumWidth: camaraVista.width - 48
                text: camaraVista.camara ? camaraVista.camara.importando : ""
                textFormat: Text.PlainText
                color: Tema.blanco
                wrapMode: Text.Wrap
                padding: 12
                background: Rectangle { radius: 12; color: Qt.rgba(0, 0, 0, 0.6) }
            }

            Label {
                objectName: "errorCamara"
                visible: camaraVista.camara !== null && camaraVista.camara.error !== ""
                Layout.alignment: Qt.AlignHCenter
                Layout.bottomMargin: 24
                Layout.maximumWidth: camaraVista.width - 48
                text: camaraVista.camara ? camaraVista.camara.error : ""
                textFormat: Text.PlainText
                color: Tema.blanco
                wrapMode: Text.Wrap
                padding: 12
                background: Rectangle { radius: 12; color: Qt.rgba(0, 0, 0, 0.6) }
            }

            // The shutter, with the lens row above it.
            Item {
                visible: camaraVista.camara === null || !camaraVista.camara.sinCamara
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 76
                implicitHeight: 76

                RoundButton {
                    id: obturador
                    objectName: "obturador"
                    anchors.fill: parent
                    enabled: camaraVista.camara !== null && camaraVista.camara.autorizado && !camaraVista.camara.capturando
                    Accessible.name: "Tomar foto"
                    ToolTip.visible: hovered
                    ToolTip.text: "Tomar foto (Espacio)"
                    onClicked: camaraVista.disparar()
                    background: Item {
                        Rectangle {
                            anchors.fill: parent
                            radius: width / 2
                            color: "transparent"
                            border.color: obturador.visualFocus ? Tema.acento : Tema.blanco
                            border.width: 4
                        }
                        Rectangle {
                            anchors.centerIn: parent
                            width: 64
                            height: 64
                            radius: 32
                            color: Tema.blanco
                            opacity: camaraVista.camara !== null && camaraVista.camara.capturando ? 0.5 : 1
                        }
                    }
                }

                Rectangle {
                    objectName: "filaLentes"
                    visible: camaraVista.camara !== null && camaraVista.camara.lentes.length >= 2
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.verticalCenter: parent.verticalCenter
                    anchors.verticalCenterOffset: -62 - height / 2
                    width: filaLentes.implicitWidth + 10
                    height: filaLentes.implicitHeight + 10
                    radius: height / 2
                    color: Qt.rgba(0, 0, 0, 0.35)
                    Row {
                        id: filaLentes
                        anchors.centerIn: parent
                        spacing: 4
                        Repeater {
                            model: camaraVista.camara ? camaraVista.camara.lentes : []
                            delegate: RoundButton {
                                id: lente
                                required property var modelData
                                readonly property bool activo: camaraVista.camara !== null
                                                               && camaraVista.camara.lenteActual === lente.modelData.id
                                anchors.verticalCenter: parent ? parent.verticalCenter : undefined
                                implicitWidth: activo ? 34 : 28
                                implicitHeight: activo ? 34 : 28
                                text: lente.modelData.texto // texto propio
                                Accessible.name: "Lente " + lente.modelData.etiqueta
                                font.pixelSize: activo ? 13 : 11
                                font.bold: activo
                                palette.buttonText: activo ? Tema.amarillo : Tema.blanco
                                background: Rectangle { radius: width / 2; color: Qt.rgba(0, 0, 0, 0.35) }
                                onClicked: camaraVista.camara.seleccionar(lente.modelData.id)
                            }
                        }
                    }
                }
            }
        }
    }

    SelectorFotos {
        id: archivosCamara
        title: camaraVista.cerrarAlCapturar ? "Elegir una foto" : "Elegir fotos"
        currentFolder: Aplicacion.fotos.carpetaFotos()
        nameFilters: ["Imágenes (*.jpg *.jpeg *.png *.webp *.bmp *.heic)"]
        // What was chosen is used once the chooser is gone: a retake closes
        // the camera with its photo, and the chooser must not be open then.
        property var porUsar: null
        onAccepted: archivosCamara.porUsar = archivosCamara.selectedFiles
        onClosed: {
            const elegidos = archivosCamara.porUsar
            archivosCamara.porUsar = null
            if (elegidos && camaraVista.camara)
                camaraVista.camara.usarArchivos(elegidos, camaraVista.cerrarAlCapturar ? 1 : 16)
        }
    }
}
