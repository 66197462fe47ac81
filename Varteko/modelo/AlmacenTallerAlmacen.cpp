// The store-room: its articles and their stock movements, and taking stock
// for an order.

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

namespace Varteko {

using namespace almacenSql;

namespace {
// Reads and writes the store-room's articulo and movimiento rows, and books stock taken out for an
// order. The readers fill their structs by column position, so their order has to match the column
// list that the SELECTs and guardar share. Quantities are stored as whole thousandths and money as
// whole centavos: 2.5 units at 80.00 are kept as 2500 and 8000. Stock is recorded twice, as
// existencia on the article and as signed rows in movimiento; usarEnOrden changes both in one
// transaction, while a plain guardar writes just the row it is given.
const QString kColArticulo =
    QStringLiteral("id, nombre, codigo, unidad, existencia, minimo, costoUnitario, precioVenta");
ArticuloAlmacen articuloDe(const Fila &q)
{
    return {q.entero(0),
            q.texto(1),
            q.texto(2),
            q.texto(3),
            Cantidad::milesimas(q.entero(4)),
            Cantidad::milesimas(q.entero(5)),
            Dinero::centavos(q.entero(6)),
            Dinero::centavos(q.entero(7))};
}
const QString kColMovimiento = QStringLiteral(
    "id, fecha, cantidad, costoUnitario, precioUnitario, pagadorRaw, nota, articulo_id, orden_id");
// Both ids at the end are optional: stock that comes in from a purchase, for example, names no
// order.
MovimientoAlmacen movimientoDe(const Fila &q)
{
    return {q.entero(0),
            q.fecha(1),
            Cantidad::milesimas(q.entero(2)),
            Dinero::centavos(q.entero(3)),
            Dinero::centavos(q.entero(4)),
            q.titulo<Pagador>(5),
            q.texto(6),
            q.enteroOpt(7),
            q.enteroOpt(8)};
}
} // namespace

void AlmacenTaller::guardar(ArticuloAlmacen &a)
{
    transaccion([&] {
        // The values follow kColArticulo without its leading id, which is passed apart as a.id.
        guardarFila(db(), "articulo", a.id, columnas(kColArticulo),
                    {a.nombre, a.codigo, a.unidad, a.existencia.enMilesimas(), a.minimo.enMilesimas(),
                     a.costoUnitario.enCentavos(), a.precioVenta.enCentavos()});
    });
}
void AlmacenTaller::guardar(MovimientoAlmacen &m)
{
    transaccion([&] {
        guardarFila(db(), "movimiento", m.id, columnas(kColMovimiento),
                    {aSql(m.fecha), m.cantidad.enMilesimas(), m.costoUnitario.enCentavos(),
                     m.precioUnitario.enCentavos(), m.pagadorRaw, m.nota, aSql(m.articuloId), aSql(m.ordenId)});
    });
}

QList<ArticuloAlmacen> AlmacenTaller::articulos() const
{
    return todas<ArticuloAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM articulo ORDER BY nombre, id").arg(kColArticulo), {}, articuloDe);
}
std::optional<ArticuloAlmacen> AlmacenTaller::articulo(qint64 id) const
{
    return una<ArticuloAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM articulo WHERE id = ?").arg(kColArticulo), {id}, articuloDe);
}
QList<MovimientoAlmacen> AlmacenTaller::movimientosDeOrden(qint64 id) const
{
    return todas<MovimientoAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM movimiento WHERE orden_id = ? ORDER BY id").arg(kColMovimiento), {id},
        movimientoDe);
}
QList<MovimientoAlmacen> AlmacenTaller::movimientosDeArticulo(qint64 id) const
{
    return todas<MovimientoAlmacen>(
        db(), QStringLiteral("SELECT %1 FROM movimiento WHERE articulo_id = ? ORDER BY id").arg(kColMovimiento), {id},
        movimientoDe);
}
QList<MovimientoAlmacen> AlmacenTaller::movimientos() const
{
    return todas<MovimientoAlmacen>(db(), QStringLiteral("SELECT %1 FROM movimiento ORDER BY id").arg(kColMovimiento),
                                    {}, movimientoDe);
}

void AlmacenTaller::eliminarArticulo(qint64 id) { eliminarDe("articulo", id); }
void AlmacenTaller::eliminarMovimiento(qint64 id) { eliminarDe("movimiento", id); }

// Reads the article and the order afresh inside the transaction, so the stock, cost and folio used
// are the stored ones and not the caller's copies. With 5000 thousandths in stock and 2000 used,
// it saves a movement of -2000 and an existencia of 3000.
void AlmacenTaller::usarEnOrden(qint64 articuloId, qint64 ordenId, Cantidad cantidad, Dinero precio, Pagador pagador,
                                std::optional<Cantidad> existenciaVista)
{
    std::optional<ArticuloAlmacen> avisar;
    transaccion([&] {
        std::optional<ArticuloAlmacen> a = articulo(articuloId);
        const std::optional<Orden> o = orden(ordenId);
        if (!a || !o)
            throw ErrorTaller(QStringLiteral("El artículo o la orden ya no existen."));
        // An empty existenciaVista skips this check; otherwise the stock has to be exactly what
        // the caller last saw.
        if (existenciaVista && *existenciaVista != a->existencia)
            throw ErrorTaller(QStringLiteral("La existencia cambió mientras tanto; revisa el almacén e intenta de nuevo."));
        MovimientoAlmacen m;
        m.fecha = QDateTime::currentDateTimeUtc();
        m.nota = QStringLiteral("Orden #") + QString::number(o->folio);
        // Stock going out is negative; totalesDeOrdenes turns the sign round to charge it.
        m.cantidad = -cantidad;
        // The cost is copied into the movement, so a later purchase that changes the article's
        // cost leaves this row as it was.
        m.costoUnitario = a->costoUnitario;
        m.precioUnitario = precio;
        m.pagadorRaw = titulo(pagador);
        m.articuloId = articuloId;
        m.ordenId = ordenId;
        guardar(m);
        // Taken before the subtraction, so the notice is given on crossing the minimum and not
        // again on each use below it.
        const bool estabaBajo = a->bajoMinimo();
        a->existencia = a->existencia - cantidad;
        guardar(*a);
        if (!estabaBajo && a->bajoMinimo())
            avisar = a;
    });
    // Called after the transaction, so a use that throws gives no notice.
    if (avisar && alQuedarPorSurtir)
        alQuedarPorSurtir(avisar->nombre, avisar->existencia, avisar->unidad);
}

} // namespace Varteko
