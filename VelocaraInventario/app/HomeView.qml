pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// The dealership home menu: one navigation stack whose first page is the menu
// (account strip and the four sections of cards). The stack mirrors the view
// model's pages, which follow the shared navigation path; this file only pushes
// and pops to match them.
Page {
    id: inicio
    objectName: "homeView"
    title: inicio.vm.titulo

    readonly property HomeViewModel vm: Aplicacion.nuevoInicio()
    // The menu's "Cola de carga (n)" counts the program's one upload queue.
    Binding {
        target: inicio.vm
        property: "porSubir"
        value: Aplicacion.alta.lote.porSubir
    }
    // The view model's pages on the stack, bottom to top: {clave, item}.
    // Screens may push pages of their own above them; those are not listed.
    property var entradas: []
    // Pages that took the place of one of them (an intake page's created
    // unit): finished work, which a page the path opens later replaces
    // instead of covering.
    property var terminadas: []
    property bool sincronizando: false

    // Makes the stack show the view model's pages: pops down to the last
    // page both still share, then pushes the rest.
    function sincronizar() {
        const paginas = inicio.vm.paginas
        let comunes = 0
        while (comunes < paginas.length && comunes < inicio.entradas.length
               && inicio.entradas[comunes].clave === paginas[comunes].clave)
            ++comunes
        const quitar = inicio.entradas.length - comunes
        const poner = paginas.length - comunes
        // One step is animated; several at once are not.
        const unPaso = quitar + poner === 1
        const nuevas = inicio.entradas.slice(0, comunes)
        inicio.sincronizando = true
        if (quitar > 0)
            pila.pop(comunes > 0 ? nuevas[comunes - 1].item : pila.get(0),
                     unPaso ? StackView.PopTransition : StackView.Immediate)
        else if (poner > 0)
            inicio.quitarTerminadas(comunes > 0 ? nuevas[comunes - 1].indice : 0)
        for (let i = comunes; i < paginas.length; ++i) {
            const item = pila.push(paginas[i].url, paginas[i].propiedades,
                                   unPaso ? StackView.PushTransition : StackView.Immediate)
            nuevas.push({ clave: paginas[i].clave, item: item, indice: pila.depth - 1 })
        }
        inicio.entradas = nuevas
        inicio.sincronizando = false
        inicio.revisarTerminadas()
    }
    // Pops the first finished page above the stack's page `base`, and every
    // page over it.
    function quitarTerminadas(base: int) {
        for (let i = base + 1; i < pila.depth; ++i) {
            if (inicio.terminadas.indexOf(pila.get(i, StackView.DontLoad)) >= 0) {
                pila.pop(pila.get(i - 1, StackView.DontLoad), StackView.Immediate)
                return
            }
        }
    }
    // Forgets the finished pages no longer on the stack.
    function revisarTerminadas() {
        const enPila = []
        for (let i = 0; i < pila.depth; ++i)
            enPila.push(pila.get(i, StackView.DontLoad))
        inicio.terminadas = inicio.terminadas.filter(p => enPila.indexOf(p) >= 0)
    }

    // What leaving the menu's pages would lose (the window closing, another
    // account), asked by the window first; "" when nothing. A page on the
    // stack with unsaved input (an intake form, an edited vehicle) counts; a
    // request still on its way is asked by the window itself.
    function textoSinGuardar(): string {
        for (let i = 0; i < pila.depth; ++i) {
            const p = pila.get(i, StackView.DontLoad)
            if (!p)
                continue
            // The words its own Back and Escape use.
            const formulario = FormulariosAbiertos.conCambios(p)
            if (formulario)
                return formulario["textoDescartar"] || "Lo que cambiaste se pierde." // qmllint disable
        }
        return ""
    }

    // Whether the page holds input that leaving it would lose (its fields
    // and view models, or a form open over it).
    function conDatos(p: var): bool {
        return FormulariosAbiertos.conCambios(p) !== null
    }

    // A desktop link or a notice asks first when it would cover input not
    // saved (the page's own account, its controls, or a form open over it),
    // naming the work and the screen it opens; discarding puts that screen in the
    // page's place, so forms never pile up under one another. A link to the
    // screen on top, with nothing typed there, leaves it as it is.
    function pedirEnlace(tipo: int, vehiculoId: string, mismaPantalla: bool): bool {
        const arriba = pila.currentItem
        const ultima = inicio.entradas.length > 0 ? inicio.entradas[inicio.entradas.length - 1].item : null
        const formulario = arriba && arriba !== pila.get(0, StackView.DontLoad)
            ? FormulariosAbiertos.conCambios(arriba) : null
        if (formulario) {
            const titulo = formulario && typeof formulario["title"] === "string" ? formulario["title"] : ""
            const trabajo = titulo !== "" ? titulo : arriba.title !== "" ? arriba.title : inicio.vm.titulo
            // The title says where the link goes; the text is the words every
            // other way out of the form uses.
            preguntaEnlace.title = "¿Salir de «" + trabajo + "» y abrir «" + inicio.vm.tituloDeDestino(tipo) + "»?"
            preguntaEnlace.texto = formulario["textoDescartar"] || "Lo que cambiaste se pierde." // qmllint disable
            preguntaEnlace.salir(true, () => inicio.abrirEnLugarDe(arriba, tipo, vehiculoId))
            return true
        }
        return mismaPantalla && arriba !== null && arriba === ultima
    }
    function abrirEnLugarDe(arriba: var, tipo: int, vehiculoId: string) {
        // What the forms open over it held was just dropped.
        FormulariosAbiertos.cerrarDentro(arriba)
        if (pila.currentItem === arriba) {
            let i = 0
            while (i < inicio.entradas.length && inicio.entradas[i].item !== arriba)
                ++i
            if (i < inicio.entradas.length)
                inicio.vm.recortarA(i)
            else
                pila.pop(StackView.Immediate)
        }
        Aplicacion.atajos.agregar(tipo, vehiculoId)
    }

    // A screen went back by itself: the view model learns which of its
    // pages are still on the stack.
    function revisarPila() {
        if (inicio.sincronizando)
            return
        const enPila = []
        for (let i = 0; i < pila.depth; ++i)
            enPila.push(pila.get(i, StackView.DontLoad))
        let quedan = 0
        while (quedan < inicio.entradas.length && enPila.indexOf(inicio.entradas[quedan].item) >= 0)
            ++quedan
        inicio.revisarTerminadas()
        if (quedan === inicio.entradas.length)
            return
        // A page now where a gone one was took its place.
        const terminadas = inicio.terminadas.slice()
        for (let i = quedan; i < inicio.entradas.length; ++i) {
            const enSuLugar = inicio.entradas[i].indice < enPila.length ? enPila[inicio.entradas[i].indice] : null
            if (enSuLugar && enSuLugar !== inicio.entradas[i].item && terminadas.indexOf(enSuLugar) < 0)
                terminadas.push(enSuLugar)
        }
        inicio.terminadas = terminadas
        inicio.entradas = inicio.entradas.slice(0, quedan)
        inicio.vm.recortarA(quedan)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackView {
            id: pila
            objectName: "pilaInicio"
            Layout.fillWidth: true
            Layout.fillHeight: true
            initialItem: componenteMenu
            onDepthChanged: inicio.revisarPila()
            // A page replaced by another (the intake page by the created unit's)
            // no longer stands for its path entry: a link to it opens it afresh.
            onCurrentItemChanged: inicio.revisarPila()
        }

        // A request (a booking, a visit moved, a vehicle's changes) that
        // failed once its sheet was closed or its page left, with the way to
        // open that sheet or page again.
        AvisoEnvios {
            Layout.fillWidth: true
            pila: pila
            envios: Aplicacion.envios
        }
    }

    Component {
        id: componenteMenu

        Page {
            objectName: "menuInicio"
            title: inicio.vm.titulo

            // The menu's own bar, part of the menu page: a page pushed over
            // the menu brings its own and covers this one whole.
            header: ToolBar {
                objectName: "barraInicio"
                RowLayout {
                    anchors.fill: parent
                    spacing: 4
                    Label {
                        objectName: "tituloInicio"
                        Layout.fillWidth: true
                        leftPadding: 12
                        text: inicio.vm.titulo
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 24
                        font.bold: true
                    }
                    // The inbox, with a red dot while there are unread notifications.
                    ToolButton {
                        objectName: "botonNotificaciones"
                        implicitWidth: 44
                        text: "Notificaciones"
                        display: AbstractButton.IconOnly
                        icon.name: "preferences-system-notifications-symbolic"
                        Accessible.name: text
                        ToolTip.visible: hovered
                        ToolTip.text: "Notificaciones"
                        onClicked: inicio.vm.abrir(RutaInicio.Notificaciones)
                        Rectangle {
                            objectName: "puntoNoLeidas"
                            visible: inicio.vm.hayNoLeidas
                            width: 8
                            height: 8
                            radius: 4
                            color: Tema.rojo
                            x: parent.width / 2 + 11 + 5 - width
                            y: parent.height / 2 - 11 - 3
                        }
                    }
                    ToolButton {
                        objectName: "botonCuentas"
                        implicitWidth: 44
                        text: "Cuentas"
                        display: AbstractButton.IconOnly
                        icon.name: "avatar-default-symbolic"
                        Accessible.name: text
                        ToolTip.visible: hovered
                        ToolTip.text: "Cuentas"
                        onClicked: cuentas.open()
                    }
                }
            }


            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                // The account strip: the company logo, or the account's name.
                FilaNavegable {
                    objectName: "franjaCuenta"
                    Layout.fillWidth: true
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 10
                    text: "Cambiar de cuenta"
                    onClicked: cuentas.open()
                    contentItem: RowLayout {
                        spacing: 8
                        Image {
                            objectName: "logoEmpresa"
                            visible: inicio.vm.hayLogo
                            source: inicio.vm.logoFuente
                            fillMode: Image.PreserveAspectFit
                            horizontalAlignment: Image.AlignLeft
                            Layout.maximumWidth: 140
                            Layout.maximumHeight: 32
                            Layout.preferredWidth: 140
                            Layout.preferredHeight: 32
                        }
                        Simbolo {
                            visible: !inicio.vm.hayLogo
                            nombre: "building.2.fill"
                            color: Tema.textoSecundario
                            tamano: 18
                        }
                        Label {
                            objectName: "nombreCuenta"
                            visible: !inicio.vm.hayLogo
                            text: inicio.vm.nombreCuenta
                            textFormat: Text.PlainText
                            font.pixelSize: 15
                            font.weight: Font.Medium
                            elide: Text.ElideRight
                            Layout.maximumWidth: 480
                        }
                        Item {
                            Layout.fillWidth: true
                        }
                        Label {
                            text: "Cambiar"
                            textFormat: Text.PlainText
                            color: Tema.enlace
                            font.pixelSize: 12
                        }
                    }
                }

                ScrollView {
                    id: desplazable
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    contentWidth: availableWidth
                    contentHeight: rejilla.implicitHeight + 32

                    GridLayout {
                        id: rejilla
                        objectName: "seccionesMenu"
                        x: 16
                        y: 16
                        width: desplazable.availableWidth - 32
                        columns: inicio.vm.columnas(rejilla.width)
                        columnSpacing: 28
                        rowSpacing: 28

                        Repeater {
                            model: inicio.vm.secciones
                            delegate: ColumnLayout {
                                id: seccion
                                required property var modelData
                                objectName: "seccion:" + seccion.modelData.titulo
                                Layout.alignment: Qt.AlignTop
                                Layout.fillWidth: true
                                Layout.preferredWidth: (rejilla.width - (rejilla.columns - 1) * rejilla.columnSpacing)
                                                       / rejilla.columns
                                spacing: 16

                                Label {
                                    leftPadding: 4
                                    text: seccion.modelData.titulo
                                    textFormat: Text.PlainText
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: Tema.textoSecundario
                                }
                                Repeater {
                                    model: seccion.modelData.opciones
                                    delegate: FilaNavegable {
                                        id: tarjeta
                                        required property var modelData
                                        objectName: "tarjeta:" + tarjeta.modelData.titulo
                                        Layout.fillWidth: true
                                        padding: 16
                                        text: tarjeta.modelData.titulo
                                        onClicked: inicio.vm.abrir(tarjeta.modelData.ruta)
                                        background: Rectangle {
                                            radius: 14
                                            color: tarjeta.down ? Tema.tarjetaPresionada
                                                 : tarjeta.hovered ? Qt.darker(Tema.tarjeta, 1.04) : Tema.tarjeta
                                            border.width: tarjeta.visualFocus ? 2 : 0
                                            border.color: Tema.foco
                                        }
                                        contentItem: RowLayout {
                                            spacing: 14
                                            Simbolo {
                                                nombre: tarjeta.modelData.icono
                                                color: Tema.acento
                                                tamano: 22
                                                Layout.preferredWidth: 40
                                            }
                                            ColumnLayout {
                                                spacing: 3
                                                Layout.fillWidth: true
                                                Label {
                                                    text: tarjeta.modelData.titulo
                                                    textFormat: Text.PlainText
                                                    font.pixelSize: 16
                                                    font.weight: Font.DemiBold
                                                    Layout.fillWidth: true
                                                    elide: Text.ElideRight
                                                }
                                                Label {
                                                    text: tarjeta.modelData.subtitulo
                                                    textFormat: Text.PlainText
                                                    font.pixelSize: 12
                                                    color: Tema.textoSecundario
                                                    wrapMode: Text.WordWrap
                                                    Layout.fillWidth: true
                                                }
                                            }
                                            Simbolo {
                                                nombre: "chevron.right"
                                                color: Tema.textoTenue
                                                tamano: 14
                                            }
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }

    Connections {
        target: inicio.vm
        function onPaginasChanged() {
            inicio.sincronizar()
        }
    }

    ProfilesView {
        id: cuentas
    }

    PreguntaDescartar {
        id: preguntaEnlace
        objectName: "preguntaEnlace"
    }

    Component.onCompleted: {
        inicio.sincronizar()
        inicio.vm.iniciar()
        Aplicacion.atajos.setGuardia(inicio)
    }
}
