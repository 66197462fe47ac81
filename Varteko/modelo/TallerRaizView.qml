import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The workshop module's root: the six tabs over the workshop's own store, or
// the reason the store could not be opened, or a progress indicator meanwhile.
Page {
    id: raiz
    objectName: "tallerRaiz"
    title: raiz.nombre
    property string tallerId
    property string nombre
    // The workshop's open store and shared state, for the tabs' pages.
    readonly property EspacioTaller espacioTaller: espacio

    EspacioTaller {
        id: espacio
        tallerId: raiz.tallerId
        nombre: raiz.nombre
    }
    Component.onCompleted: {
        raiz.pestanaMostrada = espacio.navegacion.pestana
        espacio.abrir()
    }

    // The tab on show. A tab that holds unsaved input in any of its open
    // forms (a page of its stack, however deep, or a dialog or sheet over
    // them: `FormulariosAbiertos`) asks before another tab, a notice or a
    // link, or signing out leaves it. What the forms write as they are typed is
    // written first. Leaving a tab closes the form dialogs left open on it.
    property int pestanaMostrada
    function tabMostrada() {
        return contenido.children[raiz.pestanaMostrada] ?? null
    }
    // The open form of `tab` with unsaved input, or null.
    function cambiosEn(tab) {
        return tab ? FormulariosAbiertos.conCambios(tab) : null
    }
    function mostrarPestana(nueva: int) {
        if (nueva === raiz.pestanaMostrada)
            return
        const tab = raiz.tabMostrada()
        const conCambios = raiz.cambiosEn(tab)
        if (!conCambios) {
            FormulariosAbiertos.cerrarDentro(tab)
            raiz.pestanaMostrada = nueva
            espacio.navegacion.pestana = nueva
            return
        }
        // Stays until the user decides (a notice or link asked for another
        // tab: asking again for it moves again).
        pestanas.currentIndex = raiz.pestanaMostrada
        espacio.navegacion.pestana = raiz.pestanaMostrada
        descartar.textoPagina = conCambios["textoDescartar"] ?? "" // qmllint disable
        descartar.salir(true, () => {
            FormulariosAbiertos.cerrarDentro(tab)
            tab.descartarCambios()
            raiz.pestanaMostrada = nueva
            espacio.navegacion.pestana = nueva
            pestanas.currentIndex = nueva
        })
    }
    // The first open form of any tab with unsaved input, or null.
    function formularioConCambios() {
        for (let i = 0; i < contenido.children.length; ++i) {
            const f = raiz.cambiosEn(contenido.children[i])
            if (f)
                return f
        }
        return null
    }
    function cerrarSesion() {
        raiz.antesDeSalir(() => confirmarCierre.open())
    }
    // Signing out from here or from the settings: unsaved input asks first.
    // The question names what that form holds, as every other way out does.
    // A request still on its way (a new appointment) is named by the
    // sign-out's own question ("¿Cerrar sesión?"), which always follows:
    // nothing is discarded by it, so it asks once.
    function antesDeSalir(accion) {
        const formulario = raiz.formularioConCambios()
        descartar.textoPagina = formulario ? formulario["textoDescartar"] ?? "" : "" // qmllint disable
        descartar.salir(formulario !== null, accion)
    }
    // The request on its way that signing out would leave untold; "" when none.
    readonly property string textoEnCamino: !!espacio.envios && espacio.envios.enCamino
                                            ? espacio.envios.textoEnCamino : ""
    // Closing the window (Ctrl+Q, its close button) asks in the window, for
    // every open form of both modules (`FormulariosAbiertos`), these included.
    Connections {
        target: espacio.navegacion
        function onPestanaChanged() {
            pestanas.currentIndex = espacio.navegacion.pestana
        }
    }
    // Says what the form being left would lose, when it says it.
    DescartarCambios {
        id: descartar
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            spacing: 4
            Label {
                objectName: "tituloTaller"
                Layout.fillWidth: true
                leftPadding: 8
                text: raiz.nombre
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 17
                font.bold: true
            }
            // "Actualizar" says what it is doing and when it last finished.
            Label {
                objectName: "actualizadoTaller"
                visible: espacio.actualizado.length > 0 && !espacio.actualizando
                text: espacio.actualizado
                textFormat: Text.PlainText
                color: Tema.textoSecundario
            }
            BusyIndicator {
                objectName: "actualizandoTaller"
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                running: espacio.actualizando
                visible: running
                Accessible.name: "Actualizando"
            }
            // The button and F5 are one action, with the same feedback.
            ToolButton {
                objectName: "botonActualizar"
                action: Action {
                    icon.name: "view-refresh"
                    text: "Actualizar"
                    shortcut: "F5"
                    enabled: espacio.abierto && !espacio.actualizando
                    onTriggered: espacio.actualizar()
                }
            }
            ToolButton {
                objectName: "botonAjustesTaller"
                icon.name: "preferences-system"
                text: "Ajustes"
                enabled: espacio.abierto
                onClicked: (componenteAjustes.createObject(raiz, { espacioTaller: espacio, antesDeSalir: raiz.antesDeSalir }) as AjustesView).open()
            }
            ToolButton {
                objectName: "botonCerrarSesionTaller"
                icon.name: "system-log-out"
                text: "Cerrar sesión"
                onClicked: raiz.cerrarSesion()
            }
        }
    }

    Component {
        id: componenteAjustes
        AjustesView {}
    }

    // Signing out removes the account from this computer: asked first, as
    // everywhere else, and only the button signs out (Enter with the focus
    // on the text changes nothing).
    Dialog {
        id: confirmarCierre
        objectName: "confirmarCierreTaller"
        anchors.centerIn: parent
        modal: true
        title: "¿Cerrar sesión?"
        closePolicy: Popup.CloseOnEscape
        Column {
            spacing: 12
            Label {
                id: textoCierre
                textFormat: Text.PlainText
                text: "La cuenta del taller se quitará de esta computadora."
            }
            Label {
                objectName: "avisoEnvioCierreTaller"
                visible: raiz.textoEnCamino !== ""
                width: textoCierre.width
                textFormat: Text.PlainText
                text: raiz.textoEnCamino
                color: Tema.advertencia
                wrapMode: Text.WordWrap
            }
        }
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarCierre.reject()
            }
            Button {
                objectName: "botonConfirmarCierre"
                text: "Cerrar sesión"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarCierre.accept()
            }
        }
        onAccepted: espacio.cerrarSesion()
        onOpened: textoCierre.forceActiveFocus()
    }

    Shortcut {
        sequences: ["Ctrl+Tab"]
        enabled: espacio.abierto
        onActivated: pestanas.setCurrentIndex((pestanas.currentIndex + 1) % pestanas.count)
    }
    Shortcut {
        sequences: ["Ctrl+Shift+Tab", "Ctrl+Backtab"]
        enabled: espacio.abierto
        onActivated: pestanas.setCurrentIndex((pestanas.currentIndex + pestanas.count - 1) % pestanas.count)
    }

    BusyIndicator {
        objectName: "abriendoTaller"
        anchors.centerIn: parent
        running: !espacio.abierto && espacio.error.length === 0
        visible: running
    }

    ColumnLayout {
        objectName: "errorTaller"
        visible: !espacio.abierto && espacio.error.length > 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 520)
        spacing: 12
        // The theme's icon, as a picture only.
        Button {
            Layout.alignment: Qt.AlignHCenter
            flat: true
            enabled: false
            focusPolicy: Qt.NoFocus
            icon.name: "drive-harddisk"
            icon.width: 48
            icon.height: 48
            display: AbstractButton.IconOnly
            Accessible.ignored: true
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "No se pudieron abrir los datos del taller"
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "textoErrorTaller"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: espacio.error
            textFormat: Text.PlainText
            opacity: 0.7
            wrapMode: Text.WordWrap
        }
    }

    ColumnLayout {
        visible: espacio.abierto
        anchors.fill: parent
        spacing: 0

        // Opened read-only: says why (full or read-only disk, damaged data).
        Label {
            objectName: "avisoAlmacen"
            Layout.fillWidth: true
            visible: espacio.aviso.length > 0
            padding: 8
            text: espacio.aviso
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tema.blanco
            background: Rectangle {
                color: Tema.advertencia
            }
        }

        TabBar {
            id: pestanas
            objectName: "pestanasTaller"
            CambiosFormulario.fuera: true // the tabs of the window, not input
            Layout.fillWidth: true
            currentIndex: espacio.navegacion.pestana
            onCurrentIndexChanged: raiz.mostrarPestana(pestanas.currentIndex)
            // A click on a tab sets the index itself (the binding above no
            // longer holds): a notice, a link or a row that sets the tab later
            // still moves it.
            Connections {
                target: espacio.navegacion
                function onPestanaChanged() {
                    pestanas.setCurrentIndex(espacio.navegacion.pestana)
                }
            }

            // Symbolic icons: drawn from the theme's scalable pictures, so
            // they stay sharp at the tabs' size.
            PestanaTaller {
                objectName: "pestanaOrdenes"
                titulo: "Órdenes"
                icon.name: "document-edit-symbolic"
            }
            PestanaTaller {
                objectName: "pestanaCitas"
                titulo: "Citas"
                icon.name: "x-office-calendar-symbolic"
                insignia: espacio.agenda ? espacio.agenda.pendientesProximas : 0
            }
            PestanaTaller {
                objectName: "pestanaAvisos"
                titulo: "Avisos"
                icon.name: "preferences-system-notifications-symbolic"
                insignia: espacio.centro ? espacio.centro.urgentes : 0
            }
            PestanaTaller {
                objectName: "pestanaCompras"
                titulo: "Compras"
                icon.name: "view-list-symbolic"
            }
            PestanaTaller {
                objectName: "pestanaAlmacen"
                titulo: "Almacén"
                icon.name: "package-x-generic-symbolic"
            }
            PestanaTaller {
                objectName: "pestanaEquipo"
                titulo: "Equipo"
                icon.name: "system-users-symbolic"
            }
        }

        StackLayout {
            id: contenido
            objectName: "contenidoTaller"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            currentIndex: raiz.pestanaMostrada

            OrdenesView {
                objectName: "tabOrdenes"
                espacio: raiz.espacioTaller
            }
            CitasView {
                objectName: "tabCitas"
                espacioTaller: espacio
                mostrada: espacio.abierto && pestanas.currentIndex === 1
            }
            // The other tabs are made the first time they are shown, and kept.
            CargaPestana {
                mostrada: pestanas.currentIndex === 2
                sourceComponent: AvisosView {
                    objectName: "tabAvisos"
                    espacioTaller: espacio // qmllint disable unqualified
                }
            }
            CargaPestana {
                mostrada: pestanas.currentIndex === 3
                sourceComponent: ComprasView {
                    objectName: "tabCompras"
                    espacioTaller: espacio // qmllint disable unqualified
                }
            }
            CargaPestana {
                mostrada: pestanas.currentIndex === 4
                sourceComponent: AlmacenView {
                    objectName: "tabAlmacen"
                    taller: espacio // qmllint disable unqualified
                }
            }
            CargaPestana {
                mostrada: pestanas.currentIndex === 5
                sourceComponent: EquipoView {
                    objectName: "tabEquipo"
                    taller: espacio // qmllint disable unqualified
                }
            }
        }
        // A sheet's request (a new appointment, one moved) that failed once
        // its sheet was closed, with the way to open that sheet again.
        AvisoEnvios {
            Layout.fillWidth: true
            envios: espacio.envios
        }
    }

    // A tab's page, made when its tab is first current.
}
