pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import VelocaraInventario

// "Etiqueta NFC" of a unit uploaded from the batch queue: the tag controls
// for its link, nothing recorded on the server (the unit is not known by its
// identifier here). "Listo" closes it.
Page {
    id: pantalla
    objectName: "programarEtiqueta"
    title: "Etiqueta NFC"
    // {id, ref, url}: a new request every time the user asks.
    required property var etiqueta

    function terminar() {
        const vista = pantalla.StackView.view
        if (vista)
            vista.pop()
    }

    header: BarraPantalla {
        titulo: pantalla.title
        puedeVolver: pantalla.StackView.index > 0
        onAtras: pantalla.terminar()
        Button {
            id: botonListo
            objectName: "botonListoEtiqueta"
            text: "Listo"
            highlighted: true
            onClicked: pantalla.terminar()
        }
    }

    TeclaPredeterminada { boton: botonListo }

    ColumnLayout {
        width: Math.min(680, pantalla.width - 2 * Tema.margen)
        x: (pantalla.width - width) / 2
        y: Tema.margen
        spacing: 12

        SeccionFormulario {
            pie: "Acerca al lector una etiqueta NFC nueva (NTAG213 o NTAG215) y pégala en esta unidad."
            Label {
                objectName: "textoUnidad"
                text: "Unidad " + pantalla.etiqueta.ref
                textFormat: Text.PlainText
                font.pixelSize: 17
                font.bold: true
            }
            ProgramarNFCControles {
                url: pantalla.etiqueta.url
            }
        }
    }
}
