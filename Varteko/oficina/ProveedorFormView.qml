import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The supplier form (new or edited). "Guardar" (also Enter) commits and goes
// back, handing the saved supplier to `guardado`; "Cancelar" or Escape leave
// the supplier as it was. A failed save stays here with its sentence.
Page {
    id: pagina
    objectName: "paginaProveedorForma"
    property EspacioTaller espacio
    property int proveedorId: 0
    signal guardado(int proveedorId)
    // What the question names: what differs from what was saved.
    readonly property string textoDescartar: barra.cambios.textoCambios

    ProveedorFormViewModel {
        id: vm
        espacio: pagina.espacio
        proveedorId: pagina.proveedorId
        Component.onCompleted: vm.cargar()
    }

    function guardar() {
        // What is still being typed in a field counts: the button takes the focus first.
        botonGuardar.forceActiveFocus()
        const id = vm.guardar()
        if (id > 0) {
            pagina.guardado(id)
            pagina.StackView.view.pop()
        }
    }

    header: BarraPantalla {
        id: barra
        titulo: vm.titulo
        onAtras: pagina.StackView.view.pop()
        // Asks first, as Back does, while something typed would be lost.
        Button {
            objectName: "botonCancelarProveedor"
            text: "Cancelar"
            onClicked: barra.volver()
        }
        Button {
            id: botonGuardar
            objectName: "botonGuardarProveedor"
            text: "Guardar"
            highlighted: true
            enabled: vm.puedeGuardar
            onClicked: pagina.guardar()
        }
    }
    TeclaPredeterminada {
        boton: botonGuardar
        enabled: pagina.visible && botonGuardar.enabled && !notas.activeFocus
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        spacing: Tema.espacio

        Label {
            objectName: "errorProveedorForma"
            visible: vm.error.length > 0
            Layout.fillWidth: true
            text: vm.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tema.rojo
        }
        CampoEtiquetado {
            id: nombre
            objectName: "campoNombreProveedor"
            etiqueta: "Nombre"
            placeholderText: "Nombre (refaccionaria, agencia…)"
            text: vm.nombre
            onTextEdited: vm.nombre = nombre.text
        }
        CampoEtiquetado {
            id: contacto
            objectName: "campoContactoProveedor"
            etiqueta: "Persona de contacto"
            text: vm.contacto
            onTextEdited: vm.contacto = contacto.text
        }
        CampoEtiquetado {
            id: telefono
            objectName: "campoTelefonoProveedor"
            etiqueta: "Teléfono / WhatsApp"
            inputMethodHints: Qt.ImhDialableCharactersOnly
            text: vm.telefono
            onTextEdited: vm.telefono = telefono.text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Label {
                Layout.preferredWidth: Tema.anchoEtiqueta
                Layout.alignment: Qt.AlignTop
                text: "Notas"
                textFormat: Text.PlainText
            }
            TextArea {
                id: notas
                LimiteTexto.usual: 2000
                objectName: "campoNotasProveedor"
                Layout.fillWidth: true
                Layout.minimumHeight: 80
                placeholderText: "Días de crédito, horario…"
                Accessible.name: "Notas"
                wrapMode: TextEdit.Wrap
                background: Rectangle {
                    color: Tema.base
                    border.color: notas.activeFocus ? Tema.foco : Tema.borde
                    radius: Tema.radio
                }
                text: vm.notas
                onTextChanged: if (notas.text !== vm.notas) vm.notas = notas.text
                KeyNavigation.priority: KeyNavigation.BeforeItem
                KeyNavigation.tab: botonGuardar
            }
        }
        Item {
            Layout.fillHeight: true
        }
    }
}
