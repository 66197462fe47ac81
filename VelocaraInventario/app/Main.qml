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
    // module (`FormulariosAbiertos`), then of the pages the root keeps (its
    // `textoSinGuardar`); and a request still on its way (`Aplicacion.envios`)
    // is named. Every way of leaving what is on show (closing the window,
    // Ctrl+Q, signing out, another account, adding one) goes through here:
    // `accion` runs at once when nothing would be lost or left untold, after
    // the question otherwise. `como`: "salir" (the window closes), "cuenta"
    // (another account is being made active or added), "cierre" (the active
    // account signs out). `envioNombrado`: the way out's own question already
    // named the requests on their way (the sign-out's).
    // What leaving would discard; "" when nothing.
    function textoPerdido(): string {
        const formulario = FormulariosAbiertos.conCambios()
        if (formulario)
            return formulario["textoDescartar"] || preguntaCierre.textoGeneral // qmllint disable
        const pantalla = raiz.item
        if (pantalla && typeof pantalla["textoSinGuardar"] === "function")
            return pantalla["textoSinGuardar"]()
        return ""
    }
    // A request on its way (a booking, a payment): quitting or signing out
    // would leave its outcome untold; under another account it goes on, and
    // its failure waits for this one. "" when none.
    function textoEnCamino(como: string): string {
        const envios = Aplicacion.envios
        if (!envios.enCamino)
            return ""
        if (como === "cuenta")
            return envios.textoCambioCuenta
        if (como === "cierre")
            return envios.textoCierreDe(Aplicacion.perfiles.perfilActivoId)
        return envios.textoEnCamino
    }
    function textoSinGuardar(como: string): string {
        return [ventana.textoPerdido(), ventana.textoEnCamino(como)].filter(t => t !== "").join(" ") // qmllint disable
    }
    function antesDeDejar(accion, como: string, envioNombrado: bool) {
        const perdido = ventana.textoPerdido()
        const texto = [perdido, envioNombrado === true ? "" : ventana.textoEnCamino(como)].filter(t => t !== "").join(" ") // qmllint disable
        const p = preguntaCierre
        if (texto !== "")
            p.texto = texto
        // Only a request on its way: nothing is discarded, the question says
        // what leaving does.
        const soloEnvio = perdido === ""
        p.titulo = !soloEnvio ? "¿Salir sin guardar?" : como === "cuenta" ? "¿Cambiar de cuenta?"
                 : como === "cierre" ? "¿Cerrar sesión?" : "¿Salir?"
        p.textoDejar = !soloEnvio ? "Descartar" : como === "cuenta" ? "Cambiar"
                     : como === "cierre" ? "Cerrar sesión" : "Salir"
        p.textoSeguir = !soloEnvio ? "Seguir editando" : como === "cuenta" ? "Quedarme" : "Esperar"
        p.pierde = !soloEnvio || como !== "cuenta"
        p.salir(texto !== "", accion)
    }
    property bool cierreConfirmado: false
    onClosing: cierre => {
        if (!ventana.cierreConfirmado) {
            // Vehicles of the upload queue not uploaded, with nothing typed
            // to discard, ask in one question that names a request on its
            // way too (a vehicle being uploaded).
            if (ventana.textoPerdido() === "") {
                salidaConCola.active = true
                if (salidaConCola.item.alCerrar(cierre, ventana.textoEnCamino("salir")))
                    return
            }
            const texto = ventana.textoSinGuardar("salir")
            if (texto !== "") {
                cierre.accepted = false
                ventana.antesDeDejar(() => {
                    ventana.cierreConfirmado = true
                    ventana.close()
                }, "salir")
                return
            }
        } else if (cierre.accepted) {
            salidaConCola.active = true
            salidaConCola.item.alCerrar(cierre, "")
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
