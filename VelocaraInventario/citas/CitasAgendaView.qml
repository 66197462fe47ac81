// Components of this file reach its ids from Loaders and the stack, which Qt 6.4
// cannot build under "ComponentBehavior: Bound"; the linter cannot follow them.
// qmllint disable unqualified
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Citas": the pending service appointments of every unit, by day, and the
// consignment visits, one switch apart. F5 or "Actualizar" reloads the list
// on show, and so does coming back to it; Escape or Alt+Left goes back.
Page {
    id: pantalla
    objectName: "citasAgendaView"
    title: "Citas"
    required property string apartado

    readonly property bool activa: pantalla.StackView.status === StackView.Active
    // Shown again once a page over it closed (one a tapped notice opened, where
    // a visit may have been moved or marked arrived): its list loads again.
    property bool yaMostrada: false
    onActivaChanged: {
        if (pantalla.activa && pantalla.yaMostrada)
            pantalla.actualizar()
        if (pantalla.activa)
            pantalla.yaMostrada = true
    }

    function volver() {
        if (pantalla.StackView.view)
            pantalla.StackView.view.pop()
    }
    // Each press asks the list on show to reload.
    property int recargas: 0
    function actualizar() {
        pantalla.recargas++
    }

    Shortcut {
        sequence: "F5"
        enabled: pantalla.activa
        onActivated: pantalla.actualizar()
    }

    header: BarraPantalla {
        titulo: "Citas"
        onAtras: pantalla.volver()
        ToolButton {
            objectName: "botonActualizar"
            icon.name: "view-refresh"
            text: "Actualizar"
            display: AbstractButton.TextBesideIcon
            onClicked: pantalla.actualizar()
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0
        TabBar {
            id: apartados
            objectName: "apartado"
            CambiosFormulario.fuera: true // which part of the agenda is shown, not input
            Layout.fillWidth: true
            Layout.leftMargin: Tema.margen
            Layout.rightMargin: Tema.margen
            Layout.topMargin: Tema.espacio
            Layout.bottomMargin: Tema.espacio
            currentIndex: pantalla.apartado === "consignacion" ? 1 : 0
            Accessible.name: "Apartado"
            TabButton {
                objectName: "apartadoServicios"
                text: "Servicios"
            }
            TabButton {
                objectName: "apartadoConsignacion"
                text: "Consignación"
            }
        }
        // Each switch builds the list again, which loads on show.
        Loader {
            id: lista
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            sourceComponent: apartados.currentIndex === 1 ? consignacion : servicios
        }
    }

    Component {
        id: servicios
        CitasServiciosLista {
            recargas: pantalla.recargas
        }
    }
    Component {
        id: consignacion
        CitasConsignacionLista {
            recargas: pantalla.recargas
        }
    }
}
