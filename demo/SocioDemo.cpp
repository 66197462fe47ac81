// Demo partner panel for the token "socio-token-demo" (socio@demo.mx): his
// cars on consignment, for sale and sold, with their expenses; earnings by
// month and by seller; the performance breakdowns; his account with sales and
// payments; and his notices. Payments, account data, prices and read notices
// change the state for the rest of the run, and the panel is recomputed from
// it on every request. Photos are small generated images.

#include "CatalogoDemoInterno.h"
#include "ServidorDemo.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>
#include <optional>

namespace {
using catalogo_demo::json;

// Sign-in hands out this token and autorizado() compares the header with it. It stays the same for
// the whole run, so ending a session depends on the flag in SesionSocio.
const QByteArray kToken = "socio-token-demo";



// The conversion to UTC has to come before the formatting, because the Z in the pattern is literal
// text and would otherwise label a local hour as UTC.
QString isoSegundos(const QDateTime &t)
{
    return t.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

// Money of the demo in whole cents; it travels as a JSON number of pesos.
using Dinero = qint64;

double num(Dinero d)
{
    return double(d) / 100.0;
}

QJsonValue numero(const std::optional<Dinero> &d)
{
    return d ? QJsonValue(num(*d)) : QJsonValue(QJsonValue::Null);
}

Dinero pesos(qint64 entero)
{
    return entero * 100;
}

// A money member of a request: a JSON number, or null when `nulo` is allowed.
std::optional<std::optional<Dinero>> leerMonto(const QJsonObject &o, const char *clave, bool nulo)
{
    // Two levels of optional separate the outcomes: an empty outer one is a refusal, a filled
    // outer with an empty inner is an accepted null. A missing member reads as undefined, not
    // null, so it is refused even with `nulo`.
    const QJsonValue v = o.value(QLatin1String(clave));
    if (nulo && v.isNull())
        return std::optional<Dinero>();
    // The negated comparison also turns away a value that is not a number. The ceiling of 1e12
    // pesos is 1e14 cents, well inside a qint64.
    if (!v.isDouble() || !(v.toDouble() >= 0) || v.toDouble() > 1e12)
        return std::nullopt;
    // Rounding matters because decimals are not exact in binary: 0.29 * 100 comes out just under
    // 29 and truncation would lose a cent. An amount such as 0.004 becomes 0 here, so callers that
    // need a positive amount test after this step.
    return std::optional<Dinero>(qRound64(v.toDouble() * 100));
}

// Counts calendar days back from today's date in Chihuahua and sets the hour there, so the sample
// data keeps its age whatever day the demo runs. haceDias(12, 13) is 13:00 twelve dates ago, or
// 19:00 UTC at an offset of -6.
QDateTime haceDias(int dias, int hora = 12)
{
    const QTimeZone zona("America/Chihuahua");
    const QDate hoy = QDateTime::currentDateTimeUtc().toTimeZone(zona).date();
    return QDateTime(hoy.addDays(-dias), QTime(hora, 0), zona.isValid() ? zona : QTimeZone(-6 * 3600)).toUTC();
}

struct Gasto
{
    QString concepto;
    QString categoria;
    Dinero monto;
    QDateTime fecha;
};

// A car with the figures that follow from it. An empty optional means not known yet, which differs
// from zero. The derived amounts are worked out on each call, so a changed cost, commission or
// price needs no refresh.
struct Unidad
{
    QString id;
    QString ref;
    QString marca;
    QString modelo;
    int anio = 0;
    QString version;
    QString vin;
    int kilometraje = 0;
    QString color;
    QString transmision;
    QString combustible;
    QString ubicacion;
    int vistas = 0;
    int contactos = 0;
    QDateTime altaEn;
    int fotos = 0;
    Dinero precioLista;
    std::optional<Dinero> precioOferta;
    std::optional<Dinero> costoReal;
    std::optional<Dinero> comision;
    // Sale
    std::optional<Dinero> precioVenta;
    std::optional<QDateTime> fechaVenta;
    std::optional<QString> vendidoPor;
    QList<Gasto> gastos;

    bool vendida() const { return fechaVenta.has_value(); }
    QString titulo() const { return QStringLiteral("%1 %2 %3").arg(marca, modelo).arg(anio); }
    Dinero totalGastos() const
    {
        Dinero t = 0;
        for (const Gasto &g : gastos)
            t += g.monto;
        return t;
    }
    // Unknown while the cost is, even if there are expenses. For veh-003 as seeded: 250000 + 3850
    // + 1200 = 255050.
    std::optional<Dinero> inversion() const
    {
        return costoReal ? std::optional<Dinero>(*costoReal + totalGastos()) : std::nullopt;
    }
    // What the sale leaves the partner: price less commission and expenses.
    std::optional<Dinero> leCorresponde() const
    {
        if (!vendida() || !precioVenta)
            return std::nullopt;
        // A missing commission counts as zero, so the figure is higher until it is entered;
        // cuenta() counts those sales apart. For veh-015: 245000 - 7350 - 6350.75 = 231299.25.
        return *precioVenta - comision.value_or(0) - totalGastos();
    }
    // Needs both the sale price and the cost: 231299.25 - 198000 = 33299.25 for veh-015. The
    // expenses are already out of leCorresponde(), so subtracting inversion() here would count
    // them twice.
    std::optional<Dinero> ganancia() const
    {
        const auto recibe = leCorresponde();
        return recibe && costoReal ? std::optional<Dinero>(*recibe - *costoReal) : std::nullopt;
    }
    std::optional<Dinero> gananciaEstimada() const
    {
        if (vendida() || !costoReal)
            return std::nullopt;
        // The offer replaces the list price when there is one, and the commission takes no part in
        // the estimate. For veh-003: 279900 - 250000 - 5050 = 24850.
        return precioOferta.value_or(precioLista) - *costoReal - totalGastos();
    }
    // Counts date changes between entry and sale, not full spans of 24 hours: in 75 days ago and
    // sold 12 days ago makes 63.
    std::optional<int> diasParaVender() const
    {
        return fechaVenta ? std::optional<int>(int(altaEn.daysTo(*fechaVenta))) : std::nullopt;
    }
    QStringList faltan() const
    {
        QStringList f;
        if (!costoReal)
            f << QStringLiteral("Costo real");
        if (vendida() && !precioVenta)
            f << QStringLiteral("Precio de venta");
        if (vendida() && !comision)
            f << QStringLiteral("Comisión");
        return f;
    }
};

struct Pago
{
    QString id;
    QDateTime fecha;
    QString concepto;
    Dinero monto;
    QString registradoPor;
};

struct Aviso
{
    QString id;
    QString tipo;
    QString titulo;
    QString cuerpo;
    std::optional<QString> vehiculoId;
    QDateTime createdAt;
    std::optional<QDateTime> leidoEn;
};

// One group of a breakdown, added up sale by sale.
struct Acumulado
{
    int cantidad = 0;
    Dinero ventas = 0;
    Dinero ganancia = 0;
    Dinero inversion = 0;
    int dias = 0;
    int conDias = 0;

    // Unknown amounts add zero while the sale still counts in `cantidad`. An average per car is
    // therefore right only if the caller leaves out the sales without a known profit, as the
    // performance breakdowns in panel() do.
    void sumar(const Unidad &u)
    {
        ++cantidad;
        ventas += u.precioVenta.value_or(0);
        ganancia += u.ganancia().value_or(0);
        inversion += u.inversion().value_or(0);
        if (const auto d = u.diasParaVender()) {
            dias += *d;
            ++conDias;
        }
    }
};

// Holds the partner's data and works out the answers from it. The constructor seeds the lists, and
// the methods that store a request check all of it before changing anything. No lock guards the
// lists, so calls must not overlap.
class Panel
{
public:
    Panel(ServidorPrueba &servidor) : m_servidor(servidor) { sembrar(); }

    // With `desde`, older sales drop out of the car list, the sales totals and the breakdowns.
    // Unsold cars stay whatever the date, and a sale on `desde` itself, by its UTC date, stays
    // too.
    QJsonObject panel(const std::optional<QDate> &desde) const
    {
        QList<const Unidad *> visibles;
        QList<const Unidad *> vendidas;
        for (const Unidad &u : m_unidades) {
            if (u.vendida() && desde && u.fechaVenta->date() < *desde)
                continue;
            visibles << &u;
            if (u.vendida())
                vendidas << &u;
        }

        QJsonObject resumen;
        int enInventario = 0;
        Dinero invertido = 0, totalVentas = 0, totalCosto = 0, totalGastos = 0, totalComisiones = 0, gananciaReal = 0;
        int conGanancia = 0, incompletas = 0, dias = 0, conDias = 0;
        // Runs over all the cars, since stock does not depend on `desde`. A car without a cost
        // adds nothing to the money: as seeded, 255050 + 0 + 223050 = 478100 for 3 cars.
        for (const Unidad &u : m_unidades)
            if (!u.vendida()) {
                ++enInventario;
                invertido += u.inversion().value_or(0);
            }
        // The totals add what is known of each sale, while the real profit takes only complete
        // ones, so they need not agree. As seeded, veh-019 brings 151000 in sales but has no cost,
        // and counts in `incompletas`.
        for (const Unidad *u : vendidas) {
            totalVentas += u->precioVenta.value_or(0);
            totalCosto += u->costoReal.value_or(0);
            totalGastos += u->totalGastos();
            totalComisiones += u->comision.value_or(0);
            if (const auto g = u->ganancia()) {
                gananciaReal += *g;
                ++conGanancia;
            } else {
                ++incompletas;
            }
            if (const auto d = u->diasParaVender()) {
                dias += *d;
                ++conDias;
            }
        }
        // The average divides whole numbers (125 days over 2 sales give 62) and is null when there
        // are no sales, which also avoids a division by zero.
        resumen = {{"enInventario", enInventario},
                   {"vendidas", int(vendidas.size())},
                   {"invertidoEnInventario", num(invertido)},
                   {"totalVentas", num(totalVentas)},
                   {"totalCosto", num(totalCosto)},
                   {"totalGastos", num(totalGastos)},
                   {"totalComisiones", num(totalComisiones)},
                   {"gananciaReal", num(gananciaReal)},
                   {"ventasConGanancia", conGanancia},
                   {"unidadesIncompletas", incompletas},
                   {"diasPromedioParaVender", conDias ? QJsonValue(dias / conDias) : QJsonValue(QJsonValue::Null)}};

        QJsonArray unidades;
        for (const Unidad *u : visibles)
            unidades.append(unidadJson(*u));

        // Indexing the map creates a group of zeros the first time a key appears, and the map
        // keeps the groups sorted by that key.
        auto agrupar = [&](auto clave) {
            QMap<QString, Acumulado> grupos;
            for (const Unidad *u : vendidas)
                grupos[clave(*u)].sumar(*u);
            return grupos;
        };
        auto grupos = [](const QMap<QString, Acumulado> &m) {
            QJsonArray r;
            for (auto it = m.begin(); it != m.end(); ++it)
                r.append(QJsonObject{{"nombre", it.key()},
                                     {"cantidad", it->cantidad},
                                     {"ventas", num(it->ventas)},
                                     {"ganancia", num(it->ganancia)}});
            return r;
        };
        // A performance breakdown counts only the sales whose profit is
        // known, as the real profit does, and lists the groups from the one
        // that leaves the most per car down (equal ones by name).
        auto rendimientos = [&](auto clave) {
            QMap<QString, Acumulado> m;
            // Skipping sales without a profit also ensures that a group exists only with at least
            // one sale, so the division by `cantidad` below has no zero divisor.
            for (const Unidad *u : vendidas)
                if (u->ganancia())
                    m[clave(*u)].sumar(*u);
            struct Fila
            {
                QJsonObject o;
                Dinero promedio;
            };
            QList<Fila> filas;
            for (auto it = m.begin(); it != m.end(); ++it) {
                const Dinero promedio = qRound64(double(it->ganancia) / it->cantidad);
                QJsonObject o{{"nombre", it.key()},
                              {"cantidad", it->cantidad},
                              {"ganancia", num(it->ganancia)},
                              {"gananciaPromedio", num(promedio)}};
                // A percentage with two decimals: 25 earned on 300 is 0.08333, then 833 after
                // multiplying and rounding, and finally 8.33. The investment can be zero, since a
                // cost of 0 is accepted, and then there is no percentage to give.
                o.insert("rendimientoPct", it->inversion == 0
                                               ? QJsonValue(QJsonValue::Null)
                                               : QJsonValue(qRound(num(it->ganancia) / num(it->inversion) * 10000) / 100.0));
                o.insert("diasPromedio", it->conDias ? QJsonValue(it->dias / it->conDias) : QJsonValue(QJsonValue::Null));
                filas.append({o, promedio});
            }
            // The sort must be stable: the rows arrive from the map in name order, and that order
            // is what settles equal averages.
            std::stable_sort(filas.begin(), filas.end(), [](const Fila &a, const Fila &b) { return a.promedio > b.promedio; });
            QJsonArray r;
            for (const Fila &f : std::as_const(filas))
                r.append(f.o);
            return r;
        };
        // The month is taken at a fixed offset of -6 hours, so a sale at 03:00 UTC on the first
        // falls in the month before. Written year first, the months sort by date as plain text.
        const auto porMes = agrupar([](const Unidad &u) {
            return u.fechaVenta->toTimeZone(QTimeZone(-6 * 3600)).date().toString(QStringLiteral("yyyy-MM"));
        });
        const auto vendedor = [](const Unidad &u) { return u.vendidoPor.value_or(QStringLiteral("Sin vendedor")); };
        const auto porVendedor = agrupar(vendedor);
        const QJsonObject analisis{
            {"marca", rendimientos([](const Unidad &u) { return u.marca; })},
            {"modelo", rendimientos([](const Unidad &u) { return u.marca + QLatin1Char(' ') + u.modelo; })},
            {"anio", rendimientos([](const Unidad &u) { return QString::number(u.anio); })},
            {"precio", rendimientos([](const Unidad &u) {
                 // Both limits belong to the middle bracket: 200000 and 350000 go there, and
                 // 350000.01 goes to the last. The day brackets below treat 30 and 60 the same
                 // way.
                 const Dinero p = u.precioVenta.value_or(0);
                 if (p < pesos(200000))
                     return QStringLiteral("Menos de $200 mil");
                 if (p <= pesos(350000))
                     return QStringLiteral("$200 mil a $350 mil");
                 return QStringLiteral("Más de $350 mil");
             })},
            {"tiempo", rendimientos([](const Unidad &u) {
                 const int d = u.diasParaVender().value_or(0);
                 if (d < 30)
                     return QStringLiteral("Menos de 30 días");
                 if (d <= 60)
                     return QStringLiteral("30 a 60 días");
                 return QStringLiteral("Más de 60 días");
             })},
            {"vendedor", rendimientos(vendedor)},
        };

        QMap<QString, Dinero> porCategoria;
        for (const Unidad *u : visibles)
            for (const Gasto &g : u->gastos)
                porCategoria[g.categoria] += g.monto;
        QJsonArray gastosPorCategoria;
        for (auto it = porCategoria.begin(); it != porCategoria.end(); ++it)
            gastosPorCategoria.append(QJsonObject{{"categoria", it.key()}, {"monto", num(*it)}});

        // cuenta() takes no date: the balance depends on all the sales and payments, so starting
        // at `desde` would give a different one.
        return {{"socio", QJsonObject{{"nombre", "Socio Demo"}, {"empresa", "Autos Demo Chihuahua"}}},
                {"resumen", resumen},
                {"porMes", grupos(porMes)},
                {"porVendedor", grupos(porVendedor)},
                {"unidades", unidades},
                {"analisis", analisis},
                {"gastosPorCategoria", gastosPorCategoria},
                {"cuenta", cuenta()}};
    }

    QJsonObject avisos() const
    {
        QJsonArray lista;
        int sinLeer = 0;
        // Notices are stored oldest first, so walking backwards lists the newest first. New ones
        // have to be appended in order of date, because nothing here sorts by `createdAt`.
        for (auto it = m_avisos.rbegin(); it != m_avisos.rend(); ++it) {
            QJsonObject o{{"id", it->id},
                          {"tipo", it->tipo},
                          {"titulo", it->titulo},
                          {"cuerpo", it->cuerpo},
                          {"createdAt", isoSegundos(it->createdAt)},
                          {"leidoEn", it->leidoEn ? QJsonValue(isoSegundos(*it->leidoEn)) : QJsonValue(QJsonValue::Null)}};
            if (it->vehiculoId)
                o.insert("vehiculoId", *it->vehiculoId);
            if (!it->leidoEn)
                ++sinLeer;
            lista.append(o);
        }
        return {{"sinLeer", sinLeer}, {"avisos", lista}};
    }

    void marcarLeidos()
    {
        for (Aviso &a : m_avisos)
            if (!a.leidoEn)
                a.leidoEn = QDateTime::currentDateTimeUtc();
    }

    RespuestaPrueba registrarPago(const QJsonObject &cuerpo)
    {
        const auto monto = leerMonto(cuerpo, "monto", false);
        const QString textoFecha = cuerpo.value("fecha").toString();
        const QDateTime fecha = QDateTime::fromString(textoFecha, Qt::ISODate);
        // The amount is tested after rounding to cents, so 0.004 is refused as zero. The tests
        // must keep this order: the outer and the inner optional have to be filled before the
        // double dereference.
        if (!monto || !*monto || **monto == 0)
            return catalogo_demo::error(400, QStringLiteral("El monto debe ser mayor que cero."));
        // Requires the Z because ISO text without a zone is read as the computer's local time,
        // which would shift the payment. A missing date is already invalid.
        if (!fecha.isValid() || !textoFecha.endsWith(QLatin1Char('Z')))
            return catalogo_demo::error(400, QStringLiteral("La fecha del pago no es válida."));
        const QString nota = cuerpo.value("nota").toString().trimmed();
        // The counter starts at the last seeded number and only goes up, so the first new payment
        // is pago-4 and a deleted id is not used again. The SOCIO mark is what lets eliminarPago()
        // remove it later.
        m_pagos.append({QStringLiteral("pago-%1").arg(++m_siguientePago), fecha.toUTC(),
                        nota.isEmpty() ? QStringLiteral("Pago recibido") : nota, **monto, QStringLiteral("SOCIO")});
        return RespuestaPrueba::json(R"({"ok":true})", 201);
    }

    RespuestaPrueba eliminarPago(const QString &id)
    {
        for (qsizetype i = 0; i < m_pagos.size(); ++i) {
            if (m_pagos[i].id != id)
                continue;
            if (m_pagos[i].registradoPor != QLatin1String("SOCIO"))
                return catalogo_demo::error(403, QStringLiteral("Ese pago lo registró la agencia; pídele que lo corrija."));
            m_pagos.removeAt(i);
            return RespuestaPrueba::json(R"({"ok":true})");
        }
        return catalogo_demo::error(404, QStringLiteral("No se encontró el pago."));
    }

    RespuestaPrueba guardarCuenta(const QString &unidadId, const QJsonObject &cuerpo)
    {
        Unidad *u = buscar(unidadId);
        if (!u)
            return catalogo_demo::error(404, QStringLiteral("No se encontró la unidad."));
        const auto costo = leerMonto(cuerpo, "costoReal", true);
        const auto comision = leerMonto(cuerpo, "comision", true);
        // Both members are checked before either is stored, so a refused request leaves the car as
        // it was. Each must be present; null is the way to say that an amount is unknown, and it
        // clears the stored one.
        if (!cuerpo.contains("costoReal") || !cuerpo.contains("comision") || !costo || !comision)
            return catalogo_demo::error(400, QStringLiteral("El costo y la comisión deben ser números o quedar vacíos."));
        u->costoReal = *costo;
        u->comision = *comision;
        return RespuestaPrueba::json(R"({"ok":true})");
    }

    RespuestaPrueba guardarPrecio(const QString &unidadId, const QJsonObject &cuerpo)
    {
        Unidad *u = buscar(unidadId);
        if (!u)
            return catalogo_demo::error(404, QStringLiteral("No se encontró la unidad."));
        if (u->vendida())
            return catalogo_demo::error(400, QStringLiteral("La unidad ya se vendió; su precio ya no cambia."));
        const auto lista = leerMonto(cuerpo, "precioLista", false);
        const auto oferta = leerMonto(cuerpo, "precioOferta", true);
        if (!lista || !*lista || **lista == 0 || !cuerpo.contains("precioOferta") || !oferta)
            return catalogo_demo::error(400, QStringLiteral("Indica un precio de lista válido."));
        // Compares the two new prices in cents, not the stored ones. Against a list price of
        // 289900, an offer of 289899.99 passes and 289900 does not; a null offer skips the test
        // and removes the current one.
        if (*oferta && !(**oferta < **lista))
            return catalogo_demo::error(400, QStringLiteral("La oferta debe ser menor que el precio de lista."));
        u->precioLista = **lista;
        u->precioOferta = *oferta;
        return RespuestaPrueba::json(R"({"ok":true})");
    }

private:
    // The pointer is for use within the same request: adding to m_unidades could move the cars and
    // leave it dangling. An unknown id gives null.
    Unidad *buscar(const QString &id)
    {
        for (Unidad &u : m_unidades)
            if (u.id == id)
                return &u;
        return nullptr;
    }

    QJsonObject unidadJson(const Unidad &u) const
    {
        QJsonArray fotos;
        // Photo numbers start at 1, and the photo route reads them back from the file name. A car
        // with no photos, such as the generated earlier sales, gets an empty list.
        for (int n = 1; n <= u.fotos; ++n) {
            const QString base = m_servidor.base() + QStringLiteral("/demo/socio/fotos/") + u.id + QLatin1Char('/');
            fotos.append(QJsonObject{{"url", base + QString::number(n) + QStringLiteral(".bmp")},
                                     {"miniatura", base + QString::number(n) + QStringLiteral("-mini.bmp")}});
        }
        QJsonObject ficha{{"version", u.version},
                          {"kilometraje", u.kilometraje},
                          {"color", u.color},
                          {"transmision", u.transmision},
                          {"combustible", u.combustible},
                          {"ubicacion", u.vendida() ? QStringLiteral("EN_SUCURSAL") : u.ubicacion},
                          {"vistas", u.vistas},
                          {"contactos", u.contactos},
                          {"fotos", fotos}};
        if (!u.vendida())
            ficha.insert("diasEnInventario", int(u.altaEn.daysTo(QDateTime::currentDateTimeUtc())));

        QJsonArray gastos;
        for (const Gasto &g : u.gastos)
            gastos.append(QJsonObject{{"concepto", g.concepto},
                                      {"categoria", g.categoria},
                                      {"monto", num(g.monto)},
                                      {"fecha", isoSegundos(g.fecha)}});
        QJsonObject o{{"ficha", ficha},
                      {"vin", u.vin},
                      {"id", u.id},
                      {"ref", u.ref},
                      {"titulo", u.titulo() + QLatin1Char(' ') + u.version},
                      {"estado", u.vendida() ? QStringLiteral("VENDIDO") : QStringLiteral("DISPONIBLE")},
                      {"costoReal", numero(u.costoReal)},
                      {"comision", numero(u.comision)},
                      {"gastos", gastos},
                      {"totalGastos", num(u.totalGastos())},
                      {"inversion", numero(u.inversion())},
                      {"faltan", QJsonArray::fromStringList(u.faltan())}};
        // The price, the partner's share and the profit can be null here, but not the date, since
        // it is what marks the car as sold. A missing seller is left out instead of sent as null.
        if (u.vendida()) {
            o.insert("precioVenta", numero(u.precioVenta));
            o.insert("fechaVenta", isoSegundos(*u.fechaVenta));
            if (u.vendidoPor)
                o.insert("vendidoPor", *u.vendidoPor);
            o.insert("leCorresponde", numero(u.leCorresponde()));
            o.insert("ganancia", numero(u.ganancia()));
        } else {
            o.insert("precioLista", num(u.precioLista));
            o.insert("precioOferta", numero(u.precioOferta));
            o.insert("precioPublicado", num(u.precioOferta.value_or(u.precioLista)));
            o.insert("gananciaEstimada", numero(u.gananciaEstimada()));
        }
        return o;
    }

    // Sales raise what is owed to the partner and payments lower it. The lines are collected first
    // and sorted by date before the running balance is added, which depends on their order.
    QJsonObject cuenta() const
    {
        struct Mov
        {
            QJsonObject o;
            QDateTime fecha;
            Dinero efecto;
        };
        QList<Mov> movs;
        Dinero corresponde = 0, pagado = 0;
        int sinPrecio = 0, sinComision = 0;
        for (const Unidad &u : m_unidades) {
            if (!u.vendida())
                continue;
            // Counted before the price is looked at, so a sale lacking both adds to the two
            // counters. Without a commission the sale still enters the statement, with zero
            // deducted.
            if (!u.comision)
                ++sinComision;
            const auto monto = u.leCorresponde();
            if (!monto) {
                ++sinPrecio;
                continue;
            }
            corresponde += *monto;
            movs.append({QJsonObject{{"tipo", "VENTA"},
                                     {"id", u.id},
                                     {"fecha", isoSegundos(*u.fechaVenta)},
                                     {"concepto", u.titulo()},
                                     {"monto", num(*monto)}},
                         *u.fechaVenta, *monto});
        }
        for (const Pago &p : m_pagos) {
            pagado += p.monto;
            movs.append({QJsonObject{{"tipo", "PAGO"},
                                     {"id", p.id},
                                     {"fecha", isoSegundos(p.fecha)},
                                     {"concepto", p.concepto},
                                     {"monto", num(p.monto)},
                                     {"registradoPor", p.registradoPor}},
                         p.fecha, -p.monto});
        }
        // At equal times the stable sort keeps sales before payments, the order in which they were
        // collected.
        std::stable_sort(movs.begin(), movs.end(), [](const Mov &a, const Mov &b) { return a.fecha < b.fecha; });
        QJsonArray movimientos;
        Dinero saldo = 0;
        for (Mov &m : movs) {
            // After the last line this equals `corresponde - pagado`. A sale of 231299.25 followed
            // by a payment of 50000 leaves 181299.25; if more is paid than is owed, it goes below
            // zero.
            saldo += m.efecto;
            m.o.insert("saldo", num(saldo));
            movimientos.append(m.o);
        }
        return {{"corresponde", num(corresponde)},
                {"pagado", num(pagado)},
                {"saldo", num(corresponde - pagado)},
                {"ventasSinPrecio", sinPrecio},
                {"ventasSinComision", sinComision},
                {"movimientos", movimientos}};
    }

    // Runs once, from the constructor. The cars written out one by one cover different states,
    // with and without an offer, a cost or a sale; the loop after them adds volume.
    void sembrar()
    {
        // Returns a reference to the car just added. It holds only until the next append, which
        // may move the list's storage, so each block finishes its car before another is created.
        auto unidad = [this](QString id, QString ref, QString marca, QString modelo, int anio, QString version,
                             QString vin, int km, QString color, QString transmision, QString combustible,
                             int diasAlta, int fotos, qint64 lista) -> Unidad & {
            Unidad u;
            u.id = std::move(id);
            u.ref = std::move(ref);
            u.marca = std::move(marca);
            u.modelo = std::move(modelo);
            u.anio = anio;
            u.version = std::move(version);
            u.vin = std::move(vin);
            u.kilometraje = km;
            u.color = std::move(color);
            u.transmision = std::move(transmision);
            u.combustible = std::move(combustible);
            u.ubicacion = QStringLiteral("EN_SUCURSAL");
            u.altaEn = haceDias(diasAlta, 10);
            u.fotos = fotos;
            u.precioLista = pesos(lista);
            m_unidades.append(u);
            return m_unidades.last();
        };
        auto gasto = [](Unidad &u, QString concepto, QString categoria, const char *monto, int dias) {
            u.gastos.append({std::move(concepto), std::move(categoria), qRound64(QByteArray(monto).toDouble() * 100),
                             haceDias(dias, 11)});
        };

        {
            Unidad &u = unidad("veh-003", "VC-0003", "Volkswagen", "Jetta", 2019, "Comfortline", "3VWFE21C04M000123",
                               58200, "Blanco", "AUTOMATICA", "GASOLINA", 21, 4, 289900);
            u.precioOferta = pesos(279900);
            u.costoReal = pesos(250000);
            u.vistas = 412;
            u.contactos = 9;
            gasto(u, "Afinación mayor", "TALLER", "3850", 18);
            gasto(u, "Pulido y encerado", "DETALLADO", "1200", 17);
        }
        {
            Unidad &u = unidad("veh-007", "VC-0007", "Toyota", "RAV4", 2018, "XLE", "JTMWFREV0JD123456", 84500,
                               "Gris Oxford", "AUTOMATICA", "GASOLINA", 46, 3, 365000);
            u.ubicacion = QStringLiteral("PRUEBA_DE_MANEJO");
            u.vistas = 958;
            u.contactos = 22;
            gasto(u, "Llantas delanteras", "TALLER", "5600", 40);
            gasto(u, "Retoque de pintura en defensa", "PINTURA", "2300.50", 38);
        }
        {
            Unidad &u = unidad("veh-008", "VC-0008", "Chevrolet", "Onix", 2021, "Premier", "9BGEB48A0MG123456", 39800,
                               "Rojo", "AUTOMATICA", "GASOLINA", 9, 2, 249000);
            u.costoReal = pesos(221000);
            u.comision = pesos(6000);
            u.ubicacion = QStringLiteral("TALLER");
            u.vistas = 131;
            u.contactos = 3;
            gasto(u, "Cambio de aceite y filtros", "TALLER", "1450", 8);
            gasto(u, "Gasolina para pruebas", "GASOLINA", "600", 5);
        }
        {
            Unidad &u = unidad("veh-015", "VC-0015", "Mazda", "3", 2020, "i Sport", "3MZBPABL0LM123456", 47300, "Azul",
                               "AUTOMATICA", "GASOLINA", 75, 3, 259000);
            u.costoReal = pesos(198000);
            u.comision = pesos(7350);
            u.precioVenta = pesos(245000);
            u.fechaVenta = haceDias(12, 13);
            u.vendidoPor = QStringLiteral("Luis Fernández");
            u.vistas = 1280;
            u.contactos = 31;
            gasto(u, "Pulido y encerado", "DETALLADO", "1500", 60);
            gasto(u, "Llantas", "TALLER", "4850.75", 58);
        }
        {
            Unidad &u = unidad("veh-016", "VC-0016", "Nissan", "Kicks", 2019, "Exclusive", "3N1CP5CU0KL123456",
                               71200, "Naranja", "AUTOMATICA", "GASOLINA", 98, 2, 279000);
            u.costoReal = pesos(232000);
            u.comision = pesos(8000);
            u.precioVenta = pesos(268500);
            u.fechaVenta = haceDias(44, 16);
            u.vendidoPor = QStringLiteral("Ana Torres");
            u.vistas = 1544;
            u.contactos = 27;
            gasto(u, "Afinación", "TALLER", "2900", 90);
        }
        {
            // Sold without a known cost: it enters the account, with 151000 - 5000 - 2800 = 143200
            // for the partner, but not the real profit.
            Unidad &u = unidad("veh-019", "VC-0019", "Ford", "Figo", 2018, "Energy", "MAJFP1TU0JA123456", 92400,
                               "Plata", "MANUAL", "GASOLINA", 120, 2, 159000);
            u.comision = pesos(5000);
            u.precioVenta = pesos(151000);
            u.fechaVenta = haceDias(70, 12);
            u.vendidoPor = QStringLiteral("Luis Fernández");
            u.vistas = 702;
            u.contactos = 12;
            gasto(u, "Batería nueva", "TALLER", "2450", 100);
            gasto(u, "Lavado de motor", "DETALLADO", "350", 99);
        }

        // A year of earlier sales, so that the earnings, the monthly chart and
        // the statement have a realistic volume (520 cars).
        struct ModeloHistorico
        {
            const char *marca;
            const char *modelo;
            const char *version;
            const char *color;
        };
        static const ModeloHistorico historicos[] = {
            {"Nissan", "Versa", "Advance", "Blanco"},      {"Chevrolet", "Aveo", "LT", "Gris"},
            {"Volkswagen", "Vento", "Comfortline", "Rojo"}, {"Toyota", "Corolla", "LE", "Plata"},
            {"Mazda", "2", "i Grand Touring", "Azul"},      {"Kia", "Rio", "LX", "Negro"},
            {"Honda", "City", "EX", "Blanco"},              {"Ford", "Ranger", "XLT", "Gris Oxford"},
            {"Hyundai", "Grand i10", "GLS", "Rojo"},        {"Nissan", "March", "Sense", "Plata"},
        };
        static const char *const vendedores[] = {"Luis Fernández", "Ana Torres", "Ricardo Méndez"};
        // Values come from the index and not from chance, so each run gives the same figures. For
        // i = 1: sold 22 days ago, list price 153517, cost 122813, commission 5500, sale price
        // 150517, no expenses, and a profit of 22204.
        for (int i = 0; i < 520; ++i) {
            const ModeloHistorico &m = historicos[i % 10];
            const int dias = 15 + (i * 7) % 350;
            const qint64 lista = 150000 + (i * 3517) % 250000;
            // The padding gives ids of equal length (veh-h0007) and VINs of 17 characters, 7 fixed
            // and 10 digits. The entry date lies 20 to 59 days before the sale, so no car is sold
            // before it comes in.
            Unidad &u = unidad(QStringLiteral("veh-h%1").arg(i, 4, 10, QLatin1Char('0')),
                               QStringLiteral("VH-%1").arg(i, 4, 10, QLatin1Char('0')), QString::fromUtf8(m.marca),
                               QString::fromUtf8(m.modelo), 2015 + i % 9, QString::fromUtf8(m.version),
                               QStringLiteral("3HGDEMO%1").arg(i, 10, 10, QLatin1Char('0')), 30000 + (i * 977) % 90000,
                               QString::fromUtf8(m.color), QStringLiteral("AUTOMATICA"), QStringLiteral("GASOLINA"),
                               dias + 20 + i % 40, 0, lista);
            u.costoReal = pesos(lista * 80 / 100);
            if (i % 17 != 0) // a few sales still wait for their commission
                u.comision = pesos(5000 + (i % 5) * 500);
            u.precioVenta = pesos(lista - (i % 4) * 3000);
            u.fechaVenta = haceDias(dias, 10 + i % 8);
            u.vendidoPor = QString::fromUtf8(vendedores[i % 3]);
            u.vistas = 300 + (i * 37) % 1500;
            u.contactos = 2 + (i * 13) % 40;
            // These expenses fall 10 and 8 days before the sale, when the car is already in stock.
            // An index divisible by 21 gets both.
            if (i % 3 == 0)
                gasto(u, QStringLiteral("Afinación"), QStringLiteral("TALLER"), "1800", dias + 10);
            if (i % 7 == 0)
                gasto(u, QStringLiteral("Pulido"), QStringLiteral("DETALLADO"), "950", dias + 8);
        }
        // One payment every 30 days, from 360 days ago to 30. The `m` in the ids keeps them apart
        // from the numbered ones, so registrarPago() cannot produce the same id.
        for (int mes = 12; mes >= 1; --mes)
            m_pagos.append({QStringLiteral("pago-m%1").arg(mes), haceDias(mes * 30, 12),
                            QStringLiteral("Transferencia mensual"), pesos(10500000), QStringLiteral("ADMIN")});

        // The payments from here on take the numbers 1 to 3, which is why m_siguientePago starts
        // at 3; another one here would need a higher start.
        m_pagos.append({QStringLiteral("pago-1"), haceDias(60, 12), QStringLiteral("Transferencia Banorte"),
                        pesos(130000), QStringLiteral("ADMIN")});
        m_pagos.append({QStringLiteral("pago-2"), haceDias(30, 12), QStringLiteral("Transferencia BBVA"),
                        pesos(200000), QStringLiteral("ADMIN")});
        m_pagos.append({QStringLiteral("pago-3"), haceDias(8, 17), QStringLiteral("Depósito en efectivo"),
                        pesos(50000), QStringLiteral("SOCIO")});

        // Added from the oldest to the newest, the order avisos() relies on. The first two carry a
        // reading time and the last two do not, so the demo starts with two unread.
        m_avisos.append({QStringLiteral("av-1"), QStringLiteral("venta"), QStringLiteral("¡Se vendió tu Nissan Kicks!"),
                         QStringLiteral("La unidad VC-0016 se vendió en $268,500."), QStringLiteral("veh-016"),
                         haceDias(44, 16), haceDias(44, 18)});
        m_avisos.append({QStringLiteral("av-2"), QStringLiteral("gasto"), QStringLiteral("Nuevo gasto en tu RAV4"),
                         QStringLiteral("Llantas delanteras: $5,600."), QStringLiteral("veh-007"), haceDias(40, 11),
                         haceDias(39, 9)});
        m_avisos.append({QStringLiteral("av-3"), QStringLiteral("venta"), QStringLiteral("¡Se vendió tu Mazda 3!"),
                         QStringLiteral("La unidad VC-0015 se vendió en $245,000."), QStringLiteral("veh-015"),
                         haceDias(12, 13), std::nullopt});
        m_avisos.append({QStringLiteral("av-4"), QStringLiteral("gasto"), QStringLiteral("Nuevo gasto en tu Onix"),
                         QStringLiteral("Cambio de aceite y filtros: $1,450."), QStringLiteral("veh-008"),
                         haceDias(8, 11), std::nullopt});
    }

    ServidorPrueba &m_servidor;
    QList<Unidad> m_unidades;
    QList<Pago> m_pagos;
    QList<Aviso> m_avisos;
    int m_siguientePago = 3;
};

// A small 24-bit BMP (readable without image plugins): a gradient tinted by
// the car and photo, with a darker band where the car would stand.
QByteArray imagenDemo(const QString &semilla, int ancho, int alto)
{
    const uint h = qHash(semilla);
    // Takes three base-150 digits of the hash, one per colour, and moves each into the range 60 to
    // 209, so no tint starts nearly black. A hash of 22651 gives 61 in all three.
    const int r0 = 60 + int(h % 150), g0 = 60 + int((h / 150) % 150), b0 = 60 + int((h / 22500) % 150);
    // BMP rows must fill a multiple of 4 bytes: a width of 5 needs 15 bytes and takes 16. The
    // padding stays zero because the buffer starts filled with zeros.
    const int fila = (ancho * 3 + 3) & ~3;
    QByteArray datos(fila * alto, '\0');
    for (int y = 0; y < alto; ++y) {
        // With a positive height a BMP stores the bottom row first, so y = 0 is the bottom of the
        // picture and the band lies between a quarter and half of the way up.
        const bool banda = y > alto / 4 && y < alto / 2;
        for (int x = 0; x < ancho; ++x) {
            const int f = 60 + 140 * y / alto;
            char *p = datos.data() + y * fila + x * 3;
            // The order within a pixel is blue, green, red. Blue also gains up to 29 from left to
            // right, and the bounds keep the values within a byte.
            p[0] = char(qBound(0, (banda ? b0 / 2 : b0 * f / 200) + x * 30 / ancho, 255));
            p[1] = char(qBound(0, banda ? g0 / 2 : g0 * f / 200, 255));
            p[2] = char(qBound(0, banda ? r0 / 2 : r0 * f / 200, 255));
        }
    }
    auto le32 = [](QByteArray &b, quint32 v) {
        for (int i = 0; i < 4; ++i)
            b.append(char((v >> (8 * i)) & 0xff));
    };
    auto le16 = [](QByteArray &b, quint16 v) {
        b.append(char(v & 0xff));
        b.append(char(v >> 8));
    };
    // A file header of 14 bytes and an information header of 40 make the 54 used in the file size
    // and as the start of the pixels. Readers find the fields by position, so their order and
    // width cannot change.
    QByteArray bmp("BM");
    le32(bmp, quint32(54 + datos.size()));
    le32(bmp, 0);
    le32(bmp, 54);
    le32(bmp, 40);
    le32(bmp, quint32(ancho));
    le32(bmp, quint32(alto));
    le16(bmp, 1);
    le16(bmp, 24);
    le32(bmp, 0);
    le32(bmp, quint32(datos.size()));
    le32(bmp, 2835);
    le32(bmp, 2835);
    le32(bmp, 0);
    le32(bmp, 0);
    return bmp + datos;
}

// The partner's session on the server: ended by "/demo/socio/terminar-sesion"
// (to show what the panel does when a session expires) until he signs in again.
struct SesionSocio
{
    bool terminada = false;
};

// Both conditions are needed: the token is the same after each sign-in, so the flag is what makes
// it stop working. The header must match exactly, including the word Bearer and one space.
bool autorizado(const SesionSocio &sesion, const PeticionGrabada &p)
{
    return !sesion.terminada && p.header("Authorization") == "Bearer " + kToken;
}

// Wraps a handler so that without a valid session the answer is 401 and `f` is not called. The
// flag is read at each request. `f` must return the same type as catalogo_demo::error(), because
// the lambda deduces a single return type.
template <class F>
ServidorPrueba::Manejador delSocio(const std::shared_ptr<SesionSocio> &sesion, F f)
{
    return [sesion, f](const PeticionGrabada &p) {
        if (!autorizado(*sesion, p))
            return catalogo_demo::error(401, QStringLiteral("Tu sesión terminó. Vuelve a entrar."));
        return f(p);
    };
}

QString segmentoDecodificado(const PeticionGrabada &p, int i)
{
    // Splits before decoding, so an encoded slash inside an id does not shift the positions. The
    // leading slash makes part 0 empty: in /v1/socio/pagos/pago-3, part 4 is the id. A position
    // past the end gives an empty text.
    return QUrl::fromPercentEncoding(p.ruta.split(QLatin1Char('/')).value(i).toUtf8());
}

} // namespace

// Creates one panel and one session for all the routes; the handlers' copies of the shared
// pointers keep both alive after this function returns.
void registrarSocioDemo(ServidorPrueba &s)
{
    auto panel = std::make_shared<Panel>(s);
    auto sesion = std::make_shared<SesionSocio>();

    s.cuando("POST", QStringLiteral("/v1/socio/login"), [sesion](const PeticionGrabada &p) {
        const QJsonObject cuerpo = p.json().toObject();
        if (cuerpo.value(QLatin1String("email")).toString().toLower() != QLatin1String("socio@demo.mx")
            || cuerpo.value(QLatin1String("password")).toString() != QLatin1String("demo"))
            return catalogo_demo::error(401, QStringLiteral("Correo o contraseña incorrectos."));
        // Without this, the fixed token would go on being refused after the session had been
        // ended.
        sesion->terminada = false;
        return RespuestaPrueba::json(
            json(QJsonObject{{"token", QString::fromLatin1(kToken)}, {"nombre", "Socio Demo"}, {"email", "socio@demo.mx"}}));
    });
    s.cuando("POST", QStringLiteral("/demo/socio/terminar-sesion"), [sesion](const PeticionGrabada &) {
        sesion->terminada = true;
        return RespuestaPrueba::json(R"({"ok":true})");
    });

    s.cuando("GET", QStringLiteral("/v1/socio/panel"), delSocio(sesion, [panel](const PeticionGrabada &p) {
                 const QUrlQuery q(p.query);
                 // Stays empty without the parameter, and the panel then includes all the sales. A
                 // parameter that is not a date gets a 400 instead of being ignored.
                 std::optional<QDate> desde;
                 if (q.hasQueryItem(QStringLiteral("desde"))) {
                     desde = QDate::fromString(q.queryItemValue(QStringLiteral("desde")), QStringLiteral("yyyy-MM-dd"));
                     if (!desde->isValid())
                         return catalogo_demo::error(400, QStringLiteral("La fecha de inicio debe tener la forma AAAA-MM-DD."));
                 }
                 return RespuestaPrueba::json(json(panel->panel(desde)));
             }));
    s.cuando("GET", QStringLiteral("/v1/socio/avisos"), delSocio(sesion, [panel](const PeticionGrabada &) {
                 return RespuestaPrueba::json(json(panel->avisos()));
             }));
    s.cuando("POST", QStringLiteral("/v1/socio/avisos/leidos"), delSocio(sesion, [panel](const PeticionGrabada &) {
                 panel->marcarLeidos();
                 return RespuestaPrueba::json(R"({"ok":true})");
             }));
    s.cuando("POST", QStringLiteral("/v1/socio/pagos"),
             delSocio(sesion, [panel](const PeticionGrabada &p) { return panel->registrarPago(p.json().toObject()); }));
    s.cuandoPatron("DELETE", QStringLiteral("/v1/socio/pagos/*"), delSocio(sesion, [panel](const PeticionGrabada &p) {
                       return panel->eliminarPago(segmentoDecodificado(p, 4));
                   }));
    s.cuandoPatron("PUT", QStringLiteral("/v1/socio/unidades/*/cuenta"), delSocio(sesion, [panel](const PeticionGrabada &p) {
                       return panel->guardarCuenta(segmentoDecodificado(p, 4), p.json().toObject());
                   }));
    s.cuandoPatron("PUT", QStringLiteral("/v1/socio/unidades/*/precio"), delSocio(sesion, [panel](const PeticionGrabada &p) {
                       return panel->guardarPrecio(segmentoDecodificado(p, 4), p.json().toObject());
                   }));
    // Registration (POST) is answered with the sign-in routes.
    s.cuandoPatron("DELETE", QStringLiteral("/v1/socio/dispositivos/*"),
                   delSocio(sesion, [](const PeticionGrabada &) { return RespuestaPrueba::json(R"({"ok":true})"); }));

    // Not wrapped in delSocio(), so an image request needs no token. The car and the number are
    // not looked up: they only feed the colours.
    s.cuandoPatron("GET", QStringLiteral("/demo/socio/fotos/*/*"), [](const PeticionGrabada &p) {
        const QString archivo = segmentoDecodificado(p, 5);
        const bool mini = archivo.contains(QLatin1String("-mini"));
        RespuestaPrueba r;
        r.tipo = "image/bmp";
        // The large photo and its miniature must share their colours, so the suffix and extension
        // are cut before hashing: 1.bmp and 1-mini.bmp of veh-003 both give veh-0031.
        r.cuerpo = imagenDemo(segmentoDecodificado(p, 4) + archivo.section(QLatin1Char('-'), 0, 0).section(QLatin1Char('.'), 0, 0),
                              mini ? 160 : 640, mini ? 120 : 480);
        return r;
    });
}
