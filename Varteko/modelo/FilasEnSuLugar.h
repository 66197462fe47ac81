#pragma once

// The workshop's lists are read again after every save of the store: the
// screen's own, another screen's, and the background work's (the orders'
// upload writing back the dealership flag the server reported). A reload that
// brings the same records in the same order updates the rows in place
// (`dataChanged`) instead of resetting the model: the views keep their
// delegates, and with them what a row has open (its context menu), its focus
// and its place. Only a change of the records themselves (one added, removed
// or moved) rebuilds the rows.

#include <QAbstractItemModel>
#include <QList>

#include <algorithm>

namespace Varteko {

// Whether `antes` and `despues` hold the same records, in the same order, by `clave`.
template <typename Fila, typename Clave>
bool mismosRegistros(const QList<Fila> &antes, const QList<Fila> &despues, Clave clave)
{
    return std::equal(antes.cbegin(), antes.cend(), despues.cbegin(), despues.cend(),
                      [&](const Fila &a, const Fila &b) { return clave(a) == clave(b); });
}

// Tells the views that any row's data may have changed; the rows stay.
inline void avisarFilasCambiadas(QAbstractItemModel &modelo)
{
    const int n = modelo.rowCount();
    if (n > 0)
        emit modelo.dataChanged(modelo.index(0, 0), modelo.index(n - 1, 0));
}

} // namespace Varteko
