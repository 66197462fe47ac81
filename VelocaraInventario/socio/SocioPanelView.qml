// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The partner's whole application: "Mis autos", "Ganancias", "Mi dinero" and
// "Avisos". The panel and the notices load on show; "Actualizar" (F5)
// reloads both; leaving "Avisos" marks the notices read; a tapped partner
// notice opens "Avisos". When the server ends the session, the only way on is
// signing in again.
Page {
    id: pantalla
    objectName: "socioPanelView"
    readonly property SocioPanelViewModel vm: Aplicacion.socio.nuevoPanel()
    property int pestanaAnterior: 0
    readonly property var titulos: ["Mis autos", "Ganancias", "Mi dinero", "Avisos"]

    Component.onCompleted: {
        if (Aplicacion.socio.tomarAvisosPendientes())
            pestanas.currentIndex = 3
        pantalla.vm.pedirCarga()
        pantalla.vm.pedirAvisos()
    }

    Connections {
        target: pantalla.vm
        function onNotificacionAvisos() {
            Aplicacion.socio.tomarAvisosPendientes()
            pantalla.dejarUnidad(() => {
                pila.pop(null)
                pantalla.irAPestana(3)
                pantalla.vm.abrirAvisos()
            })
        }
    }

    Shortcut {
        sequence: "F5"
        onActivated: pantalla.vm.recargarTodo()
    }

    header: BarraPantalla {
        // A pushed car names itself, and follows a reload that drops it.
        titulo: pila.depth > 1 && pila.currentItem ? pila.currentItem.title : pantalla.titulos[pestanas.currentIndex] // qmllint disable
        // The line above ends the file-wide directive: it holds again from here.
        // qmllint disable unqualified
        puedeVolver: pila.depth > 1
        preguntaPropia: true
        onAtras: pantalla.dejarUnidad(() => pila.pop())
        ToolButton {
            objectName: "botonActualizarSocio"
            icon.name: "view-refresh"
            text: "Actualizar"
            display: AbstractButton.TextBesideIcon
            onClicked: pantalla.vm.recargarTodo()
        }
        ToolButton {
            objectName: "botonCuentas"
            icon.name: "system-users"
            text: "Cuentas"
            display: AbstractButton.TextBesideIcon
            onClicked: cuentas.open()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        TabBar {
            id: pestanas
            objectName: "pestanasSocio"
            CambiosFormulario.fuera: true // the tabs of the panel, not input
            Layout.fillWidth: true
            onCurrentIndexChanged: {
                const nueva = pestanas.currentIndex
                if (nueva === pantalla.pestanaAnterior)
                    return
                // The tab stays until the user decides.
                pestanas.currentIndex = pantalla.pestanaAnterior
                pantalla.dejarUnidad(() => pantalla.irAPestana(nueva))
            }
            TabButton { objectName: "pestanaAutos"; text: "Mis autos"; icon.name: "velocara-auto-symbolic" }
            TabButton { objectName: "pestanaGanancias"; text: "Ganancias"; icon.name: "velocara-grafica-symbolic" }
            TabButton { objectName: "pestanaDinero"; text: "Mi dinero"; icon.name: "velocara-dinero-symbolic" }
            TabButton {
                objectName: "pestanaAvisos"
                text: pantalla.vm.sinLeer > 0 ? "Avisos (" + pantalla.vm.sinLeer + ")" : "Avisos" // texto propio
                icon.name: "preferences-system-notifications-symbolic"
            }
        }
        StackView {
            id: pila
            objectName: "pilaSocio"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            initialItem: contenidoPestana
        }
        // A payment whose sheet was closed, or a unit whose page was left,
        // before it failed, with the way to open that sheet or page again.
        AvisoEnvios {
            Layout.fillWidth: true
            pila: pila
            envios: Aplicacion.envios
            // A car's page or the payment sheet opened again works with the
            // panel on show now.
            contexto: ({vm: pantalla.vm, panel: pantalla.vm})
        }
    }

    // A car's page with a typed price, cost or commission not saved, or a
    // form open over the panel with typed input (a payment being noted),
    // asks before anything takes it away (Back, a tab, a notice); discarding
    // closes those forms.
    function dejarUnidad(accion) {
        const formulario = FormulariosAbiertos.conCambios(pantalla)
        const texto = formulario ? formulario["textoDescartar"] : undefined // qmllint disable
        // The line above ends the file-wide directive: it holds again from here.
        // qmllint disable unqualified
        descartar.texto = typeof texto === "string" && texto !== "" ? texto : "Lo que cambiaste se pierde."
        descartar.salir(!!formulario, () => {
            FormulariosAbiertos.cerrarDentro(pantalla)
            accion()
        })
    }
    function irAPestana(nueva: int) {
        pila.pop(null)
        if (pantalla.pestanaAnterior === 3 && nueva !== 3)
            pantalla.vm.dejarAvisos()
        pantalla.pestanaAnterior = nueva
        pestanas.currentIndex = nueva
    }
    PreguntaDescartar {
        id: descartar
    }

    function abrirUnidad(id: string) {
        pila.push(unidadComponente, {unidadId: id})
    }

    Component {
        id: contenidoPestana
        Page {
            // Every tab opens at its top, not where the previous one was left.
            Connections {
                target: pestanas
                function onCurrentIndexChanged() {
                    desplazableSocio.contentItem.contentY = 0
                }
            }
            ScrollView {
                id: desplazableSocio
                objectName: "desplazableSocio"
                anchors.fill: parent
                contentWidth: availableWidth
                ColumnLayout {
                    width: parent.width - 2 * Tema.margen
                    x: Tema.margen
                    spacing: Tema.espacio
                    Label {
                        objectName: "errorSocio"
                        Layout.fillWidth: true
                        Layout.topMargin: Tema.espacio
                        visible: pantalla.vm.hayError
                        text: pantalla.vm.error
                        textFormat: Text.PlainText
                        color: Tema.rojo
                        wrapMode: Text.WordWrap
                    }
                    BusyIndicator {
                        Layout.alignment: Qt.AlignHCenter
                        visible: !pantalla.vm.hayPanel && !pantalla.vm.hayError
                        running: visible
                    }
                    Loader {
                        Layout.fillWidth: true
                        active: pantalla.vm.hayPanel
                        sourceComponent: pestanas.currentIndex === 0 ? autos
                                       : pestanas.currentIndex === 1 ? ganancias
                                       : pestanas.currentIndex === 2 ? dinero : avisos
                    }
                }
            }
        }
    }
    Component {
        id: autos
        SocioAutosSecciones {
            vm: pantalla.vm
            onAbrir: id => pantalla.abrirUnidad(id)
        }
    }
    Component {
        id: ganancias
        SocioGananciasSecciones {
            vm: pantalla.vm
            onAbrir: id => pantalla.abrirUnidad(id)
        }
    }
    Component {
        id: dinero
        SocioDineroSecciones {
            vm: pantalla.vm
        }
    }
    Component {
        id: avisos
        SocioAvisosSecciones {
            vm: pantalla.vm
            onAbrir: id => pantalla.abrirUnidad(id)
        }
    }
    Component {
        id: unidadComponente
        SocioUnidadView {
            vm: pantalla.vm
        }
    }

    ProfilesView {
        id: cuentas
    }

    Dialog {
        id: sesion
        objectName: "sesionTerminada"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        closePolicy: Popup.NoAutoClose
        visible: pantalla.vm.sesionVencida
        title: "Tu sesión terminó"
        ColumnLayout {
            width: 400
            Label {
                Layout.fillWidth: true
                textFormat: Text.PlainText
                text: "Vuelve a entrar con tu correo y contraseña."
                wrapMode: Text.WordWrap
            }
            // The account could not be removed (the keyring refused): said here,
            // and the sheet stays so the user can try again.
            Label {
                objectName: "errorSesionTerminada"
                Layout.fillWidth: true
                visible: Aplicacion.perfiles.error !== ""
                textFormat: Text.PlainText
                text: Aplicacion.perfiles.error
                color: Tema.peligro
                wrapMode: Text.WordWrap
            }
        }
        footer: BotonesDialogo {
            Button {
                objectName: "botonIniciarSesion"
                text: "Iniciar sesión"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: sesion.iniciarSesion()
            }
        }
        // Removing the account brings up the sign-in screen in place of this
        // panel; until then the sheet stays.
        function iniciarSesion() {
            Aplicacion.socio.cerrarSesion()
        }
    }
}
