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

// Tells the views that any row's data may have changed; the rows stay.
inline void avisarFilasCambiadas(QAbstractItemModel &modelo)
{
    const int n = modelo.rowCount();
    if (n > 0)
        emit modelo.dataChanged(modelo.index(0, 0), modelo.index(n - 1, 0));
}

// When `nuevas` holds the same records as `actuales`, in the same order (by
// `clave`), takes them in place and tells the views; true if it did. Otherwise
// leaves both alone, for the caller to reset its model.
template <typename Fila, typename Clave>
bool ponerEnSuLugar(QAbstractItemModel &modelo, QList<Fila> &actuales, QList<Fila> &nuevas, Clave clave)
{
    if (!std::equal(actuales.cbegin(), actuales.cend(), nuevas.cbegin(), nuevas.cend(),
                    [&](const Fila &a, const Fila &b) { return clave(a) == clave(b); }))
        return false;
    actuales = std::move(nuevas);
    avisarFilasCambiadas(modelo);
    return true;
}

} // namespace Varteko
