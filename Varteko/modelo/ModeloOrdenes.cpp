#include "ModeloOrdenes.h"

#include "AlmacenTaller.h"

namespace Varteko {

void ModeloOrdenes::cargar(const AlmacenTaller &almacen)
{
    QList<Orden> ordenes = almacen.ordenesParaLista();
    const QHash<qint64, CuentaOrden> cuentas = almacen.cuentasDeOrdenes();

    beginResetModel();
    m_filas.clear();
    m_filas.reserve(ordenes.size());
    static const CuentaOrden kVacia;
    for (Orden &o : ordenes) {
        const auto it = cuentas.constFind(o.id);
        const CuentaOrden &c = it == cuentas.cend() ? kVacia : *it;
        m_filas.append({std::move(o), c.totalVenta(Pagador::cliente), c.totalPagado(Pagador::cliente)});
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
        return textoAcotado(f.orden.clienteNombre, kLargoNombre);
    case VehiculoRol:
        return textoAcotado(f.orden.nombreVehiculo(), kLargoNombre);
    case EstadoRol:
        return titulo(f.orden.estado());
    case TotalRol:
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
