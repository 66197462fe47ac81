pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraInventario as App
// The notices tab: the counters, the pending items by category (urgent first
// in each) and the next reminders. A pending item opens where it is dealt
// with; the screen itself never asks for a recomputation.
Item {
    id: pantalla
    objectName: "avisosView"
    required property EspacioTaller espacioTaller

    AvisosViewModel {
        id: vm
        centro: pantalla.espacioTaller.centro
    }

    ScrollView {
        id: desplazable
        anchors.fill: parent
        contentWidth: availableWidth

        ColumnLayout {
            width: Math.min(desplazable.availableWidth, 760)
            x: Math.max(0, (desplazable.availableWidth - width) / 2)
            spacing: 8

            RowLayout {
                objectName: "contadoresAvisos"
                visible: vm.total > 0
                Layout.fillWidth: true
                Layout.margins: 12
                spacing: 12
                Contador {
                    objectName: "contadorPendientes"
                    Layout.fillWidth: true
                    valor: vm.total
                    titulo: "Pendientes"
                    tono: App.Tema.azul
                }
                Contador {
                    objectName: "contadorUrgentes"
                    Layout.fillWidth: true
                    valor: vm.urgentes
                    titulo: "Urgentes"
                    tono: vm.urgentes > 0 ? App.Tema.rojo : App.Tema.gris
                }
            }

            Repeater {
                model: vm.grupos
                delegate: ColumnLayout {
                    id: grupo
                    required property var modelData
                    objectName: "grupo_" + grupo.modelData.titulo
                    Layout.fillWidth: true
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    spacing: 2
                    Label {
                        objectName: "tituloGrupo"
                        Layout.topMargin: 8
                        text: grupo.modelData.titulo
                        textFormat: Text.PlainText
                        font.bold: true
                        opacity: 0.8
                    }
                    Repeater {
                        model: grupo.modelData.filas
                        delegate: ItemDelegate {
                            id: fila
                            required property var modelData
                            objectName: "pendiente_" + fila.modelData.indice
                            Layout.fillWidth: true
                            focusPolicy: Qt.StrongFocus
                            activeFocusOnTab: true
                            highlighted: fila.activeFocus
                            Accessible.name: fila.modelData.titulo
                            onClicked: vm.abrir(fila.modelData.indice)
                            Keys.onReturnPressed: vm.abrir(fila.modelData.indice)
                            Keys.onEnterPressed: vm.abrir(fila.modelData.indice)
                            contentItem: RowLayout {
                                spacing: 12
                                Button {
                                    Layout.alignment: Qt.AlignTop
                                    Layout.preferredWidth: 24
                                    flat: true
                                    enabled: false
                                    focusPolicy: Qt.NoFocus
                                    padding: 0
                                    icon.name: fila.modelData.icono
                                    icon.color: fila.modelData.urgente ? App.Tema.rojo : fila.palette.highlight
                                    display: AbstractButton.IconOnly
                                    Accessible.ignored: true
                                }
                                ColumnLayout {
                                    Layout.fillWidth: true
                                    spacing: 2
                                    Label {
                                        objectName: "tituloPendiente"
                                        Layout.fillWidth: true
                                        text: fila.modelData.titulo
                                        textFormat: Text.PlainText
                                        font.bold: true
                                        color: fila.modelData.urgente ? App.Tema.rojo : fila.palette.windowText
                                        elide: Text.ElideRight
                                    }
                                    Label {
                                        Layout.fillWidth: true
                                        text: fila.modelData.detalle
                                        textFormat: Text.PlainText
                                        opacity: 0.7
                                        maximumLineCount: 2
                                        wrapMode: Text.WordWrap
                                        elide: Text.ElideRight
                                    }
                                }
                                Button {
                                    flat: true
                                    enabled: false
                                    focusPolicy: Qt.NoFocus
                                    padding: 0
                                    icon.name: "go-next-symbolic"
                                    display: AbstractButton.IconOnly
                                    Accessible.ignored: true
                                }
                            }
                        }
                    }
                }
            }

            ColumnLayout {
                objectName: "proximosAvisos"
                visible: vm.proximos.length > 0
                Layout.fillWidth: true
                Layout.leftMargin: 12
                Layout.rightMargin: 12
                Layout.topMargin: 8
                spacing: 4
                Label {
                    text: "Próximas notificaciones"
                    textFormat: Text.PlainText
                    font.bold: true
                    opacity: 0.8
                }
                Repeater {
                    model: vm.proximos
                    delegate: RowLayout {
                        id: recordatorio
                        required property var modelData
                        objectName: "recordatorio"
                        Layout.fillWidth: true
                        spacing: 12
                        Button {
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 24
                            flat: true
                            enabled: false
                            focusPolicy: Qt.NoFocus
                            padding: 0
                            icon.name: "preferences-system-notifications-symbolic"
                            display: AbstractButton.IconOnly
                            Accessible.ignored: true
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 2
                            Label {
                                Layout.fillWidth: true
                                text: recordatorio.modelData.titulo
                                textFormat: Text.PlainText
                                elide: Text.ElideRight
                            }
                            Label {
                                text: recordatorio.modelData.cuando
                                textFormat: Text.PlainText
                                opacity: 0.7
                                font.pixelSize: 12
                            }
                        }
                    }
                }
                Label {
                    Layout.fillWidth: true
                    text: "Se activan o desactivan por tipo en Ajustes."
                    textFormat: Text.PlainText
                    opacity: 0.7
                    font.pixelSize: 12
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    ColumnLayout {
        objectName: "todoAlDia"
        visible: vm.total === 0 && vm.proximos.length === 0
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 460)
        spacing: 8
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Todo al día"
            textFormat: Text.PlainText
            font.pixelSize: 20
            font.bold: true
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: "Aquí aparecen las citas por confirmar, entregas vencidas, reclamos detenidos y compras pendientes."
            textFormat: Text.PlainText
            opacity: 0.7
            wrapMode: Text.WordWrap
        }
    }
}
