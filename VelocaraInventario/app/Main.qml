import QtQuick
import QtQuick.Controls
import VelocaraInventario

// The one window. Its root screen follows the active account: sign-in, the
// workshop module, the partner panel or the dealership home menu.
ApplicationWindow {
    id: ventana
    width: 1100
    height: 760
    minimumWidth: 900
    minimumHeight: 640
    visible: true
    title: "Velocara Inventario"

    // What the root on show was built for.
    property int raizConstruida: -1
    property string identidadConstruida: ""

    // Another kind of root, another workshop or a new partner token gets a
    // fresh root; another dealership account keeps the menu, which follows
    // the account itself.
    function mostrarRaiz() {
        if (Aplicacion.raiz === ventana.raizConstruida && Aplicacion.identidadRaiz === ventana.identidadConstruida)
            return
        ventana.raizConstruida = Aplicacion.raiz
        ventana.identidadConstruida = Aplicacion.identidadRaiz
        // Roots load by address: only the one on show is ever compiled and built.
        raiz.source = ""
        if (Aplicacion.raiz === Aplicacion.Taller) {
            // The workshop module's root, for the workshop the module was configured with.
            raiz.setSource("qrc:/qt/qml/Varteko/modelo/TallerRaizView.qml",
                           { tallerId: Aplicacion.tallerId, nombre: Aplicacion.nombreCuenta })
            return
        }
        raiz.source = Aplicacion.raiz === Aplicacion.Cargando ? ""
                    : Aplicacion.raiz === Aplicacion.Login ? "LoginView.qml"
                    : Aplicacion.raiz === Aplicacion.Inicio ? "HomeView.qml"
                    : "../socio/SocioPanelView.qml"
    }

    Loader {
        id: raiz
        objectName: "raiz"
        anchors.fill: parent
    }

    // The accounts are still being read: a locked keyring waits for the user
    // to unlock it in the desktop's own prompt. After a moment the window
    // says so instead of staying blank (a quick read shows nothing).
    Timer {
        id: esperaLlavero
        property bool larga: false
        interval: 800
        running: Aplicacion.raiz === Aplicacion.Cargando
        onTriggered: esperaLlavero.larga = true
    }
    Column {
        objectName: "esperandoLlavero"
        visible: Aplicacion.raiz === Aplicacion.Cargando && esperaLlavero.larga
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 8
        BusyIndicator {
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            font.bold: true
            text: "Abriendo el llavero del sistema…"
        }
        Label {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: "Si el sistema te pide desbloquear el llavero, escribe su contraseña para continuar."
        }
    }

    // Vehicles still in the upload queue are lost on quitting: ask first. The
    // question is built the first time the window is asked to close; it is
    // named by address, so nothing of it is even compiled before then.
    Loader {
        id: salidaConCola
        active: false
        source: "../alta/SalidaConCola.qml"
        onLoaded: salidaConCola.item["ventana"] = ventana
    }
    // Unsaved input asks first: of an open dialog, sheet or page of either
    // module (`FormulariosAbiertos`), a sheet's request still on its way
    // (`Aplicacion.envios`), then of the pages the root keeps (its
    // `textoSinGuardar`, "" when nothing would be lost). Every way of leaving
    // what is on show (closing the window, Ctrl+Q, signing out, another
    // account, adding one) goes through here: `accion` runs at once when
    // nothing is unsaved, after "Descartar" otherwise. `otraCuenta`: another
    // account is being made active or added.
    function textoSinGuardar(otraCuenta: bool): string {
        const formulario = FormulariosAbiertos.conCambios()
        if (formulario)
            return formulario["textoDescartar"] || preguntaCierre.textoGeneral // qmllint disable
        // A sheet's request on its way (a booking, a payment) is named: quitting
        // would cut it; under another account it goes on, and its failure
        // waits for this one.
        if (Aplicacion.envios.enCamino)
            return otraCuenta ? Aplicacion.envios.textoCambioCuenta : Aplicacion.envios.textoEnCamino
        const pantalla = raiz.item
        if (pantalla && typeof pantalla["textoSinGuardar"] === "function")
            return pantalla["textoSinGuardar"]()
        return ""
    }
    function antesDeDejar(accion, otraCuenta) {
        const texto = ventana.textoSinGuardar(otraCuenta === true)
        if (texto !== "")
            preguntaCierre.texto = texto
        preguntaCierre.salir(texto !== "", accion)
    }
    property bool cierreConfirmado: false
    onClosing: cierre => {
        if (!ventana.cierreConfirmado && ventana.textoSinGuardar(false) !== "") {
            cierre.accepted = false
            ventana.antesDeDejar(() => {
                ventana.cierreConfirmado = true
                ventana.close()
            }, false)
            return
        }
        if (cierre.accepted) {
            salidaConCola.active = true
            salidaConCola.item.alCerrar(cierre)
        }
        // Kept from closing by a later question: the next try asks again.
        if (!cierre.accepted)
            ventana.cierreConfirmado = false
    }
    PreguntaDescartar {
        id: preguntaCierre
        objectName: "preguntaDescartarCierre"
        readonly property string textoGeneral: "Lo que cambiaste se pierde."
    }
    // Ctrl+Q quits from any screen, through the same questions as closing.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: ventana.close()
    }

    // The self-updater's prompt, download panel and failure alert, over any
    // root. They are built (and compiled) the first time one of them is to
    // show (the update check starts after the first frame) and kept from then on.
    Loader {
        id: avisosActualizacion
        readonly property ActualizacionApp act: Aplicacion.actualizacion
        readonly property bool pedido: act.mostrarAviso || act.instalando || act.hayError
        anchors.fill: parent
        active: false
        onPedidoChanged: if (pedido) active = true
        Component.onCompleted: if (pedido) active = true
        source: "AvisosActualizacion.qml"
    }

    Connections {
        target: Aplicacion
        function onRaizChanged() {
            ventana.mostrarRaiz()
        }
    }

    Component.onCompleted: ventana.mostrarRaiz()
}
