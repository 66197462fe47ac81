pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraComun

// The requests of either module's screens that failed once their sheet was
// closed or their page left (a booking, a visit moved, a new consignment
// visit, a payment, a sale, a vehicle's changes, the documents list, a
// partner's unit, photos, a workshop appointment): told below whatever page
// is on show, one row each, naming what failed and why, until the user closes
// it. "Reabrir" opens that sheet again, or pushes that page on `pila`, with
// what it held. Only the active account's.
ColumnLayout {
    id: avisos
    objectName: "avisoEnvios"
    // The window's record (none: nothing is shown).
    required property EnviosEnCamino envios
    // The stack a page opened again goes on.
    property StackView pila: null
    // What the screen the notices are shown on gives a page or sheet opened
    // again for each property its values leave null (the view models it
    // works with now: a request never keeps those of the screen that sent it).
    property var contexto: ({})
    visible: !!avisos.envios && avisos.envios.hayAvisos
    spacing: 0
    // A notice closed by keyboard leaves the focus on a control.
    RegresoDeFoco {
        id: regreso
        zona: avisos
    }

    function reabrir(id: int) {
        const r = avisos.envios.reabrir(id)
        if (!r.hoja)
            return
        for (const clave in r.propiedades) {
            if (r.propiedades[clave] === null && avisos.contexto[clave] !== undefined)
                r.propiedades[clave] = avisos.contexto[clave]
        }
        if (r.pagina) {
            if (avisos.pila)
                avisos.pila.push(r.hoja, r.propiedades)
            return
        }
        const componente = Qt.createComponent(r.hoja)
        const hoja = componente.status === Component.Ready ? componente.createObject(avisos, r.propiedades) : null
        if (!hoja)
            return
        hoja.closed.connect(hoja.destroy) // qmllint disable
        hoja.open() // qmllint disable
    }

    Repeater {
        model: avisos.envios ? avisos.envios.avisos : []
        delegate: Pane {
            id: aviso
            required property var modelData
            objectName: "avisoEnvio_" + aviso.modelData.id
            Layout.fillWidth: true
            padding: 12
            Accessible.role: Accessible.AlertMessage
            Accessible.name: textoAviso.text
            background: Rectangle {
                color: Tema.tarjeta
                border.color: Tema.peligro
                border.width: 1
            }
            RowLayout {
                anchors.fill: parent
                spacing: 12
                Simbolo {
                    nombre: "exclamationmark.triangle.fill"
                    color: Tema.peligro
                    tamano: 18
                }
                Label {
                    id: textoAviso
                    objectName: "textoAvisoEnvio"
                    Layout.fillWidth: true
                    text: aviso.modelData.texto
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 4
                    elide: Text.ElideRight
                    color: Tema.peligro
                }
                Button {
                    objectName: "botonReabrirEnvio"
                    visible: aviso.modelData.reabrible
                    icon.name: "document-open"
                    text: "Reabrir"
                    onClicked: {
                        regreso.soltar(aviso)
                        avisos.reabrir(aviso.modelData.id)
                    }
                }
                Button {
                    objectName: "botonCerrarAvisoEnvio"
                    text: "Cerrar"
                    onClicked: {
                        regreso.soltar(aviso)
                        avisos.envios.cerrarAviso(aviso.modelData.id)
                    }
                }
            }
        }
    }
}
