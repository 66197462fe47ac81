import QtQuick
import QtQuick.Controls

// An on/off switch whose two states cannot be mistaken: on, a track filled
// with the theme's green and the knob at the trailing end; off, a track of
// the field colour with a visible border and the knob at the leading end.
Switch {
    id: interruptor

    indicator: Rectangle {
        objectName: "pistaInterruptor"
        implicitWidth: 40
        implicitHeight: 22
        x: interruptor.text ? (interruptor.mirrored ? interruptor.width - width - interruptor.rightPadding
                                                    : interruptor.leftPadding)
                            : interruptor.leftPadding + (interruptor.availableWidth - width) / 2
        y: interruptor.topPadding + (interruptor.availableHeight - height) / 2
        radius: height / 2
        color: interruptor.checked ? Tema.verde : Tema.base
        border.width: 1
        border.color: interruptor.checked ? Tema.verde : Tema.textoSecundario
        opacity: interruptor.enabled ? 1 : 0.5

        Rectangle {
            objectName: "perillaInterruptor"
            width: 18
            height: 18
            radius: 9
            y: 2
            x: interruptor.checked !== interruptor.mirrored ? parent.width - width - 2 : 2
            color: Tema.blanco
            border.width: 1
            border.color: interruptor.checked ? Tema.verde : Tema.textoSecundario
            Behavior on x {
                NumberAnimation { duration: 100 }
            }
        }
        // The keyboard focus, drawn around the track.
        Rectangle {
            visible: interruptor.visualFocus
            anchors.fill: parent
            anchors.margins: -3
            radius: height / 2
            color: "transparent"
            border.width: 2
            border.color: Tema.foco
        }
    }
}
