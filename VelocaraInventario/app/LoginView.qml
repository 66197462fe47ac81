import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// Sign-in: the window's root while no account is active, and the accounts
// screen's sheet for adding another one.
Item {
    id: pantalla
    objectName: "loginView"
    // Emitted after a successful sign-in; a sheet closes itself on it.
    signal listo()

    readonly property LoginViewModel vm: Aplicacion.nuevoLogin()
    // What was typed, for a sheet that asks before dropping it.
    readonly property var estado: pantalla.vm.estado

    // The e-mail field takes the keyboard when the screen is shown.
    Component.onCompleted: campoEmail.campo.forceActiveFocus()

    Connections {
        target: pantalla.vm
        function onSesionIniciada() { pantalla.listo() }
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.topMargin: 40
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 520)
        spacing: 24

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8
            IconoAuto {
                Layout.alignment: Qt.AlignHCenter
                color: Tema.acento
            }
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "velocara inventario"
                font.family: "AconchegoTest"
                font.bold: true
                font.pixelSize: 28
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: 32
                Layout.rightMargin: 32
                text: "Iniciá sesión con la cuenta que te dio tu administrador"
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.WordWrap
                opacity: 0.7
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12
            CampoEtiquetado {
                id: campoEmail
                objectName: "campoEmail"
                etiqueta: "Email"
                text: pantalla.vm.email
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                onTextEdited: pantalla.vm.email = campoEmail.text
                onAccepted: campoPassword.campo.forceActiveFocus()
            }
            CampoEtiquetado {
                id: campoPassword
                objectName: "campoPassword"
                etiqueta: "Contraseña"
                echoMode: TextInput.Password
                text: pantalla.vm.password
                onTextEdited: pantalla.vm.password = campoPassword.text
                onAccepted: pantalla.vm.entrar()
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "aviso"
            visible: pantalla.vm.aviso !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            text: pantalla.vm.aviso
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
        Label {
            textFormat: Text.PlainText
            objectName: "error"
            visible: pantalla.vm.error !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            text: pantalla.vm.error
            color: Tema.peligro
            font.pixelSize: 12
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }

        Button {
            objectName: "botonEntrar"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            highlighted: true
            enabled: pantalla.vm.formularioValido
            text: pantalla.vm.iniciandoSesion ? "" : "Iniciar sesión" // texto propio
            onClicked: pantalla.vm.entrar()
            BusyIndicator {
                anchors.centerIn: parent
                height: parent.height - 8
                running: pantalla.vm.iniciandoSesion
                visible: running
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignHCenter
            Layout.maximumWidth: 375
            spacing: 8
            Label {
                textFormat: Text.PlainText
                Layout.alignment: Qt.AlignHCenter
                text: "¿Eres socio?"
                font.pixelSize: 12
                opacity: 0.7
            }
            Button {
                objectName: "botonApple"
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 375
                Layout.preferredHeight: 48
                text: "Iniciar sesión con Apple"
                enabled: !pantalla.vm.iniciandoSesion
                onClicked: pantalla.vm.entrarConApple()
            }
            Label {
                textFormat: Text.PlainText
                visible: !pantalla.vm.appleDisponible
                Layout.alignment: Qt.AlignHCenter
                text: "No disponible en esta computadora"
                font.pixelSize: 11
                opacity: 0.6
            }
        }

        Label {
            textFormat: Text.PlainText
            objectName: "avisoAlmacen"
            visible: Aplicacion.perfiles.avisoAlmacen !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 32
            Layout.rightMargin: 32
            text: Aplicacion.perfiles.avisoAlmacen
            font.pixelSize: 12
            color: Tema.advertencia
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
        }
    }
}
