// The store's work orders: their rows, the folio counter, the lists of
// orders, the app keys the upload gives orders and photos, and what each
// order charges and was paid.

#include "AlmacenTaller.h"
#include "AlmacenTallerSql.h"

#include <QUuid>

#include <limits>

namespace Varteko {

using namespace almacenSql;

namespace {
// An order's columns (the signature images last: lists leave them out) and row.
const QString kColOrdenSinFirmas = QStringLiteral(
    "id, folio, claveApp, deAgencia, fechaRecepcion, tipoRaw, estadoRaw, fechaEstado, fechaEstadoReclamo,"
    " clienteNombre, clienteTelefono, clienteCorreo, marca, modelo, anio, version, color, placas, vin,"
    " kmRecepcion, gasolina, fallaReportada, inventario, objetosPersonales, danosVisibles, fechaPromesa,"
    " diagnostico, presupuesto, certificadoTavri, numeroReclamo, estadoReclamoRaw, montoAutorizado,"
    " fechaEntrega, kmEntrega, trabajosRealizados, totalCobrado, recibioNombre, checklistEntrega, tecnico_id");
// Built from the list above, so the two share their positions and differ just in the signatures at
// the end. It has to stay below that list, as constants in one file are initialised in the order
// they are written.
const QString kColOrden = kColOrdenSinFirmas + QStringLiteral(", firmaRecepcion, firmaEntrega");

// Reads a row by a running position, so the statements have to stay in the order of
// kColOrdenSinFirmas. A new column needs the same place in that list, here and in valoresOrden.
Orden ordenDe(const Fila &q, bool conFirmas)
{
    Orden o;
    int i = 0;
    o.id = q.entero(i++);
    o.folio = q.entero(i++);
    o.claveApp = q.texto(i++);
    o.deAgencia = q.entero(i++) != 0;
    o.fechaRecepcion = q.fecha(i++);
    o.tipoRaw = q.titulo<TipoServicio>(i++);
    o.estadoRaw = q.titulo<EstadoOrden>(i++);
    o.fechaEstado = q.fechaOpt(i++);
    o.fechaEstadoReclamo = q.fechaOpt(i++);
    for (QString *t : {&o.clienteNombre, &o.clienteTelefono, &o.clienteCorreo, &o.marca, &o.modelo, &o.anio,
                       &o.version, &o.color, &o.placas, &o.vin})
        *t = q.texto(i++);
    o.kmRecepcion = q.entero(i++);
    o.gasolina = q.real(i++);
    o.fallaReportada = q.texto(i++);
    o.inventario = listaDe(q.texto(i++));
    o.objetosPersonales = q.texto(i++);
    o.danosVisibles = q.texto(i++);
    o.fechaPromesa = q.fechaOpt(i++);
    o.diagnostico = q.texto(i++);
    o.presupuesto = Dinero::centavos(q.entero(i++));
    o.certificadoTavri = q.texto(i++);
    o.numeroReclamo = q.texto(i++);
    o.estadoReclamoRaw = q.titulo<EstadoReclamo>(i++);
    o.montoAutorizado = Dinero::centavos(q.entero(i++));
    o.fechaEntrega = q.fechaOpt(i++);
    o.kmEntrega = q.enteroOpt(i++);
    o.trabajosRealizados = q.texto(i++);
    o.totalCobrado = Dinero::centavos(q.entero(i++));
    o.recibioNombre = q.texto(i++);
    o.checklistEntrega = listaDe(q.texto(i++));
    o.tecnicoId = q.enteroOpt(i++);
    // Without this test a row read with the short list would be asked for two columns it does not
    // have. The signatures then stay empty, so an order read this way must not be passed to
    // guardar, which would write them back as empty.
    if (conFirmas) {
        o.firmaRecepcion = q.bytesOpt(i++);
        o.firmaEntrega = q.bytesOpt(i++);
    }
    return o;
}

// These fix the second argument of ordenDe, giving the one-argument reader that `una` and `todas`
// are called with. Each has to go with its own column list.
constexpr auto ordenCompleta = [](const Fila &q) { return ordenDe(q, true); };
constexpr auto ordenSinFirmas = [](const Fila &q) { return ordenDe(q, false); };

// All the columns of kColOrden in order except the id, which guardar passes apart; the signatures
// come last here too.
QVariantList valoresOrden(const Orden &o)
{
    return {o.folio,
            o.claveApp,
            o.deAgencia,
            aSql(o.fechaRecepcion),
            o.tipoRaw,
            o.estadoRaw,
            aSql(o.fechaEstado),
            aSql(o.fechaEstadoReclamo),
            o.clienteNombre,
            o.clienteTelefono,
            o.clienteCorreo,
            o.marca,
            o.modelo,
            o.anio,
            o.version,
            o.color,
            o.placas,
            o.vin,
            o.kmRecepcion,
            o.gasolina,
            o.fallaReportada,
            aSql(o.inventario),
            o.objetosPersonales,
            o.danosVisibles,
            aSql(o.fechaPromesa),
            o.diagnostico,
            o.presupuesto.enCentavos(),
            o.certificadoTavri,
            o.numeroReclamo,
            o.estadoReclamoRaw,
            o.montoAutorizado.enCentavos(),
            aSql(o.fechaEntrega),
            aSql(o.kmEntrega),
            o.trabajosRealizados,
            o.totalCobrado.enCentavos(),
            o.recibioNombre,
            aSql(o.checklistEntrega),
            aSql(o.tecnicoId),
            aSql(o.firmaRecepcion),
            aSql(o.firmaEntrega)};
}
} // namespace

// Gives the order the next free folio and saves it as new. The folio is the highest of the
// counter, the largest folio in use plus one, and kPrimerFolio. With the counter at 120 and a
// largest folio of 124, the order gets 125 and the counter becomes 126. An id or folio already in
// `datos` is overwritten, and the caller's own copy does not change, so the returned order is the
// one to use.
Orden AlmacenTaller::crearOrden(Orden datos)
{
    transaccion([&] {
        QSqlDatabase base = db();
        QSqlQuery c = leer(base, QStringLiteral("SELECT valor FROM contador WHERE clave = 'folio'"));
        // The counter remembers folios beyond the orders still stored: if it says 130 and the
        // largest left is 124, the next is 130, and the number of a deleted order is not given out
        // again.
        qint64 siguiente = c.next() ? c.value(0).toLongLong() : kPrimerFolio;
        QSqlQuery m = leer(base, QStringLiteral("SELECT MAX(folio) FROM orden"));
        // MAX over an empty table still returns a row, holding NULL, hence the second test.
        if (m.next() && !m.value(0).isNull())
            siguiente = std::max(siguiente, m.value(0).toLongLong() + 1);
        siguiente = std::max(siguiente, kPrimerFolio);
        // Set to 0 so that a copy of a stored order is saved as a new row and does not overwrite
        // the first.
        datos.id = 0;
        datos.folio = siguiente;
        guardar(datos);
        // Creates the counter on the first order and updates it from then on. It is written in the
        // same transaction as the order, so the folio and the counter move together.
        QSqlQuery u = preparar(base,
                               QStringLiteral("INSERT INTO contador (clave, valor) VALUES ('folio', ?)"
                                              " ON CONFLICT(clave) DO UPDATE SET valor = excluded.valor"),
                               {siguiente + 1});
        ejecutar(u);
    });
    return datos;
}

// Checks the order before opening the transaction, so a refused one writes nothing. The whole row
// is written, signatures included: pass an order read by orden() or ordenPorFolio(), not one from
// the lists, whose missing fields would replace the stored ones.
void AlmacenTaller::guardar(Orden &orden)
{
    if (!orden.fechaRecepcion.isValid())
        throw ErrorTaller(QStringLiteral("La orden no tiene fecha de recepción."));
    // The level is a fraction from 0 to 1, both ends allowed. NaN needs the isfinite test, since
    // it is neither below 0 nor above 1.
    if (!std::isfinite(orden.gasolina) || orden.gasolina < 0 || orden.gasolina > 1)
        throw ErrorTaller(QStringLiteral("El nivel de gasolina debe estar entre vacío y lleno."));
    transaccion([&] {
        QStringList cols = columnas(kColOrden);
        guardarFila(db(), "orden", orden.id, cols, valoresOrden(orden));
    });
}

std::optional<Orden> AlmacenTaller::orden(qint64 id) const
{
    return una<Orden>(db(), QStringLiteral("SELECT %1 FROM orden WHERE id = ?").arg(kColOrden), {id}, ordenCompleta);
}

std::optional<Orden> AlmacenTaller::ordenPorFolio(qint64 folio) const
{
    return una<Orden>(db(), QStringLiteral("SELECT %1 FROM orden WHERE folio = ?").arg(kColOrden), {folio},
                      ordenCompleta);
}

// Newest first, with the id deciding between orders of the same date. The signatures are left
// empty.
QList<Orden> AlmacenTaller::ordenes() const
{
    return todas<Orden>(db(),
                        QStringLiteral("SELECT %1 FROM orden ORDER BY fechaRecepcion DESC, id DESC")
                            .arg(kColOrdenSinFirmas),
                        {}, ordenSinFirmas);
}

QList<Orden> AlmacenTaller::ordenesDeTecnico(qint64 tecnicoId) const
{
    return todas<Orden>(db(),
                        QStringLiteral("SELECT %1 FROM orden WHERE tecnico_id = ? ORDER BY folio")
                            .arg(kColOrdenSinFirmas),
                        {tecnicoId}, ordenSinFirmas);
}

QList<Orden> AlmacenTaller::ordenesParaLista() const
{
    QList<Orden> r;
    r.reserve(contarOrdenes());
    // emplace_back returns the new element, which the other overload fills before asking for the
    // next, so no reference is kept while the list grows.
    ordenesParaLista([&]() -> Orden & { return r.emplace_back(); });
    return r;
}

// Reads just the columns a list shows and leaves the other fields of each Orden as `nueva` gave
// them. The positions below belong to this query and not to kColOrden.
void AlmacenTaller::ordenesParaLista(const std::function<Orden &()> &nueva) const
{
    Fila q(db(), QStringLiteral("SELECT id, folio, fechaRecepcion, tipoRaw, estadoRaw, fechaEstado, estadoReclamoRaw,"
                                " fechaEstadoReclamo, clienteNombre, clienteTelefono, marca, modelo, anio, placas, vin,"
                                " fechaPromesa, tecnico_id, numeroReclamo FROM orden"
                                " ORDER BY fechaRecepcion DESC, id DESC"));
    while (q.siguiente()) {
        Orden &o = nueva();
        o.id = q.entero(0);
        o.folio = q.entero(1);
        o.fechaRecepcion = q.fecha(2);
        o.tipoRaw = q.titulo<TipoServicio>(3);
        o.estadoRaw = q.titulo<EstadoOrden>(4);
        o.fechaEstado = q.fechaOpt(5);
        o.estadoReclamoRaw = q.titulo<EstadoReclamo>(6);
        o.fechaEstadoReclamo = q.fechaOpt(7);
        o.clienteNombre = q.texto(8);
        o.clienteTelefono = q.texto(9);
        o.marca = q.texto(10);
        o.modelo = q.texto(11);
        o.anio = q.texto(12);
        o.placas = q.texto(13);
        o.vin = q.texto(14);
        o.fechaPromesa = q.fechaOpt(15);
        o.tecnicoId = q.enteroOpt(16);
        o.numeroReclamo = q.texto(17);
    }
}

int AlmacenTaller::contarOrdenes() const
{
    Fila q(db(), QStringLiteral("SELECT COUNT(*) FROM orden"));
    return q.siguiente() ? int(q.entero(0)) : 0;
}

void AlmacenTaller::eliminarOrden(qint64 id) { eliminarDe("orden", id); }

namespace {
// Returns the app key of each order or photo, making one where there is none. A key already stored
// is kept, so asking again gives the same answer. Ids that no longer exist are missing from the
// result, so look a key up before relying on it.
QHash<qint64, QString> asignarClaves(const QSqlDatabase &db, const char *tabla, const QList<qint64> &ids)
{
    QHash<qint64, QString> r;
    r.reserve(ids.size());
    // The table name is put into the text because SQL cannot bind a name; the callers pass the
    // fixed "orden" and "foto".
    QSqlQuery u = preparar(db, QStringLiteral("UPDATE %1 SET claveApp = ? WHERE id = ?").arg(QLatin1String(tabla)));
    // The 0 only fills the parameter until the loop binds each real id, so one prepared query
    // serves the whole list.
    Fila q(db, QStringLiteral("SELECT claveApp FROM %1 WHERE id = ?").arg(QLatin1String(tabla)), {qint64(0)});
    for (const qint64 id : ids) {
        q.ligar(id);
        if (!q.siguiente())
            continue; // deleted meanwhile
        QString clave = q.texto(0);
        if (clave.isEmpty()) {
            clave = QUuid::createUuid().toString(QUuid::WithoutBraces).toLower();
            u.bindValue(0, clave);
            u.bindValue(1, id);
            ejecutar(u);
        }
        r.insert(id, clave);
    }
    return r;
}
} // namespace

QHash<qint64, QString> AlmacenTaller::asignarClavesOrdenes(const QList<qint64> &ids)
{
    QHash<qint64, QString> r;
    transaccion([&] { r = asignarClaves(db(), "orden", ids); }, kNoSeGuardo, false);
    return r;
}

QHash<qint64, QString> AlmacenTaller::asignarClavesFotos(const QList<qint64> &ids)
{
    QHash<qint64, QString> r;
    transaccion([&] { r = asignarClaves(db(), "foto", ids); }, kNoSeGuardo, false);
    return r;
}

void AlmacenTaller::setDeAgencia(qint64 ordenId, bool deAgencia)
{
    // Every upload cycle reports the flag: only a real change is written and
    // announced (an announced save schedules the next cycle, so announcing an
    // unchanged flag would upload forever).
    bool cambio = false;
    transaccion(
        [&] {
            // IS NOT also matches a flag that is NULL, which <> would never do. An unchanged flag
            // or an unknown order affects no rows, and `cambio` stays false.
            QSqlQuery q = preparar(db(), QStringLiteral("UPDATE orden SET deAgencia = ? WHERE id = ? AND deAgencia IS NOT ?"),
                                   {deAgencia, ordenId, deAgencia});
            ejecutar(q);
            cambio = q.numRowsAffected() > 0;
        },
        kNoSeGuardo, false);
    // Emitted after the transaction, so a listener that reads the order finds the new flag.
    if (cambio)
        emit guardado();
}

// Groups the photo keys by order. A photo may hang from the order itself or from one of its parts;
// COALESCE takes the photo's own order first and the part's otherwise. The LEFT JOIN keeps photos
// that have no part, and those that lead to no order are left out.
QHash<qint64, QStringList> AlmacenTaller::clavesFotosPorOrden() const
{
    QHash<qint64, QStringList> r;
    Fila q(db(), QStringLiteral("SELECT COALESCE(f.orden_id, p.orden_id), f.claveApp FROM foto f"
                                            " LEFT JOIN pieza p ON f.pieza_id = p.id"
                                            " WHERE COALESCE(f.orden_id, p.orden_id) IS NOT NULL"));
    while (q.siguiente())
        r[q.entero(0)].append(q.texto(1));
    return r;
}

namespace {
// Adds quantity × unit price (rounded once, half away from zero, to the
// centavo) to `suma`; a line or a sum that does not fit leaves it empty.
void sumarLinea(std::optional<Dinero> &suma, __int128 milesimas, qint64 unitario)
{
    // Once empty, the sum stays empty, so later lines cannot hide an earlier overflow behind a
    // figure that looks complete.
    if (!suma)
        return;
    // Thousandths times centavos can exceed 64 bits, so the product is made in 128.
    const __int128 p = milesimas * unitario;
    // Division cuts towards zero, so negative lines are rounded as positive ones and negated: 1500
    // × 333 = 499500 gives 500, and -499500 gives -500, where adding 500 directly would give -499.
    const __int128 linea = p >= 0 ? (p + 500) / 1000 : -((-p + 500) / 1000);
    qint64 r = 0;
    // The range is tested first, because the cast in the addition is exact only for a line that
    // fits in 64 bits.
    if (linea > std::numeric_limits<qint64>::max() || linea < std::numeric_limits<qint64>::min()
        || __builtin_add_overflow(suma->enCentavos(), qint64(linea), &r))
        suma.reset();
    else
        suma = Dinero::centavos(r);
}

// The stored payer title read as `pagadorDeTitulo` reads it (0 customer, 1 Tavri, 2 dealership).
constexpr auto kPagadorSql = "CASE pagadorRaw WHEN 'Tavri' THEN 1 WHEN 'Agencia' THEN 2 ELSE 0 END = ?";
// Stops the build if the enum is renumbered, since the SQL above has 0, 1 and 2 written into it.
static_assert(int(Pagador::cliente) == 0 && int(Pagador::tavri) == 1 && int(Pagador::agencia) == 2);
} // namespace

// Adds up, for one payer, what each order charges (`venta`) and what was paid (`pagado`). Each
// table is read once for all orders and its lines are added in memory, which avoids a set of
// queries per order. An order without lines for this payer has no entry in the result.
QHash<qint64, TotalesOrden> AlmacenTaller::totalesDeOrdenes(Pagador pagador) const
{
    QHash<qint64, TotalesOrden> r;
    r.reserve(contarOrdenes());
    const QVariantList quien{int(pagador)};
    const QString filtro = QStringLiteral(" WHERE orden_id IS NOT NULL AND ") + QLatin1String(kPagadorSql);
    // Purchase lines (cancelled ones left out), stock used (its quantity is negative), labour.
    Fila q(db(), QStringLiteral("SELECT orden_id, cantidad, precioUnitario FROM compra") + filtro
                     + QStringLiteral(" AND estadoRaw <> 'Cancelada'"),
           quien);
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].venta, q.entero(1), q.entero(2));
    q = Fila(db(), QStringLiteral("SELECT orden_id, cantidad, precioUnitario FROM movimiento") + filtro, quien);
    // Widened before the sign is turned, so even the lowest 64-bit value can be negated. A use of
    // -2000 at 15000 centavos adds 30000 to the sale, and a positive movement on an order would
    // lower it.
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].venta, -__int128(q.entero(1)), q.entero(2));
    q = Fila(db(), QStringLiteral("SELECT orden_id, horas, tarifaHora FROM trabajo") + filtro, quien);
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].venta, q.entero(1), q.entero(2));
    q = Fila(db(), QStringLiteral("SELECT orden_id, monto FROM pago") + filtro, quien);
    // A quantity of 1000 thousandths is one unit, so the amount goes in unchanged and still gets
    // the overflow check.
    while (q.siguiente())
        sumarLinea(r[q.entero(0)].pagado, 1000, q.entero(1));
    // What the customer paid at delivery counts as the customer's payment.
    if (pagador == Pagador::cliente) {
        // Leaving out zeros keeps orders with nothing collected from getting an entry just for
        // this.
        q = Fila(db(), QStringLiteral("SELECT id, totalCobrado FROM orden WHERE totalCobrado <> 0"), {});
        while (q.siguiente())
            sumarLinea(r[q.entero(0)].pagado, 1000, q.entero(1));
    }
    return r;
}

} // namespace Varteko
