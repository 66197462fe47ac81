pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Handing the vehicle back: exit mileage, work done, the charge, the
// checklist, delivery photos, and who receives it with their signature.
// "Entregar" stays disabled while the footer says something is missing.
Page {
    id: pagina
    objectName: "entregaView"
    required property EspacioTaller espacio
    property var ordenId: 0
    signal cerrar()
    signal entregada()

    // Leaving with typed data, photos or a signature asks first (also when a
    // notice, another tab or signing out would leave it).
    function salir() {
        descartar.salir(barraPagina.cambios.cambiosSinGuardar, () => pagina.cerrar())
    }
    // What the question names: what differs from what was saved.
    readonly property string textoDescartar: barraPagina.cambios.textoCambios
    DescartarCambios {
        id: descartar
        textoPagina: pagina.textoDescartar
    }

    EntregaViewModel {
        id: vm
        espacio: pagina.espacio
        ordenId: pagina.ordenId
        onEntregada: pagina.entregada()
    }

    header: BarraPantalla {
        id: barraPagina
        preguntaPropia: true
        titulo: vm.orden.titulo ?? ""
        onAtras: pagina.salir()
        Button {
            objectName: "botonCancelarEntrega"
            text: "Cancelar"
            onClicked: pagina.salir()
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
            id: botonEntregar
            objectName: "botonConfirmarEntrega"
            text: "Entregar"
            highlighted: true
            enabled: vm.puedeEntregar && campoTotal.legible
            onClicked: {
                // An amount still being typed is taken as it reads.
                campoTotal.confirmar()
                vm.guardar()
            }
        }
    }

    TeclaPredeterminada {
        boton: botonEntregar
        enabled: pagina.visible && pagina.StackView.status === StackView.Active && botonEntregar.enabled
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
                objectName: "errorEntrega"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }
            SeccionOrden {
                FilaDato {
                    etiqueta: "Vehículo"
                    valor: vm.orden.vehiculo ?? ""
                }
                FilaDato {
                    etiqueta: "Cliente"
                    valor: vm.orden.cliente ?? ""
                }
                FilaDato {
                    etiqueta: "Km de entrada"
                    valor: vm.orden.kmEntrada ?? ""
                }
                CampoEtiquetado {
                    id: campoKm
                    objectName: "campoKmSalida"
                    etiqueta: "Km de salida"
                    text: vm.campos.km
                    inputMethodHints: Qt.ImhDigitsOnly
                    onTextEdited: vm.poner("km", campoKm.text)
                }
            }
            SeccionOrden {
                titulo: "Trabajos realizados"
                pie: (vm.orden.garantia ?? false) && (vm.orden.piezas ?? []).length === 0
                     ? "En garantía, registra las piezas con sus fotos desde la orden antes de entregar." : ""
                AreaEtiquetada {
                    id: campoTrabajos
                    objectName: "campoTrabajos"
                    etiqueta: "Qué se hizo"
                    lineasMinimas: 3
                    lineasMaximas: 8
                    text: vm.campos.trabajos
                    onTextEdited: vm.poner("trabajos", campoTrabajos.text)
                }
                Repeater {
                    model: vm.orden.piezas ?? []
                    delegate: RowLayout {
                        id: lineaPieza
                        required property string modelData
                        spacing: 6
                        Simbolo {
                            nombre: "emblem-system-symbolic"
                            tamano: 16
                        }
                        Label {
                            text: lineaPieza.modelData
                            textFormat: Text.PlainText
                        }
                    }
                }
                Label {
                    visible: (vm.orden.piezas ?? []).length === 0
                    text: "No hay piezas cambiadas registradas."
                    textFormat: Text.PlainText
                    color: (vm.orden.garantia ?? false) ? Tema.naranja : Tema.textoSecundario
                }
            }
            SeccionOrden {
                titulo: (vm.orden.garantia ?? false) ? "Garantía Tavri" : "Cobro"
                pie: (vm.orden.garantia ?? false) ? "Deja $0 si todo lo cubrió la garantía. Anota sólo lo no cubierto que pagó el cliente." : ""
                FilaDato {
                    visible: vm.orden.garantia ?? false
                    etiqueta: "Reclamo"
                    valor: vm.orden.reclamo ?? ""
                }
                FilaDato {
                    visible: vm.orden.garantia ?? false
                    etiqueta: "Estado del reclamo"
                    valor: vm.orden.estadoReclamo ?? ""
                }
                CampoDinero {
                    id: campoTotal
                    objectName: "campoTotalCobrado"
                    titulo: (vm.orden.garantia ?? false) ? "Cobro al cliente" : "Total cobrado"
                    valor: vm.total
                    onEditado: v => vm.total = v
                }
            }
            SeccionOrden {
                titulo: "Revisión de entrega"
                Repeater {
                    model: vm.puntos()
                    delegate: Interruptor {
                        id: punto
                        required property string modelData
                        required property int index
                        Layout.fillWidth: true
                        objectName: "punto" + index
                        text: modelData // texto propio
                        checked: vm.campos.revision.indexOf(modelData) >= 0
                        onToggled: vm.marcarPunto(modelData, punto.checked)
                    }
                }
                Label {
                    visible: text.length > 0
                    Layout.fillWidth: true
                    text: vm.orden.debeLlevar ?? ""
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
            }
            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosReparada"
                    categoria: "Falla reparada"
                    opcional: true
                    lista: vm.fotosFalla
                }
            }
            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosEntrega"
                    categoria: "Condiciones de entrega"
                    lista: vm.fotosCondiciones
                }
            }
            SeccionOrden {
                objectName: "seccionRecibe"
                titulo: "Recibe"
                pie: vm.faltantes.length > 0 ? "Falta: " + vm.faltantes.join(", ") + "." : "" // qmllint disable
                pieAviso: true
                CampoEtiquetado {
                    id: campoRecibe
                    objectName: "campoRecibe"
                    etiqueta: "Nombre de quien recibe"
                    text: vm.campos.recibio
                    onTextEdited: vm.poner("recibio", campoRecibe.text)
                }
                CampoFirma {
                    objectName: "firmaRecibido"
                    titulo: "Firma de recibido"
                    firma: vm.firma
                    onFirmado: png => vm.firma = png
                }
            }
            Item { Layout.preferredHeight: Tema.margen }
        }
    }
}
