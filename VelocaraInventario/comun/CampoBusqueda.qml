import QtQuick
import QtQuick.Controls

// A screen's search field. It takes a whole sentence ("Volkswagen Jetta
// 2019"), is exposed as a search field named "Buscar" (or `Accessible.name`),
// and Ctrl+F focuses it while it is on show: not while its page lies under
// another one of its navigation stack, nor behind a dialog it is not part of.
TextField {
    id: campo
    maximumLength: 200
    selectByMouse: true
    Accessible.name: "Buscar"
    Accessible.searchEdit: true

    // The list that shows what the search finds, if any: Down moves there, on
    // its first row, so that Enter then opens or picks it.
    property ListView lista: null
    Keys.onDownPressed: event => {
        if (campo.lista === null || campo.lista.count === 0) {
            event.accepted = false
            return
        }
        campo.lista.currentIndex = 0
        campo.lista.forceActiveFocus(Qt.TabFocusReason)
    }

    // Whether every navigation stack around the field shows the field's page
    // on top (a page under it may still be drawn while one slides in).
    function enPaginaDeArriba(): bool {
        for (let hijo = campo, padre = campo.parent; padre; hijo = padre, padre = padre.parent) {
            if (padre.currentItem !== undefined && padre.depth !== undefined && padre.currentItem !== hijo)
                return false
        }
        return true
    }

    Shortcut {
        sequence: "Ctrl+F"
        enabled: campo.visible && campo.enabled && campo.enPaginaDeArriba()
        onActivated: campo.forceActiveFocus(Qt.ShortcutFocusReason)
    }
}
