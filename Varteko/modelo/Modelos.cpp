/*
 * Builds new orders and photos, changes an order's states and derives display texts and next steps
 * from the records. States go in as titles and are compared through the typed readers.
 */
#include "Modelos.h"

namespace Varteko {

Orden Orden::nueva(qint64 folio, TipoServicio tipo, const QDateTime &ahora)
{
    Orden o;
    o.folio = folio;
    o.fechaRecepcion = ahora;
    o.tipoRaw = titulo(tipo);
    return o;
}

void Orden::setEstado(EstadoOrden nuevo, const QDateTime &ahora)
{
    // The comparison comes before the title is written, since `estado()` reads that same title;
    // setting the same state again keeps the earlier date.
    if (nuevo != estado())
        fechaEstado = ahora;
    estadoRaw = titulo(nuevo);
}

void Orden::setEstadoReclamo(EstadoReclamo nuevo, const QDateTime &ahora)
{
    if (nuevo != estadoReclamo())
        fechaEstadoReclamo = ahora;
    estadoReclamoRaw = titulo(nuevo);
}

QString Orden::nombreVehiculo() const
{
    // In one allocation: lists of many orders ask for it on every row.
    QString r;
    // The 2 is for the two spaces between three parts: "Nissan", "Versa" and "2019" need 6 + 5 + 4
    // + 2 = 17.
    r.reserve(marca.size() + modelo.size() + anio.size() + 2);
    for (const QString *p : {&marca, &modelo, &anio}) {
        if (p->isEmpty())
            continue;
        if (!r.isEmpty())
            r.append(QLatin1Char(' '));
        r.append(*p);
    }
    return r;
}

Foto Foto::nueva(QByteArray datos, CategoriaFoto categoria, const QDateTime &ahora)
{
    Foto f;
    f.datos = std::move(datos);
    f.fecha = ahora;
    f.categoriaRaw = titulo(categoria);
    return f;
}

QString PiezaCambiada::descripcion() const
{
    // A quantity of 3 gives "3 × Balata"; 1, 0 or less gives the name alone.
    QString t = cantidad < 2 ? nombre : QString::number(cantidad) + QStringLiteral(" × ") + nombre;
    if (!numeroParte.isEmpty())
        t += QStringLiteral(" (No. de parte ") + numeroParte + QLatin1Char(')');
    return t;
}

std::optional<EstadoCompra> Compra::siguienteEstado() const
{
    switch (estado()) {
    case EstadoCompra::porPedir:
        return EstadoCompra::pedida;
    case EstadoCompra::pedida:
        return EstadoCompra::recibida;
    case EstadoCompra::recibida:
        // Only a purchase linked to an order can be installed; one without an order ends at
        // received.
        return ordenId ? std::optional(EstadoCompra::instalada) : std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace Varteko
