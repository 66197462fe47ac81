import QtQuick

// A tab's page, made the first time the tab is shown and kept from then on.
Loader {
    property bool mostrada: false
    active: false
    onMostradaChanged: if (mostrada) active = true
    Component.onCompleted: if (mostrada) active = true
}
