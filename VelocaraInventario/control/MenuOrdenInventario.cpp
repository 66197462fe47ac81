/*
 * Maps the sort orders to their menu titles and decides whether the list filters count as default.
 * The button symbol and the reset share one definition of default, the most recent first with no
 * location, so changing it means changing filtrosPredeterminados and restablecerOrden together.
 */
#include "MenuOrdenInventario.h"

QString tituloOrden(OrdenInventario orden)
{
    switch (orden) {
    case OrdenInventario::masRecientes:
        return QStringLiteral("Más recientes primero");
    case OrdenInventario::masAntiguos:
        return QStringLiteral("Más antiguos primero");
    case OrdenInventario::precioMenor:
        return QStringLiteral("Precio: menor a mayor");
    case OrdenInventario::precioMayor:
        return QStringLiteral("Precio: mayor a menor");
    case OrdenInventario::anioNuevo:
        return QStringLiteral("Año modelo: más nuevo");
    case OrdenInventario::fueraPrimero:
        return QStringLiteral("Fuera de sucursal primero");
    }
    // Reached only by a value outside the cases above. Leaving out a default label lets the
    // compiler warn when a new order has no title.
    return QString();
}

QList<OrdenInventario> ordenesDelMenu()
{
    return {OrdenInventario::masRecientes, OrdenInventario::masAntiguos, OrdenInventario::precioMenor,
            OrdenInventario::precioMayor, OrdenInventario::anioNuevo};
}

bool filtrosPredeterminados(const FiltrosInventario &filtros)
{
    return filtros.orden == OrdenInventario::masRecientes && !filtros.ubicacion;
}

QString simboloMenuOrden(const FiltrosInventario &filtros)
{
    // The filled symbol marks an active order or location; a floor or adviser filter alone leaves
    // it unfilled.
    return filtrosPredeterminados(filtros) ? QStringLiteral("line.3.horizontal.decrease.circle")
                                           : QStringLiteral("line.3.horizontal.decrease.circle.fill");
}

FiltrosInventario restablecerOrden(FiltrosInventario filtros)
{
    // The filters arrive by value, so the caller's own stay unchanged until it stores the result.
    filtros.orden = OrdenInventario::masRecientes;
    filtros.ubicacion.reset();
    return filtros;
}
