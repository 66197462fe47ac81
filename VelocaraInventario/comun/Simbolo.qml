import QtQuick
import QtQuick.Controls.impl
import VelocaraComun

// A symbol by its name, drawn from the desktop's icon theme (symbolic icons,
// tinted with `color`). Names the theme lacks come from the program's own
// icons (app/iconos, on the icon fallback path).
IconImage {
    id: simbolo
    property string nombre
    property real tamano: 20

    // The symbol names the screens and view models use, and the freedesktop
    // icon that draws each one.
    readonly property var iconos: ({
        "text.alignleft": "format-justify-left-symbolic",
        "barcode.viewfinder": "velocara-codigo-symbolic",
        "square.and.pencil": "document-edit-symbolic",
        "square.stack.3d.up": "view-grid-symbolic",
        "square.grid.2x2": "view-app-grid-symbolic",
        "mappin.and.ellipse": "mark-location-symbolic",
        "wave.3.right.circle": "network-wireless-symbolic",
        "calendar.badge.clock": "x-office-calendar-symbolic",
        "calendar.badge.plus": "appointment-new-symbolic",
        "calendar.badge.minus": "x-office-calendar-symbolic",
        "person.badge.key.fill": "dialog-password-symbolic",
        "key.fill": "dialog-password-symbolic",
        "list.bullet.rectangle": "view-list-symbolic",
        "photo.stack": "image-x-generic-symbolic",
        "dollarsign.circle": "velocara-dinero-symbolic",
        "building.2.fill": "go-home-symbolic",
        "chevron.right": "go-next-symbolic",
        "person.crop.circle": "avatar-default-symbolic",
        "arrow.uturn.backward.circle.fill": "edit-undo-symbolic",
        "exclamationmark.triangle.fill": "dialog-warning-symbolic",
        "message.fill": "velocara-mensaje-symbolic",
        "ellipsis.circle": "view-more-horizontal-symbolic",
        "ellipsis.circle.fill": "view-more-horizontal-symbolic",
        "steeringwheel": "velocara-auto-symbolic",
        "car.fill": "velocara-auto-symbolic",
        "wrench.and.screwdriver.fill": "applications-engineering-symbolic",
        "paintbrush.fill": "applications-graphics-symbolic",
        "sparkles": "starred-symbolic",
        "fuelpump.fill": "velocara-gasolina-symbolic",
        "arrow.triangle.turn.up.right.diamond.fill": "mark-location-symbolic",
        "person.crop.circle.badge.checkmark": "avatar-default-symbolic",
        "person.fill": "avatar-default-symbolic",
        "person": "avatar-default-symbolic",
        "person.fill.questionmark": "velocara-persona-pregunta-symbolic",
        "wand.and.stars": "velocara-varita-symbolic",
        "checklist": "emblem-documents-symbolic",
        "xmark.circle": "window-close-symbolic",
        "checkmark.circle": "object-select-symbolic",
        "checkmark.circle.fill": "checkbox-checked-symbolic",
        "circle": "checkbox-symbolic",
        "minus.circle": "list-remove-symbolic",
        "printer": "document-print-symbolic",
        "doc.text.magnifyingglass": "edit-find-symbolic",
        "line.3.horizontal.decrease.circle": "view-sort-descending-symbolic",
        "line.3.horizontal.decrease.circle.fill": "view-sort-descending-symbolic",
        "bell": "preferences-system-notifications-symbolic",
        "bell.fill": "preferences-system-notifications-symbolic",
        "trash": "user-trash-symbolic"
    })

    // A name that is already a freedesktop icon name is used as it is.
    name: simbolo.iconos[simbolo.nombre] ?? simbolo.nombre
    color: Tema.texto
    sourceSize.width: simbolo.tamano
    sourceSize.height: simbolo.tamano
    fillMode: Image.PreserveAspectFit
}
