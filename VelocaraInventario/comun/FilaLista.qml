import QtQuick
import QtQuick.Controls
import QtQuick.Controls.impl
import VelocaraComun

// A row of a list of the program's content (accounts, notices, vehicles,
// expenses). The current row of a list with the focus (`highlighted`) is
// marked by a tint of the accent colour and a frame in it, not filled with
// it: whatever the row draws in a status colour (a green badge, a red
// action, an error line) keeps the contrast it has off the row. Rows that
// draw only plain text on the full highlight (pickers) stay ItemDelegates.
ItemDelegate {
    id: fila
    hoverEnabled: true

    contentItem: IconLabel {
        spacing: fila.spacing
        mirrored: fila.mirrored
        display: fila.display
        alignment: Qt.AlignLeft
        icon: fila.icon
        text: fila.text
        font: fila.font
        color: fila.palette.text
    }

    background: Rectangle {
        implicitWidth: 100
        implicitHeight: 20
        color: fila.down ? Tema.tarjetaPresionada
             : fila.highlighted || fila.hovered ? Tema.resaltado
             : Tema.base
        border.width: fila.highlighted || fila.visualFocus ? 1 : 0
        border.color: Tema.acento
    }
}
