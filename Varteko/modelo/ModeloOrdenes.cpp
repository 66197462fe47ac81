#include "ModeloOrdenes.h"

#include "AlmacenTaller.h"

namespace Varteko {

void ModeloOrdenes::cargar(const AlmacenTaller &almacen)
{
    const QList<Orden> ordenes = almacen.ordenes();
    QHash<qint64, CuentaOrden> cuentas;
    cuentas.reserve(ordenes.size());
    for (const Compra &c : almacen.compras())
        if (c.ordenId)
            cuentas[*c.ordenId].compras.append(c);
    QHash<qint64, ArticuloAlmacen> articulos;
    for (const ArticuloAlmacen &a : almacen.articulos())
        articulos.insert(a.id, a);
    for (const MovimientoAlmacen &m : almacen.movimientos())
        if (m.ordenId)
            cuentas[*m.ordenId].movimientos.append(
                {m, m.articuloId && articulos.contains(*m.articuloId) ? std::optional(articulos.value(*m.articuloId))
                                                                       : std::nullopt});
    for (const TrabajoManoObra &t : almacen.trabajos())
        if (t.ordenId)
            cuentas[*t.ordenId].trabajos.append(t);
    for (const Pago &p : almacen.pagos())
        if (p.ordenId)
            cuentas[*p.ordenId].pagos.append(p);

    beginResetModel();
    m_filas.clear();
    m_filas.reserve(ordenes.size());
    for (const Orden &o : ordenes) {
        const CuentaOrden c = cuentas.value(o.id);
        m_filas.append({o, c.totalVenta(Pagador::cliente), c.totalPagado(Pagador::cliente)});
    }
    endResetModel();
}

int ModeloOrdenes::rowCount(const QModelIndex &padre) const
{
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
        return f.orden.clienteNombre;
    case VehiculoRol:
        return f.orden.nombreVehiculo();
    case EstadoRol:
        return titulo(f.orden.estado());
    case TotalRol:
        return formatoDinero(f.total.aDouble());
    case TotalCentavosRol:
        return f.total.enCentavos();
    case PagadoCentavosRol:
        return f.pagado.enCentavos();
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
