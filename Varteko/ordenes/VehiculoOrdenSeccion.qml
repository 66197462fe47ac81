pragma ComponentBehavior: Bound
import QtQuick
import VelocaraComun
import Varteko

// The order's vehicle as it came in.
SeccionOrden {
    id: seccion
    required property OrdenDetalleViewModel vm
    titulo: "Vehículo"
    FilaDato {
        etiqueta: "Vehículo"
        valor: seccion.vm.orden.vehiculo ?? ""
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Versión"
        valor: seccion.vm.orden.version ?? ""
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Color"
        valor: seccion.vm.orden.color ?? ""
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "Placas"
        valor: seccion.vm.orden.placas ?? ""
    }
    FilaDato {
        visible: valor.length > 0
        etiqueta: "VIN"
        valor: seccion.vm.orden.vin ?? ""
    }
    FilaDato {
        etiqueta: "Km de entrada"
        valor: seccion.vm.orden.km ?? ""
    }
    FilaDato {
        etiqueta: "Gasolina"
        valor: seccion.vm.orden.gasolina ?? ""
    }
}
