pragma ComponentBehavior: Bound
import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Varteko
import VelocaraComun
// A labelled input row for a typed amount of money (`dinero`) or a quantity.
// `valor` is owned by the caller, in whole centavos or thousandths; the row
// hands every readable value back through `editado`, and the caller stores
// it (`onEditado: (v) => vm.costo = v`). While the person types, every
// readable text is handed back at once (so a form's "Guardar" follows the
// typing); leaving the field or pressing Enter writes the value back in the
// es_MX format, and a text that cannot be read shows why below the field and
// reverts to the last value. `confirmar()` does the same on demand: a form
// calls it before saving while the field still has the focus.
ColumnLayout {
    id: campo
    property string titulo
    property bool dinero: false
    // Costs, prices, rates and minimums never take a negative.
    property bool negativos: false
    // false: the value is handed back only when the field commits (screens
    // that store each change at once).
    property bool enVivo: true
    property double valor: 0
    readonly property alias entrada: entrada
    readonly property bool legible: campo.motivo.length === 0
    readonly property string motivo: entrada.text.trim().length === 0 ? ""
                                     : Cifras.motivo(entrada.text, campo.dinero, campo.negativos)
    signal editado(double valor)

    function leer(texto) {
        return campo.dinero ? Cifras.leerDinero(texto, campo.negativos) : Cifras.leerNumero(texto, campo.negativos)
    }
    function escrito(v) {
        return campo.dinero ? Cifras.dinero(v) : Cifras.numero(v)
    }
    function confirmar() {
        const v = campo.leer(entrada.text)
        if (v !== undefined && v !== campo.valor)
            campo.editado(v)
        entrada.text = campo.escrito(campo.valor)
    }

    Layout.fillWidth: true
    spacing: 2
    onValorChanged: if (!entrada.activeFocus) entrada.text = campo.escrito(campo.valor)
    Component.onCompleted: entrada.text = campo.escrito(campo.valor)

    RowLayout {
        Layout.fillWidth: true
        spacing: 8
        Label {
            Layout.preferredWidth: 170
            text: campo.titulo
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
        TextField {
            id: entrada
            LimiteTexto.usual: 20
            objectName: campo.objectName.length > 0 ? campo.objectName + ":entrada" : ""
            Layout.fillWidth: true
            horizontalAlignment: TextInput.AlignRight
            placeholderText: campo.dinero ? "$0" : "0" // texto propio
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            selectByMouse: true
            Accessible.name: campo.titulo
            onTextEdited: {
                if (!campo.enVivo)
                    return
                const v = campo.leer(entrada.text)
                if (v !== undefined && v !== campo.valor)
                    campo.editado(v)
            }
            onEditingFinished: campo.confirmar()
            onActiveFocusChanged: if (activeFocus) entrada.selectAll()
        }
    }
    Label {
        objectName: campo.objectName.length > 0 ? campo.objectName + ":motivo" : ""
        visible: !campo.legible
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: campo.motivo
        textFormat: Text.PlainText
        color: Tema.rojo
        font.pixelSize: 12
        wrapMode: Text.WordWrap
    }
}
