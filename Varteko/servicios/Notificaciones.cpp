/*
 * Builds the workshop's notices and schedules its reminders. Immediate notices go straight to the
 * output functions installed through establecerSalida, which this code shares as a single static
 * object. Reminders take a longer path: proximosAvisos derives them from appointments, orders and
 * purchases, futurosActivos drops disabled and past ones and sorts the rest, and reprogramar
 * writes the first kMaximo to the recordatorio table. A 30-second timer then runs revisar, which
 * deletes due rows before showing them. The output has to be installed first, because reprogramar
 * returns without touching the table while autorizadas is false.
 */
#include "Notificaciones.h"
#include "Enumeraciones.h"

#include "AlmacenTaller.h"
#include "Cargos.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>

namespace Varteko {

namespace {
// Function-local static, so it is built on first use. Until establecerSalida runs, both of its
// functions are empty, and calling an empty std::function throws; that is why callers test them
// first.
SalidaAvisos &salida()
{
    static SalidaAvisos s;
    return s;
}

// Common lead-in for order texts: folio 12 gives "#12 · " followed by the vehicle name.
QString prefijo(const Orden &o)
{
    return QLatin1Char('#') + QString::number(o.folio) + QStringLiteral(" · ") + o.nombreVehiculo();
}

// Converts to the workshop's zone before taking the date, so midnight belongs to the workshop's
// day and not to the zone that t happens to carry.
QDateTime inicioDelDia(const QDateTime &t)
{
    return momentoTaller(t.toTimeZone(zonaTaller()).date(), QTime(0, 0));
}
} // namespace

// The key that activa hands to the settings to look up a category's switch, so changing one of
// these strings disconnects it from what the settings hold under that key.
QString rawCategoria(CategoriaAviso c)
{
    switch (c) {
    case CategoriaAviso::citas:
        return QStringLiteral("citas");
    case CategoriaAviso::ordenes:
        return QStringLiteral("ordenes");
    case CategoriaAviso::compras:
        return QStringLiteral("compras");
    case CategoriaAviso::garantias:
        return QStringLiteral("garantias");
    }
    // Reached for a value outside the four enumerators. The switch has no default, which lets the
    // compiler warn when a new category lacks a case.
    return {};
}

// Text for people, separate from the rawCategoria key, so it can be reworded without touching the
// settings lookup.
QString tituloCategoria(CategoriaAviso c)
{
    switch (c) {
    case CategoriaAviso::citas:
        return QStringLiteral("Citas");
    case CategoriaAviso::ordenes:
        return QStringLiteral("Órdenes");
    case CategoriaAviso::compras:
        return QStringLiteral("Compras y almacén");
    case CategoriaAviso::garantias:
        return QStringLiteral("Garantías Tavri");
    }
    return {};
}

QList<CategoriaAviso> todasLasCategorias()
{
    return {CategoriaAviso::citas, CategoriaAviso::ordenes, CategoriaAviso::compras, CategoriaAviso::garantias};
}

// Replaces the shared output for later calls, including those made by a ProgramadorRecordatorios
// that already exists.
void Notificaciones::establecerSalida(SalidaAvisos s)
{
    salida() = std::move(s);
}

// Both functions must be set before disponible is called. The order of the tests matters: the last
// one would throw on an empty function.
bool Notificaciones::autorizadas()
{
    return salida().disponible && salida().mostrar && salida().disponible();
}

// Needs mostrar alone and does not ask disponible, unlike the scheduled path through revisar. The
// "ahora." prefix keeps these ids apart from the scheduled ones, which start with "cita.",
// "orden." and so on.
void Notificaciones::mostrarAhora(const QString &id, const QString &titulo, const QString &cuerpo, const Destino &destino)
{
    if (salida().mostrar)
        salida().mostrar(QStringLiteral("ahora.") + id, titulo, cuerpo, destino.userInfo());
}

// One appointment gets a detailed notice; several are merged into one, so a batch of five raises a
// single notice titled "5 citas nuevas".
void Notificaciones::avisarCitasNuevas(const QList<Cita> &nuevas, const AjustesTaller &ajustes)
{
    if (!activa(CategoriaAviso::citas, ajustes) || nuevas.isEmpty())
        return;
    // An appointment whose date cannot be parsed is still announced, with its raw date and time
    // text, so a new booking does not go unnoticed.
    auto cuando = [](const Cita &c) {
        const std::optional<QDateTime> f = c.fechaHora();
        return f ? formatoDiaHora(*f) : QStringLiteral("fecha ilegible (%1 %2)").arg(c.fecha, c.hora);
    };
    if (nuevas.size() == 1) {
        const Cita &c = nuevas.first();
        QString cuerpo = cuando(c) + QStringLiteral(" · ") + c.servicio;
        if (!c.vehiculo().isEmpty())
            cuerpo += QStringLiteral(" · ") + c.vehiculo();
        // The id comes from the appointment, so announcing the same one again reuses the same id.
        mostrarAhora(QStringLiteral("nueva.") + c.idTexto(), QStringLiteral("Nueva cita de ") + c.nombre, cuerpo,
                     Destino::deCita(c.id));
        return;
    }
    QStringList partes;
    for (const Cita &c : nuevas)
        partes.append(c.nombre + QStringLiteral(" (") + cuando(c) + QLatin1Char(')'));
    // A batch has no natural id, so a fresh UUID separates it from earlier batches. A notice
    // carries one destination, and here it is the first appointment of the list.
    mostrarAhora(QStringLiteral("nuevas.") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
                 QString::number(nuevas.size()) + QStringLiteral(" citas nuevas"), partes.join(QStringLiteral(", ")),
                 Destino::deCita(nuevas.first().id));
}

// The caller decides that the stock is low; no minimum is compared here. The id is built from the
// article name, so repeated notices for one article share it.
void Notificaciones::avisarPorSurtir(const QString &nombre, Cantidad existencia, const QString &unidad,
                                     const AjustesTaller &ajustes)
{
    if (!activa(CategoriaAviso::compras, ajustes))
        return;
    mostrarAhora(QStringLiteral("minimo.") + nombre, QStringLiteral("Almacén por surtir"),
                 nombre + QStringLiteral(": quedan ") + formatoNumero(existencia.aDouble()) + QStringLiteral(" (")
                     + unidad + QStringLiteral("); solicita la compra."),
                 Destino::almacen());
}

// Example in workshop time: at 14:00 a moment of 14:00:30 is too close and moves to 10:00
// tomorrow, while 14:02 stays as it is. At 08:15 a past moment moves to 10:00 today.
QDateTime Notificaciones::horaOportuna(const QDateTime &momento, const QDateTime &ahora)
{
    if (momento > ahora.addSecs(60))
        return momento;
    const QDateTime local = ahora.toTimeZone(zonaTaller());
    // From 10:00 onwards the hour test fails and the next day is used, so the result is not a
    // 10:00 that has already gone by.
    const QDate dia = local.time().hour() < 10 ? local.date() : local.date().addDays(1);
    const QDateTime diez = momentoTaller(dia, QTime(10, 0));
    return diez.isValid() ? diez : momento;
}

// Collects candidates without looking at the settings or dropping all past times; futurosActivos
// does both. The ids are built from record keys, so recalculating gives the same reminder the same
// id and reprogramar can rebuild its table from scratch.
QList<Notificaciones::Recordatorio> Notificaciones::proximosAvisos(const AlmacenTaller &almacen,
                                                                   const QList<Cita> &citas, const QDateTime &ahora)
{
    QList<Recordatorio> r;
    // Other appointment states get neither reminders nor a place in the daily summary.
    auto activaCita = [](const Cita &c) {
        const EstadoCita e = c.estadoLeido();
        return e == EstadoCita::pendiente || e == EstadoCita::confirmada;
    };
    // Appointments (an unreadable date gives no reminder).
    for (const Cita &c : citas) {
        const std::optional<QDateTime> t = c.fechaHora();
        if (!activaCita(c) || !t || *t <= ahora)
            continue;
        QString cuerpo = formatoHora(*t) + QStringLiteral(" · ") + c.servicio;
        if (!c.vehiculo().isEmpty())
            cuerpo += QStringLiteral(" · ") + c.vehiculo();
        // One hour before the start, even if that has passed: at 10:00, an appointment at 10:30
        // yields 09:30, which futurosActivos later removes.
        r.append({QStringLiteral("cita.") + c.idTexto() + QStringLiteral(".hora"), CategoriaAviso::citas,
                  QStringLiteral("Cita en 1 hora: ") + c.nombre, cuerpo, t->addSecs(-3600), Destino::deCita(c.id)});
        if (c.estadoLeido() == EstadoCita::pendiente) {
            // 17:00 on the day before, counted on the workshop's calendar. An appointment on the
            // 12th gives the 11th at 17:00, and horaOportuna moves that if it has gone by.
            const QDateTime vispera = momentoTaller(t->toTimeZone(zonaTaller()).date().addDays(-1), QTime(17, 0));
            r.append({QStringLiteral("cita.") + c.idTexto() + QStringLiteral(".confirmar"), CategoriaAviso::citas,
                      QStringLiteral("Cita sin confirmar"),
                      c.nombre + QStringLiteral(" viene mañana ") + aLaHora(*t)
                          + QStringLiteral("; confírmale por WhatsApp."),
                      horaOportuna(vispera, ahora), Destino::deCita(c.id)});
        }
    }
    // Daily summaries.
    QMap<QDate, QList<QPair<QDateTime, Cita>>> porDia;
    // Grouping uses the workshop's date on both sides. With UTC dates, an evening appointment
    // could fall into the next day's summary.
    const QDate hoy = ahora.toTimeZone(zonaTaller()).date();
    for (const Cita &c : citas) {
        const std::optional<QDateTime> t = c.fechaHora();
        // Today's appointments count even when their hour has passed, since the 08:00 test below
        // decides whether the day still gets a summary.
        if (activaCita(c) && t && t->toTimeZone(zonaTaller()).date() >= hoy)
            porDia[t->toTimeZone(zonaTaller()).date()].append({*t, c});
    }
    for (auto it = porDia.cbegin(); it != porDia.cend(); ++it) {
        // One summary per day at 08:00 workshop time. From 08:00 on, today's is skipped, as its
        // moment is gone.
        const QDateTime ocho = momentoTaller(it.key(), QTime(8, 0));
        if (ocho <= ahora)
            continue;
        // The list keeps the order of citas, which need not be by time, so the earliest is
        // searched for. On equal times the one listed first stays.
        auto primera = it.value().first();
        for (const auto &p : it.value())
            if (p.first < primera.first)
                primera = p;
        const int n = int(it.value().size());
        // Midnight of the day in epoch seconds serves as the id, giving one stable id per calendar
        // day whatever appointments it holds.
        r.append({QStringLiteral("resumen.") + QString::number(inicioDelDia(ocho).toSecsSinceEpoch()),
                  CategoriaAviso::citas,
                  n == 1 ? QStringLiteral("Hoy tienes 1 cita") : QStringLiteral("Hoy tienes %1 citas").arg(n),
                  QStringLiteral("La primera con ") + primera.second.nombre + QLatin1Char(' ')
                      + aLaHora(primera.first),
                  ocho, Destino::deCita(primera.second.id)});
    }
    QList<Orden> ordenes;
    // If reading the orders fails, the list stays empty and the appointment reminders gathered so
    // far are still returned.
    try {
        ordenes = almacen.ordenes();
    } catch (const ErrorTaller &) {
    }
    for (const Orden &o : std::as_const(ordenes)) {
        if (o.estado() == EstadoOrden::entregado)
            continue;
        const QString f = QString::number(o.folio);
        if (o.estado() != EstadoOrden::listo && o.fechaPromesa) {
            // Two hours before the promise. Unlike the overdue reminder below, it is not moved to
            // a later time: with a promise at 16:00 and now 14:30, it is left out.
            const QDateTime antes = o.fechaPromesa->addSecs(-7200);
            if (antes > ahora)
                r.append({QStringLiteral("orden.") + f + QStringLiteral(".porVencer"), CategoriaAviso::ordenes,
                          QStringLiteral("Entrega en 2 horas"),
                          prefijo(o) + QStringLiteral(" sigue ") + titulo(o.estado()).toLower()
                              + QStringLiteral("; la promesa es ") + aLaHora(*o.fechaPromesa),
                          antes, Destino::orden(o.folio)});
            // Added whether or not the promise has passed. A future promise fires at its own time;
            // one already missed is pushed to the next 10:00 by horaOportuna.
            r.append({QStringLiteral("orden.") + f + QStringLiteral(".vencida"), CategoriaAviso::ordenes,
                      QStringLiteral("Fecha promesa vencida"),
                      prefijo(o) + QStringLiteral(" no está lista. Avisa al cliente del nuevo tiempo de entrega."),
                      horaOportuna(*o.fechaPromesa, ahora), Destino::orden(o.folio)});
        }
        if (o.estado() == EstadoOrden::listo)
            r.append({QStringLiteral("orden.") + f + QStringLiteral(".sinRecoger"), CategoriaAviso::ordenes,
                      QStringLiteral("Auto sin recoger"),
                      prefijo(o) + QStringLiteral(" lleva 3 días listo. Recuérdale a ") + o.clienteNombre
                          + QStringLiteral(" que pase por él."),
                      horaOportuna(o.fechaEstado.value_or(o.fechaRecepcion).addDays(3), ahora),
                      Destino::orden(o.folio)});
    }
    // A separate pass because the loop above skips delivered orders, while a claim can still await
    // authorization or payment after the car has gone.
    for (const Orden &o : std::as_const(ordenes)) {
        if (o.tipo() != TipoServicio::garantiaTavri)
            continue;
        const QString f = QString::number(o.folio);
        // Start of both waits below: 2 days for an authorization, 15 for a payment. A claim
        // invoiced on the 1st gives the 16th.
        const QDateTime base = o.fechaEstadoReclamo.value_or(o.fechaRecepcion);
        if (o.estadoReclamo() == EstadoReclamo::reportado)
            r.append({QStringLiteral("reclamo.") + f + QStringLiteral(".autorizacion"), CategoriaAviso::garantias,
                      QStringLiteral("Tavri no ha autorizado"),
                      QStringLiteral("El reclamo ")
                          + (o.numeroReclamo.isEmpty() ? QString() : o.numeroReclamo + QLatin1Char(' '))
                          + QStringLiteral("de ") + prefijo(o)
                          + QStringLiteral(" lleva 2 días sin respuesta. Llama a reclamaciones."),
                      horaOportuna(base.addDays(2), ahora), Destino::orden(o.folio)});
        else if (o.estadoReclamo() == EstadoReclamo::facturado)
            r.append({QStringLiteral("reclamo.") + f + QStringLiteral(".pago"), CategoriaAviso::garantias,
                      QStringLiteral("Pago de Tavri pendiente"),
                      prefijo(o) + QStringLiteral(" se facturó hace 15 días y no se ha registrado el pago."),
                      horaOportuna(base.addDays(15), ahora), Destino::orden(o.folio)});
    }
    try {
        for (const Compra &c : almacen.compras()) {
            if (c.estadoRaw != titulo(EstadoCompra::pedida))
                continue;
            // Supplier and order are both optional. Without a supplier the text says "sin
            // proveedor"; without an order the notice opens the purchases instead.
            const std::optional<Proveedor> p = c.proveedorId ? almacen.proveedor(*c.proveedorId) : std::nullopt;
            const std::optional<Orden> o = c.ordenId ? almacen.orden(*c.ordenId) : std::nullopt;
            r.append({QStringLiteral("compra.") + QString::number(c.id), CategoriaAviso::compras,
                      QStringLiteral("Pieza sin llegar"),
                      c.descripcion + QStringLiteral(" (") + (p ? p->nombre : QStringLiteral("sin proveedor"))
                          + QStringLiteral(") se pidió hace 3 días. ") + destinoCompra(c, o) + QLatin1Char('.'),
                      horaOportuna(c.fechaPedido.value_or(c.fechaSolicitud).addDays(3), ahora),
                      o ? Destino::orden(o->folio) : Destino::compras()});
        }
    } catch (const ErrorTaller &) {
    }
    return r;
}

QList<Notificaciones::Recordatorio> Notificaciones::futurosActivos(const QList<Recordatorio> &todos,
                                                                   const AjustesTaller &ajustes, const QDateTime &ahora)
{
    QList<Recordatorio> r;
    for (const Recordatorio &x : todos)
        if (activa(x.categoria, ajustes) && x.fecha > ahora)
            r.append(x);
    // The order matters beyond display, since reprogramar cuts the list after its first entries.
    // Stability keeps reminders with equal times in the order proximosAvisos produced them.
    std::stable_sort(r.begin(), r.end(), [](const Recordatorio &a, const Recordatorio &b) { return a.fecha < b.fecha; });
    return r;
}

ProgramadorRecordatorios::ProgramadorRecordatorios(AlmacenTaller &almacen, QObject *parent)
    : QObject(parent), m_almacen(almacen)
{
    m_reloj.setInterval(30'000);
    // The lambda makes the default argument of revisar apply, so the current UTC time is read
    // afresh on every tick.
    connect(&m_reloj, &QTimer::timeout, this, [this] { revisar(); });
    m_reloj.start();
}

// Rebuilds the table instead of merging, so reminders for changed or removed records disappear
// without being tracked. Throws ErrorTaller when a statement fails, which the caller has to
// handle.
void ProgramadorRecordatorios::reprogramar(const QList<Notificaciones::Recordatorio> &todos, const AjustesTaller &ajustes,
                                           const QDateTime &ahora)
{
    if (!Notificaciones::autorizadas())
        return;
    // Filtering and sorting come before the cut; with 75 candidates left, the 60 earliest are
    // stored and later ones can enter on a following call.
    const QList<Notificaciones::Recordatorio> elegidos = Notificaciones::futurosActivos(todos, ajustes, ahora).mid(0, kMaximo);
    m_almacen.transaccion([&] {
        QSqlQuery borrar(m_almacen.db());
        if (!borrar.exec(QStringLiteral("DELETE FROM recordatorio")))
            throw ErrorTaller(QStringLiteral("No se pudieron programar los recordatorios."));
        for (const Notificaciones::Recordatorio &x : elegidos) {
            QSqlQuery q(m_almacen.db());
            // REPLACE lets two entries with the same id end as one row, the later one, instead of
            // failing on a key conflict.
            q.prepare(QStringLiteral("INSERT OR REPLACE INTO recordatorio (id, fecha, titulo, cuerpo, destino)"
                                     " VALUES (?,?,?,?,?)"));
            q.addBindValue(x.id);
            // The minute the notice is due (seconds dropped).
            q.addBindValue((x.fecha.toSecsSinceEpoch() / 60) * 60 * 1000);
            q.addBindValue(x.titulo);
            q.addBindValue(x.cuerpo);
            q.addBindValue(QString::fromUtf8(
                QJsonDocument(QJsonObject::fromVariantMap(x.destino.userInfo())).toJson(QJsonDocument::Compact)));
            if (!q.exec())
                throw ErrorTaller(QStringLiteral("No se pudieron programar los recordatorios."));
        }
    }, QStringLiteral("No se pudieron programar los recordatorios."), false);
}

QList<Notificaciones::Recordatorio> ProgramadorRecordatorios::pendientes() const
{
    QList<Notificaciones::Recordatorio> r;
    QSqlQuery q(m_almacen.db());
    q.exec(QStringLiteral("SELECT id, fecha, titulo, cuerpo, destino FROM recordatorio ORDER BY fecha, id"));
    while (q.next()) {
        const auto d = Destino::desdeUserInfo(QJsonDocument::fromJson(q.value(4).toString().toUtf8()).object().toVariantMap());
        // The table holds no category, so citas is a filler here; revisar does not read it. A
        // destination that cannot be rebuilt from its JSON falls back to the purchases.
        r.append({q.value(0).toString(), CategoriaAviso::citas, q.value(2).toString(), q.value(3).toString(),
                  QDateTime::fromMSecsSinceEpoch(q.value(1).toLongLong(), Qt::UTC), d.value_or(Destino::compras())});
    }
    return r;
}

// Handles everything due in one go: collect, delete, then show. Passing ahora explicitly allows a
// run for a chosen moment.
void ProgramadorRecordatorios::revisar(const QDateTime &ahora)
{
    QList<Notificaciones::Recordatorio> vencidos;
    for (const auto &x : pendientes())
        if (x.fecha <= ahora)
            vencidos.append(x);
    if (vencidos.isEmpty())
        return;
    // Deletion comes before showing. In the reverse order, a failed delete would leave the rows in
    // place and repeat the same notices every 30 seconds.
    try {
        m_almacen.transaccion([&] {
            for (const auto &x : vencidos) {
                QSqlQuery q(m_almacen.db());
                q.prepare(QStringLiteral("DELETE FROM recordatorio WHERE id = ?"));
                q.addBindValue(x.id);
                if (!q.exec())
                    throw ErrorTaller(QStringLiteral("No se pudieron actualizar los recordatorios."));
            }
        }, QStringLiteral("No se pudieron actualizar los recordatorios."), false);
    } catch (const ErrorTaller &) {
        // Nothing has been shown yet, so the next tick can try again with the rows that remain.
        return;
    }
    for (const auto &x : vencidos)
        if (x.fecha.secsTo(ahora) <= 15 * 60 && Notificaciones::autorizadas())
            salida().mostrar(x.id, x.titulo, x.cuerpo, x.destino.userInfo());
}

} // namespace Varteko
