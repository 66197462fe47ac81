pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import Varteko

// Receiving a vehicle into a new work order. Opened blank from the orders
// list, or with an appointment (`citaId`) whose data fill the form once.
// "Guardar" stays disabled while something required is missing (the footer
// says what); Escape or "Cancelar" leave without storing anything.
Page {
    id: pagina
    objectName: "recepcionView"
    required property EspacioTaller espacio
    property string citaId
    signal cerrar()
    signal guardada(var id, var folio)

    // Leaving with typed data, photos or a signature asks first (also when a
    // notice, another tab or signing out would leave it).
    function salir() {
        descartar.salir(barraPagina.cambios.cambiosSinGuardar, () => pagina.cerrar())
    }
    // What the question names: what differs from what was saved.
    readonly property string textoDescartar: barraPagina.cambios.textoCambios
    DescartarCambios {
        id: descartar
        textoPagina: pagina.textoDescartar
    }

    RecepcionViewModel {
        id: vm
        espacio: pagina.espacio
        citaId: pagina.citaId
        onGuardada: (id, folio) => pagina.guardada(id, folio)
    }

    header: BarraPantalla {
        id: barraPagina
        preguntaPropia: true
        titulo: "Recibir vehículo"
        onAtras: pagina.salir()
        Button {
            objectName: "botonCancelarRecepcion"
            text: "Cancelar"
            onClicked: pagina.salir()
        }
        // While chosen photos are read, saving waits for them.
        Label {
            objectName: "avisoImportando"
            visible: vm.importando
            text: "Importando fotos…"
            textFormat: Text.PlainText
            color: Tema.textoSecundario
        }
        Button {
            id: botonGuardar
            objectName: "botonGuardarRecepcion"
            text: "Guardar"
            highlighted: true
            enabled: vm.puedeGuardar
            onClicked: vm.guardar()
        }
    }
    // Enter saves once nothing is missing (a multi-line field keeps its Enter).
    TeclaPredeterminada {
        boton: botonGuardar
        enabled: pagina.visible && pagina.StackView.status === StackView.Active && botonGuardar.enabled
    }
    Shortcut {
        sequence: "Ctrl+S"
        enabled: pagina.visible && pagina.StackView.status === StackView.Active
        onActivated: if (vm.puedeGuardar) vm.guardar()
    }

    DesplazableOrden {
        id: desplazable
        anchors.fill: parent

        ColumnLayout {
            width: desplazable.availableWidth - 2 * Tema.margen
            x: Tema.margen
            spacing: 16

            Item { Layout.preferredHeight: 4 }

            Label {
                objectName: "errorRecepcion"
                visible: vm.error.length > 0
                Layout.fillWidth: true
                text: vm.error
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: Tema.rojo
            }

            SeccionOrden {
                titulo: "Vehículo"
                pie: "El VIN es obligatorio: con él se llenan marca, modelo, año y versión, y se guarda el historial del auto."
                CampoEtiquetado {
                    id: campoVin
                    objectName: "campoVin"
                    etiqueta: "VIN / número de serie (17)"
                    text: vm.campos.vin
                    campo.font.family: "monospace"
                    campo.inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
                    mayusculas: true
                    onTextEdited: vm.poner("vin", campoVin.text)
                }
                ColumnLayout {
                    objectName: "estadoVin"
                    Layout.fillWidth: true
                    spacing: 4
                    RowLayout {
                        spacing: 6
                        BusyIndicator {
                            visible: vm.estadoVIN === "buscando"
                            running: visible
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                        }
                        Label {
                            objectName: "textoEstadoVin"
                            visible: vm.estadoVIN !== "error"
                            text: vm.textoEstadoVIN
                            textFormat: Text.PlainText
                            font.pixelSize: 12
                            color: vm.estadoVIN === "encontrado" ? Tema.verde
                                 : vm.estadoVIN === "noEncontrado" || (vm.estadoVIN === "vacio" && vm.campos.vin.length > 0) ? Tema.naranja
                                 : Tema.textoSecundario
                        }
                        Button {
                            objectName: "reintentarVin"
                            visible: vm.estadoVIN === "error"
                            flat: true
                            icon.name: "network-error-symbolic"
                            text: vm.textoEstadoVIN // texto propio
                            palette.buttonText: Tema.naranja
                            onClicked: vm.reintentarVIN()
                        }
                    }
                    Label {
                        objectName: "avisoAgencia"
                        visible: vm.avisoAgencia.length > 0
                        Layout.fillWidth: true
                        text: vm.avisoAgencia
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 12
                        color: Tema.azul
                    }
                    Label {
                        objectName: "avisoDigito"
                        visible: vm.avisoDigitoVIN.length > 0
                        Layout.fillWidth: true
                        text: vm.avisoDigitoVIN
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 12
                        color: Tema.naranja
                    }
                    Label {
                        objectName: "visitasPrevias"
                        visible: vm.textoVisitas.length > 0
                        Layout.fillWidth: true
                        text: vm.textoVisitas
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font.pixelSize: 12
                        color: Tema.azul
                    }
                }
                CampoEtiquetado {
                    id: campoMarca
                    objectName: "campoMarca"
                    etiqueta: "Marca"
                    text: vm.campos.marca
                    onTextEdited: vm.poner("marca", campoMarca.text)
                }
                CampoEtiquetado {
                    id: campoModelo
                    objectName: "campoModelo"
                    etiqueta: "Modelo"
                    text: vm.campos.modelo
                    onTextEdited: vm.poner("modelo", campoModelo.text)
                }
                CampoEtiquetado {
                    id: campoAnio
                    objectName: "campoAnio"
                    etiqueta: "Año"
                    text: vm.campos.anio
                    inputMethodHints: Qt.ImhDigitsOnly
                    onTextEdited: vm.poner("anio", campoAnio.text)
                }
                CampoEtiquetado {
                    id: campoVersion
                    objectName: "campoVersion"
                    etiqueta: "Versión"
                    text: vm.campos.version
                    onTextEdited: vm.poner("version", campoVersion.text)
                }
                Label {
                    objectName: "resumenMecanico"
                    visible: vm.resumenMecanico.length > 0
                    Layout.fillWidth: true
                    text: vm.resumenMecanico
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    font.pixelSize: 12
                    color: Tema.textoSecundario
                }
                CampoEtiquetado {
                    id: campoColor
                    objectName: "campoColor"
                    etiqueta: "Color"
                    text: vm.campos.color
                    onTextEdited: vm.poner("color", campoColor.text)
                }
                CampoEtiquetado {
                    id: campoPlacas
                    objectName: "campoPlacas"
                    etiqueta: "Placas"
                    text: vm.campos.placas
                    mayusculas: true
                    onTextEdited: vm.poner("placas", campoPlacas.text)
                }
                CampoEtiquetado {
                    id: campoKm
                    objectName: "campoKm"
                    etiqueta: "Kilometraje"
                    text: vm.campos.km
                    inputMethodHints: Qt.ImhDigitsOnly
                    onTextEdited: vm.poner("km", campoKm.text)
                }
            }

            SeccionOrden {
                titulo: "Tipo de servicio"
                RowLayout {
                    Layout.fillWidth: true
                    spacing: 8
                    Label {
                        Layout.preferredWidth: Tema.anchoEtiqueta
                        text: "Tipo"
                        textFormat: Text.PlainText
                    }
                    ComboBox {
                        id: comboTipo
                        objectName: "comboTipo"
                        Layout.fillWidth: true
                        model: vm.tipos()
                        currentIndex: Math.max(0, vm.tipos().indexOf(vm.campos.tipo))
                        Accessible.name: "Tipo"
                        onActivated: indice => vm.poner("tipo", comboTipo.textAt(indice))
                        delegate: ItemDelegate {
                            required property int index
                            required property string modelData
                            width: comboTipo.width
                            text: modelData // texto propio
                            highlighted: comboTipo.highlightedIndex === index
                        }
                    }
                }
                CampoEtiquetado {
                    id: campoCertificado
                    objectName: "campoCertificado"
                    visible: vm.campos.tipo === "Garantía Tavri"
                    etiqueta: "Número de certificado Tavri"
                    text: vm.campos.certificado
                    mayusculas: true
                    onTextEdited: vm.poner("certificado", campoCertificado.text)
                }
            }

            SeccionOrden {
                titulo: "Cliente"
                CampoEtiquetado {
                    id: campoNombre
                    objectName: "campoNombre"
                    etiqueta: "Nombre completo"
                    text: vm.campos.nombre
                    onTextEdited: vm.poner("nombre", campoNombre.text)
                }
                CampoEtiquetado {
                    id: campoTelefono
                    objectName: "campoTelefono"
                    etiqueta: "Teléfono (WhatsApp, 10 dígitos)"
                    text: vm.campos.telefono
                    inputMethodHints: Qt.ImhDialableCharactersOnly
                    onTextEdited: vm.poner("telefono", campoTelefono.text)
                }
                CampoEtiquetado {
                    id: campoCorreo
                    objectName: "campoCorreo"
                    etiqueta: "Correo (opcional)"
                    text: vm.campos.correo
                    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                    onTextEdited: vm.poner("correo", campoCorreo.text)
                }
            }

            SeccionOrden {
                titulo: "Servicio solicitado"
                AreaEtiquetada {
                    id: campoFalla
                    objectName: "campoFalla"
                    etiqueta: "Falla o servicio que pide el cliente"
                    text: vm.campos.falla
                    onTextEdited: vm.poner("falla", campoFalla.text)
                }
                CampoEtiquetado {
                    id: campoPresupuesto
                    objectName: "campoPresupuesto"
                    visible: vm.campos.tipo !== "Garantía Tavri"
                    etiqueta: "Presupuesto estimado"
                    placeholderText: "$0"
                    text: vm.campos.presupuesto
                    campo.horizontalAlignment: TextInput.AlignRight
                    inputMethodHints: Qt.ImhFormattedNumbersOnly
                    onTextEdited: vm.poner("presupuesto", campoPresupuesto.text)
                }
                Interruptor {
                    id: interruptorPromesa
                    objectName: "interruptorPromesa"
                    text: "Fecha promesa de entrega"
                    checked: vm.campos.conPromesa
                    onToggled: vm.poner("conPromesa", interruptorPromesa.checked)
                }
                SelectorFechaHora {
                    id: campoPromesa
                    objectName: "campoPromesa"
                    readonly property var partes: FechaHoraTaller.partes(vm.campos.promesa)
                    Layout.fillWidth: true
                    visible: vm.campos.conPromesa
                    etiqueta: "Entrega"
                    fecha: campoPromesa.partes.dia
                    hora: campoPromesa.partes.hora
                    minuto: campoPromesa.partes.minuto
                    minimo: FechaHoraTaller.hoy()
                    onElegido: (dia, hora, minuto) => vm.poner("promesa", FechaHoraTaller.texto(dia, hora, minuto))
                }
            }

            SeccionOrden {
                titulo: "Inventario"
                pie: "Marca lo que trae el vehículo al recibirlo."
                RowLayout {
                    Layout.fillWidth: true
                    Label {
                        text: "Gasolina"
                        textFormat: Text.PlainText
                    }
                    Item { Layout.fillWidth: true }
                    Label {
                        objectName: "textoGasolina"
                        text: vm.textoGasolina
                        textFormat: Text.PlainText
                    }
                }
                Slider {
                    id: deslizGasolina
                    objectName: "deslizGasolina"
                    Layout.fillWidth: true
                    from: 0
                    to: 1
                    stepSize: 0.125
                    snapMode: Slider.SnapAlways
                    value: vm.campos.gasolina
                    Accessible.name: "Gasolina"
                    onMoved: vm.poner("gasolina", deslizGasolina.value)
                }
                GridLayout {
                    Layout.fillWidth: true
                    columns: 2
                    Repeater {
                        model: vm.articulos()
                        delegate: CheckBox {
                            id: casilla
                            required property string modelData
                            required property int index
                            objectName: "articulo" + index
                            text: modelData // texto propio
                            checked: vm.campos.inventario.indexOf(modelData) >= 0
                            onToggled: vm.marcarArticulo(modelData, casilla.checked)
                        }
                    }
                }
                AreaEtiquetada {
                    id: campoObjetos
                    objectName: "campoObjetos"
                    etiqueta: "Objetos personales que deja el cliente"
                    text: vm.campos.objetos
                    onTextEdited: vm.poner("objetos", campoObjetos.text)
                }
                AreaEtiquetada {
                    id: campoDanos
                    objectName: "campoDanos"
                    etiqueta: "Golpes, rayones o daños visibles"
                    text: vm.campos.danos
                    onTextEdited: vm.poner("danos", campoDanos.text)
                }
            }

            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosFallaLlegada"
                    categoria: "Falla al llegar"
                    opcional: true
                    lista: vm.fotosFalla
                }
            }
            SeccionOrden {
                GrupoFotos {
                    objectName: "fotosCondicionesLlegada"
                    categoria: "Condiciones generales al llegar"
                    lista: vm.fotosCondiciones
                }
            }

            SeccionOrden {
                objectName: "seccionFirma"
                titulo: "Firma"
                pie: vm.pieFirma
                pieAviso: vm.pieFirmaAviso
                CampoFirma {
                    objectName: "firmaCliente"
                    titulo: "Firma del cliente"
                    firma: vm.firma
                    onFirmado: png => vm.firma = png
                }
            }

            Item { Layout.preferredHeight: Tema.margen }
        }
    }
}
