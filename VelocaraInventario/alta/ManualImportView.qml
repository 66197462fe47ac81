import QtQuick
import VelocaraInventario

// "Manual": the whole vehicle typed and picked by hand.
PaginaAlta {
    id: pantalla
    objectName: "manualImport"
    titulo: "Manual"
    readonly property CrearVehiculoViewModel vm: Aplicacion.alta.nuevoFormulario()
    mensajeAgregado: "Podés seguir armando el siguiente vehículo — subilos todos juntos desde \"Cola de carga\"."

    // Opened again from a refused upload's notice: the form as it was sent
    // (`borradorAlta`) and why it was refused (`fallaPrevia`).
    property var borradorAlta: undefined
    property string fallaPrevia: ""

    Component.onCompleted: {
        if (pantalla.borradorAlta !== undefined)
            pantalla.vm.restaurar(pantalla.borradorAlta, pantalla.fallaPrevia)
        else
            pantalla.vm.pedirMarcas()
    }

    CamposVehiculo {
        vm: pantalla.vm
        onEnviado: pantalla.mostrarCreado(pantalla.vm)
        onAgregadoALaCola: pantalla.mostrarAgregado()
    }
}
