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
    readonly property string nombreAccesible: "Cuentas"
    modal: true
    focus: true
    anchors.centerIn: Overlay.overlay
    width: Math.min(520, parent ? parent.width - 40 : 520)
    height: Math.min(560, parent ? parent.height - 40 : 560)
    padding: 0

    readonly property ProfilesViewModel vm: Aplicacion.perfiles
    // The account waiting for the sign-out confirmation: {id, nombre}.
    property var perfilAEliminar: null

    // The account being made active: the sheet closes once it is, and stays
    // open with the reason when the change was refused.
    property string activandoId: ""
    function activar(id: string) {
        if (id === hoja.vm.perfilActivoId) {
            hoja.close()
            return
        }
        hoja.antesDeDejar(() => {
            hoja.activandoId = id
            hoja.vm.activar(id)
        })
    }
    // Another account (an added one too: it becomes the active one) leaves
    // every page and form on show: unsaved input and a request still on its
    // way (it goes on meanwhile) ask first, as closing the window does,
    // through the window's own question.
    readonly property var ventana: hoja.parent ? hoja.parent.Window.window : null
    // Signing the active account out ("cierre") asks the same after its own
    // question, which already named the requests on their way: the window
    // asks only about unsaved input then.
    function antesDeDejar(accion, como = "cuenta") {
        if (hoja.ventana && typeof hoja.ventana["antesDeDejar"] === "function") // qmllint disable
            hoja.ventana["antesDeDejar"](accion, como, como === "cierre") // qmllint disable
        else
            accion()
    }
    onClosed: hoja.activandoId = ""
    Connections {
        target: hoja.vm
        function onPerfilActivoIdChanged() {
            if (hoja.activandoId !== "" && hoja.activandoId === hoja.vm.perfilActivoId)
                hoja.close()
        }
    }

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
                    objectName: "botonListo"
                    text: "Listo"
                    onClicked: hoja.close()
                }
                Label {
                    Layout.fillWidth: true
                    text: "Cuentas"
                    textFormat: Text.PlainText
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                }
                ToolButton {
                    objectName: "botonAgregar"
                    icon.name: "list-add-symbolic"
                    display: AbstractButton.IconOnly
                    text: "Agregar cuenta"
                    Accessible.name: text
                    // Gone while the sheet it opens is up (the pointer stays
                    // over the button under it, still hovering it).
                    ToolTip.visible: hovered && !hojaLogin.visible
                    ToolTip.text: "Agregar cuenta"
                    onClicked: hoja.antesDeDejar(() => hojaLogin.open())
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
            activeFocusOnTab: true
            // Tabbing in marks the first row when none is current yet.
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            keyNavigationEnabled: true
            // On the desktop the row's sign-out is a button at its trailing end.
            delegate: FilaLista {
                id: fila
                required property var modelData
                width: ListView.view.width
                text: fila.modelData.nombre
                hoverEnabled: true
                highlighted: fila.ListView.isCurrentItem && fila.ListView.view.activeFocus
                Accessible.name: fila.modelData.nombre
                Keys.onReturnPressed: fila.clicked()
                Keys.onEnterPressed: fila.clicked()
                Keys.onDeletePressed: hoja.pedirCierre(fila.modelData)
                onClicked: hoja.activar(fila.modelData.id)
                contentItem: RowLayout {
                    spacing: 8
                    Label {
                        Layout.fillWidth: true
                        text: fila.modelData.nombre
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }
                    Simbolo {
                        visible: fila.modelData.activo
                        nombre: "checkmark.circle.fill"
                        color: Tema.exito
                        tamano: 18
                    }
                    ToolButton {
                        text: "Cerrar sesión"
                        focusPolicy: Qt.NoFocus
                        palette.buttonText: Tema.peligro
                        onClicked: hoja.pedirCierre(fila.modelData)
                    }
                }
            }
        }

        // Where the accounts are kept (only this run, an unreadable keyring)
        // and why the last change was refused.
        Label {
            objectName: "avisoAlmacenCuentas"
            visible: hoja.vm.avisoAlmacen !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            text: hoja.vm.avisoAlmacen
            textFormat: Text.PlainText
            color: Tema.advertencia
            wrapMode: Text.WordWrap
        }
        Label {
            objectName: "errorCuentas"
            visible: hoja.vm.error !== ""
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            text: hoja.vm.error
            textFormat: Text.PlainText
            color: Tema.peligro
            wrapMode: Text.WordWrap
        }

        Button {
            objectName: "botonCerrarActiva"
            visible: hoja.vm.hayPerfilActivo
            Layout.fillWidth: true
            Layout.margins: 12
            text: "Cerrar sesión"
            palette.buttonText: Tema.peligro
            onClicked: hoja.pedirCierre({ id: hoja.vm.perfilActivoId, nombre: hoja.vm.nombrePerfilActivo })
        }
    }

    Dialog {
        id: confirmacion
        objectName: "confirmacionCierre"
        // In the page under the sheet: signing out is also asked for while
        // the sheet is closed (the workshop and partner roots).
        parent: hoja.parent
        anchors.centerIn: parent
        width: 400
        modal: true
        focus: true
        title: "¿Cerrar esta sesión?"
        // Vehicles of the upload queue not yet uploaded (it lives in memory
        // only) are named before the active account signs out.
        readonly property int porSubir: Aplicacion.alta.lote.porSubir
        readonly property bool conCola: confirmacion.porSubir > 0 && hoja.perfilAEliminar !== null
                                        && hoja.perfilAEliminar.id === hoja.vm.perfilActivoId
        // A request of that account still on its way is named here, in the
        // one question about it.
        readonly property string enCamino: Aplicacion.envios.enCamino && hoja.perfilAEliminar !== null
                                           ? Aplicacion.envios.textoCierreDe(hoja.perfilAEliminar.id) : ""
        ColumnLayout {
            width: confirmacion.availableWidth
            spacing: 12
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "Vas a dejar de ver la cuenta \"" + (hoja.perfilAEliminar ? hoja.perfilAEliminar.nombre : "")
                      + "\" en esta app."
                // A name of one long word breaks inside it rather than run past the dialog.
                wrapMode: Text.Wrap
            }
            Label {
                objectName: "avisoColaCierre"
                visible: confirmacion.conCola
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: "En la cola de carga hay " + confirmacion.porSubir
                      + (confirmacion.porSubir === 1 ? " vehículo sin subir" : " vehículos sin subir")
                      + ". Súbelos antes de cerrar la sesión."
                color: Tema.advertencia
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "avisoEnvioCierre"
                visible: confirmacion.enCamino !== ""
                textFormat: Text.PlainText
                Layout.fillWidth: true
                text: confirmacion.enCamino
                color: Tema.advertencia
                wrapMode: Text.WordWrap
            }
        }
        // The box places the buttons by their roles.
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmacion.close()
            }
            Button {
                id: botonConfirmarCierre
                objectName: "botonConfirmarCierre"
                text: "Cerrar sesión"
                highlighted: true
                palette.buttonText: Tema.peligro
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: {
                    const perfil = hoja.perfilAEliminar
                    confirmacion.close()
                    if (!perfil)
                        return
                    if (perfil.id === hoja.vm.perfilActivoId)
                        hoja.antesDeDejar(() => hoja.vm.cerrarSesion(perfil.id), "cierre")
                    else
                        hoja.vm.cerrarSesion(perfil.id)
                }
            }
        }
        onClosed: hoja.perfilAEliminar = null
    }

    // Escape or "Cancelar" after typing asks first (as closing the window
    // does). While the sign-in waits for the server they close the sheet at
    // once and drop the sign-in: when the server answers, no account is
    // added and none is made active.
    DialogoFormulario {
        id: hojaLogin
        objectName: "hojaAgregarCuenta"
        readonly property string nombreAccesible: "Agregar cuenta"
        modal: true
        focus: true
        anchors.centerIn: parent
        width: hoja.width
        height: hoja.height
        padding: 0
        estado: cargaLogin.item ? cargaLogin.item.estado : [] // qmllint disable
        enCamino: !!cargaLogin.item && cargaLogin.item.vm.iniciandoSesion // qmllint disable
        onAboutToHide: if (cargaLogin.item) cargaLogin.item.vm.cancelar() // qmllint disable
        ColumnLayout {
            anchors.fill: parent
            spacing: 0
            ToolBar {
                Layout.fillWidth: true
                ToolButton {
                    objectName: "botonCancelarAgregar"
                    text: "Cancelar"
                    onClicked: hojaLogin.cancelar()
                }
            }
            // Loaded by its address: a bound component may not be made
            // inside the sheet's own context.
            Loader {
                id: cargaLogin
                Layout.fillWidth: true
                Layout.fillHeight: true
                focus: true
                active: hojaLogin.opened
                source: Qt.resolvedUrl("LoginView.qml")
                // What the screen starts with (an e-mail it remembers) is no input.
                onLoaded: hojaLogin.tomarComoInicial()
            }
            Connections {
                target: cargaLogin.item
                ignoreUnknownSignals: true
                function onListo() {
                    hojaLogin.close()
                }
            }
        }
    }
}
