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
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoColor"
            etiqueta: "Color exterior"
            text: seccion.vm.colorExterior
            onTextEdited: seccion.vm.colorExterior = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoMotor"
            etiqueta: "Motor (ej. 1.6L)"
            text: seccion.vm.motor
            onTextEdited: seccion.vm.motor = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoCilindros"
            etiqueta: "Cilindros"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: seccion.vm.cilindros
            onTextEdited: seccion.vm.cilindros = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoTransmision"
            etiqueta: "Transmisión (Manual/Automática/CVT)"
            text: seccion.vm.transmision
            onTextEdited: seccion.vm.transmision = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoCombustible"
            etiqueta: "Combustible (Gasolina/Diesel/Híbrido)"
            text: seccion.vm.combustible
            onTextEdited: seccion.vm.combustible = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoCarroceria"
            etiqueta: "Carrocería (Sedán/SUV/Pickup)"
            text: seccion.vm.carroceria
            onTextEdited: seccion.vm.carroceria = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoPuertas"
            etiqueta: "Puertas"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: seccion.vm.puertas
            onTextEdited: seccion.vm.puertas = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoPasajeros"
            etiqueta: "Pasajeros"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: seccion.vm.pasajeros
            onTextEdited: seccion.vm.pasajeros = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoRendimiento"
            etiqueta: "Rendimiento (ej. 12 – 16 km/l)"
            text: seccion.vm.rendimiento
            onTextEdited: seccion.vm.rendimiento = text
        }
        CampoEtiquetado {
            etiquetaArriba: true
            objectName: "campoFactura"
            etiqueta: "Tipo de factura (Agencia/Seminuevos)"
            text: seccion.vm.tipoFactura
            onTextEdited: seccion.vm.tipoFactura = text
        }
    }
}
