/*
 * Works out what needs attention in the workshop now and publishes it. calcularPendientes turns
 * appointments, orders, purchases and stock into a list filtered by the settings;
 * ResumenPendientes condenses that list into a small JSON file. CentroAvisos ties these together:
 * refrescar starts a short wait, and calcular then rebuilds the pending list and the coming
 * reminders from one shared time, emits its signals, saves the summary and passes the reminders to
 * the scheduler. The lists it keeps feed the QML accessors, and abrir relies on their order.
 */
#include "Pendientes.h"
#include "Enumeraciones.h"

#include "EscrituraTaller.h"

#include "AlmacenTaller.h"
#include "Cargos.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

namespace Varteko {

namespace {
// Full 24-hour steps on the workshop's clock, not calendar days. From Monday 15:00 to Wednesday
// 14:00 the dates differ by 2, but 15:00 has not come round yet, so the result is 1; at 15:00 it
// becomes 2.
qint64 diasDesde(const QDateTime &desde, const QDateTime &ahora)
{
    const qint64 d = desde.toTimeZone(zonaTaller()).date().daysTo(ahora.toTimeZone(zonaTaller()).date());
    // Whole days: one less when the time of day has not come round yet.
    return desde.toTimeZone(zonaTaller()).time() > ahora.toTimeZone(zonaTaller()).time() ? d - 1 : d;
}

} // namespace

// Pending items carry symbol names that are not theme icons; this maps them to icon theme names. A
// symbol missing from the table gets the information icon, so a new one used below needs an entry
// here.
QString iconoTema(const QString &simbolo)
{
    static const QHash<QString, QString> t{{QStringLiteral("calendar.badge.exclamationmark"), QStringLiteral("appointment-missed-symbolic")},
                                           {QStringLiteral("calendar"), QStringLiteral("appointment-new-symbolic")},
                                           {QStringLiteral("clock.badge.exclamationmark"), QStringLiteral("dialog-warning-symbolic")},
                                           {QStringLiteral("clock"), QStringLiteral("alarm-symbolic")},
                                           {QStringLiteral("key.fill"), QStringLiteral("dialog-password-symbolic")},
                                           {QStringLiteral("checkmark.shield"), QStringLiteral("security-medium-symbolic")},
                                           {QStringLiteral("banknote"), QStringLiteral("velocara-dinero-symbolic")},
                                           {QStringLiteral("cart.badge.plus"), QStringLiteral("list-add-symbolic")},
                                           {QStringLiteral("shippingbox"), QStringLiteral("package-x-generic-symbolic")},
                                           {QStringLiteral("shippingbox.fill"), QStringLiteral("package-x-generic-symbolic")}};
    return t.value(simbolo, QStringLiteral("dialog-information-symbolic"));
}

// Items appear in a fixed order: appointments, orders with their claims, claim payments,
// purchases, stock. Each store read has its own handler, so a failed one leaves out its part and
// the others still appear.
QList<Pendiente> calcularPendientes(const AlmacenTaller &almacen, const QList<Cita> &citas,
                                    const AjustesTaller &ajustes, const QDateTime &ahora)
{
    QList<Pendiente> r;
    const QDate hoy = ahora.toTimeZone(zonaTaller()).date();
    for (const Cita &c : citas) {
        const std::optional<QDateTime> t = c.fechaHora();
        if (!t) // unreadable: reported by the agenda, never dated here
            continue;
        const QDate dia = t->toTimeZone(zonaTaller()).date();
        // Compares days, not times: a pending appointment from earlier today stays listed, since
        // it was still not confirmed, while yesterday's is gone.
        if (dia < hoy)
            continue;
        // Joining a list avoids a stray separator when the vehicle or the service is empty.
        QStringList vs;
        if (!c.vehiculo().isEmpty())
            vs.append(c.vehiculo());
        if (!c.servicio.isEmpty())
            vs.append(c.servicio);
        const QString vehServ = vs.join(QStringLiteral(" · "));
        const EstadoCita e = c.estadoLeido();
        if (e == EstadoCita::pendiente) {
            r.append({QStringLiteral("cita.") + c.idTexto(), CategoriaAviso::citas,
                      QStringLiteral("Confirmar cita de ") + c.nombre,
                      (dia == hoy ? QStringLiteral("Hoy") : formatoDiaCorto(*t)) + QLatin1Char(' ') + formatoHora(*t)
                          + QStringLiteral(" · ") + vehServ,
                      QStringLiteral("calendar.badge.exclamationmark"), dia <= hoy.addDays(1), Destino::deCita(c.id)});
        } else if (e == EstadoCita::confirmada && dia == hoy && *t > ahora) {
            r.append({QStringLiteral("cita.") + c.idTexto(), CategoriaAviso::citas,
                      QStringLiteral("Cita hoy ") + formatoHora(*t) + QStringLiteral(": ") + c.nombre, vehServ,
                      QStringLiteral("calendar"), false, Destino::deCita(c.id)});
        }
    }
    QList<Orden> ordenes;
    // On failure the list stays empty, so both order loops below do nothing and the appointments
    // are kept.
    try {
        ordenes = almacen.ordenes();
    } catch (const ErrorTaller &) {
    }
    // By folio, so the items keep a steady order whatever order the store returns.
    std::stable_sort(ordenes.begin(), ordenes.end(), [](const Orden &a, const Orden &b) { return a.folio < b.folio; });
    for (const Orden &o : std::as_const(ordenes)) {
        if (o.estado() == EstadoOrden::entregado)
            continue;
        const QString f = QString::number(o.folio);
        const QString cab = QLatin1Char('#') + f + QStringLiteral(" · ") + o.nombreVehiculo();
        // A finished order no longer has a promise to meet; the block for listo below takes over.
        // Overdue and due today exclude each other, so one order gives at most one of the two.
        if (o.estado() != EstadoOrden::listo && o.fechaPromesa) {
            if (*o.fechaPromesa < ahora)
                r.append({QStringLiteral("orden.") + f + QStringLiteral(".vencida"), CategoriaAviso::ordenes,
                          QStringLiteral("Promesa vencida"), cab + QStringLiteral(" · ") + titulo(o.estado()),
                          QStringLiteral("clock.badge.exclamationmark"), true, Destino::orden(o.folio)});
            else if (o.fechaPromesa->toTimeZone(zonaTaller()).date() == hoy)
                r.append({QStringLiteral("orden.") + f + QStringLiteral(".hoy"), CategoriaAviso::ordenes,
                          QStringLiteral("Se entrega hoy ") + aLaHora(*o.fechaPromesa),
                          cab + QStringLiteral(" · ") + titulo(o.estado()), QStringLiteral("clock"), false,
                          Destino::orden(o.folio)});
        }
        if (o.estado() == EstadoOrden::listo) {
            // Up to 2 full days reads "Listo para entregar"; from 3 on the title gives the count
            // and the item turns urgent. Both tests use the same number, so title and urgency
            // change together.
            const qint64 dias = diasDesde(o.fechaEstado.value_or(o.fechaRecepcion), ahora);
            r.append({QStringLiteral("orden.") + f + QStringLiteral(".listo"), CategoriaAviso::ordenes,
                      dias <= 2 ? QStringLiteral("Listo para entregar")
                                : QStringLiteral("Sin recoger hace %1 días").arg(dias),
                      cab + QStringLiteral(" · ") + o.clienteNombre, QStringLiteral("key.fill"), dias >= 3,
                      Destino::orden(o.folio)});
        }
        if (o.tipo() == TipoServicio::garantiaTavri) {
            const qint64 dias = diasDesde(o.fechaEstadoReclamo.value_or(o.fechaRecepcion), ahora);
            if (o.estadoReclamo() == EstadoReclamo::sinReportar) {
                // A claim not yet reported is left alone while the car is still in the recibido
                // state, and asked for once the order moves on.
                if (o.estado() != EstadoOrden::recibido)
                    r.append({QStringLiteral("reclamo.") + f, CategoriaAviso::garantias,
                              QStringLiteral("Reportar reclamo a Tavri"), cab, QStringLiteral("checkmark.shield"), false,
                              Destino::orden(o.folio)});
            } else if (o.estadoReclamo() == EstadoReclamo::reportado && dias >= 2) {
                r.append({QStringLiteral("reclamo.") + f, CategoriaAviso::garantias,
                          QStringLiteral("Tavri sin autorizar (%1 días)").arg(dias),
                          o.numeroReclamo.isEmpty() ? cab : cab + QStringLiteral(" · ") + o.numeroReclamo,
                          QStringLiteral("checkmark.shield"), true, Destino::orden(o.folio)});
            }
        }
    }
    // Needs its own pass: the loop above skips delivered orders, and an invoiced claim can remain
    // unpaid after delivery.
    for (const Orden &o : std::as_const(ordenes)) {
        if (o.tipoRaw != titulo(TipoServicio::garantiaTavri) || o.estadoReclamo() != EstadoReclamo::facturado)
            continue;
        const qint64 dias = diasDesde(o.fechaEstadoReclamo.value_or(o.fechaRecepcion), ahora);
        // Counts from the claim's last state change, or reception if that is not stored: 14 full
        // days give nothing, 15 give an urgent item.
        if (dias >= 15)
            r.append({QStringLiteral("reclamo.%1.pago").arg(o.folio), CategoriaAviso::garantias,
                      QStringLiteral("Pago de Tavri pendiente (%1 días)").arg(dias),
                      QLatin1Char('#') + QString::number(o.folio) + QStringLiteral(" · ") + o.nombreVehiculo(),
                      QStringLiteral("banknote"), true, Destino::orden(o.folio)});
    }
    try {
        const QList<Compra> compras = almacen.compras();
        // Purchases still to be ordered are merged into one item. With five of them the title says
        // "5 piezas por pedir" and the detail names the first three.
        QStringList porPedir;
        for (const Compra &c : compras)
            if (c.estado() == EstadoCompra::porPedir)
                porPedir.append(c.descripcion);
        if (!porPedir.isEmpty())
            r.append({QStringLiteral("compras.porPedir"), CategoriaAviso::compras,
                      porPedir.size() == 1 ? QStringLiteral("1 pieza por pedir")
                                           : QStringLiteral("%1 piezas por pedir").arg(porPedir.size()),
                      porPedir.mid(0, 3).join(QStringLiteral(", ")), QStringLiteral("cart.badge.plus"), false,
                      Destino::compras()});
        for (const Compra &c : compras) {
            if (c.estadoRaw != titulo(EstadoCompra::pedida))
                continue;
            // From the order date, or the request date when there is none. The limit of 3 days
            // matches the delay used for the purchase reminder in proximosAvisos.
            const qint64 dias = diasDesde(c.fechaPedido.value_or(c.fechaSolicitud), ahora);
            if (dias < 3)
                continue;
            // Looked up after the age test, so recent purchases cost no further reads. A failure
            // here ends the loop but keeps the items already added.
            const std::optional<Proveedor> p = c.proveedorId ? almacen.proveedor(*c.proveedorId) : std::nullopt;
            const std::optional<Orden> o = c.ordenId ? almacen.orden(*c.ordenId) : std::nullopt;
            r.append({QStringLiteral("compra.%1").arg(c.id), CategoriaAviso::compras,
                      QStringLiteral("Pieza sin llegar (%1 días)").arg(dias),
                      c.descripcion + QStringLiteral(" · ") + (p ? p->nombre : QStringLiteral("sin proveedor")),
                      QStringLiteral("shippingbox"), true, o ? Destino::orden(o->folio) : Destino::compras()});
        }
    } catch (const ErrorTaller &) {
    }
    // Separate from the purchases block, so a failure there does not hide the low-stock item.
    try {
        QList<ArticuloAlmacen> articulos = almacen.articulos();
        // Spanish collation places accented names and ñ where a reader expects them, which plain
        // code-point comparison would not. The order decides which three names reach the detail.
        QCollator orden(QLocale(QStringLiteral("es_MX")));
        std::stable_sort(articulos.begin(), articulos.end(), [&](const ArticuloAlmacen &a, const ArticuloAlmacen &b) {
            return orden.compare(a.nombre, b.nombre) < 0;
        });
        QStringList bajos;
        // One item covers every article below its minimum, each shown with its current stock in
        // brackets.
        for (const ArticuloAlmacen &a : articulos)
            if (a.bajoMinimo())
                bajos.append(a.nombre + QStringLiteral(" (") + formatoNumero(a.existencia.aDouble()) + QLatin1Char(')'));
        if (!bajos.isEmpty())
            r.append({QStringLiteral("almacen.minimo"), CategoriaAviso::compras,
                      bajos.size() == 1 ? QStringLiteral("1 artículo por surtir")
                                        : QStringLiteral("%1 artículos por surtir").arg(bajos.size()),
                      bajos.mid(0, 3).join(QStringLiteral(", ")), QStringLiteral("shippingbox.fill"), false,
                      Destino::almacen()});
    } catch (const ErrorTaller &) {
    }
    // The switches are applied once at the end, by category. Any item added above therefore needs
    // the right category, or it will follow the wrong switch.
    QList<Pendiente> activos;
    for (const Pendiente &p : std::as_const(r))
        if (activa(p.categoria, ajustes))
            activos.append(p);
    return activos;
}

// The counts describe the whole list, while items is cut to 8. With 12 pending and 3 urgent, total
// is 12, urgentes is 3, and items holds the 3 urgent ones followed by the first 5 others.
ResumenPendientes ResumenPendientes::de(const QList<Pendiente> &pendientes, const QString &taller,
                                        const QDateTime &ahora)
{
    QList<Pendiente> ordenados = pendientes;
    // Stable, so within the urgent and the non-urgent group the order from calcularPendientes
    // remains.
    std::stable_sort(ordenados.begin(), ordenados.end(),
                     [](const Pendiente &a, const Pendiente &b) { return a.urgente && !b.urgente; });
    ResumenPendientes r;
    r.taller = taller;
    r.total = int(pendientes.size());
    r.urgentes = int(std::count_if(pendientes.begin(), pendientes.end(), [](const Pendiente &p) { return p.urgente; }));
    r.items = ordenados.mid(0, 8);
    r.actualizado = ahora;
    return r;
}

// Built once on the first call, so actualizado keeps the time of that call and callers share the
// same object.
const ResumenPendientes &ResumenPendientes::vacio()
{
    static const ResumenPendientes v = [] {
        ResumenPendientes r;
        r.actualizado = QDateTime::currentDateTimeUtc();
        return r;
    }();
    return v;
}

// Returns an empty path when the platform offers no data location; guardar takes that as nothing
// to write.
QString ResumenPendientes::rutaPorDefecto()
{
    const QString datos = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (datos.isEmpty())
        return {};
    return datos + QStringLiteral("/mx.velocara.inventario/pendientes.json");
}

// Leaves out category and destination. The icon is written as the original symbol name, without
// iconoTema, unlike in pendientesQml, so a reader of the file has to map it.
QByteArray ResumenPendientes::aJson() const
{
    QJsonArray lista;
    for (const Pendiente &p : items)
        lista.append(QJsonObject{{QStringLiteral("id"), p.id},
                                 {QStringLiteral("titulo"), p.titulo},
                                 {QStringLiteral("detalle"), p.detalle},
                                 {QStringLiteral("icono"), p.icono},
                                 {QStringLiteral("urgente"), p.urgente}});
    // ISO 8601 in UTC to the whole second, zone "Z".
    const QString momento = actualizado.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
    return QJsonDocument(QJsonObject{{QStringLiteral("taller"), taller},
                                     {QStringLiteral("total"), total},
                                     {QStringLiteral("urgentes"), urgentes},
                                     {QStringLiteral("items"), lista},
                                     {QStringLiteral("actualizado"), momento}})
        .toJson(QJsonDocument::Compact);
}

// Best effort: it reports no error to the caller. An empty path or a folder that cannot be created
// ends it early.
void ResumenPendientes::guardar(const QString &ruta) const
{
    // Customer names and vehicles: a private file (0600) in a private folder
    // (0700), as the workshop's other files; older copies made 0644 in 0755
    // are tightened on the next write.
    const QString carpeta = QFileInfo(ruta).path();
    if (ruta.isEmpty() || !QDir().mkpath(carpeta))
        return;
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QByteArray datos = aJson();
    // QSaveFile writes to a temporary file and replaces the target on commit, so a reader does not
    // meet a half-written summary and an interrupted write leaves the previous one.
    QSaveFile f(ruta);
    if (f.open(QIODevice::WriteOnly)) {
        // Set before the data is written, so the content does not spend any time on disk under
        // wider permissions.
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        escribirYConfirmar(f, datos);
    }
    // The widget reload is a no-op here: the widget reads the file when it shows.
}

// A single-shot timer of 400 ms gathers bursts of changes into one calculation, which reads the
// store several times and writes a file.
CentroAvisos::CentroAvisos(Fuentes fuentes, QObject *parent) : QObject(parent), m_fuentes(std::move(fuentes))
{
    m_espera.setSingleShot(true);
    m_espera.setInterval(400);
    connect(&m_espera, &QTimer::timeout, this, &CentroAvisos::calcular);
}

// Counted over the full list in memory, not over the shortened items of the summary.
int CentroAvisos::urgentes() const
{
    return int(std::count_if(m_pendientes.begin(), m_pendientes.end(), [](const Pendiente &p) { return p.urgente; }));
}

// Returns at once; the work happens later in calcular. Requests at 0, 100 and 300 ms lead to one
// calculation at about 700 ms, because start restarts a running timer.
void CentroAvisos::refrescar()
{
    m_espera.start(); // a newer request replaces the waiting one
}

// Without a store it returns before any signal, so refrescado is not emitted either and the
// earlier lists stay.
void CentroAvisos::calcular()
{
    if (!m_fuentes.almacen)
        return;
    // One time for the whole pass, so the pending list, the reminders and the summary's timestamp
    // agree even if the calculation crosses a minute or midnight.
    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const QList<Cita> citas = m_fuentes.citas ? m_fuentes.citas() : QList<Cita>();
    m_pendientes = calcularPendientes(*m_fuentes.almacen, citas, m_fuentes.ajustes, ahora);
    const QList<Notificaciones::Recordatorio> todos = Notificaciones::proximosAvisos(*m_fuentes.almacen, citas, ahora);
    // Both lists are replaced before the signals go out, so a slot reacting to the first one
    // already sees matching data in the other.
    m_proximos = Notificaciones::futurosActivos(todos, m_fuentes.ajustes, ahora);
    emit pendientesChanged();
    emit proximosChanged();
    ResumenPendientes::de(m_pendientes, m_fuentes.nombreTaller ? m_fuentes.nombreTaller() : QString(), ahora)
        .guardar(m_fuentes.rutaResumen);
    if (m_fuentes.programador) {
        try {
            // Receives the unfiltered list because reprogramar applies futurosActivos itself. A
            // storage error is swallowed here: the lists and the summary are already updated, and
            // refrescado still follows.
            m_fuentes.programador->reprogramar(todos, m_fuentes.ajustes, ahora);
        } catch (const ErrorTaller &) {
        }
    }
    emit refrescado();
}

// The index refers to m_pendientes, the same order pendientesQml delivers. The range test covers
// an index from a view that has not yet caught up with a shorter list.
void CentroAvisos::abrir(int indice)
{
    if (indice >= 0 && indice < m_pendientes.size())
        Navegacion::shared().abrir(m_pendientes.at(indice).destino);
}

// Has to keep one entry per pending item in the same order, since the destination is not included
// and abrir finds it by position.
QVariantList CentroAvisos::pendientesQml() const
{
    QVariantList r;
    for (const Pendiente &p : m_pendientes)
        r.append(QVariantMap{{QStringLiteral("id"), p.id},
                             {QStringLiteral("categoria"), tituloCategoria(p.categoria)},
                             {QStringLiteral("titulo"), p.titulo},
                             {QStringLiteral("detalle"), p.detalle},
                             {QStringLiteral("icono"), iconoTema(p.icono)},
                             {QStringLiteral("urgente"), p.urgente}});
    return r;
}

// Coming reminders as ready text, earliest first because futurosActivos sorted them. They carry no
// id or destination, so this list is for display.
QVariantList CentroAvisos::proximosQml() const
{
    QVariantList r;
    for (const auto &x : m_proximos)
        r.append(QVariantMap{{QStringLiteral("titulo"), x.titulo},
                             {QStringLiteral("cuerpo"), x.cuerpo},
                             {QStringLiteral("cuando"), formatoDiaHora(x.fecha)}});
    return r;
}

} // namespace Varteko
