pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Cuentas": every account of this device, the active one marked. A tap makes
// an account active; "Cerrar sesión" removes it from this device after asking.
Popup {
    id: hoja
    objectName: "profilesView"
    modal: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(520, parent ? parent.width - 40 : 520)
    height: Math.min(560, parent ? parent.height - 40 : 560)
    padding: 0

    readonly property ProfilesViewModel vm: Aplicacion.perfiles
    // The account waiting for the sign-out confirmation: {id, nombre}.
    property var perfilAEliminar: null

    function pedirCierre(perfil) {
        hoja.perfilAEliminar = perfil
        confirmacion.open()
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        ToolBar {
            Layout.fillWidth: true
            RowLayout {
                anchors.fill: parent
                ToolButton {
                    text: "Listo"
                    onClicked: hoja.close()
                }
                Label {
                    Layout.fillWidth: true
                    text: "Cuentas"
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                }
                ToolButton {
                    objectName: "botonAgregar"
                    text: "+"
                    font.pixelSize: 20
                    onClicked: hojaLogin.open()
                }
            }
        }

        ListView {
            id: lista
            objectName: "listaCuentas"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: hoja.vm.perfiles
            // On the desktop the row's sign-out is a button at its trailing end.
            delegate: ItemDelegate {
                id: fila
                required property var modelData
                width: ListView.view.width
                onClicked: {
                    hoja.vm.activar(fila.modelData.id)
                    hoja.close()
                }
                contentItem: RowLayout {
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: fila.modelData.nombre
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    Label {
                        visible: fila.modelData.activo
                        text: "\u2714"
                        color: "green"
                        font.pixelSize: 18
                    }
                    ToolButton {
                        text: "Cerrar sesión"
                        palette.buttonText: "#d32f2f"
                        onClicked: hoja.pedirCierre(fila.modelData)
                    }
                }
            }
        }

        Button {
            objectName: "botonCerrarActiva"
            visible: hoja.vm.hayPerfilActivo
            Layout.fillWidth: true
            Layout.margins: 12
            text: "Cerrar sesión"
            palette.buttonText: "#d32f2f"
            onClicked: hoja.pedirCierre({ id: hoja.vm.perfilActivoId, nombre: hoja.vm.nombrePerfilActivo })
        }
    }

    Dialog {
        id: confirmacion
        objectName: "confirmacionCierre"
        anchors.centerIn: parent
        modal: true
        title: "¿Cerrar esta sesión?"
        Label {
            text: "Vas a dejar de ver la cuenta \"" + (hoja.perfilAEliminar ? hoja.perfilAEliminar.nombre : "")
                  + "\" en esta app."
            wrapMode: Text.WordWrap
        }
        footer: RowLayout {
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            Button {
                text: "Cancelar"
                onClicked: confirmacion.close()
            }
            Button {
                objectName: "botonConfirmarCierre"
                text: "Cerrar sesión"
                palette.buttonText: "#d32f2f"
                onClicked: {
                    if (hoja.perfilAEliminar)
                        hoja.vm.cerrarSesion(hoja.perfilAEliminar.id)
                    confirmacion.close()
                }
            }
        }
        onClosed: hoja.perfilAEliminar = null
    }

    Popup {
        id: hojaLogin
        modal: true
        anchors.centerIn: parent
        width: hoja.width
        height: hoja.height
        padding: 0
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            ToolBar {
                Layout.fillWidth: true
                ToolButton {
                    text: "Cancelar"
                    onClicked: hojaLogin.close()
                }
            }
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: hojaLogin.opened
                sourceComponent: componenteLogin
            }
            Component {
                id: componenteLogin
                LoginView {
                    onListo: hojaLogin.close()
                }
            }
        }
    }
}
