/*
 * Works out what an order charges, what it costs and what has been paid, split by payer.
 * CuentaOrden::de reads the order's records from the store once; the lines, totals and sorted
 * lists are then computed from that copy, so later changes in the store do not show until it is
 * loaded again. The line list and totalVenta walk the same records separately and must keep the
 * same filters and signs. The free functions at the end filter, sort and label records that the
 * caller already has.
 */
#include "Cargos.h"

#include "AlmacenTaller.h"

#include <algorithm>

namespace Varteko {

// The comparison is case-sensitive and no text is refused, so each line and payment falls to
// exactly one payer and none drops out of the totals.
Pagador pagadorDeTitulo(const QString &texto)
{
    if (texto == QLatin1String("Tavri"))
        return Pagador::tavri;
    if (texto == QLatin1String("Agencia"))
        return Pagador::agencia;
    return Pagador::cliente;
}

namespace {
// Leaves cobradoEnEntrega at zero, because that amount lives on the order itself and is filled in
// by the caller.
CuentaOrden lineasDe(const AlmacenTaller &almacen, qint64 ordenId)
{
    CuentaOrden c;
    c.compras = almacen.comprasDeOrden(ordenId);
    // A movement without an article stays in the list with an empty articulo, so it is still
    // charged.
    for (const MovimientoAlmacen &m : almacen.movimientosDeOrden(ordenId))
        c.movimientos.append({m, m.articuloId ? almacen.articulo(*m.articuloId) : std::nullopt});
    c.trabajos = almacen.trabajosDeOrden(ordenId);
    c.pagos = almacen.pagosDeOrden(ordenId);
    return c;
}
} // namespace

// Takes the collected amount from the order passed in, not from the store, so an edited order that
// is not saved yet counts with its current value.
CuentaOrden CuentaOrden::de(const AlmacenTaller &almacen, const Orden &orden)
{
    CuentaOrden c = lineasDe(almacen, orden.id);
    c.cobradoEnEntrega = orden.totalCobrado;
    return c;
}

// When the order is not found its records are still loaded, and only the amount collected at
// delivery stays at zero.
CuentaOrden CuentaOrden::de(const AlmacenTaller &almacen, qint64 ordenId)
{
    if (const std::optional<Orden> o = almacen.orden(ordenId))
        return de(almacen, *o);
    return lineasDe(almacen, ordenId);
}

namespace {
Cargo materialSinId(const MovimientoConArticulo &mc)
{
    const MovimientoAlmacen &m = mc.movimiento;
    // Stock leaving the shelf is a negative movement, so the sign is turned: -2.5 at 100.00
    // becomes 2.5 used and a line of 250.00. A positive movement gives a negative line, which
    // lowers the total.
    const Cantidad usada = -m.cantidad;
    // The article supplies only the name and the unit. Both prices come from the movement, so the
    // amounts are the same when the article is missing.
    return {QUuid(),
            mc.articulo ? mc.articulo->nombre : QStringLiteral("Material"),
            formatoNumero(usada.aDouble()) + QLatin1Char(' ') + (mc.articulo ? mc.articulo->unidad : QString())
                + QStringLiteral(" × ") + formatoDinero(m.precioUnitario.aDouble()),
            importeLinea(usada, m.precioUnitario),
            importeLinea(usada, m.costoUnitario),
            pagadorDeTitulo(m.pagadorRaw)};
}

Cargo manoObraSinId(const TrabajoManoObra &t)
{
    return {QUuid(),
            QStringLiteral("Mano de obra: ") + t.descripcion,
            formatoNumero(t.horas.aDouble()) + QStringLiteral(" h × ") + formatoDinero(t.tarifaHora.aDouble()),
            importeLinea(t.horas, t.tarifaHora),
            importeLinea(t.horas, t.costoHora),
            pagadorDeTitulo(t.pagadorRaw)};
}
} // namespace

// The id is drawn again on each call, so the same movement never keeps one and it cannot be used
// to find the line later.
Cargo cargoMaterial(const MovimientoConArticulo &mc)
{
    Cargo c = materialSinId(mc);
    c.id = QUuid::createUuid();
    return c;
}

Cargo cargoManoObra(const TrabajoManoObra &t)
{
    Cargo c = manoObraSinId(t);
    c.id = QUuid::createUuid();
    return c;
}

QList<Cargo> CuentaOrden::cargosSinId() const
{
    QList<Cargo> r;
    // Room for the largest possible result; cancelled purchases leave some of it unused.
    r.reserve(compras.size() + movimientos.size() + trabajos.size());
    for (const Compra &c : compras) {
        if (c.estadoRaw == QLatin1String("Cancelada"))
            continue;
        r.append({QUuid(), c.descripcion,
                  formatoNumero(c.cantidad.aDouble()) + QStringLiteral(" × ") + formatoDinero(c.precioUnitario.aDouble()),
                  importeLinea(c.cantidad, c.precioUnitario), importeLinea(c.cantidad, c.costoUnitario),
                  pagadorDeTitulo(c.pagadorRaw)});
    }
    for (const MovimientoConArticulo &m : movimientos)
        r.append(materialSinId(m));
    for (const TrabajoManoObra &t : trabajos)
        r.append(manoObraSinId(t));
    return r;
}

QList<Cargo> CuentaOrden::cargos() const
{
    QList<Cargo> r = cargosSinId();
    for (Cargo &c : r)
        c.id = QUuid::createUuid();
    return r;
}

std::optional<Dinero> CuentaOrden::totalVenta(Pagador pagador) const
{
    // The same lines as `cargos()`, without building their texts.
    std::optional<Dinero> total = Dinero();
    // The filter has to stay equal to the one in cargosSinId, or the total would no longer match
    // the lines listed. The total starts at zero, so a payer without lines gets 0.00, and none
    // means only that a sum did not fit.
    for (const Compra &c : compras)
        if (c.estadoRaw != QLatin1String("Cancelada") && pagadorDeTitulo(c.pagadorRaw) == pagador)
            acumular(total, importeLinea(c.cantidad, c.precioUnitario));
    // The sign is turned as in materialSinId.
    for (const MovimientoConArticulo &m : movimientos)
        if (pagadorDeTitulo(m.movimiento.pagadorRaw) == pagador)
            acumular(total, importeLinea(-m.movimiento.cantidad, m.movimiento.precioUnitario));
    for (const TrabajoManoObra &t : trabajos)
        if (pagadorDeTitulo(t.pagadorRaw) == pagador)
            acumular(total, importeLinea(t.horas, t.tarifaHora));
    return total;
}

std::optional<Dinero> CuentaOrden::totalPagado(Pagador pagador) const
{
    // Only the customer starts from the amount collected at delivery: 500.00 collected plus a
    // customer payment of 200.00 gives 700.00, while the other payers start from zero.
    std::optional<Dinero> total = pagador == Pagador::cliente ? cobradoEnEntrega : Dinero();
    for (const Pago &p : pagos)
        if (pagadorDeTitulo(p.pagadorRaw) == pagador)
            acumular(total, p.monto);
    return total;
}

// Sorts a copy, so the member list keeps the order in which the store returned it. The three
// functions below do the same.
QList<Compra> CuentaOrden::comprasOrdenadas() const
{
    return ordenadosPorFecha(compras, [](const Compra &c) { return c.fechaSolicitud; });
}
QList<MovimientoConArticulo> CuentaOrden::movimientosOrdenados() const
{
    return ordenadosPorFecha(movimientos, [](const MovimientoConArticulo &m) { return m.movimiento.fecha; });
}
QList<TrabajoManoObra> CuentaOrden::trabajosOrdenados() const
{
    return ordenadosPorFecha(trabajos, [](const TrabajoManoObra &t) { return t.fecha; });
}
QList<Pago> CuentaOrden::pagosOrdenados() const
{
    return ordenadosPorFecha(pagos, [](const Pago &p) { return p.fecha; });
}

QList<Foto> fotosPorCategoria(const QList<Foto> &fotos, CategoriaFoto categoria)
{
    QList<Foto> r;
    for (const Foto &f : fotos)
        if (f.categoria() == categoria)
            r.append(f);
    return ordenadosPorFecha(r, [](const Foto &f) { return f.fecha; });
}

QList<PiezaCambiada> piezasOrdenadas(const QList<PiezaCambiada> &piezas)
{
    return ordenadosPorFecha(piezas, [](const PiezaCambiada &p) { return p.fecha; });
}

QList<Aviso> avisosOrdenados(const QList<Aviso> &avisos)
{
    // The final true puts the newest first. The comparison swaps its arguments instead of
    // reversing the result, so notices of the same date keep their given order.
    return ordenadosPorFecha(avisos, [](const Aviso &a) { return a.fecha; }, true);
}

// A notice holds the state's title as text, so changing the wording of a title would make notices
// already stored go unrecognised.
bool tieneAviso(const QList<Aviso> &avisos, EstadoOrden estado)
{
    const QString t = titulo(estado);
    return std::any_of(avisos.begin(), avisos.end(), [&](const Aviso &a) { return a.estado == t; });
}

QList<Orden> ordenesActivas(const QList<Orden> &lista)
{
    QList<Orden> r;
    for (const Orden &o : lista)
        if (o.estado() != EstadoOrden::entregado)
            r.append(o);
    std::stable_sort(r.begin(), r.end(), [](const Orden &a, const Orden &b) { return a.folio < b.folio; });
    return r;
}

// The order wins when a purchase has both an order and an article. If it names an order but none
// is passed, it falls through to the article and then to unassigned. Whether the order passed is
// the purchase's own is not checked here.
QString destinoCompra(const Compra &c, const std::optional<Orden> &orden)
{
    if (c.ordenId && orden)
        return QLatin1Char('#') + QString::number(orden->folio) + QStringLiteral(" · ") + orden->nombreVehiculo();
    if (c.articuloId)
        return QStringLiteral("Almacén");
    return QStringLiteral("Sin asignar");
}

} // namespace Varteko
