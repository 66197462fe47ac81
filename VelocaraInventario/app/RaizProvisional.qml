import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The root of a signed-in account until its own screens exist: it names the
// account and offers the accounts screen.
Page {
    id: pagina
    objectName: "raizCuenta"

    ColumnLayout {
        anchors.centerIn: parent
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
            Layout.alignment: Qt.AlignHCenter
            text: Aplicacion.raiz === Aplicacion.Taller ? "Taller"
                : Aplicacion.raiz === Aplicacion.Socio ? "Panel de socio" : "Agencia"
            opacity: 0.7
        }
        Button {
            objectName: "botonCuentas"
            Layout.alignment: Qt.AlignHCenter
            text: "Cuentas"
            onClicked: cuentas.open()
        }
        Button {
            visible: Aplicacion.raiz === Aplicacion.Taller
            Layout.alignment: Qt.AlignHCenter
            text: "Cerrar sesión"
            onClicked: Aplicacion.cerrarSesionTaller()
        }
    }

    ProfilesView {
        id: cuentas
    }
}
