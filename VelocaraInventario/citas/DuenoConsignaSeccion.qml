pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Dueño de la consigna": the owner's name and phone (saved back with
// "Guardar datos del dueño"), call and WhatsApp links, the adviser and the
// consignment visit the car came from.
ColumnLayout {
    id: seccion
    objectName: "duenoConsignaSeccion"
    property string vehiculoId
    property DuenoConsignaViewModel vm: null
    // The form it is in: its vehicle and title (to open it again after a
    // refused save).
    property var vehiculo
    property string tituloAuto
    // The owner's data of a refused save ([nombre, teléfono]) and why.
    property var previo: null
    property string fallaPrevia: ""
    spacing: Tema.espacio
    Binding {
        when: seccion.vm !== null
        target: seccion.vm
        property: "vehiculo"
        value: seccion.vehiculo
    }
    Binding {
        when: seccion.vm !== null
        target: seccion.vm
        property: "tituloAuto"
        value: seccion.tituloAuto
    }

    // Enter in the owner's fields belongs to this section: it saves the owner
    // when there is something to save, and never presses the save of the form
    // around it.
    TeclaPredeterminada {
        boton: botonGuardarDueno
    }
    Keys.onReturnPressed: evento => evento.accepted = !(botonGuardarDueno.visible && botonGuardarDueno.enabled)
    Keys.onEnterPressed: evento => evento.accepted = !(botonGuardarDueno.visible && botonGuardarDueno.enabled)

    // The form's own save ("Guardar cambios") stores the owner's data typed
    // here first: `despues` runs once it is stored, at once when there is
    // nothing to store. A failed save stays here with its sentence, and
    // `despues` does not run (the form stays with what it did not save).
    property var trasGuardar: null
    function guardarYLuego(despues) {
        if (seccion.vm === null || (!seccion.vm.hayCambios && !seccion.vm.guardando)) {
            despues()
            return
        }
        seccion.trasGuardar = despues
        if (!seccion.vm.guardando)
            seccion.vm.guardarDueno()
    }
    Connections {
        target: seccion.vm
        function onEstadoChanged() {
            if (seccion.trasGuardar === null || seccion.vm.guardando)
                return
            const despues = seccion.trasGuardar
            seccion.trasGuardar = null
            if (!seccion.vm.hayError && !seccion.vm.hayCambios)
                despues()
        }
    }

    // Gives the owner's name the keyboard, as Tab would.
    function enfocar() {
        campoNombre.campo.forceActiveFocus(Qt.TabFocusReason)
    }

    onVehiculoIdChanged: {
        if (seccion.vehiculoId === "")
            return
        seccion.vm = Aplicacion.citas.nuevoDueno(seccion.vehiculoId)
        if (seccion.previo)
            seccion.vm.retomar(seccion.previo, seccion.fallaPrevia)
        seccion.vm.pedirCarga()
    }

    Label { textFormat: Text.PlainText; text: "Dueño de la consigna"; font.bold: true; color: Tema.textoSecundario }
    BusyIndicator {
        Layout.alignment: Qt.AlignHCenter
        visible: seccion.vm !== null && seccion.vm.cargando && !seccion.vm.hayInfo
        running: visible
    }
    CampoEtiquetado {
        id: campoNombre
        etiquetaArriba: true
        objectName: "duenoNombre"
        Layout.fillWidth: true
        etiqueta: "Nombre del dueño"
        text: seccion.vm ? seccion.vm.nombre : ""
        onTextEdited: seccion.vm.nombre = text
    }
    CampoEtiquetado {
        etiquetaArriba: true
        objectName: "duenoTelefono"
        Layout.fillWidth: true
        etiqueta: "Teléfono del dueño"
        text: seccion.vm ? seccion.vm.telefono : ""
        onTextEdited: seccion.vm.telefono = text
    }
    RowLayout {
        visible: seccion.vm !== null && seccion.vm.enlaceLlamar !== ""
        spacing: 16
        Button {
            objectName: "botonLlamar"
            flat: true
            icon.name: "call-start"
            text: "Llamar"
            onClicked: {
                if (!Aplicacion.citas.abrirEnlace(seccion.vm.enlaceLlamar))
                    copiar.open()
            }
        }
        Button {
            objectName: "botonWhatsAppDueno"
            flat: true
            visible: seccion.vm !== null && seccion.vm.enlaceWhatsApp !== ""
            icon.name: "chat-message-new-symbolic"
            icon.color: Tema.verde
            text: "WhatsApp"
            onClicked: {
                if (!Aplicacion.citas.abrirEnlace(seccion.vm.enlaceWhatsApp))
                    sinWhatsApp.open()
            }
        }
    }
    Repeater {
        model: seccion.vm ? seccion.vm.filas : []
        delegate: RowLayout {
            id: dato
            required property var modelData
            Layout.fillWidth: true
            Label { textFormat: Text.PlainText; text: dato.modelData.etiqueta; color: Tema.textoSecundario; Layout.preferredWidth: 140 }
            Label { textFormat: Text.PlainText; Layout.fillWidth: true; text: dato.modelData.valor; wrapMode: Text.WordWrap }
        }
    }
    Label {
        textFormat: Text.PlainText
        Layout.fillWidth: true
        visible: text !== ""
        text: seccion.vm ? seccion.vm.nota : ""
        font.pixelSize: 11
        color: Tema.textoSecundario
        wrapMode: Text.WordWrap
    }
    Label {
        objectName: "errorDueno"
        Layout.fillWidth: true
        visible: seccion.vm !== null && seccion.vm.hayError
        text: seccion.vm ? seccion.vm.error : ""
        textFormat: Text.PlainText
        color: Tema.rojo
        wrapMode: Text.WordWrap
    }
    Button {
        id: botonGuardarDueno
        objectName: "botonGuardarDueno"
        visible: seccion.vm !== null && seccion.vm.hayCambios
        enabled: seccion.vm !== null && !seccion.vm.guardando
        icon.name: "document-save"
        text: seccion.vm && seccion.vm.guardando ? "Guardando…" : "Guardar datos del dueño" // texto propio
        onClicked: seccion.vm.guardarDueno()
    }
    RowLayout {
        visible: seccion.vm !== null && seccion.vm.mostrarGuardado
        Simbolo { nombre: "emblem-ok-symbolic"; color: Tema.verde }
        Label { textFormat: Text.PlainText; text: "Guardado"; color: Tema.verde }
    }

    // Nothing on this computer opened the WhatsApp link: the user can copy it.
    Dialog {
        id: sinWhatsApp
        objectName: "sinWhatsAppDueno"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "No se pudo abrir WhatsApp"
        Label {
            textFormat: Text.PlainText
            width: 400
            wrapMode: Text.WordWrap
            text: "Este equipo no tiene una aplicación que abra WhatsApp. Puedes copiar el enlace y abrirlo en el navegador."
        }
        footer: BotonesDialogo {
            Button {
                text: "Copiar enlace"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
                icon.name: "edit-copy"
                onClicked: {
                    Aplicacion.citas.copiarTexto(seccion.vm.enlaceWhatsApp)
                    sinWhatsApp.close()
                }
            }
            Button {
                text: "Cerrar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: sinWhatsApp.close()
            }
        }
    }

    Dialog {
        id: copiar
        objectName: "copiarTelefonoDueno"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "No se pudo abrir el teléfono"
        Label {
            textFormat: Text.PlainText
            width: 400
            wrapMode: Text.WordWrap
            text: "Este equipo no tiene una aplicación para llamar. Puedes copiar el número " + (seccion.vm ? seccion.vm.numeroMarcable : "") + "."
        }
        footer: BotonesDialogo {
            Button {
                text: "Copiar número"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
                icon.name: "edit-copy"
                onClicked: {
                    Aplicacion.citas.copiarTexto(seccion.vm.numeroMarcable)
                    copiar.close()
                }
            }
            Button {
                text: "Cerrar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: copiar.close()
            }
        }
    }
}
