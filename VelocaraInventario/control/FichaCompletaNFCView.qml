pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The full sheet of a scanned unit: its workshop order when it is in one,
// identification, prices, specifications, classification and equipment, and
// the way on to its location, keys and appointments, its expenses and the
// edit form (whose save reloads the sheet).
Page {
    id: pantalla
    objectName: "fichaCompleta"
    // The unit as the tag lookup returned it (a QVariant holding a VehiculoListado).
    required property var vehiculo
    readonly property FichaCompletaViewModel vm: Aplicacion.control.nuevaFicha(pantalla.vehiculo)
    title: pantalla.vm.titulo

    function abrir(componente: Component, propiedades: var) {
        const vista = pantalla.StackView.view
        if (vista)
            vista.push(componente, propiedades)
    }

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.StackView.view.pop()
    }

    Component {
        id: pantallaUbicacion
        UbicacionLlavesView {}
    }
    Component {
        id: pantallaGastos
        GastosVehiculoView {}
    }
    Component {
        id: pantallaEdicion
        // Its saves reload the sheet (even once the form is gone).
        EditarVehiculoView {}
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth
        clip: true

        ColumnLayout {
            width: Math.min(760, desplazable.availableWidth - 2 * Tema.margen)
            x: (desplazable.availableWidth - width) / 2
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            SeccionEnTaller {
                visible: pantalla.vm.enTaller
                taller: pantalla.vm.taller
                vehiculoId: pantalla.vm.vehiculoId
            }

            Repeater {
                model: pantalla.vm.secciones
                SeccionFormulario {
                    id: seccion
                    required property var modelData
                    objectName: "seccion:" + seccion.modelData.titulo
                    encabezado: seccion.modelData.titulo
                    Repeater {
                        model: seccion.modelData.filas
                        FilaFicha {
                            required property var modelData
                            fila: modelData
                        }
                    }
                    FilaNavegable {
                        objectName: "botonEditarEquipamiento"
                        visible: seccion.modelData.titulo === "Equipamiento"
                        Layout.fillWidth: true
                        icon.name: "document-edit-symbolic"
                        text: "Editar equipamiento"
                        onClicked: pantalla.abrir(pantallaEdicion, {vehiculo: pantalla.vm.vehiculo})
                    }
                }
            }

            SeccionFormulario {
                FilaNavegable {
                    objectName: "botonVerUbicacion"
                    Layout.fillWidth: true
                    icon.name: "mark-location-symbolic"
                    text: "Ver ubicación, llaves y citas"
                    onClicked: pantalla.abrir(pantallaUbicacion, {vehiculo: pantalla.vm.vehiculo})
                }
                FilaNavegable {
                    objectName: "botonVerGastos"
                    Layout.fillWidth: true
                    icon.name: "velocara-dinero-symbolic"
                    text: "Ver gastos de esta unidad"
                    onClicked: pantalla.abrir(pantallaGastos, {vehiculoId: pantalla.vm.vehiculoId, unidad: pantalla.vm.titulo})
                }
            }
            Item { Layout.preferredHeight: 8 }
        }
    }
}
