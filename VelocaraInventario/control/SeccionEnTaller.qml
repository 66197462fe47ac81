pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "En el taller": the unit's current workshop order (workshop, order and
// type, state, entry, what is being done, diagnosis, work and parts) and the
// way to its whole workshop history. Rebuilt from the record each time.
SeccionFormulario {
    id: seccion
    objectName: "seccionEnTaller"
    // A QVariant holding the unit's TallerInfo.
    property var taller
    // Without it there is no link to the history.
    property string vehiculoId
    readonly property var datos: Aplicacion.control.seccionTaller(seccion.taller)

    RowLayout {
        spacing: 6
        Simbolo { nombre: "wrench.and.screwdriver.fill"; color: Tema.naranja; tamano: 16 }
        Label {
            text: "En el taller"
            textFormat: Text.PlainText
            font.bold: true
            color: Tema.naranja
        }
    }
    Repeater {
        model: seccion.datos.filas ?? []
        FilaDato {
            required property var modelData
            etiquetaTenue: true
            etiqueta: modelData.titulo
            valor: modelData.valor
        }
    }
    BloqueTexto {
        titulo: "Qué se le hace"
        texto: seccion.datos.queSeHace ?? ""
    }
    BloqueTexto {
        visible: (seccion.datos.diagnostico ?? "") !== ""
        titulo: "Diagnóstico"
        texto: seccion.datos.diagnostico ?? ""
    }
    FilaNavegable {
        objectName: "botonVerTaller"
        visible: seccion.vehiculoId !== ""
        Layout.fillWidth: true
        icon.name: "image-x-generic-symbolic"
        text: "Ver estado, fotos y horas"
        onClicked: {
            // The history goes on the stack of the screen that shows the section.
            let p = seccion.parent
            while (p && !(p instanceof StackView))
                p = p.parent
            if (p)
                p.push(Qt.resolvedUrl("TallerDelAutoView.qml"),
                                      {vehiculoId: seccion.vehiculoId, titulo: "Taller"})
        }
    }
    BloqueTexto {
        visible: (seccion.datos.trabajos ?? []).length > 0
        titulo: "Trabajos y piezas"
        lineas: seccion.datos.trabajos ?? []
    }
}
