pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Cita de consignación": the car (VIN with its decoding, the catalogue's
// brand, model, year and version, mileage, expected price, technical data),
// the owner, the adviser, a slot and notes;
// the footer lists what is still missing.
HojaCitas {
    id: hoja
    objectName: "nuevaConsignacion"
    title: "Cita de consignación"
    readonly property NuevaConsignacionViewModel vm: Aplicacion.citas.nuevaConsignacion()
    readonly property CrearVehiculoViewModel auto: hoja.vm.vehiculo
    estado: [hoja.vm.vin, hoja.auto.marcaId, hoja.auto.modeloId, hoja.auto.anioId, hoja.auto.versionId,
        hoja.auto.versionLibre, hoja.auto.kilometraje, hoja.auto.precio, hoja.auto.motor, hoja.auto.cilindros,
        hoja.auto.transmision, hoja.auto.combustible, hoja.auto.carroceria, hoja.auto.puertas, hoja.auto.pasajeros,
        hoja.auto.rendimiento, hoja.vm.duenoNombre, hoja.vm.duenoTelefono, hoja.vm.asesor, hoja.vm.notas,
        hoja.vm.horario.haySeleccion]
    // The booking goes on if the sheet is closed ("Cancelar" closes it at any
    // time); the list reloads when it answers, and a failure is told by the
    // window, which opens the sheet again with what was sent (`borrador`)
    // and that failure (`fallaPrevia`).
    enCamino: hoja.vm.guardando
    property var borrador: undefined
    property string fallaPrevia: ""
    Component.onCompleted: {
        if (hoja.borrador === undefined)
            hoja.vm.cargar()
    }
    // Put back once open: what comes back was not sent, so leaving asks.
    onOpened: if (hoja.borrador !== undefined) hoja.vm.restaurar(hoja.borrador, hoja.fallaPrevia)
    signal agendada()

    Connections {
        target: hoja.vm
        function onAgendada() {
            hoja.agendada()
        }
        function onCerrar() {
            hoja.close()
        }
    }

    ScrollView {
        anchors.fill: parent
        contentWidth: availableWidth
        ColumnLayout {
            width: parent.width - Tema.margen
            spacing: Tema.espacio

            Label { textFormat: Text.PlainText; text: "VIN"; font.bold: true }
            CampoEtiquetado {
                etiquetaArriba: true
                objectName: "vin"
                Layout.fillWidth: true
                etiqueta: "Número de serie (17 caracteres)"
                text: hoja.vm.vin
                mayusculas: true
                campo.font.family: "monospace"
                onTextEdited: hoja.vm.vin = text
            }
            Button {
                objectName: "botonDecodificar"
                Layout.fillWidth: true
                text: hoja.vm.decodificando ? "Decodificando…" : "Decodificar VIN" // texto propio
                icon.name: "edit-find"
                enabled: hoja.vm.vinCompleto && !hoja.vm.decodificando
                onClicked: hoja.vm.decodificar()
            }
            Label {
                Layout.fillWidth: true
                visible: hoja.vm.decodeError !== ""
                text: hoja.vm.decodeError
                textFormat: Text.PlainText
                color: Tema.rojo
                wrapMode: Text.WordWrap
            }
            LineaConSimbolo {
                objectName: "avisoDuplicadoConsigna"
                visible: hoja.vm.avisoDuplicado !== ""
                simbolo: "exclamationmark.triangle.fill"
                text: hoja.vm.avisoDuplicado
                color: Tema.naranja
                tamanoLetra: 12
            }
            Label {
                objectName: "vinDetectado"
                Layout.fillWidth: true
                visible: hoja.vm.detectado !== ""
                text: "Detectado: " + hoja.vm.detectado
                textFormat: Text.PlainText
            }

            CatalogoSeccion {
                Layout.fillWidth: true
                vm: hoja.vm.vehiculo
            }
            Label { textFormat: Text.PlainText; text: "Kilometraje"; font.bold: true }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                CampoEtiquetado { etiquetaArriba: true; objectName: "kilometraje"; Layout.fillWidth: true; etiqueta: "Kilometraje"; placeholderText: "45,000"; inputMethodHints: Qt.ImhFormattedNumbersOnly; text: hoja.vm.vehiculo.kilometraje; onTextEdited: hoja.vm.vehiculo.kilometraje = text }
                CampoEtiquetado { etiquetaArriba: true; objectName: "precio"; Layout.fillWidth: true; etiqueta: "Precio esperado (opcional)"; inputMethodHints: Qt.ImhFormattedNumbersOnly; text: hoja.vm.vehiculo.precio; onTextEdited: hoja.vm.vehiculo.precio = text }
            }
            DatosTecnicosSeccion {
                Layout.fillWidth: true
                vm: hoja.vm.vehiculo
            }
            Label { textFormat: Text.PlainText; text: "Dueño del auto"; font.bold: true }
            GridLayout {
                Layout.fillWidth: true
                columns: 2
                CampoEtiquetado { etiquetaArriba: true; objectName: "duenoNombre"; Layout.fillWidth: true; etiqueta: "Nombre del dueño"; text: hoja.vm.duenoNombre; onTextEdited: hoja.vm.duenoNombre = text }
                CampoEtiquetado { etiquetaArriba: true; objectName: "duenoTelefono"; Layout.fillWidth: true; etiqueta: "Teléfono del dueño"; placeholderText: "614 123 4567"; text: hoja.vm.duenoTelefono; onTextEdited: hoja.vm.duenoTelefono = text }
            }
            Label { textFormat: Text.PlainText; text: "Asesor de la consigna"; font.bold: true }
            CampoEtiquetado {
                etiquetaArriba: true
                objectName: "asesor"
                Layout.fillWidth: true
                etiqueta: "Nombre del asesor (opcional)"
                text: hoja.vm.asesor
                onTextEdited: hoja.vm.asesor = text
            }
            Label {
                textFormat: Text.PlainText
                Layout.fillWidth: true
                wrapMode: Text.WordWrap
                font.pixelSize: 11
                color: Tema.textoSecundario
                text: "Si lo dejas vacío se registra como \"Moral\". Mayúsculas y minúsculas no importan: el mismo nombre se agrupa solo."
            }
            HorariosSeccion {
                Layout.fillWidth: true
                vm: hoja.vm.horario
            }
            Label { textFormat: Text.PlainText; text: "Notas (opcional)"; font.bold: true }
            TextArea {
                LimiteTexto.usual: 2000
                objectName: "notasConsigna"
                Layout.fillWidth: true
                Layout.preferredHeight: 64
                placeholderText: "Algo que deba saber quien recibe el auto"
                Accessible.name: "Notas (opcional)"
                text: hoja.vm.notas
                wrapMode: TextEdit.Wrap
                onTextChanged: hoja.vm.notas = text
                KeyNavigation.priority: KeyNavigation.BeforeItem
            }
            LineaConSimbolo {
                objectName: "errorNuevaConsigna"
                visible: hoja.vm.hayError
                simbolo: "exclamationmark.triangle.fill"
                text: hoja.vm.error
                color: Tema.rojo
                tamanoLetra: 12
            }
            Label {
                textFormat: Text.PlainText
                objectName: "pieNuevaConsigna"
                Layout.fillWidth: true
                text: hoja.vm.pie
                wrapMode: Text.WordWrap
                color: Tema.textoSecundario
            }
        }
    }

    footer: BotonesDialogo {
        Button {
            text: "Cancelar"
            DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
            onClicked: hoja.cancelar()
        }
        Button {
            id: botonAgendar
            objectName: "botonAgendarConsigna"
            text: hoja.vm.guardando ? "Agendando…" : "Agendar consignación" // texto propio
            DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
            font.bold: true
            enabled: hoja.vm.puedeAgendar
            onClicked: hoja.vm.agendarConsignacion()
        }
    }
}
