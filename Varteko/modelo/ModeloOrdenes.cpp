/*
 * Loads the store's orders as rows and serves them to a view by role. `cargar` fills a local list,
 * matches each order with its customer totals by id, and only then puts the list in place under a
 * model reset. `rowCount` and `data` read that list and not the store, so a view keeps showing the
 * last load until `cargar` runs again.
 */
#include "ModeloOrdenes.h"

#include "AlmacenTaller.h"

namespace Varteko {

void ModeloOrdenes::cargar(const AlmacenTaller &almacen)
{
    // The orders are read straight into the rows (an order is a large record:
    // a second list of them would cost more than the reading itself).
    QList<Fila> filas;
    filas.reserve(almacen.contarOrdenes());
    // Each call appends an empty row and hands out its order by reference, to be filled in place;
    // the reservation above keeps rows from moving while the count holds.
    almacen.ordenesParaLista([&]() -> Orden & { return filas.emplace_back().orden; });
    const QHash<qint64, TotalesOrden> totales = almacen.totalesDeOrdenes(Pagador::cliente);

    // Used for an order with no entry in the hash; static, so the reference taken in the loop
    // stays valid.
    static const TotalesOrden kSinLineas;
    for (Fila &f : filas) {
        const auto it = totales.constFind(f.orden.id);
        const TotalesOrden &t = it == totales.cend() ? kSinLineas : *it;
        f.total = t.venta;
        f.pagado = t.pagado;
    }
    // The store has been read in full by now: if a read throws, the old rows are still on show and
    // no reset was left open.
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
}

int ModeloOrdenes::rowCount(const QModelIndex &padre) const
{
    // A flat list: rows hang from the invalid root index, and a valid parent has no children.
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant ModeloOrdenes::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const Fila &f = m_filas.at(indice.row());
    switch (rol) {
    case FolioRol:
        return f.orden.folio;
    case ClienteRol:
        return textoAcotado(f.orden.clienteNombre, kLargoNombre);
    case VehiculoRol:
        return textoAcotado(f.orden.nombreVehiculo(), kLargoNombre);
    case EstadoRol:
        return titulo(f.orden.estado());
    case TotalRol:
        // A sum that does not fit still gives a text here, while the centavos roles give an
        // invalid QVariant, so a reader can tell it from a real 0.
        return f.total ? formatoDinero(f.total->aDouble()) : textoNoCabe();
    case TotalCentavosRol:
        return f.total ? QVariant(f.total->enCentavos()) : QVariant();
    case PagadoCentavosRol:
        return f.pagado ? QVariant(f.pagado->enCentavos()) : QVariant();
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloOrdenes::roleNames() const
{
    return {{FolioRol, "folio"},           {ClienteRol, "cliente"}, {VehiculoRol, "vehiculo"},
            {EstadoRol, "estado"},         {TotalRol, "total"},     {TotalCentavosRol, "totalCentavos"},
            {PagadoCentavosRol, "pagadoCentavos"}};
}

} // namespace Varteko
