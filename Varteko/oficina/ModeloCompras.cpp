#include "ModeloCompras.h"

#include "AlmacenTaller.h"
#include "FilasEnSuLugar.h"

namespace Varteko {

QList<FilaCompraDatos> leerFilasCompra(const AlmacenTaller &almacen, const QList<Compra> &compras)
{
    QHash<qint64, QString> proveedores;
    for (const Proveedor &p : almacen.proveedores())
        proveedores.insert(p.id, p.nombre);
    QHash<qint64, Orden> ordenes;
    bool conOrden = false;
    for (const Compra &c : compras)
        conOrden = conOrden || c.ordenId.has_value();
    if (conOrden)
        for (const Orden &o : almacen.ordenesParaLista())
            ordenes.insert(o.id, o);
    QList<FilaCompraDatos> filas;
    filas.reserve(compras.size());
    for (const Compra &c : compras) {
        const auto o = c.ordenId ? ordenes.constFind(*c.ordenId) : ordenes.constEnd();
        filas.append({c, destinoCompra(c, o != ordenes.constEnd() ? &*o : nullptr),
                      c.proveedorId ? proveedores.value(*c.proveedorId) : QString()});
    }
    return filas;
}

void ModeloCompras::poner(QList<FilaCompraDatos> filas)
{
    // The same purchases again (a save elsewhere): updated in place, the rows kept.
    if (ponerEnSuLugar(*this, m_filas, filas, [](const FilaCompraDatos &f) { return f.compra.id; }))
        return;
    const int antes = m_filas.size();
    beginResetModel();
    m_filas = std::move(filas);
    endResetModel();
    if (antes != m_filas.size())
        emit cantidadChanged();
}

int ModeloCompras::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant ModeloCompras::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    return valor(m_filas.at(indice.row()), rol);
}

QVariantMap ModeloCompras::mapa(const FilaCompraDatos &fila)
{
    QVariantMap r;
    const QHash<int, QByteArray> nombres = ModeloCompras().roleNames();
    for (auto it = nombres.cbegin(); it != nombres.cend(); ++it)
        r.insert(QString::fromLatin1(it.value()), valor(fila, it.key()));
    return r;
}

QVariant ModeloCompras::valor(const FilaCompraDatos &f, int rol)
{
    const Compra &c = f.compra;
    const std::optional<EstadoCompra> siguiente = c.siguienteEstado();
    switch (rol) {
    case IdRol:
        return c.id;
    case TituloRol:
        return tituloCompra(c);
    case DestinoRol:
        return f.destino;
    case ProveedorRol:
        return f.proveedor.isEmpty() && !c.proveedorId ? QStringLiteral("Sin proveedor") : f.proveedor;
    case SinProveedorRol:
        return !c.proveedorId;
    case CostoRol:
        return formatoDinero(c.costoTotal().aDouble());
    case EstadoTituloRol:
        return presentacion(c.estado()).titulo;
    case EstadoIconoRol:
        return presentacion(c.estado()).icono;
    case EstadoColorRol:
        return presentacion(c.estado()).color;
    case SiguienteRol:
        return siguiente ? int(*siguiente) : -1;
    case SiguienteTituloRol:
        return siguiente ? presentacion(*siguiente).titulo : QString();
    case SiguienteIconoRol:
        return siguiente ? presentacion(*siguiente).icono : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloCompras::roleNames() const
{
    return {{IdRol, "idCompra"},
            {TituloRol, "titulo"},
            {DestinoRol, "destino"},
            {ProveedorRol, "proveedor"},
            {SinProveedorRol, "sinProveedor"},
            {CostoRol, "costo"},
            {EstadoTituloRol, "estadoTitulo"},
            {EstadoIconoRol, "estadoIcono"},
            {EstadoColorRol, "estadoColor"},
            {SiguienteRol, "siguiente"},
            {SiguienteTituloRol, "siguienteTitulo"},
            {SiguienteIconoRol, "siguienteIcono"}};
}

} // namespace Varteko
