import QtQuick
import VelocaraInventario

// The "Vendido" sheet for a presenter that passes texts (the edit form): the
// vehicle's title, the initial name and price and the button's title. It hands
// the values over through `confirmado` and changes nothing else.
VendidoPorSheet {
    required property string tituloAuto
    required property string nombreInicial
    required property string precioInicial
    required property string textoBoton

    modelo: Aplicacion.inventario.nuevoVendidoPorTitulo(tituloAuto, nombreInicial, precioInicial, textoBoton)
}
