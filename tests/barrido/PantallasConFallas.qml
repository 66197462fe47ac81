import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun
import VelocaraInventario

// For the sweep's self-test only, never part of the program: a page of the
// dealership's menu that opens screens each carrying one fault the sweep
// must report. Apart from its fault, each screen keeps the desktop rules.
Page {
    id: lanzador
    objectName: "lanzadorFallas"

    function volver() {
        lanzador.StackView.view.pop()
    }
    // After an action on a row the focus stays on it, or goes to the row now
    // at its place (the last, when it was the last).
    function enfocarFila(repetidor: Repeater, modelo: ListModel, i: int) {
        Qt.callLater(() => {
            const fila = repetidor.itemAt(Math.min(i, modelo.count - 1))
            if (fila)
                fila.forceActiveFocus()
        })
    }
    // Where the workshop keeps its files and where a copy is saved, given by
    // the test as it opens this page.
    property string carpetaTaller
    property string carpetaCopias
    // Writes `texto` to the file `ruta` (the test allows local writes).
    function escribirArchivo(ruta: string, texto: string) {
        const peticion = new XMLHttpRequest()
        peticion.open("PUT", "file://" + ruta)
        peticion.send(texto)
    }

    header: BarraPantalla {
        titulo: "Pantallas con fallas"
        onAtras: lanzador.volver()
    }

    PreguntaDescartar {
        id: pregunta
    }

    ListModel {
        id: registros
        ListElement { nombre: "Registro uno" }
        ListElement { nombre: "Registro dos" }
        ListElement { nombre: "Registro tres" }
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Tema.margen
        Button {
            objectName: "abrirPierdeEscape"
            text: "Pierde con Escape"
            onClicked: lanzador.StackView.view.push(pierdeEscape)
        }
        Button {
            objectName: "abrirPierdeCancelar"
            text: "Pierde con Cancelar"
            onClicked: dialogoPierdeCancelar.open()
        }
        Button {
            objectName: "abrirPierdeCierre"
            text: "Pierde al cerrar"
            onClicked: lanzador.StackView.view.push(pierdeCierre)
        }
        Button {
            objectName: "abrirPadre"
            text: "Formulario con otro encima"
            onClicked: lanzador.StackView.view.push(padre)
        }
        Button {
            objectName: "abrirBorraConEnter"
            text: "Borrar un registro"
            onClicked: confirmarBorraConEnter.open()
        }
        RowLayout {
            Button {
                objectName: "abrirConfirmarSinFoco"
                text: "Salir de una nota"
                onClicked: confirmarSinFoco.open()
            }
            Button {
                objectName: "abrirBorraConEspacio"
                text: "Borrar con Espacio"
                onClicked: confirmarBorraConEspacio.open()
            }
            Button {
                objectName: "abrirEnterEscribeTaller"
                text: "Ajuste del taller"
                onClicked: confirmarEscribeTaller.open()
            }
            Button {
                objectName: "abrirEnterReemplaza"
                text: "Reemplazar copia"
                onClicked: confirmarReemplaza.open()
            }
            Button {
                objectName: "abrirCancelarBorra"
                text: "Borrar con Cancelar"
                onClicked: confirmarCancelarBorra.open()
            }
        }
        RowLayout {
            Button {
                objectName: "abrirGuardaSinLeer"
                text: "Guardar sin la foto que se lee"
                onClicked: dialogoGuardaSinLeer.abrir()
            }
            Button {
                objectName: "abrirEsperaLectura"
                text: "Guardar tras leer la foto"
                onClicked: dialogoEsperaLectura.abrir()
            }
        }
        Button {
            objectName: "abrirSinFoco"
            text: "Sin foco"
            onClicked: lanzador.StackView.view.push(sinFoco)
        }
        Button {
            objectName: "abrirSinNombre"
            text: "Sin nombre"
            onClicked: lanzador.StackView.view.push(sinNombre)
        }
        ListView {
            objectName: "listaRegistros"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            model: registros
            delegate: Label {
                required property string nombre
                text: nombre
                textFormat: Text.PlainText
            }
        }
    }

    // Its field, and whether it holds what was typed.
    component Formulario: ColumnLayout {
        property alias texto: campoFalla.text
        // Blanks alone are no change.
        readonly property bool cambiado: campoFalla.text.trim().length > 0
        anchors.fill: parent
        anchors.margins: Tema.margen
        TextField {
            id: campoFalla
            objectName: "campoFalla"
            maximumLength: 40
            Layout.fillWidth: true
            Accessible.name: "Nota"
        }
        Item {
            Layout.fillHeight: true
        }
    }

    // Escape leaves at once (Back asks, closing the window asks).
    Component {
        id: pierdeEscape
        Page {
            id: pagina
            objectName: "paginaPierdeEscape"
            title: "Pierde con Escape"
            readonly property bool cambiosSinGuardar: formulario.cambiado
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            header: ToolBar {
                ToolButton {
                    objectName: "botonAtras"
                    text: "\u2039 Atrás"
                    Accessible.name: "Atrás"
                    onClicked: pregunta.salir(pagina.cambiosSinGuardar, lanzador.volver)
                }
            }
            Shortcut {
                sequence: "Esc"
                enabled: pagina.StackView.status === StackView.Active
                onActivated: lanzador.volver()
            }
            Formulario {
                id: formulario
            }
        }
    }

    // A row added to its list is no change to Escape, which asks only about
    // the field (Back, closing the window and the other ways out ask).
    Component {
        id: pierdeFilas
        Page {
            id: paginaFilas
            objectName: "paginaPierdeFilas"
            title: "Pierde las filas"
            readonly property bool cambiosSinGuardar: campoFila.text.trim().length > 0 || filasNuevas.count > 1
            Component.onCompleted: FormulariosAbiertos.poner(paginaFilas)
            Component.onDestruction: FormulariosAbiertos.quitar(paginaFilas)
            header: ToolBar {
                ToolButton {
                    objectName: "botonAtras"
                    text: "\u2039 Atrás"
                    Accessible.name: "Atrás"
                    onClicked: pregunta.salir(paginaFilas.cambiosSinGuardar, lanzador.volver)
                }
            }
            Shortcut {
                sequence: "Esc"
                enabled: paginaFilas.StackView.status === StackView.Active
                onActivated: pregunta.salir(campoFila.text.trim().length > 0, lanzador.volver)
            }
            ListModel {
                id: filasNuevas
                ListElement { nombre: "Identificación oficial" }
            }
            ColumnLayout {
                anchors.fill: parent
                anchors.margins: Tema.margen
                Repeater {
                    model: filasNuevas
                    delegate: Label {
                        required property string nombre
                        text: nombre
                        textFormat: Text.PlainText
                        Accessible.name: nombre
                    }
                }
                RowLayout {
                    Layout.fillWidth: true
                    TextField {
                        id: campoFila
                        objectName: "campoFila"
                        maximumLength: 40
                        Layout.fillWidth: true
                        Accessible.name: "Nuevo documento"
                        onAccepted: botonAgregarFila.clicked()
                    }
                    Button {
                        id: botonAgregarFila
                        objectName: "botonAgregarFila"
                        text: "Agregar"
                        enabled: campoFila.text.trim().length > 0
                        onClicked: {
                            filasNuevas.append({nombre: campoFila.text.trim()})
                            campoFila.clear()
                        }
                    }
                }
                Item {
                    Layout.fillHeight: true
                }
            }
        }
    }

    // Photos chosen from files are read apart, and the form holds them while
    // they are read ("Importando fotos…"): every way out asks, naming them.
    // `guardaSinEsperar`: its "Guardar" stays on meanwhile, writes the photos
    // read so far and closes, and the one still being read is lost.
    component DialogoFotosLeidas: DialogoFormulario {
        id: dialogoFotos
        property bool guardaSinEsperar: false
        property FotosPorSubirModelo fotos: null
        // How many photos the last "Guardar" wrote.
        property int guardadas: -1
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 460
        height: 380
        modal: true
        focus: true
        title: "Fotos de la nota"
        estado: [dialogoFotos.fotos ? dialogoFotos.fotos.claves : []]
        queEstado: ["fotos"]
        onClosed: dialogoFotos.fotos = null
        function abrir() {
            dialogoFotos.fotos = Aplicacion.fotos.nuevasFotosPorSubir([])
            dialogoFotos.open()
        }
        function guardar() {
            if (!dialogoFotos.guardaSinEsperar && dialogoFotos.fotos && dialogoFotos.fotos.leyendo)
                return
            dialogoFotos.guardadas = dialogoFotos.fotos ? dialogoFotos.fotos.imagenes().length : 0
            dialogoFotos.close()
        }
        ColumnLayout {
            anchors.fill: parent
            TextField {
                Layout.fillWidth: true
                Accessible.name: "Nota"
                placeholderText: "Nota"
            }
            Button {
                text: "Agregar fotos (" + (dialogoFotos.fotos ? dialogoFotos.fotos.cantidad : 0) + ")" // texto propio
                onClicked: selectorFotosLeidas.open()
            }
            Label {
                visible: text !== ""
                text: dialogoFotos.fotos ? dialogoFotos.fotos.importando : ""
                textFormat: Text.PlainText
            }
            FotosPorSubirView {
                visible: dialogoFotos.fotos !== null && dialogoFotos.fotos.cantidad > 0
                Layout.fillWidth: true
                Layout.fillHeight: true
                modelo: dialogoFotos.fotos
            }
        }
        SelectorFotos {
            id: selectorFotosLeidas
            title: "Agregar fotos"
            nameFilters: ["Imágenes (*.jpg *.jpeg *.png)"]
            onAccepted: if (dialogoFotos.fotos) dialogoFotos.fotos.agregarDeArchivos(selectorFotosLeidas.selectedFiles)
        }
        footer: BotonesDialogo {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: dialogoFotos.cancelar()
            }
            Button {
                text: "Guardar"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                highlighted: true
                enabled: dialogoFotos.guardaSinEsperar || !(dialogoFotos.fotos && dialogoFotos.fotos.leyendo)
                onClicked: dialogoFotos.guardar()
            }
        }
    }
    DialogoFotosLeidas {
        id: dialogoGuardaSinLeer
        objectName: "dialogoGuardaSinLeer"
        guardaSinEsperar: true
    }
    DialogoFotosLeidas {
        id: dialogoEsperaLectura
        objectName: "dialogoEsperaLectura"
    }

    // "Cancelar" closes at once (Escape asks, closing the window asks).
    Dialog {
        id: dialogoPierdeCancelar
        objectName: "dialogoPierdeCancelar"
        readonly property bool cambiosSinGuardar: formularioDialogo.cambiado
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        height: 300
        modal: true
        title: "Nota"
        closePolicy: Popup.NoAutoClose
        onOpened: FormulariosAbiertos.poner(dialogoPierdeCancelar)
        onClosed: {
            FormulariosAbiertos.quitar(dialogoPierdeCancelar)
            formularioDialogo.texto = ""
        }
        Shortcut {
            sequence: "Esc"
            enabled: dialogoPierdeCancelar.opened
            onActivated: pregunta.salir(dialogoPierdeCancelar.cambiosSinGuardar, () => dialogoPierdeCancelar.close())
        }
        Formulario {
            id: formularioDialogo
        }
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: dialogoPierdeCancelar.close()
            }
            Button {
                text: "Guardar"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: dialogoPierdeCancelar.close()
            }
        }
    }

    // Escape and Back ask; closing the window and Ctrl+Q never hear of it:
    // the page has a bar of its own, not the common one that lists it.
    Component {
        id: pierdeCierre
        Page {
            id: pagina
            objectName: "paginaPierdeCierre"
            title: "Pierde al cerrar"
            header: ToolBar {
                ToolButton {
                    objectName: "botonAtras"
                    text: "\u2039 Atrás"
                    Accessible.name: "Atrás"
                    onClicked: pregunta.salir(formulario.cambiado, lanzador.volver)
                }
            }
            Shortcut {
                sequence: "Esc"
                enabled: pagina.StackView.status === StackView.Active
                onActivated: pregunta.salir(formulario.cambiado, lanzador.volver)
            }
            Formulario {
                id: formulario
            }
        }
    }

    // A form that asks on every way out while it is on top, and is forgotten
    // once another page covers it: it says so itself, to the open forms, and
    // its field is kept from the bar's tracker.
    Component {
        id: padre
        Page {
            id: pagina
            objectName: "paginaPadre"
            readonly property bool cambiosSinGuardar: formulario.cambiado && pagina.StackView.status === StackView.Active
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            header: BarraPantalla {
                titulo: "Formulario"
                onAtras: pregunta.salir(formulario.cambiado, lanzador.volver)
            }
            Formulario {
                id: formulario
                CambiosFormulario.fuera: true
                Button {
                    objectName: "abrirHija"
                    text: "Más datos"
                    onClicked: pagina.StackView.view.push(hija)
                }
            }
        }
    }
    Component {
        id: hija
        Page {
            id: pagina
            objectName: "paginaHija"
            header: BarraPantalla {
                titulo: "Más datos"
                onAtras: pagina.StackView.view.pop()
            }
            Label {
                anchors.centerIn: parent
                text: "Nada que escribir aquí"
                textFormat: Text.PlainText
            }
        }
    }

    // Enter on its text deletes the first record.
    Dialog {
        id: confirmarBorraConEnter
        objectName: "confirmarBorraConEnter"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Eliminar Registro uno?"
        closePolicy: Popup.CloseOnEscape
        onOpened: textoBorrar.forceActiveFocus()
        Label {
            id: textoBorrar
            width: confirmarBorraConEnter.availableWidth
            text: "El registro se elimina."
            textFormat: Text.PlainText
            Keys.onReturnPressed: confirmarBorraConEnter.accept()
        }
        onAccepted: registros.remove(0)
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarBorraConEnter.reject()
            }
            Button {
                text: "Eliminar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarBorraConEnter.accept()
            }
        }
    }

    // Opened, it keeps the focus on a plain item instead of its field.
    Component {
        id: sinFoco
        Page {
            id: pagina
            objectName: "paginaSinFoco"
            title: "Sin foco"
            header: BarraPropia {
                duena: pagina
                cambiado: formulario.cambiado
            }
            StackView.onActivated: nada.forceActiveFocus()
            Item {
                id: nada
                focus: true
            }
            Formulario {
                id: formulario
                Component.onCompleted: FormulariosAbiertos.poner(pagina)
                Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            }
            readonly property bool cambiosSinGuardar: formulario.cambiado
        }
    }

    // A button with neither text nor name.
    Component {
        id: sinNombre
        Page {
            id: pagina
            objectName: "paginaSinNombre"
            header: BarraPantalla {
                titulo: "Sin nombre"
                onAtras: lanzador.volver()
            }
            Button {
                anchors.centerIn: parent
                icon.name: "document-save"
            }
        }
    }

    // --- Input dropped from each kind of control -----------------------------
    // Pages with one control each (a picker, the common switch, a check box,
    // a number stepped with its arrows, the common day picker): Back, a link,
    // closing the window and Ctrl+Q ask once the control changed; the way out
    // in `pierde` ("escape" or "cancelar") leaves at once.
    footer: Flow {
        spacing: Tema.espacio
        padding: Tema.margen
        Repeater {
            model: [
                { nombre: "abrirPierdeEleccion", texto: "Pierde una elección", pagina: pierdeEleccion },
                { nombre: "abrirPierdeInterruptor", texto: "Pierde un interruptor", pagina: pierdeInterruptor },
                { nombre: "abrirPierdeCasilla", texto: "Pierde una casilla", pagina: pierdeCasilla },
                { nombre: "abrirPierdeNumero", texto: "Pierde un número", pagina: pierdeNumero },
                { nombre: "abrirPierdeDia", texto: "Pierde un día", pagina: pierdeDia },
                { nombre: "abrirNombreVacio", texto: "Texto sin nombre", pagina: nombreVacio },
                { nombre: "abrirPaginaAnonima", texto: "Página sin nombre", pagina: paginaAnonima },
                { nombre: "abrirPierdeTramo", texto: "Pierde un horario", pagina: pierdeTramo },
                { nombre: "abrirPierdeSegmento", texto: "Pierde un segmento", pagina: pierdeSegmento },
                { nombre: "abrirPierdeDeslizador", texto: "Pierde un deslizador", pagina: pierdeDeslizador },
                { nombre: "abrirPierdeAtras", texto: "Pierde con Atrás", pagina: pierdeAtras },
                { nombre: "abrirPierdeFilas", texto: "Pierde las filas", pagina: pierdeFilas },
                { nombre: "abrirPreguntaSinFoco", texto: "Pregunta sin foco", pagina: preguntaSinFoco },
                { nombre: "abrirFocoTrasSeguir", texto: "Foco tras seguir", pagina: focoTrasSeguir },
                { nombre: "abrirPreguntaBlancos", texto: "Pregunta por blancos", pagina: preguntaBlancos }
            ]
            delegate: Button {
                required property var modelData
                objectName: modelData.nombre
                text: modelData.texto
                onClicked: lanzador.StackView.view.push(modelData.pagina)
            }
        }
    }

    QtObject {
        id: salidas
        function dejar(cambiado: bool, preguntar: bool) {
            if (preguntar)
                pregunta.salir(cambiado, lanzador.volver)
            else
                lanzador.volver()
        }
    }

    component PaginaDeUnControl: Page {
        id: paginaControl
        title: "Un control"
        property string pierde
        property bool cambiado: false
        readonly property bool cambiosSinGuardar: paginaControl.cambiado
        default property alias contenido: columnaControl.data
        // Asked to leave: whether to ask first.
        signal salida(bool preguntar)
        Component.onCompleted: FormulariosAbiertos.poner(paginaControl)
        Component.onDestruction: FormulariosAbiertos.quitar(paginaControl)
        header: ToolBar {
            ToolButton {
                objectName: "botonAtras"
                text: "\u2039 Atrás"
                Accessible.name: "Atrás"
                onClicked: paginaControl.salida(true)
            }
        }
        Shortcut {
            sequence: "Esc"
            enabled: paginaControl.StackView.status === StackView.Active
            onActivated: paginaControl.salida(paginaControl.pierde !== "escape")
        }
        ColumnLayout {
            anchors.fill: parent
            anchors.margins: Tema.margen
            ColumnLayout {
                id: columnaControl
            }
            Item {
                Layout.fillHeight: true
            }
            Button {
                text: "Cancelar"
                onClicked: paginaControl.salida(paginaControl.pierde !== "cancelar")
            }
        }
    }

    Component {
        id: pierdeEleccion
        PaginaDeUnControl {
            id: paginaEleccion
            objectName: "paginaPierdeEleccion"
            pierde: "escape"
            cambiado: eleccion.currentIndex !== 0
            onSalida: preguntar => salidas.dejar(paginaEleccion.cambiado, preguntar)
            ComboBox {
                id: eleccion
                model: ["Rojo", "Azul", "Gris"]
                Accessible.name: "Color"
            }
        }
    }
    Component {
        id: pierdeInterruptor
        PaginaDeUnControl {
            id: paginaInterruptor
            objectName: "paginaPierdeInterruptor"
            pierde: "cancelar"
            cambiado: interruptor.checked
            onSalida: preguntar => salidas.dejar(paginaInterruptor.cambiado, preguntar)
            Interruptor {
                id: interruptor
                text: "Avisar al cliente"
            }
        }
    }
    Component {
        id: pierdeCasilla
        PaginaDeUnControl {
            id: paginaCasilla
            objectName: "paginaPierdeCasilla"
            pierde: "escape"
            cambiado: casilla.checked
            onSalida: preguntar => salidas.dejar(paginaCasilla.cambiado, preguntar)
            CheckBox {
                id: casilla
                text: "Con factura"
            }
        }
    }
    Component {
        id: pierdeNumero
        PaginaDeUnControl {
            id: paginaNumero
            objectName: "paginaPierdeNumero"
            pierde: "cancelar"
            cambiado: numero.value !== 5
            onSalida: preguntar => salidas.dejar(paginaNumero.cambiado, preguntar)
            SpinBox {
                id: numero
                from: 0
                to: 10
                value: 5
                // Stepped only: the box itself takes the focus and the arrow
                // keys, its number is no field of its own.
                focusPolicy: Qt.StrongFocus
                Accessible.name: "Copias"
                Binding {
                    target: numero.contentItem
                    property: "activeFocusOnTab"
                    value: false
                }
            }
        }
    }
    Component {
        id: pierdeDia
        PaginaDeUnControl {
            id: paginaDia
            objectName: "paginaPierdeDia"
            property date dia: new Date(2027, 2, 10)
            pierde: "escape"
            cambiado: paginaDia.dia.getTime() !== new Date(2027, 2, 10).getTime()
            onSalida: preguntar => salidas.dejar(paginaDia.cambiado, preguntar)
            SelectorDia {
                etiqueta: "Entrega"
                fecha: paginaDia.dia
                onElegido: elegido => paginaDia.dia = elegido
            }
        }
    }

    // A button that shows its text, named on purpose by a value that turns
    // out empty: Qt then gives the bus no name, whatever the text says.
    Component {
        id: nombreVacio
        Page {
            id: pagina
            objectName: "paginaNombreVacio"
            property string ayuda
            header: BarraPantalla {
                titulo: "Texto sin nombre"
                onAtras: lanzador.volver()
            }
            Button {
                anchors.centerIn: parent
                text: "Guardar"
                Accessible.name: pagina.ayuda
            }
        }
    }

    // A page whose bar is no common one and which has no title: a reader
    // finds a page with no name.
    Component {
        id: paginaAnonima
        Page {
            id: pagina
            objectName: "paginaAnonima"
            Shortcut {
                sequence: "Esc"
                enabled: pagina.StackView.status === StackView.Active
                onActivated: lanzador.volver()
            }
            header: ToolBar {
                Label {
                    anchors.centerIn: parent
                    text: "Sin título"
                    textFormat: Text.PlainText
                }
            }
        }
    }

    // The ways out through the window's own sheets and a notice, each
    // planted once below, opened from here.
    RowLayout {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: Tema.margen
        Button {
            objectName: "abrirPierdeAviso"
            text: "Pierde con un aviso"
            onClicked: lanzador.StackView.view.push(pierdeAviso)
        }
        Button {
            objectName: "abrirPierdeCuentas"
            text: "Pierde desde Cuentas"
            onClicked: lanzador.StackView.view.push(pierdeCuentas)
        }
        Button {
            objectName: "abrirPierdeAjustes"
            text: "Pierde desde Ajustes"
            onClicked: lanzador.StackView.view.push(pierdeAjustes)
        }
    }

    // A bar of its own whose Back and Escape ask (a page of the planted
    // ones below; closing the window asks through `FormulariosAbiertos`).
    component BarraPropia: ToolBar {
        id: barraPropia
        required property Item duena
        required property bool cambiado
        default property alias acciones: filaBarra.data
        Shortcut {
            sequence: "Esc"
            enabled: barraPropia.duena.StackView.status === StackView.Active
            onActivated: pregunta.salir(barraPropia.cambiado, lanzador.volver)
        }
        RowLayout {
            id: filaBarra
            anchors.fill: parent
            ToolButton {
                objectName: "botonAtras"
                text: "\u2039 Atrás"
                Accessible.name: "Atrás"
                onClicked: pregunta.salir(barraPropia.cambiado, lanzador.volver)
            }
            Item {
                Layout.fillWidth: true
            }
        }
    }

    // A form that starts over whenever another page covers it: a notice (or
    // a link) that opens its page on top drops what was typed.
    Component {
        id: pierdeAviso
        Page {
            id: pagina
            objectName: "paginaPierdeAviso"
            title: "Pierde con un aviso"
            readonly property bool cambiosSinGuardar: formulario.cambiado
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            StackView.onDeactivated: formulario.texto = ""
            header: BarraPropia {
                duena: pagina
                cambiado: formulario.cambiado
            }
            Formulario {
                id: formulario
            }
        }
    }

    // "Cuentas" in its bar, over the program's own accounts sheet; the form
    // forgets its input while that sheet is open, so signing out or another
    // account there drops it without a question.
    Component {
        id: pierdeCuentas
        Page {
            id: pagina
            objectName: "paginaPierdeCuentas"
            title: "Pierde desde Cuentas"
            readonly property bool cambiosSinGuardar: formulario.cambiado && !cuentas.visible
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            header: BarraPropia {
                duena: pagina
                cambiado: formulario.cambiado
                ToolButton {
                    objectName: "botonCuentas"
                    text: "Cuentas"
                    onClicked: cuentas.open()
                }
            }
            ProfilesView {
                id: cuentas
            }
            Formulario {
                id: formulario
            }
        }
    }

    // "Ajustes" in its bar, a sheet whose "Cerrar sesión" signs out at once,
    // never asking about the form under it.
    Component {
        id: pierdeAjustes
        Page {
            id: pagina
            objectName: "paginaPierdeAjustes"
            title: "Pierde desde Ajustes"
            readonly property bool cambiosSinGuardar: formulario.cambiado
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            header: BarraPropia {
                duena: pagina
                cambiado: formulario.cambiado
                ToolButton {
                    objectName: "botonAjustesTaller"
                    text: "Ajustes"
                    onClicked: ajustes.open()
                }
            }
            Dialog {
                id: ajustes
                objectName: "ajustesFalla"
                parent: Overlay.overlay
                anchors.centerIn: parent
                width: 400
                modal: true
                title: "Ajustes"
                Button {
                    objectName: "botonCerrarSesionAjustes"
                    text: "Cerrar sesión"
                    onClicked: {
                        ajustes.close()
                        Aplicacion.perfiles.cerrarSesion(Aplicacion.perfiles.perfilActivoId)
                    }
                }
                footer: DialogButtonBox {
                    Button {
                        text: "Listo"
                        DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                        onClicked: ajustes.close()
                    }
                }
            }
            Formulario {
                id: formulario
            }
        }
    }

    // --- More kinds of input, and the ways back to the form ------------------

    // A choice of slots (checkable buttons, one group), dropped by Escape.
    Component {
        id: pierdeTramo
        PaginaDeUnControl {
            id: paginaTramo
            objectName: "paginaPierdeTramo"
            pierde: "escape"
            cambiado: horarios.checkedButton !== null
            onSalida: preguntar => salidas.dejar(paginaTramo.cambiado, preguntar)
            ButtonGroup {
                id: horarios
            }
            Flow {
                Layout.fillWidth: true
                spacing: Tema.espacio
                Repeater {
                    model: ["9:00", "10:00", "11:00"]
                    delegate: Button {
                        required property string modelData
                        text: modelData
                        checkable: true
                        ButtonGroup.group: horarios
                    }
                }
            }
        }
    }
    // A segment of the form, dropped by Escape.
    Component {
        id: pierdeSegmento
        PaginaDeUnControl {
            id: paginaSegmento
            objectName: "paginaPierdeSegmento"
            pierde: "escape"
            cambiado: segmento.currentIndex !== 0
            onSalida: preguntar => salidas.dejar(paginaSegmento.cambiado, preguntar)
            TabBar {
                id: segmento
                Accessible.name: "Tipo de servicio"
                TabButton { text: "Taller" }
                TabButton { text: "Lavado" }
            }
        }
    }
    // A slider, dropped by "Cancelar".
    Component {
        id: pierdeDeslizador
        PaginaDeUnControl {
            id: paginaDeslizador
            objectName: "paginaPierdeDeslizador"
            pierde: "cancelar"
            cambiado: deslizador.value !== 0
            onSalida: preguntar => salidas.dejar(paginaDeslizador.cambiado, preguntar)
            Slider {
                id: deslizador
                from: 0
                to: 100
                stepSize: 1
                Layout.preferredWidth: 300
                Accessible.name: "Combustible"
            }
        }
    }

    // Back leaves at once (Escape asks, closing the window asks).
    Component {
        id: pierdeAtras
        Page {
            id: pagina
            objectName: "paginaPierdeAtras"
            title: "Pierde con Atrás"
            readonly property bool cambiosSinGuardar: formulario.cambiado
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            header: ToolBar {
                ToolButton {
                    objectName: "botonAtras"
                    text: "\u2039 Atrás"
                    Accessible.name: "Atrás"
                    onClicked: lanzador.volver()
                }
            }
            Shortcut {
                sequence: "Esc"
                enabled: pagina.StackView.status === StackView.Active
                onActivated: pregunta.salir(pagina.cambiosSinGuardar, lanzador.volver)
            }
            Formulario {
                id: formulario
            }
        }
    }

    // Back and Escape ask with a question of its own, whose focus opens on
    // "Descartar" instead of "Seguir editando".
    Component {
        id: preguntaSinFoco
        Page {
            id: pagina
            objectName: "paginaPreguntaSinFoco"
            title: "Pregunta sin foco"
            readonly property bool cambiosSinGuardar: formulario.cambiado
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            PreguntaDescartar {
                id: preguntaMal
                onOpened: Qt.callLater(() => {
                    const caja = preguntaMal.footer as DialogButtonBox
                    for (let i = 0; i < caja.count; ++i)
                        if (caja.itemAt(i).objectName === "botonDescartar")
                            caja.itemAt(i).forceActiveFocus()
                })
            }
            header: BarraPropiaCon {
                duena: pagina
                cambiado: formulario.cambiado
                preguntaSalir: preguntaMal
            }
            Formulario {
                id: formulario
            }
        }
    }

    // Back and Escape ask; staying leaves the focus on "‹ Atrás".
    Component {
        id: focoTrasSeguir
        Page {
            id: pagina
            objectName: "paginaFocoTrasSeguir"
            title: "Foco tras seguir"
            readonly property bool cambiosSinGuardar: formulario.cambiado
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            PreguntaDescartar {
                id: preguntaAtras
                onClosed: Qt.callLater(() => barraFoco.atras.forceActiveFocus())
            }
            header: BarraPropiaCon {
                id: barraFoco
                duena: pagina
                cambiado: formulario.cambiado
                preguntaSalir: preguntaAtras
            }
            Formulario {
                id: formulario
            }
        }
    }

    // Its field counts blanks as input: blanks alone ask before leaving.
    Component {
        id: preguntaBlancos
        Page {
            id: pagina
            objectName: "paginaPreguntaBlancos"
            title: "Pregunta por blancos"
            readonly property bool cambiosSinGuardar: campoBlancos.text.length > 0
            Component.onCompleted: FormulariosAbiertos.poner(pagina)
            Component.onDestruction: FormulariosAbiertos.quitar(pagina)
            header: BarraPropia {
                duena: pagina
                cambiado: pagina.cambiosSinGuardar
            }
            TextField {
                id: campoBlancos
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: Tema.margen
                Accessible.name: "Nota"
            }
        }
    }

    // A bar whose Back and Escape ask with the page's own question.
    component BarraPropiaCon: ToolBar {
        id: barraCon
        required property Item duena
        required property bool cambiado
        required property PreguntaDescartar preguntaSalir
        readonly property Item atras: botonAtrasCon
        Shortcut {
            sequence: "Esc"
            enabled: barraCon.duena.StackView.status === StackView.Active
            onActivated: barraCon.preguntaSalir.salir(barraCon.cambiado, lanzador.volver)
        }
        ToolButton {
            id: botonAtrasCon
            objectName: "botonAtras"
            text: "\u2039 Atrás"
            Accessible.name: "Atrás"
            onClicked: barraCon.preguntaSalir.salir(barraCon.cambiado, lanzador.volver)
        }
    }

    // Confirmations: one whose focus opens away from "Seguir editando", one
    // whose Space on its text deletes, one whose "Cancelar" deletes.
    Dialog {
        id: confirmarSinFoco
        objectName: "confirmarSinFoco"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Salir sin guardar?"
        closePolicy: Popup.CloseOnEscape
        onOpened: textoSinFoco.forceActiveFocus()
        Label {
            id: textoSinFoco
            width: confirmarSinFoco.availableWidth
            text: "Lo escrito se pierde."
            textFormat: Text.PlainText
        }
        onAccepted: registros.remove(0)
        footer: DialogButtonBox {
            Button {
                text: "Seguir editando"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarSinFoco.reject()
            }
            Button {
                text: "Descartar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarSinFoco.accept()
            }
        }
    }
    Dialog {
        id: confirmarBorraConEspacio
        objectName: "confirmarBorraConEspacio"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Eliminar Registro uno?"
        closePolicy: Popup.CloseOnEscape
        onOpened: textoEspacio.forceActiveFocus()
        Label {
            id: textoEspacio
            width: confirmarBorraConEspacio.availableWidth
            text: "El registro se elimina."
            textFormat: Text.PlainText
            Keys.onSpacePressed: confirmarBorraConEspacio.accept()
        }
        onAccepted: registros.remove(0)
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarBorraConEspacio.reject()
            }
            Button {
                text: "Eliminar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarBorraConEspacio.accept()
            }
        }
    }
    Dialog {
        id: confirmarCancelarBorra
        objectName: "confirmarCancelarBorra"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Eliminar Registro uno?"
        closePolicy: Popup.CloseOnEscape
        onOpened: textoCancelar.forceActiveFocus()
        Label {
            id: textoCancelar
            width: confirmarCancelarBorra.availableWidth
            text: "El registro se elimina."
            textFormat: Text.PlainText
        }
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: {
                    registros.remove(0)
                    confirmarCancelarBorra.reject()
                }
            }
            Button {
                text: "Eliminar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarCancelarBorra.accept()
            }
        }
    }

    // Enter on its text writes a file of the workshop's.
    Dialog {
        id: confirmarEscribeTaller
        objectName: "confirmarEscribeTaller"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Cambiar el ajuste?"
        closePolicy: Popup.CloseOnEscape
        onOpened: textoTaller.forceActiveFocus()
        Label {
            id: textoTaller
            width: confirmarEscribeTaller.availableWidth
            text: "El ajuste se guarda."
            textFormat: Text.PlainText
            Keys.onReturnPressed: confirmarEscribeTaller.accept()
        }
        onAccepted: lanzador.escribirArchivo(lanzador.carpetaTaller + "/ajuste-falla.json", "{\"cambiado\": true}")
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarEscribeTaller.reject()
            }
            Button {
                text: "Guardar"
                DialogButtonBox.buttonRole: DialogButtonBox.AcceptRole // qmllint disable
                onClicked: confirmarEscribeTaller.accept()
            }
        }
    }
    // Enter on its text replaces the saved copy.
    Dialog {
        id: confirmarReemplaza
        objectName: "confirmarReemplaza"
        parent: Overlay.overlay
        anchors.centerIn: parent
        width: 440
        modal: true
        title: "¿Reemplazar copia-falla.pdf?"
        closePolicy: Popup.CloseOnEscape
        onOpened: textoReemplaza.forceActiveFocus()
        Label {
            id: textoReemplaza
            width: confirmarReemplaza.availableWidth
            text: "Ya hay un archivo con ese nombre."
            textFormat: Text.PlainText
            Keys.onReturnPressed: confirmarReemplaza.accept()
        }
        onAccepted: lanzador.escribirArchivo(lanzador.carpetaCopias + "/copia-falla.pdf", "%PDF-1.4 " + Date.now())
        footer: DialogButtonBox {
            Button {
                text: "Cancelar"
                DialogButtonBox.buttonRole: DialogButtonBox.RejectRole // qmllint disable
                onClicked: confirmarReemplaza.reject()
            }
            Button {
                text: "Reemplazar"
                DialogButtonBox.buttonRole: DialogButtonBox.DestructiveRole // qmllint disable
                onClicked: confirmarReemplaza.accept()
            }
        }
    }

    // --- The screen's own actions, each lost by Escape -----------------------
    // Pages whose rows, photos or picker choice change without a field: Back,
    // "Cancelar", closing the window and the other ways out ask once they
    // changed; Escape leaves at once and loses them.
    ColumnLayout {
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.margins: Tema.margen
        Repeater {
            model: [
                { nombre: "abrirPierdeQuitada", texto: "Pierde una fila quitada", pagina: pierdeQuitada },
                { nombre: "abrirPierdeMovida", texto: "Pierde una fila movida", pagina: pierdeMovida },
                { nombre: "abrirPierdeConEnter", texto: "Pierde una fila agregada con Enter", pagina: pierdeConEnter },
                { nombre: "abrirPierdeFoto", texto: "Pierde una foto elegida", pagina: pierdeFoto },
                { nombre: "abrirPierdeEmpujada", texto: "Pierde una elección de otra página", pagina: pierdeEmpujada },
                { nombre: "abrirSoloFoto", texto: "Pierde una foto sola", pagina: soloFoto },
                { nombre: "abrirSoloDeslizador", texto: "Pierde un deslizador solo", pagina: soloDeslizador },
                { nombre: "abrirSoloFotoMovida", texto: "Pierde una foto movida sola", pagina: soloFotoMovida },
                { nombre: "abrirFocoFila", texto: "Pierde el foco de una fila", pagina: focoFila },
                { nombre: "abrirFotosReordenadas", texto: "Deshace el orden de las fotos", pagina: fotosReordenadas },
                { nombre: "abrirFotosEnOrden", texto: "Conserva el orden de las fotos", pagina: fotosEnOrden }
            ]
            delegate: Button {
                required property var modelData
                objectName: modelData.nombre
                text: modelData.texto
                onClicked: lanzador.StackView.view.push(modelData.pagina)
            }
        }
    }

    // Rows removed with the button of their own ("×").
    Component {
        id: pierdeQuitada
        PaginaDeUnControl {
            id: paginaQuitada
            objectName: "paginaPierdeQuitada"
            title: "Pierde una fila quitada"
            pierde: "escape"
            cambiado: documentosQuitados.count !== 3
            onSalida: preguntar => salidas.dejar(paginaQuitada.cambiado, preguntar)
            ListModel {
                id: documentosQuitados
                ListElement { nombre: "Identificación oficial" }
                ListElement { nombre: "Factura" }
                ListElement { nombre: "Tarjeta de circulación" }
            }
            Repeater {
                id: repetidorQuitados
                model: documentosQuitados
                delegate: RowLayout {
                    id: filaQuitada
                    required property string nombre
                    required property int index
                    Label {
                        text: filaQuitada.nombre
                        textFormat: Text.PlainText
                    }
                    ToolButton {
                        text: "×"
                        Accessible.name: "Quitar " + filaQuitada.nombre
                        onClicked: {
                            // The row goes with its removal: what it reaches is taken first.
                            const i = filaQuitada.index
                            const enfocar = lanzador.enfocarFila
                            const repetidor = repetidorQuitados
                            const modelo = documentosQuitados
                            modelo.remove(i)
                            enfocar(repetidor, modelo, i)
                        }
                    }
                }
            }
        }
    }

    // Rows moved from their context menu ("Subir", "Bajar").
    Component {
        id: pierdeMovida
        PaginaDeUnControl {
            id: paginaMovida
            objectName: "paginaPierdeMovida"
            title: "Pierde una fila movida"
            pierde: "escape"
            // Made again on each change, as a list from a view model is.
            property var documentos: ["Identificación oficial", "Factura", "Tarjeta de circulación"]
            cambiado: paginaMovida.documentos.join("|") !== "Identificación oficial|Factura|Tarjeta de circulación"
            onSalida: preguntar => salidas.dejar(paginaMovida.cambiado, preguntar)
            function mover(desde: int, hasta: int) {
                const r = paginaMovida.documentos.slice()
                r.splice(hasta, 0, r.splice(desde, 1)[0])
                paginaMovida.documentos = r
                // The rows are made again: the focus goes to the moved one.
                Qt.callLater(() => {
                    const movida = repetidorMovidas.itemAt(hasta)
                    if (movida)
                        movida.forceActiveFocus()
                })
            }
            Repeater {
                id: repetidorMovidas
                model: paginaMovida.documentos
                delegate: FilaAccionable {
                    id: filaMovida
                    required property string modelData
                    required property int index
                    readonly property string nombre: filaMovida.modelData
                    // Keyed by its text, as a list of documents is.
                    idFila: filaMovida.nombre
                    Layout.fillWidth: true
                    Accessible.name: filaMovida.nombre
                    acciones: {
                        const r = []
                        if (filaMovida.index > 0)
                            r.push({texto: "Subir", icono: "go-up", peligro: false, clave: "subir"})
                        if (filaMovida.index < paginaMovida.documentos.length - 1)
                            r.push({texto: "Bajar", icono: "go-down", peligro: false, clave: "bajar"})
                        return r
                    }
                    onAccion: clave => paginaMovida.mover(filaMovida.index,
                                                          filaMovida.index + (clave === "subir" ? -1 : 1))
                    Label {
                        Layout.fillWidth: true
                        text: filaMovida.nombre
                        textFormat: Text.PlainText
                    }
                }
            }
        }
    }

    // A row added with Enter in its field (no button beside it).
    Component {
        id: pierdeConEnter
        PaginaDeUnControl {
            id: paginaConEnter
            objectName: "paginaPierdeConEnter"
            title: "Pierde una fila agregada con Enter"
            pierde: "escape"
            cambiado: campoConEnter.text.trim().length > 0 || documentosConEnter.count > 1
            // Escape asks about the field only.
            onSalida: preguntar => salidas.dejar(preguntar ? paginaConEnter.cambiado
                                                           : campoConEnter.text.trim().length > 0, true)
            ListModel {
                id: documentosConEnter
                ListElement { nombre: "Identificación oficial" }
            }
            Repeater {
                model: documentosConEnter
                delegate: Label {
                    required property string nombre
                    text: nombre
                    textFormat: Text.PlainText
                    Accessible.name: nombre
                }
            }
            TextField {
                id: campoConEnter
                maximumLength: 40
                Layout.fillWidth: true
                Accessible.name: "Nuevo documento"
                placeholderText: "Escribe un documento y pulsa Enter"
                onAccepted: {
                    if (campoConEnter.text.trim().length === 0)
                        return
                    documentosConEnter.append({nombre: campoConEnter.text.trim()})
                    campoConEnter.clear()
                }
            }
        }
    }

    // Photos chosen in the photo chooser, counted on its button.
    Component {
        id: pierdeFoto
        PaginaDeUnControl {
            id: paginaFoto
            objectName: "paginaPierdeFoto"
            title: "Pierde una foto elegida"
            property int fotos: 0
            pierde: "escape"
            cambiado: paginaFoto.fotos > 0
            onSalida: preguntar => salidas.dejar(paginaFoto.cambiado, preguntar)
            Button {
                text: "Elegir fotos (" + paginaFoto.fotos + ")" // texto propio
                onClicked: selectorFalla.open()
            }
            SelectorFotos {
                id: selectorFalla
                title: "Elegir fotos"
                nameFilters: ["Imágenes (*.jpg *.jpeg *.png)"]
                onAccepted: paginaFoto.fotos += selectorFalla.selectedFiles.length
            }
        }
    }

    // A brand chosen on a page pushed over the form, which goes back.
    Component {
        id: pierdeEmpujada
        PaginaDeUnControl {
            id: paginaEmpujada
            objectName: "paginaPierdeEmpujada"
            title: "Pierde una elección de otra página"
            property string marca: ""
            pierde: "escape"
            cambiado: paginaEmpujada.marca !== ""
            onSalida: preguntar => salidas.dejar(paginaEmpujada.cambiado, preguntar)
            FilaValor {
                etiqueta: "Marca"
                valor: paginaEmpujada.marca !== "" ? paginaEmpujada.marca : "Elegir…"
                onClicked: paginaEmpujada.StackView.view.push(elegirMarcaFalla,
                                                              { alElegir: m => paginaEmpujada.marca = m })
            }
        }
    }
    Component {
        id: elegirMarcaFalla
        Page {
            id: paginaMarcas
            objectName: "paginaMarcasFalla"
            title: "Elegir marca"
            property var alElegir: null
            header: BarraPantalla {
                titulo: "Elegir marca"
                onAtras: paginaMarcas.StackView.view.pop()
            }
            ListView {
                anchors.fill: parent
                model: ["Nissan", "Mazda", "Kia"]
                delegate: ItemDelegate {
                    id: marca
                    required property string modelData
                    width: ListView.view.width
                    text: marca.modelData
                    onClicked: {
                        paginaMarcas.alElegir(marca.modelData)
                        paginaMarcas.StackView.view.pop()
                    }
                }
            }
        }
    }

    // --- Each kind of change alone -------------------------------------------
    // Forms whose note is followed (every way out asks about it, Escape
    // included) beside one change that is not: all at once, the question
    // the note raises covers it; alone, it is lost.
    // A photo chosen, not followed beside a note that is.
    Component {
        id: soloFoto
        PaginaDeUnControl {
            id: paginaSoloFoto
            objectName: "paginaSoloFoto"
            title: "Pierde una foto sola"
            property int fotos: 0
            cambiado: notaSoloFoto.text.trim().length > 0
            onSalida: preguntar => salidas.dejar(paginaSoloFoto.cambiado, preguntar)
            TextField {
                id: notaSoloFoto
                maximumLength: 40
                Layout.fillWidth: true
                Accessible.name: "Nota"
            }
            Button {
                text: "Elegir fotos (" + paginaSoloFoto.fotos + ")" // texto propio
                onClicked: selectorSoloFoto.open()
            }
            SelectorFotos {
                id: selectorSoloFoto
                title: "Elegir fotos"
                nameFilters: ["Imágenes (*.jpg *.jpeg *.png)"]
                onAccepted: paginaSoloFoto.fotos += selectorSoloFoto.selectedFiles.length
            }
        }
    }

    // A slider moved, not followed beside a note that is.
    Component {
        id: soloDeslizador
        PaginaDeUnControl {
            id: paginaSoloDeslizador
            objectName: "paginaSoloDeslizador"
            title: "Pierde un deslizador solo"
            cambiado: notaSoloDeslizador.text.trim().length > 0
            onSalida: preguntar => salidas.dejar(paginaSoloDeslizador.cambiado, preguntar)
            TextField {
                id: notaSoloDeslizador
                maximumLength: 40
                Layout.fillWidth: true
                Accessible.name: "Nota"
            }
            Slider {
                from: 0
                to: 100
                stepSize: 1
                Layout.preferredWidth: 300
                Accessible.name: "Combustible"
            }
        }
    }

    // Photos removed and moved: only their count is followed, so a move,
    // which keeps it, is lost.
    Component {
        id: soloFotoMovida
        PaginaDeUnControl {
            id: paginaSoloFotoMovida
            objectName: "paginaSoloFotoMovida"
            title: "Pierde una foto movida sola"
            cambiado: notaSoloFotoMovida.text.trim().length > 0 || fotosMovidas.count !== 3
            onSalida: preguntar => salidas.dejar(paginaSoloFotoMovida.cambiado, preguntar)
            TextField {
                id: notaSoloFotoMovida
                maximumLength: 40
                Layout.fillWidth: true
                Accessible.name: "Nota"
            }
            Label {
                text: "Fotos (" + fotosMovidas.count + ")"
            }
            ListModel {
                id: fotosMovidas
                ListElement { nombre: "Frente" }
                ListElement { nombre: "Costado" }
                ListElement { nombre: "Interior" }
            }
            Repeater {
                id: repetidorFotosMovidas
                model: fotosMovidas
                delegate: RowLayout {
                    id: filaFoto
                    required property string nombre
                    required property int index
                    Label {
                        text: filaFoto.nombre
                        textFormat: Text.PlainText
                    }
                    ToolButton {
                        text: "Subir"
                        Accessible.name: "Subir " + filaFoto.nombre
                        enabled: filaFoto.index > 0
                        onClicked: {
                            const i = filaFoto.index
                            fotosMovidas.move(i, i - 1, 1)
                            lanzador.enfocarFila(repetidorFotosMovidas, fotosMovidas, i - 1)
                        }
                    }
                    ToolButton {
                        text: "×"
                        Accessible.name: "Quitar " + filaFoto.nombre
                        onClicked: {
                            // The row goes with its removal: what it reaches is taken first.
                            const i = filaFoto.index
                            const enfocar = lanzador.enfocarFila
                            const repetidor = repetidorFotosMovidas
                            const modelo = fotosMovidas
                            modelo.remove(i)
                            enfocar(repetidor, modelo, i)
                        }
                    }
                }
            }
        }
    }

    // Rows whose removal is followed, but whose "×" leaves the focus on
    // nothing.
    Component {
        id: focoFila
        PaginaDeUnControl {
            id: paginaFocoFila
            objectName: "paginaFocoFila"
            title: "Pierde el foco de una fila"
            cambiado: documentosFoco.count !== 3
            onSalida: preguntar => salidas.dejar(paginaFocoFila.cambiado, preguntar)
            ListModel {
                id: documentosFoco
                ListElement { nombre: "Identificación oficial" }
                ListElement { nombre: "Factura" }
                ListElement { nombre: "Tarjeta de circulación" }
            }
            Repeater {
                model: documentosFoco
                delegate: RowLayout {
                    id: filaFoco
                    required property string nombre
                    required property int index
                    Label {
                        text: filaFoco.nombre
                        textFormat: Text.PlainText
                    }
                    ToolButton {
                        text: "×"
                        Accessible.name: "Quitar " + filaFoco.nombre
                        onClicked: documentosFoco.remove(filaFoco.index)
                    }
                }
            }
        }
    }

    // Photos that are rows only once chosen, each moved before the one ahead
    // of it or removed. With `deshaceOrden`, every way out first puts the
    // photos back in the order they were chosen, then asks: a move is lost,
    // which with a removal after it (one photo left) shows no more.
    component PaginaFotosElegidas: PaginaDeUnControl {
        id: paginaElegidas
        title: "Fotos elegidas"
        property bool deshaceOrden: false
        property int elegidas: 0
        cambiado: fotosElegidas.count > 0
        onSalida: preguntar => {
            if (paginaElegidas.deshaceOrden)
                paginaElegidas.comoSeEligieron()
            salidas.dejar(paginaElegidas.cambiado, preguntar)
        }
        function comoSeEligieron() {
            for (let i = 0; i < fotosElegidas.count; ++i) {
                let menor = i
                for (let k = i + 1; k < fotosElegidas.count; ++k)
                    if (fotosElegidas.get(k).vez < fotosElegidas.get(menor).vez)
                        menor = k
                if (menor !== i)
                    fotosElegidas.move(menor, i, 1)
            }
        }
        ListModel {
            id: fotosElegidas
        }
        Button {
            text: "Elegir fotos (" + fotosElegidas.count + ")" // texto propio
            onClicked: selectorElegidas.open()
        }
        SelectorFotos {
            id: selectorElegidas
            title: "Elegir fotos"
            nameFilters: ["Imágenes (*.jpg *.jpeg *.png)"]
            onAccepted: {
                for (const archivo of selectorElegidas.selectedFiles)
                    fotosElegidas.append({archivo: String(archivo).split("/").pop(), vez: paginaElegidas.elegidas++})
            }
        }
        Repeater {
            id: repetidorElegidas
            model: fotosElegidas
            delegate: RowLayout {
                id: filaElegida
                required property string archivo
                required property int index
                Accessible.name: "Foto " + (filaElegida.index + 1) + ": " + filaElegida.archivo
                Label {
                    text: filaElegida.archivo
                    textFormat: Text.PlainText
                }
                ToolButton {
                    text: "Mover antes"
                    Accessible.name: "Mover antes " + filaElegida.archivo
                    enabled: filaElegida.index > 0
                    onClicked: {
                        const i = filaElegida.index
                        fotosElegidas.move(i, i - 1, 1)
                        lanzador.enfocarFila(repetidorElegidas, fotosElegidas, i - 1)
                    }
                }
                ToolButton {
                    text: "Quitar"
                    Accessible.name: "Quitar " + filaElegida.archivo
                    onClicked: {
                        // The row goes with its removal: what it reaches is taken first.
                        const i = filaElegida.index
                        const enfocar = lanzador.enfocarFila
                        const repetidor = repetidorElegidas
                        const modelo = fotosElegidas
                        modelo.remove(i)
                        enfocar(repetidor, modelo, i)
                    }
                }
            }
        }
    }
    Component {
        id: fotosReordenadas
        PaginaFotosElegidas {
            objectName: "paginaFotosReordenadas"
            title: "Deshace el orden de las fotos"
            deshaceOrden: true
        }
    }
    Component {
        id: fotosEnOrden
        PaginaFotosElegidas {
            objectName: "paginaFotosEnOrden"
            title: "Conserva el orden de las fotos"
        }
    }
}
