pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The technical fields of a vehicle form.
SeccionFormulario {
    id: seccion
    required property CrearVehiculoViewModel vm
    encabezado: "Especificaciones"
    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: 12
        CampoConEtiqueta {
            objectName: "campoMotor"
            etiqueta: "Motor (ej. 1.6L)"
            texto: seccion.vm.motor
            onEditado: t => seccion.vm.motor = t
        }
        CampoConEtiqueta {
            objectName: "campoCilindros"
            etiqueta: "Cilindros"
            soloNumeros: true
            texto: seccion.vm.cilindros
            onEditado: t => seccion.vm.cilindros = t
        }
        CampoConEtiqueta {
            objectName: "campoTransmision"
            etiqueta: "Transmisión (Manual/Automática/CVT)"
            texto: seccion.vm.transmision
            onEditado: t => seccion.vm.transmision = t
        }
        CampoConEtiqueta {
            objectName: "campoCombustible"
            etiqueta: "Combustible (Gasolina/Diesel/Híbrido)"
            texto: seccion.vm.combustible
            onEditado: t => seccion.vm.combustible = t
        }
        CampoConEtiqueta {
            objectName: "campoCarroceria"
            etiqueta: "Carrocería (Sedán/SUV/Pickup)"
            texto: seccion.vm.carroceria
            onEditado: t => seccion.vm.carroceria = t
        }
        CampoConEtiqueta {
            objectName: "campoPuertas"
            etiqueta: "Puertas"
            soloNumeros: true
            texto: seccion.vm.puertas
            onEditado: t => seccion.vm.puertas = t
        }
        CampoConEtiqueta {
            objectName: "campoPasajeros"
            etiqueta: "Pasajeros"
            soloNumeros: true
            texto: seccion.vm.pasajeros
            onEditado: t => seccion.vm.pasajeros = t
        }
        CampoConEtiqueta {
            objectName: "campoRendimiento"
            etiqueta: "Rendimiento (ej. 12 – 16 km/l)"
            texto: seccion.vm.rendimiento
            onEditado: t => seccion.vm.rendimiento = t
        }
    }
}
