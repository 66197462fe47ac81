import QtQuick

// A tab's page, made the first time the tab is shown and kept from then on.
// It passes on the page's unsaved input (`cambiosSinGuardar`, and
// `descartarCambios` to drop it), so the frame asks before another tab,
// signing out or quitting drops it, as for the tabs made at once.
Loader {
    id: carga
    property bool mostrada: false
    readonly property bool cambiosSinGuardar: !!carga.item && carga.item["cambiosSinGuardar"] === true // qmllint disable
    // And what the question names, when the page says it.
    readonly property string textoDescartar: carga.item?.["textoDescartar"] ?? "" // qmllint disable
    function descartarCambios() {
        if (carga.item && typeof carga.item["descartarCambios"] === "function") // qmllint disable
            carga.item["descartarCambios"]()
    }
    active: false
    onMostradaChanged: if (mostrada) active = true
    Component.onCompleted: if (mostrada) active = true
}
