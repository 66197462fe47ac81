import QtQuick
import QtQuick.Controls

// One action of a row's menu, from the row's `acciones` (clave, texto,
// icono, peligro), for `FilaAccionable` (the workshop's `FilaOficina` too). A
// destructive action is drawn in the danger colour, its text and its icon
// alike (the styles draw the text in one palette colour or another); the
// others in the row's colours.
MenuItem {
    id: opcion
    required property var modelData
    property color tinta: Tema.texto
    property color tintaTexto: opcion.tinta
    objectName: "accion_" + opcion.modelData.clave
    text: opcion.modelData.texto // texto propio
    icon.name: opcion.modelData.icono ?? ""
    palette.windowText: opcion.modelData.peligro ? Tema.peligro : opcion.tinta
    palette.text: opcion.modelData.peligro ? Tema.peligro : opcion.tintaTexto
    icon.color: opcion.modelData.peligro ? Tema.peligro : "transparent"
}
