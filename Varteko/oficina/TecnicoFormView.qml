pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The sheet of a new technician (`tecnicoId` 0) or of the edit of one: name,
// phone, cost per hour and, when editing, whether the technician is active.
HojaOficina {
    id: hoja
    objectName: "hojaTecnico"
    required property var espacio
    property var tecnicoId: 0

    titulo: vm.titulo
    puedeGuardar: vm.puedeGuardar && costo.legible
    estado: [vm.nombre, vm.telefono, costo.entrada.text, vm.activo]
    error: vm.error
    onGuardarPedido: if (vm.guardar()) hoja.close()
    onOpened: nombre.forceActiveFocus()

    TecnicoFormViewModel {
        id: vm
        espacio: hoja.espacio
        tecnicoId: hoja.tecnicoId
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: "Nombre"
            textFormat: Text.PlainText
        }
        TextField {
            id: nombre
            LimiteTexto.usual: 120
            objectName: "campoNombreTecnico"
            Layout.fillWidth: true
            Accessible.name: "Nombre"
            text: vm.nombre
            onTextEdited: vm.nombre = text
        }
    }
    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: "Teléfono"
            textFormat: Text.PlainText
        }
        TextField {
            LimiteTexto.usual: 20
            objectName: "campoTelefonoTecnico"
            Layout.fillWidth: true
            Accessible.name: "Teléfono"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: vm.telefono
            onTextEdited: vm.telefono = text
        }
    }
    CampoDinero {
        id: costo
        objectName: "campoCostoHora"
        titulo: "Costo por hora"
        valor: vm.costoHora
        onEditado: v => vm.costoHora = v
    }
    Label {
        Layout.fillWidth: true
        text: "Lo que el taller le paga por hora. Sirve para calcular el costo real de cada orden."
        textFormat: Text.PlainText
        wrapMode: Text.WordWrap
        font.pixelSize: 12
        opacity: 0.65
    }
    Interruptor {
        objectName: "campoActivo"
        visible: hoja.tecnicoId > 0
        text: "Activo"
        checked: vm.activo
        onToggled: vm.activo = checked
    }
}
