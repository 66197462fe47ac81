// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The consignment visits: owners who did not come (to reschedule), and the
// programmed visits by day. A click on a visit publishes its car (an overdue
// one shows its options first); its context menu and row's menu button offer
// publishing, rescheduling, deleting (asks first) and, while programmed,
// "Llegó".
FocusScope {
    id: raizLista
    readonly property ConsignacionesViewModel vm: Aplicacion.citas.nuevasConsignaciones()
    property int recargas: 0
    onRecargasChanged: raizLista.vm.pedirCarga()
    Component.onCompleted: raizLista.vm.aparecer()

    function abrirPublicacion(id: string) {
        hojas.abrir(publicar, {citaId: id})
    }
    function abrirReagendar(id: string) {
        hojas.abrir(reagendar, {citaId: id})
    }
    function pedirEliminar(id: string) {
        const t = raizLista.vm.textos(id)
        confirmacion.citaId = id
        confirmacion.mensaje = t["mensajeEliminar"] ?? ""
        confirmacion.open()
    }
    function tocar(fila: var) {
        if (fila.vencida) {
            const t = raizLista.vm.textos(fila.id)
            opciones.citaId = fila.id
            opciones.title = t["titulo"] ?? "Consignación"
            opciones.mensaje = t["mensajeOpciones"] ?? ""
            opciones.open()
        } else {
            raizLista.abrirPublicacion(fila.id)
        }
    }
    function acciones(fila: var): var {
        const r = [{texto: "Subir a inventario", icono: "document-export", peligro: false, clave: "publicar"},
                   {texto: "Reagendar", icono: "x-office-calendar", peligro: false, clave: "reagendar"},
                   {texto: "Eliminar cita", icono: "edit-delete", peligro: true, clave: "eliminar"}]
        if (fila.programada)
            r.push({texto: "Llegó", icono: "dialog-ok-apply", peligro: false, clave: "llego"})
        return r
    }
    function actuar(id: string, clave: string) {
        if (clave === "publicar")
            raizLista.abrirPublicacion(id)
        else if (clave === "reagendar")
            raizLista.abrirReagendar(id)
        else if (clave === "eliminar")
            raizLista.pedirEliminar(id)
        else if (clave === "llego")
            raizLista.vm.completarCita(id)
    }

    Connections {
        target: raizLista.vm
        function onAbrirPublicacion(id: string) {
            raizLista.abrirPublicacion(id)
        }
    }

    component Renglon: FilaAccionable {
        id: renglon
        required property var fila
        Layout.fillWidth: true
        objectName: "consigna_" + renglon.fila.id
        idFila: renglon.fila.id
        listaFilas: columnaConsignas
        Accessible.name: renglon.fila.titulo + ", " + renglon.fila.hora
        acciones: raizLista.acciones(renglon.fila)
        onAccion: clave => raizLista.actuar(renglon.fila.id, clave)
        onActivada: raizLista.tocar(renglon.fila)
        FilaConsignacion {
            datos: renglon.fila
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            id: columnaConsignas
            width: parent.width
            spacing: Tema.espacio
            Button {
                objectName: "botonNuevaConsigna"
                Layout.leftMargin: Tema.margen
                Layout.topMargin: Tema.espacio
                icon.name: "appointment-new"
                text: "Nueva cita de consignación"
                onClicked: hojas.abrir(nueva, {})
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.leftMargin: Tema.margen
                Layout.rightMargin: Tema.margen
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: Tema.textoSecundario
                text: "Haz clic en una cita para subir el auto al inventario con los datos que mandó el cliente. Clic derecho: eliminar, reagendar y más opciones. Si el dueño no se presenta antes de las 5 PM del día de su cita, la cita vence y hay que reagendarla."
            }
            Label {
                objectName: "avisoLlegada"
                Layout.fillWidth: true
                Layout.leftMargin: Tema.margen
                visible: raizLista.vm.avisoLlegada !== ""
                text: raizLista.vm.avisoLlegada
                textFormat: Text.PlainText
                color: Tema.verde
                wrapMode: Text.WordWrap
            }
            Label {
                objectName: "errorConsignas"
                Layout.fillWidth: true
                Layout.leftMargin: Tema.margen
                visible: raizLista.vm.hayError
                text: raizLista.vm.error
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
            ColumnLayout {
                Layout.fillWidth: true
                Layout.leftMargin: Tema.margen
                Layout.rightMargin: Tema.margen
                visible: !raizLista.vm.filasVencidas.vacia
                spacing: 2
                Label {
                    textFormat: Text.PlainText
                    text: "No se presentaron · reagendar"
                    font.bold: true
                    color: Tema.textoSecundario
                }
                // The rows stay through a reload: only those that changed are touched.
                Repeater {
                    model: raizLista.vm.filasVencidas
                    delegate: Renglon {}
                }
            }
            ColumnLayout {
                objectName: "sinConsignas"
                Layout.fillWidth: true
                Layout.margins: Tema.margen * 2
                visible: raizLista.vm.vacia && !raizLista.vm.cargando && !raizLista.vm.hayError
                Simbolo {
                    Layout.alignment: Qt.AlignHCenter
                    nombre: "contact-new"
                    sourceSize.width: 48
                    sourceSize.height: 48
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    text: "Sin consignaciones pendientes"
                    font.bold: true
                    font.pixelSize: 17
                }
                Label {
                    textFormat: Text.PlainText
                    Layout.alignment: Qt.AlignHCenter
                    color: Tema.textoSecundario
                    text: "Agenda la cita del dueño para recibir su auto en consignación."
                }
            }
            Repeater {
                model: raizLista.vm.diasProgramados
                delegate: ColumnLayout {
                    id: dia
                    required property var fila
                    Layout.fillWidth: true
                    Layout.leftMargin: Tema.margen
                    Layout.rightMargin: Tema.margen
                    spacing: 2
                    Label {
                        text: dia.fila.titulo
                        textFormat: Text.PlainText
                        font.bold: true
                        color: Tema.textoSecundario
                    }
                    Repeater {
                        model: dia.fila.filas
                        delegate: Renglon {}
                    }
                }
            }
        }
    }
    BusyIndicator {
        anchors.centerIn: parent
        visible: raizLista.vm.cargando && raizLista.vm.vacia
        running: visible
    }

    // The options of an overdue visit.
    Dialog {
        id: opciones
        objectName: "opcionesConsigna"
        header: TituloDialogo {
            dialogo: opciones
        }
        property string citaId
        property string mensaje
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 600
        modal: true
        Label {
            width: 400
            wrapMode: Text.WordWrap
            text: opciones.mensaje
            textFormat: Text.PlainText
        }
        footer: BotonesDialogo {
            Button {
                text: "Subir a inventario"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
                onClicked: { opciones.close(); raizLista.abrirPublicacion(opciones.citaId) }
            }
            Button {
                text: "Reagendar"
                DialogButtonBox.buttonRole: DialogButtonBox.ActionRole // qmllint disable
                onClicked: { opciones.close(); raizLista.abrirReagendar(opciones.citaId) }
            }
            Button {
                text: "Eliminar cita"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                palette.buttonText: Tema.rojo
                onClicked: { opciones.close(); raizLista.pedirEliminar(opciones.citaId) }
            }
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: opciones.close()
            }
        }
    }

    PreguntaEliminar {
        id: confirmacion
        objectName: "confirmarEliminarConsigna"
        property string citaId
        property string mensaje
        title: "¿Eliminar esta cita?"
        texto: confirmacion.mensaje
        nombreConfirmar: "confirmarEliminar"
        onConfirmado: raizLista.vm.cancelarCita(confirmacion.citaId)
    }

    // The sheet on show: a new visit, a reschedule or a publication.
    Loader {
        id: hojas
        function abrir(componente: Component, propiedades: var) {
            hojas.sourceComponent = null
            hojas.propiedadesPendientes = propiedades
            hojas.sourceComponent = componente
        }
        property var propiedadesPendientes: ({})
        onLoaded: {
            for (const k in hojas.propiedadesPendientes)
                hojas.item[k] = hojas.propiedadesPendientes[k]
            hojas.item.open()
        }
        // A closed sheet goes; a change it sent reloads the list by itself
        // when the answer comes (its sending task holds the list).
        Connections {
            target: hojas.item
            ignoreUnknownSignals: true
            function onClosed() {
                limpiarHoja.restart()
            }
        }
    }
    Timer {
        id: limpiarHoja
        interval: 0
        onTriggered: {
            if (hojas.item && !hojas.item.visible) // qmllint disable
                hojas.sourceComponent = null
        }
    }
    // The sheets' components reach the list through its id.
    // qmllint disable unqualified
    Component {
        id: nueva
        NuevaConsignacionView {}
    }
    Component {
        id: reagendar
        ReagendarConsignacionView {
            lista: raizLista.vm
        }
    }
    Component {
        id: publicar
        PublicarConsignaView {
            lista: raizLista.vm
        }
    }
    // qmllint enable unqualified
}
