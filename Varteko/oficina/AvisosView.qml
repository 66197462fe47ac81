import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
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

    // One page that scrolls as a whole: the counters head the list of
    // pending items and the next reminders close it, so every row, pending or
    // reminder, is reached by scrolling the page itself. (Qt 6.4 makes no
    // list header or footer declared under "ComponentBehavior: Bound", so
    // this file is unbound and its rows name the page's ids directly.)
    // qmllint disable unqualified
    ListView {
        id: lista
        objectName: "listaAvisos"
        anchors.fill: parent
        anchors.leftMargin: Math.max(0, (parent.width - 760) / 2)
        anchors.rightMargin: anchors.leftMargin
        clip: true
        reuseItems: true
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: true
        model: vm.filas
        ScrollBar.vertical: ScrollBar {}

        header: Item {
            width: lista.width
            height: contadores.visible ? contadores.implicitHeight + 24 : 0
            RowLayout {
                id: contadores
                objectName: "contadoresAvisos"
                visible: vm.total > 0
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.margins: 12
                spacing: 12
                Contador {
                    objectName: "contadorPendientes"
                    Layout.fillWidth: true
                    valor: vm.total
                    titulo: "Pendientes"
                    tono: Tema.azul
                }
                Contador {
                    objectName: "contadorUrgentes"
                    Layout.fillWidth: true
                    valor: vm.urgentes
                    titulo: "Urgentes"
                    tono: vm.urgentes > 0 ? Tema.rojo : Tema.gris
                }
            }
        }

        delegate: FilaLista {
            id: fila
            required property int index
            required property int indice
            required property string titulo
            required property string detalle
            required property string icono
            required property bool urgente
            required property string grupo
            required property bool primeroDelGrupo
            objectName: "pendiente_" + fila.indice
            x: 12
            width: lista.width - 24
            focusPolicy: Qt.StrongFocus
            activeFocusOnTab: true
            highlighted: fila.activeFocus
            Accessible.name: fila.titulo
            onClicked: vm.abrir(fila.indice)
            Keys.onReturnPressed: vm.abrir(fila.indice)
            Keys.onEnterPressed: vm.abrir(fila.indice)
            onActiveFocusChanged: if (activeFocus) lista.currentIndex = fila.index
            topInset: fila.primeroDelGrupo ? tituloGrupo.height : 0
            topPadding: fila.primeroDelGrupo ? tituloGrupo.height + 8 : 8
            // The category's heading above its first row.
            Label {
                id: tituloGrupo
                objectName: "grupo_" + fila.grupo
                visible: fila.primeroDelGrupo
                y: 0
                topPadding: 16
                bottomPadding: 2
                text: fila.grupo
                textFormat: Text.PlainText
                font.bold: true
                opacity: 0.8
            }
            contentItem: RowLayout {
                spacing: 12
                Button {
                    Layout.alignment: Qt.AlignTop
                    Layout.preferredWidth: 24
                    flat: true
                    enabled: false
                    focusPolicy: Qt.NoFocus
                    padding: 0
                    icon.name: fila.icono
                    icon.color: fila.urgente ? Tema.rojo : fila.palette.highlight
                    display: AbstractButton.IconOnly
                    Accessible.ignored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2
                    Label {
                        objectName: "tituloPendiente"
                        Layout.fillWidth: true
                        text: fila.titulo
                        textFormat: Text.PlainText
                        font.bold: true
                        color: fila.urgente ? Tema.rojo : fila.palette.windowText
                        elide: Text.ElideRight
                    }
                    Label {
                        Layout.fillWidth: true
                        text: fila.detalle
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

        // A positioner, not a layout: its rows come and go with the reminders.
        footer: Column {
            id: recordatorios
            objectName: "proximosAvisos"
            visible: vm.proximos.length > 0
            x: 12
            width: lista.width - 24
            height: visible ? implicitHeight + 8 : 0
            spacing: 4
            Label {
                topPadding: 16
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
                    width: recordatorios.width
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
                            objectName: "cuandoRecordatorio"
                            text: recordatorio.modelData.cuando
                            textFormat: Text.PlainText
                            opacity: 0.7
                            font.pixelSize: 12
                        }
                    }
                }
            }
            Label {
                width: recordatorios.width
                text: "Se activan o desactivan por tipo en Ajustes."
                textFormat: Text.PlainText
                opacity: 0.7
                font.pixelSize: 12
                wrapMode: Text.WordWrap
            }
        }
    }

    // qmllint enable unqualified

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
