import QtQuick
import QtQuick.Controls
import VelocaraInventario
import Varteko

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

    Component {
        id: pantallaLogin
        LoginView {}
    }
    Component {
        id: pantallaInicio
        HomeView {}
    }
    // The workshop module's root, for the workshop the module was configured with.
    Component {
        id: pantallaTaller
        TallerRaizView {
            tallerId: Aplicacion.tallerId
            nombre: Aplicacion.nombreCuenta
        }
    }
    // The partner root until its own module exists.
    Component {
        id: pantallaCuenta
        RaizProvisional {}
    }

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
        raiz.sourceComponent = null
        raiz.sourceComponent = Aplicacion.raiz === Aplicacion.Login ? pantallaLogin
                             : Aplicacion.raiz === Aplicacion.Inicio ? pantallaInicio
                             : Aplicacion.raiz === Aplicacion.Taller ? pantallaTaller : pantallaCuenta
    }

    Loader {
        id: raiz
        objectName: "raiz"
        anchors.fill: parent
    }

    // The self-updater's prompt, download panel and failure alert, over any root.
    AvisosActualizacion {
        anchors.fill: parent
    }

    Connections {
        target: Aplicacion
        function onRaizChanged() {
            ventana.mostrarRaiz()
        }
    }

    Component.onCompleted: ventana.mostrarRaiz()
}
