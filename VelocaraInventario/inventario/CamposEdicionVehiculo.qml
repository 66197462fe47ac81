import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The six plain sections at the end of the vehicle edit form. Every control
// writes its field of the model as typed; nothing is reformatted here.
ColumnLayout {
    id: campos
    required property EditarVehiculoViewModel vm
    spacing: 16
    Layout.fillWidth: true

    component Campo: CampoEtiquetado {}

    SeccionFormulario {
        encabezado: "Precio"
        Campo {
            objectName: "campoPrecio"
            etiqueta: "Precio de lista"
            placeholderText: "Precio de lista"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: campos.vm.precio
            onTextEdited: campos.vm.precio = text
        }
        Campo {
            etiqueta: "Precio de oferta"
            placeholderText: "Precio de oferta (opcional)"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: campos.vm.precioOferta
            onTextEdited: campos.vm.precioOferta = text
        }
        Campo {
            etiqueta: "Descuento"
            placeholderText: "Descuento (opcional)"
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            text: campos.vm.descuento
            onTextEdited: campos.vm.descuento = text
        }
    }

    SeccionFormulario {
        encabezado: "Identificación"
        Campo {
            etiqueta: "VIN"
            maximumLength: 120
            placeholderText: "VIN"
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            mayusculas: true
            text: campos.vm.vin
            onTextEdited: campos.vm.vin = text
        }
    }

    SeccionFormulario {
        encabezado: "Clasificación"
        SelectorOpciones {
            vm: campos.vm
            titulo: "Condición"
            opciones: campos.vm.opcionesCondicion
            valor: campos.vm.condicion
            onElegido: v => campos.vm.condicion = v
        }
        SelectorOpciones {
            vm: campos.vm
            titulo: "Tipo de factura"
            opciones: campos.vm.filasTipoFactura
            valor: campos.vm.tipoFactura
            onElegido: v => campos.vm.tipoFactura = v
        }
        SelectorOpciones {
            vm: campos.vm
            titulo: "Tipo de inventario"
            opciones: campos.vm.opcionesPiso
            valor: campos.vm.piso
            onElegido: v => campos.vm.piso = v
        }
        Campo {
            objectName: "campoAsesor"
            visible: campos.vm.esConsigna
            etiqueta: "Asesor"
            maximumLength: 120
            placeholderText: "Asesor de la consigna"
            text: campos.vm.asesorConsigna
            onTextEdited: campos.vm.asesorConsigna = text
        }
        Label {
            textFormat: Text.PlainText
            visible: campos.vm.esConsigna
            Layout.fillWidth: true
            text: "Mayúsculas y minúsculas no importan: el mismo nombre se agrupa solo. Si no hay asesor, se usa \"Moral\"."
            font.pixelSize: 11
            opacity: 0.6
            wrapMode: Text.WordWrap
        }
        Campo {
            etiqueta: "Segmento"
            maximumLength: 120
            placeholderText: "Segmento (ej. compacto, lujo)"
            text: campos.vm.segmento
            onTextEdited: campos.vm.segmento = text
        }
    }

    SeccionFormulario {
        encabezado: "Especificaciones"
        Campo {
            etiqueta: "Kilometraje"
            placeholderText: "Kilometraje"
            inputMethodHints: Qt.ImhDigitsOnly
            text: campos.vm.kilometraje
            onTextEdited: campos.vm.kilometraje = text
        }
        Campo {
            etiqueta: "Color exterior"
            maximumLength: 120
            placeholderText: "Color exterior"
            text: campos.vm.colorExterior
            onTextEdited: campos.vm.colorExterior = text
        }
        Campo {
            etiqueta: "Color interior"
            maximumLength: 120
            placeholderText: "Color interior"
            text: campos.vm.colorInterior
            onTextEdited: campos.vm.colorInterior = text
        }
        Campo {
            etiqueta: "Motor"
            maximumLength: 120
            placeholderText: "Motor (ej. 1.6L)"
            text: campos.vm.motor
            onTextEdited: campos.vm.motor = text
        }
        Campo {
            etiqueta: "Cilindros"
            placeholderText: "Cilindros"
            inputMethodHints: Qt.ImhDigitsOnly
            text: campos.vm.cilindros
            onTextEdited: campos.vm.cilindros = text
        }
        Campo {
            etiqueta: "Potencia (HP)"
            placeholderText: "Potencia (HP)"
            inputMethodHints: Qt.ImhDigitsOnly
            text: campos.vm.potenciaHp
            onTextEdited: campos.vm.potenciaHp = text
        }
        SelectorOpciones {
            vm: campos.vm
            titulo: "Transmisión"
            opciones: campos.vm.opcionesTransmision
            valor: campos.vm.transmision
            onElegido: v => campos.vm.transmision = v
        }
        SelectorOpciones {
            vm: campos.vm
            titulo: "Combustible"
            opciones: campos.vm.opcionesCombustible
            valor: campos.vm.combustible
            onElegido: v => campos.vm.combustible = v
        }
        SelectorOpciones {
            vm: campos.vm
            titulo: "Tracción"
            opciones: campos.vm.opcionesTraccion
            valor: campos.vm.traccion
            onElegido: v => campos.vm.traccion = v
        }
        SelectorOpciones {
            vm: campos.vm
            titulo: "Carrocería"
            opciones: campos.vm.opcionesCarroceria
            valor: campos.vm.categoria
            onElegido: v => campos.vm.categoria = v
        }
        Campo {
            etiqueta: "Puertas"
            placeholderText: "Puertas"
            inputMethodHints: Qt.ImhDigitsOnly
            text: campos.vm.puertas
            onTextEdited: campos.vm.puertas = text
        }
        Campo {
            etiqueta: "Pasajeros"
            placeholderText: "Pasajeros"
            inputMethodHints: Qt.ImhDigitsOnly
            text: campos.vm.pasajeros
            onTextEdited: campos.vm.pasajeros = text
        }
        Campo {
            etiqueta: "Rendimiento"
            maximumLength: 120
            placeholderText: "Rendimiento (ej. 12 – 16 km/l)"
            text: campos.vm.rendimiento
            onTextEdited: campos.vm.rendimiento = text
        }
    }

    SeccionFormulario {
        encabezado: "Equipamiento"
        Switch {
            text: "Trae birlo de seguridad"
            checked: campos.vm.birloSeguridad
            onToggled: campos.vm.birloSeguridad = checked
        }
        Campo {
            visible: campos.vm.birloSeguridad
            etiqueta: "Ubicación del birlo"
            maximumLength: 120
            placeholderText: "¿En dónde está? (ej. Casillero 14)"
            text: campos.vm.birloSeguridadUbicacion
            onTextEdited: campos.vm.birloSeguridadUbicacion = text
        }
        Switch {
            text: "Trae llanta de refacción"
            checked: campos.vm.llantaRefaccion
            onToggled: campos.vm.llantaRefaccion = checked
        }
        Switch {
            text: "Trae kit de herramientas"
            checked: campos.vm.kitHerramientas
            onToggled: campos.vm.kitHerramientas = checked
        }
        // Multi-line fields keep Enter as a new line; Tab moves on, as in any other field.
        // A text longer than the field scrolls inside it.
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(130, Math.max(48, areaNotas.implicitHeight))
            TextArea {
                id: areaNotas
                LimiteTexto.usual: 2000
                objectName: "campoNotasEquipamiento"
                Accessible.name: "Notas del equipamiento"
                placeholderText: "Notas sobre el equipamiento (opcional)"
                wrapMode: TextEdit.Wrap
                text: campos.vm.notasEquipamiento
                onTextChanged: if (text !== campos.vm.notasEquipamiento) campos.vm.notasEquipamiento = text
            }
        }
    }

    SeccionFormulario {
        encabezado: "Descripción"
        // A text longer than the field scrolls inside it.
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(220, Math.max(70, areaDescripcion.implicitHeight))
            TextArea {
                id: areaDescripcion
                LimiteTexto.usual: 2000
                objectName: "campoDescripcion"
                Accessible.name: "Descripción"
                placeholderText: "Descripción libre"
                wrapMode: TextEdit.Wrap
                text: campos.vm.descripcion
                onTextChanged: if (text !== campos.vm.descripcion) campos.vm.descripcion = text
            }
        }
    }
}
