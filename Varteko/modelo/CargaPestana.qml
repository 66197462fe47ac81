import QtQuick

// A tab's page, made the first time the tab is shown and kept from then on.
// The frame reads the page's unsaved input from its forms; the loader passes
// on what the question names and `descartarCambios` to drop it, as for the
// tabs made at once.
Loader {
    id: carga
    property bool mostrada: false
    // What the question names, when the page says it.
    readonly property string textoDescartar: carga.item?.["textoDescartar"] ?? "" // qmllint disable
    function descartarCambios() {
        if (carga.item && typeof carga.item["descartarCambios"] === "function") // qmllint disable
            carga.item["descartarCambios"]()
    }
    active: false
    onMostradaChanged: if (mostrada) active = true
    Component.onCompleted: if (mostrada) active = true
}
