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

    Component {
        id: pantallaLogin
        LoginView {}
    }
    Component {
        id: pantallaInicio
        HomeView {}
    }
    // The workshop and partner roots until their own modules exist.
    Component {
        id: pantallaCuenta
        RaizProvisional {}
    }

    Loader {
        id: raiz
        objectName: "raiz"
        anchors.fill: parent
        sourceComponent: Aplicacion.raiz === Aplicacion.Login ? pantallaLogin
                       : Aplicacion.raiz === Aplicacion.Inicio ? pantallaInicio : pantallaCuenta
    }

    // The self-updater's prompt, download panel and failure alert, over any root.
    AvisosActualizacion {
        anchors.fill: parent
    }

    // Another account (or a new partner token) gets a fresh root.
    Connections {
        target: Aplicacion
        function onRaizChanged() {
            raiz.active = false
            raiz.active = true
        }
    }
}
