import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Por VIN": the VIN decoded on the server fills the form.
PaginaAlta {
    id: pantalla
    objectName: "vinImport"
    titulo: "Por VIN"
    readonly property VinImportViewModel vm: Aplicacion.alta.nuevoPorVin()
    mensajeAgregado: "Podés seguir cargando el siguiente VIN — subilos todos juntos desde \"Cola de carga\"."

    Component.onCompleted: {
        pantalla.vm.formulario.pedirMarcas()
        campoVin.campo.forceActiveFocus()
    }

    SeccionFormulario {
        encabezado: "VIN"
        CampoEtiquetado {
            id: campoVin
            etiquetaArriba: true
            objectName: "campoVinDecodificar"
            etiqueta: "Número de serie"
            placeholderText: "Número de serie (17 caracteres)"
            text: pantalla.vm.vinTexto
            mayusculas: true
            campo.font.family: "monospace"
            onTextEdited: pantalla.vm.vinTexto = text
            onAccepted: pantalla.vm.pedirDecodificacion()
        }
        Button {
            objectName: "botonDecodificar"
            Layout.fillWidth: true
            highlighted: true
            icon.name: pantalla.vm.decodificando ? "view-refresh" : "system-search"
            text: pantalla.vm.decodificando ? "Decodificando…" : "Decodificar" // texto propio
            enabled: pantalla.vm.puedeDecodificar
            onClicked: pantalla.vm.pedirDecodificacion()
        }
        Label {
            objectName: "errorDecodificar"
            visible: pantalla.vm.decodeError !== ""
            Layout.fillWidth: true
            text: pantalla.vm.decodeError
            textFormat: Text.PlainText
            color: Tema.rojo
            wrapMode: Text.WordWrap
        }
    }

    SeccionFormulario {
        objectName: "seccionDetectado"
        visible: pantalla.vm.hayResultado
        encabezado: "Detectado"
        GridLayout {
            columns: 2
            Label { textFormat: Text.PlainText; text: "Marca"; opacity: 0.75 }
            Label { textFormat: Text.PlainText; text: pantalla.vm.marcaDetectada }
            Label { textFormat: Text.PlainText; text: "Modelo"; opacity: 0.75 }
            Label { textFormat: Text.PlainText; text: pantalla.vm.modeloDetectado }
            Label { textFormat: Text.PlainText; text: "Año"; opacity: 0.75 }
            Label { textFormat: Text.PlainText; text: pantalla.vm.aniosDetectados }
        }
        RowLayout {
            spacing: 6
            Simbolo {
                objectName: "simboloOrigen"
                nombre: pantalla.vm.origenIcono
                color: Tema.textoSecundario
                tamano: 14
            }
            Label {
                textFormat: Text.PlainText
                objectName: "origenVin"
                text: pantalla.vm.origenTexto
                font.pixelSize: 12
                color: Tema.textoSecundario
            }
        }
    }

    CamposVehiculo {
        visible: pantalla.vm.hayResultado
        vm: pantalla.vm.formulario
        onEnviado: pantalla.mostrarCreado(pantalla.vm.formulario)
        onAgregadoALaCola: {
            pantalla.vm.reiniciar()
            pantalla.mostrarAgregado()
        }
    }
}
