pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// A part replaced on an order's vehicle, with photos of the removed part and
// of the new one. Read only once the order is delivered.
Page {
    id: pagina
    objectName: "piezaView"
    required property EspacioTaller espacio
    property var ordenId: 0
    property var piezaId: 0
    signal cerrar()
    // Back, "Cancelar", Escape and the routes of the orders tab ask first
    // while the part holds changes not saved.
    function intentarCerrar() {
        descartar.salir(barraPagina.cambios.cambiosSinGuardar, () => pagina.cerrar())
    }

    PiezaViewModel {
        id: vm
        espacio: pagina.espacio
        ordenId: pagina.ordenId
        piezaId: pagina.piezaId
    }

    header: BarraPantalla {
        id: barraPagina
        preguntaPropia: true
        titulo: vm.titulo
        onAtras: pagina.intentarCerrar()
        Button {
            visible: !vm.soloLectura
            text: "Cancelar"
            onClicked: pagina.intentarCerrar()
        }
        // While chosen photos are read, saving waits for them.
        Label {
            objectName: "avisoImportando"
            visible: vm.importando
            text: "Importando fotos…"
            textFormat: Text.PlainText
            color: Tema.textoSecundario
        }
        Button {
            id: botonGuardar
            objectName: "botonGuardarPieza"
            visible: !vm.soloLectura
            text: "Guardar"
            highlighted: true
            enabled: vm.puedeGuardar
            onClicked: if (vm.guardar()) pagina.cerrar()
        }
        Button {
            objectName: "botonCerrarPieza"
            visible: vm.soloLectura
            text: "Cerrar"
            onClicked: pagina.cerrar()
        }
    }
    // What the question names: what differs from what was saved.
    readonly property string textoDescartar: barraPagina.cambios.textoCambios
    DescartarCambios {
        id: descartar
        texto: pagina.textoDescartar
    }
    TeclaPredeterminada {
        boton: botonGuardar
        enabled: pagina.visible && pagina.StackView.status === StackView.Active && botonGuardar.enabled && botonGuardar.visible
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: pagina.visible && pagina.StackView.status === StackView.Active && vm.puedeGuardar
        onActivated: if (vm.guardar()) pagina.cerrar()
    }

    DesplazableOrden {
        id: desplazable
        anchors.fill: parent
        ColumnLayout {
            width: desplazable.availableWidth - 2 * Tema.margen
            x: Tema.margen
            spacing: 16
            Item { Layout.preferredHeight: 4 }
            Label {
                objectName: "errorPieza"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }
            SeccionOrden {
                enabled: !vm.soloLectura
                CampoEtiquetado {
                    id: campoNombre
                    objectName: "campoNombrePieza"
                    etiqueta: "Nombre de la pieza"
                    text: vm.nombre
                    onTextEdited: vm.nombre = campoNombre.text
                }
                CampoEtiquetado {
                    id: campoParte
                    objectName: "campoNumeroParte"
                    etiqueta: "Número de parte (opcional)"
                    mayusculas: true
                    text: vm.numeroParte
                    onTextEdited: vm.numeroParte = campoParte.text
                }
                RowLayout {
                    spacing: 8
                    // The box beside it shows the number.
                    Label {
                        objectName: "etiquetaCantidadPieza"
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Cantidad"
                        textFormat: Text.PlainText
                    }
                    SpinBox {
                        id: cantidad
                        objectName: "cantidadPieza"
                        from: 1
                        to: 50
                        editable: true
                        value: vm.cantidad
                        Accessible.name: "Cantidad"
                        onValueModified: vm.cantidad = cantidad.value
                        // The number is typed in the box's own text field: it is named too.
                        Binding {
                            target: cantidad.contentItem
                            property: "Accessible.name"
                            value: cantidad.Accessible.name
                        }
                    }
                }
            }
            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosRetiradas"
                    categoria: "Pieza dañada retirada"
                    lista: vm.retiradas
                    editable: !vm.soloLectura
                }
            }
            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosNuevas"
                    categoria: "Pieza nueva instalada"
                    lista: vm.nuevas
                    editable: !vm.soloLectura
                }
            }
            RowLayout {
                objectName: "avisoPiezaNueva"
                visible: vm.faltaNueva
                spacing: 6
                Simbolo {
                    nombre: "exclamationmark.triangle.fill"
                    tamano: 16
                    color: Tema.naranja
                }
                Label {
                    Layout.fillWidth: true
                    text: "Falta la foto de la pieza nueva. Sin ella Tavri puede rechazar el reclamo."
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Tema.naranja
                }
            }
            Button {
                objectName: "botonEliminarPieza"
                visible: pagina.piezaId > 0 && !vm.soloLectura
                text: "Eliminar pieza"
                icon.name: "user-trash-symbolic"
                palette.buttonText: Tema.rojo
                onClicked: confirmar.open()
            }
            Item { Layout.preferredHeight: Tema.margen }
        }
    }

    Dialog {
        id: confirmar
        objectName: "confirmarEliminarPieza"
        anchors.centerIn: parent
        modal: true
        title: "¿Eliminar esta pieza y sus fotos?"
        closePolicy: Popup.CloseOnEscape
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmar.reject()
            }
            Button {
                objectName: "botonConfirmarEliminarPieza"
                text: "Eliminar"
                palette.buttonText: Tema.rojo
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: {
                    confirmar.close()
                    if (vm.eliminar())
                        pagina.cerrar()
                }
            }
        }
    }
}
