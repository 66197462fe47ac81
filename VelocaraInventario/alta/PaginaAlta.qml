pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The frame of every intake screen: its bar, its form centred at most 860
// wide and scrolled under the bar, the one question before leaving what the
// screen holds (its fields, or what its view model holds: `cambios`),
// the "Agregado a la lista" notice, and the hand-over to the page of the
// created vehicle.
Page {
    id: pagina
    property string titulo
    property string mensajeAgregado
    default property alias contenido: columna.data
    title: pagina.titulo

    function salir() {
        const vista = pagina.StackView.view
        if (vista)
            vista.pop()
    }
    function intentarSalir() {
        if (confirmarSalida.opened || agregado.opened)
            return
        if (barraAlta.cambios.cambiosSinGuardar && !FormulariosAbiertos.descartando)
            confirmarSalida.open()
        else
            pagina.salir()
    }
    function mostrarAgregado() {
        agregado.open()
    }
    // The vehicle was created: the screen gives way to the created vehicle's page.
    // `form`: the CrearVehiculoViewModel that created it (reference, tag
    // link and the server's warnings).
    function mostrarCreado(form: CrearVehiculoViewModel) {
        const vista = pagina.StackView.view
        if (!vista)
            return
        vista.replace(pagina, Qt.resolvedUrl("../" + Aplicacion.alta.paginaVehiculoCreado()),
                      { ref: form.refCreado, url: form.urlCreado, advertencias: form.advertencias })
    }

    // Keeps the field that takes the keyboard focus in view.
    function mostrarFoco() {
        const ventana = pagina.Window.window
        const item = ventana ? ventana.activeFocusItem : null
        const f = lienzo
        if (!item)
            return
        let p = item
        while (p && p !== columna)
            p = p.parent
        if (!p)
            return
        const y = item.mapToItem(lienzo.contentItem, 0, 0).y
        if (y < f.contentY)
            f.contentY = Math.max(0, y - Tema.margen)
        else if (y + item.height > f.contentY + f.height)
            f.contentY = y + item.height - f.height + Tema.margen
    }
    Connections {
        target: pagina.Window.window
        function onActiveFocusItemChanged() {
            pagina.mostrarFoco()
        }
    }

    header: BarraPantalla {
        id: barraAlta
        titulo: pagina.titulo
        puedeVolver: true
        preguntaPropia: true
        onAtras: pagina.intentarSalir()
    }

    // Escape and Alt+Left go back (asking first when something would be lost).
    Keys.onEscapePressed: event => {
        event.accepted = true
        pagina.intentarSalir()
    }
    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left && (event.modifiers & Qt.AltModifier)) {
            event.accepted = true
            pagina.intentarSalir()
        }
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        Flickable {
            id: lienzo
            clip: true
            contentWidth: width
            contentHeight: columna.implicitHeight + 2 * Tema.margen
            boundsBehavior: Flickable.StopAtBounds
            ColumnLayout {
                id: columna
                width: Math.min(860, lienzo.width - 2 * Tema.margen)
                x: (lienzo.width - width) / 2
                y: Tema.margen
                spacing: 12
            }
        }
    }

    Dialog {
        id: confirmarSalida
        objectName: "confirmarSalida"
        title: "¿Salir sin subir este vehículo?"
        modal: true
        focus: true
        width: 440
        // Staying gives the focus back to the form's control that held it,
        // not to the button that tried to leave.
        property Item volverA: null
        property bool seQueda: true
        onAboutToShow: {
            confirmarSalida.volverA = FormulariosAbiertos.focoDelFormulario(confirmarSalida)
            confirmarSalida.seQueda = true
        }
        onClosed: {
            if (confirmarSalida.seQueda && confirmarSalida.volverA)
                FormulariosAbiertos.devolverFoco(confirmarSalida.volverA)
            else
                pagina.forceActiveFocus()
            confirmarSalida.volverA = null
        }
        // The safe answer has the keyboard: Enter or Space keeps the form.
        onOpened: botonSeguirEditando.forceActiveFocus()
        anchors.centerIn: Overlay.overlay
        closePolicy: Popup.CloseOnEscape
        Label {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.WordWrap
            // What differs, in the words of every other way out of the screen.
            text: barraAlta.cambios.textoDescartar
        }
        footer: BotonesDialogo {
            Button {
                id: botonSeguirEditando
                objectName: "botonSeguirEditando"
                text: "Seguir editando"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarSalida.reject()
            }
            Button {
                objectName: "botonSalirDescartar"
                text: "Salir y descartar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                palette.buttonText: Tema.rojo
                onClicked: {
                    confirmarSalida.seQueda = false
                    confirmarSalida.close()
                    pagina.salir()
                }
            }
        }
    }

    Dialog {
        id: agregado
        objectName: "avisoAgregado"
        title: "Agregado a la lista"
        modal: true
        focus: true
        width: 440
        onClosed: pagina.forceActiveFocus()
        // Its only button has the keyboard: Enter or Space takes the user on.
        onOpened: botonCargarOtro.forceActiveFocus()
        anchors.centerIn: Overlay.overlay
        closePolicy: Popup.CloseOnEscape
        Label {
            textFormat: Text.PlainText
            width: parent.width
            wrapMode: Text.WordWrap
            text: pagina.mensajeAgregado
        }
        footer: BotonesDialogo {
            Button {
                id: botonCargarOtro
                objectName: "botonCargarOtro"
                text: "Cargar otro"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: agregado.accept()
            }
        }
    }
}
