pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Por anuncio": a pasted classified ad is read on the device and against the
// catalogue on the server, and fills the form.
PaginaAlta {
    id: pantalla
    objectName: "anuncioImport"
    titulo: "Por anuncio"
    readonly property AnuncioImportViewModel vm: Aplicacion.alta.nuevoPorAnuncio()
    readonly property CrearVehiculoViewModel form: pantalla.vm.formulario
    mensajeAgregado: "Podés seguir pegando el siguiente anuncio — subilos todos juntos desde \"Cola de carga\"."

    Component.onCompleted: {
        pantalla.form.pedirMarcas()
        texto.forceActiveFocus()
    }

    SeccionFormulario {
        encabezado: "Pegá el anuncio"
        pie: "Pegá el texto tal cual lo copiaste de Facebook, WhatsApp, etc. — marca, modelo, año, kilometraje y precio se detectan solos; revisá y completá lo que falte antes de subir."
        Label {
            textFormat: Text.PlainText
            text: "Texto del anuncio"
            font.pixelSize: 12
            opacity: 0.75
        }
        ScrollView {
            Layout.fillWidth: true
            Layout.preferredHeight: 160
            TextArea {
                id: texto
                LimiteTexto.usual: 20000
                objectName: "textoAnuncio"
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                text: pantalla.vm.textoAnuncio
                Accessible.name: "Texto del anuncio"
                onTextChanged: if (text !== pantalla.vm.textoAnuncio) pantalla.vm.textoAnuncio = text
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: pantalla.vm.avisoLongitud !== ""
            Layout.fillWidth: true
            text: pantalla.vm.avisoLongitud
            color: Tema.naranja
            wrapMode: Text.WordWrap
        }
        Button {
            objectName: "botonExtraer"
            Layout.fillWidth: true
            highlighted: true
            icon.name: pantalla.vm.extrayendo ? "view-refresh" : "edit-find"
            text: pantalla.vm.extrayendo ? "Buscando datos…" : "Extraer datos" // texto propio
            enabled: pantalla.vm.puedeExtraer
            onClicked: pantalla.vm.pedirExtraccion()
        }
    }

    SeccionFormulario {
        objectName: "seccionValidado"
        visible: pantalla.vm.seExtrajoAlgo
        encabezado: "Validado contra el catálogo"
        LineaConSimbolo {
            objectName: "filaMarcaReconocida"
            visible: pantalla.form.marcaId !== ""
            simbolo: "emblem-ok-symbolic"
            text: pantalla.form.marcaNombre
                  + (pantalla.form.modeloNombre !== "" ? " " + pantalla.form.modeloNombre : "")
                  + (pantalla.form.anioTexto !== "" ? " " + pantalla.form.anioTexto : "")
            color: Tema.verde
        }
        Repeater {
            model: pantalla.form.marcaId !== "" ? pantalla.form.correccionesAnuncio : []
            delegate: LineaConSimbolo {
                required property var modelData
                objectName: "correccionAnuncio"
                simbolo: "wand.and.stars"
                text: "Corregí «" + modelData.escrito + "» por " + modelData.corregido + " — confírmalo"
                color: Tema.naranja
                tamanoLetra: 12
            }
        }
        Label {
            textFormat: Text.PlainText
            visible: pantalla.form.marcaId !== "" && (pantalla.form.modeloId === "" || pantalla.form.anioId === "")
            Layout.fillWidth: true
            text: pantalla.form.modeloId === ""
                  ? "No encontré el modelo en el catálogo de esta marca — elegilo abajo."
                  : "No encontré el año exacto en el catálogo — elegilo abajo."
            color: Tema.textoSecundario
            font.pixelSize: 12
            wrapMode: Text.WordWrap
        }
        LineaConSimbolo {
            objectName: "filaMarcaNoReconocida"
            visible: pantalla.form.marcaId === ""
            simbolo: "exclamationmark.triangle.fill"
            text: "No reconocí la marca en el catálogo — elegí marca, modelo y año abajo."
            color: Tema.naranja
            tamanoLetra: 12
        }
    }

    SeccionFormulario {
        visible: pantalla.vm.seExtrajoAlgo && pantalla.form.advertenciasAnuncio.length > 0
        encabezado: "Revisa estos datos"
        Repeater {
            model: pantalla.form.advertenciasAnuncio
            delegate: LineaConSimbolo {
                required property string modelData
                objectName: "advertenciaAnuncio"
                simbolo: "exclamationmark.triangle.fill"
                text: modelData
                color: Tema.naranja
                tamanoLetra: 12
            }
        }
    }

    CamposVehiculo {
        visible: pantalla.vm.seExtrajoAlgo
        vm: pantalla.form
        onEnviado: pantalla.mostrarCreado(pantalla.form)
        onAgregadoALaCola: {
            pantalla.vm.reiniciar()
            pantalla.mostrarAgregado()
        }
    }
}
