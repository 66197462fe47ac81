import QtQuick
import VelocaraInventario

// "Manual": the whole vehicle typed and picked by hand.
PaginaAlta {
    id: pantalla
    objectName: "manualImport"
    titulo: "Manual"
    readonly property CrearVehiculoViewModel vm: Aplicacion.alta.nuevoFormulario()
    mensajeAgregado: "Podés seguir armando el siguiente vehículo — subilos todos juntos desde \"Cola de carga\"."

    Component.onCompleted: pantalla.vm.pedirMarcas()

    CamposVehiculo {
        vm: pantalla.vm
        onEnviado: pantalla.mostrarCreado(pantalla.vm)
        onAgregadoALaCola: pantalla.mostrarAgregado()
    }
}
