pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Layouts
import VelocaraComun
// A back-office list row: the common row with actions (`FilaAccionable`:
// click or Enter activates it, its menu, its "more" button, Delete), with
// what it shows laid out side by side and Space activating it too.
FilaAccionable {
    id: fila
    default property alias contenidoFila: enFila.data

    contenido: RowLayout {
        id: enFila
        Layout.fillWidth: true
        spacing: Tema.espacio
    }

    Keys.onSpacePressed: fila.activada()
}
