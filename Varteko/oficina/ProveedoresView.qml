pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun

// The workshop's suppliers, by name, each with its contact line and how many
// parts are still to order from it. A row opens the supplier; its menu
// deletes it (asked first; its purchases stay, without supplier).
Page {
    id: pagina
    objectName: "paginaProveedores"
    property EspacioTaller espacio

    ProveedoresViewModel {
        id: vm
        espacio: pagina.espacio
    }

    header: BarraPantalla {
        titulo: "Proveedores"
        onAtras: pagina.StackView.view.pop()
        ToolButton {
            objectName: "botonNuevoProveedor"
            text: "Nuevo proveedor"
            icon.name: "list-add-symbolic"
            display: AbstractButton.IconOnly
            ToolTip.visible: hovered
            ToolTip.text: "Nuevo proveedor"
            onClicked: pagina.StackView.view.push(formaProveedor, { espacio: pagina.espacio, proveedorId: 0 })
        }
    }

    Component {
        id: formaProveedor
        ProveedorFormView {}
    }
    Component {
        id: detalleProveedor
        ProveedorDetalleView {}
    }

    ConfirmacionOficina {
        id: confirmarEliminar
        objectName: "confirmarEliminarProveedor"
        property int proveedorId: 0
        lista: lista
        title: "¿Eliminar proveedor?"
        textoAccion: "Eliminar"
        onConfirmado: vm.eliminar(confirmarEliminar.proveedorId)
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        spacing: Tema.espacio
        Label {
            objectName: "errorProveedores"
            visible: vm.error.length > 0
            Layout.fillWidth: true
            text: vm.error
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tema.rojo
        }
        ListView {
            id: lista
            objectName: "listaProveedores"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            spacing: 2
            model: vm.filas
            ScrollBar.vertical: ScrollBar {}
            // Arrow keys move the focused row; Enter opens it, Delete asks to delete it.
            Keys.onUpPressed: {
                lista.decrementCurrentIndex()
                lista.currentItem.forceActiveFocus(Qt.TabFocusReason)
            }
            Keys.onDownPressed: {
                lista.incrementCurrentIndex()
                lista.currentItem.forceActiveFocus(Qt.TabFocusReason)
            }
            delegate: FilaAccionable {
                id: fila
                required property int index
                required property int idProveedor
                required property string nombre
                required property string linea
                required property string porPedir
                objectName: "filaProveedor_" + fila.idProveedor
                idFila: String(fila.idProveedor)
                width: ListView.view.width
                Accessible.name: fila.nombre
                acciones: [{ texto: "Eliminar…", icono: "edit-delete-symbolic", peligro: true, clave: "eliminar" }]
                onActiveFocusChanged: if (fila.activeFocus) lista.currentIndex = fila.index
                onActivada: pagina.StackView.view.push(detalleProveedor,
                                                       { espacio: pagina.espacio, proveedorId: fila.idProveedor })
                onAccion: {
                    confirmarEliminar.proveedorId = fila.idProveedor
                    confirmarEliminar.title = "¿Eliminar " + fila.nombre + "?"
                    confirmarEliminar.texto = "Se eliminará «" + fila.nombre
                            + "». Sus compras se conservan, sin proveedor."
                    confirmarEliminar.open()
                }
                Label {
                    Layout.fillWidth: true
                    text: fila.nombre
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.bold: true
                }
                Label {
                    objectName: "lineaProveedor"
                    Layout.fillWidth: true
                    text: fila.linea
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    color: Tema.textoSecundario
                }
                Label {
                    objectName: "porPedirProveedor"
                    visible: fila.porPedir.length > 0
                    text: fila.porPedir
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: Tema.naranja
                }
            }
        }
    }

    ColumnLayout {
        objectName: "sinProveedores"
        visible: lista.count === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 12
        Simbolo {
            Layout.alignment: Qt.AlignHCenter
            nombre: "system-users-symbolic"
            tamano: 48
            color: Tema.textoTenue
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Sin proveedores"
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Agrega refaccionarias y distribuidores para pedirles piezas por WhatsApp."
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            color: Tema.textoSecundario
        }
    }
}
