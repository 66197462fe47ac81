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

    readonly property HomeViewModel vm: Aplicacion.nuevoInicio()
    // The keys of the pages on the stack above the menu, bottom to top.
    property var claves: []

    function sincronizar() {
        const paginas = inicio.vm.paginas
        let comunes = 0
        while (comunes < paginas.length && comunes < inicio.claves.length
               && inicio.claves[comunes] === paginas[comunes].clave)
            ++comunes
        const quitar = inicio.claves.length - comunes
        const poner = paginas.length - comunes
        // One step is animated; several at once are not.
        const unPaso = quitar + poner === 1
        const nuevas = inicio.claves.slice(0, comunes)
        if (quitar > 0)
            pila.pop(pila.get(comunes), unPaso ? StackView.PopTransition : StackView.Immediate)
        for (let i = comunes; i < paginas.length; ++i) {
            pila.push(paginas[i].url, paginas[i].propiedades,
                      unPaso ? StackView.PushTransition : StackView.Immediate)
            nuevas.push(paginas[i].clave)
        }
        inicio.claves = nuevas
    }

    function colorRojo(): color {
        return "#FF3B30"
    }

    header: ToolBar {
        RowLayout {
            anchors.fill: parent
            spacing: 4

            ToolButton {
                objectName: "botonAtras"
                visible: !inicio.vm.enMenu
                text: "\u2039 Atrás"
                onClicked: inicio.vm.atras()
            }
            // The inbox, with a red dot while there are unread notifications.
            ToolButton {
                objectName: "botonNotificaciones"
                visible: inicio.vm.enMenu
                implicitWidth: 44
                Accessible.name: "Notificaciones"
                onClicked: inicio.vm.abrir(RutaInicio.Notificaciones)
                Simbolo {
                    anchors.centerIn: parent
                    nombre: "bell"
                    tamano: 22
                }
                Rectangle {
                    objectName: "puntoNoLeidas"
                    visible: inicio.vm.hayNoLeidas
                    width: 8
                    height: 8
                    radius: 4
                    color: inicio.colorRojo()
                    x: parent.width / 2 + 11 + 5 - width
                    y: parent.height / 2 - 11 - 3
                }
            }
            Label {
                objectName: "tituloInicio"
                Layout.fillWidth: true
                leftPadding: 8
                text: inicio.vm.tituloActual
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: inicio.vm.enMenu ? 24 : 17
                font.bold: true
            }
            ToolButton {
                objectName: "botonCuentas"
                visible: inicio.vm.enMenu
                implicitWidth: 44
                Accessible.name: "Cuentas"
                onClicked: cuentas.open()
                Simbolo {
                    anchors.centerIn: parent
                    nombre: "person.crop.circle"
                    tamano: 22
                }
            }
        }
    }

    StackView {
        id: pila
        objectName: "pilaInicio"
        anchors.fill: parent
        initialItem: componenteMenu
    }

    Component {
        id: componenteMenu

        Page {
            objectName: "menuInicio"

            ColumnLayout {
                anchors.fill: parent
                spacing: 0

                // The account strip: the company logo, or the account's name.
                ItemDelegate {
                    objectName: "franjaCuenta"
                    Layout.fillWidth: true
                    leftPadding: 16
                    rightPadding: 16
                    topPadding: 10
                    bottomPadding: 10
                    onClicked: cuentas.open()
                    background: Rectangle {
                        color: "#F2F2F7"
                    }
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
                            color: "#6C6C70"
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
                            color: "#007AFF"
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
                                    font.pixelSize: 13
                                    font.weight: Font.DemiBold
                                    color: "#6C6C70"
                                }
                                Repeater {
                                    model: seccion.modelData.opciones
                                    delegate: ItemDelegate {
                                        id: tarjeta
                                        required property var modelData
                                        objectName: "tarjeta:" + tarjeta.modelData.titulo
                                        Layout.fillWidth: true
                                        padding: 16
                                        onClicked: inicio.vm.abrir(tarjeta.modelData.ruta)
                                        background: Rectangle {
                                            radius: 14
                                            color: tarjeta.down ? "#E5E5EA" : "#F2F2F7"
                                        }
                                        contentItem: RowLayout {
                                            spacing: 14
                                            Simbolo {
                                                nombre: tarjeta.modelData.icono
                                                color: "#007AFF"
                                                tamano: 22
                                                Layout.preferredWidth: 40
                                            }
                                            ColumnLayout {
                                                spacing: 3
                                                Layout.fillWidth: true
                                                Label {
                                                    text: tarjeta.modelData.titulo
                                                    font.pixelSize: 16
                                                    font.weight: Font.DemiBold
                                                    Layout.fillWidth: true
                                                    elide: Text.ElideRight
                                                }
                                                Label {
                                                    text: tarjeta.modelData.subtitulo
                                                    font.pixelSize: 12
                                                    color: "#6C6C70"
                                                    wrapMode: Text.WordWrap
                                                    Layout.fillWidth: true
                                                }
                                            }
                                            Simbolo {
                                                nombre: "chevron.right"
                                                color: "#AEAEB2"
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

    Component.onCompleted: {
        inicio.sincronizar()
        inicio.vm.iniciar()
    }
}
