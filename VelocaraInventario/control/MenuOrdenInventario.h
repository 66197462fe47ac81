#pragma once

// The "Ordenar" menu of the inventory lists: the titles of the sort orders,
// the five it offers, whether the filters are in their default order, and
// the reset that puts them back. The menu only writes its host's filters.

#include "InventoryRepository.h"

#include <QList>
#include <QString>

QString tituloOrden(OrdenInventario orden);
// Offered in the menu, in menu order ("out_since" is not offered).
QList<OrdenInventario> ordenesDelMenu();
// Most recent first and no location: the floor and adviser play no part.
bool filtrosPredeterminados(const FiltrosInventario &filtros);
// The menu button's symbol name.
QString simboloMenuOrden(const FiltrosInventario &filtros);
// "Restablecer orden": most recent first, no location; floor and adviser kept.
FiltrosInventario restablecerOrden(FiltrosInventario filtros);
