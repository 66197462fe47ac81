import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The root of a workshop or partner account while its module is not part of
// this version: it says so, and offers the accounts screen and signing out
// (which asks first, as it does elsewhere).
Page {
    id: pagina
    objectName: "raizCuenta"

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(pagina.width - 48, 520)
        spacing: 16
        Label {
            objectName: "nombreCuenta"
            Layout.alignment: Qt.AlignHCenter
            text: Aplicacion.nombreCuenta
            textFormat: Text.PlainText
            font.pixelSize: 26
            font.bold: true
        }
        Label {
            objectName: "avisoModulo"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            textFormat: Text.PlainText
            text: (Aplicacion.raiz === Aplicacion.Taller ? "El módulo de taller" : "El panel de socio")
                  + " todavía no está disponible en esta versión."
            color: Tema.textoSecundario
        }
        Button {
            objectName: "botonCuentas"
            Layout.alignment: Qt.AlignHCenter
            text: "Cuentas"
            onClicked: cuentas.open()
        }
        Button {
            objectName: "botonCerrarSesion"
            Layout.alignment: Qt.AlignHCenter
            text: "Cerrar sesión"
            palette.buttonText: Tema.peligro
            onClicked: cuentas.pedirCierre({ id: Aplicacion.perfiles.perfilActivoId,
                                             nombre: Aplicacion.perfiles.nombrePerfilActivo })
        }
    }

    ProfilesView {
        id: cuentas
    }
}
