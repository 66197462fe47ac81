// Demo appointment book of the branch: 30-minute slots Monday to Saturday,
// service appointments of inventory units, consignment visits in every state
// (booked, overdue, arrived, published), the consignment advisers and the
// owners' document checklist. Bookings, cancellations, arrivals, reschedules
// and the checklist change the state for the rest of the run.

#include "CatalogoDemoInterno.h"
#include "ServidorDemo.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimeZone>
#include <QUrl>
#include <QUrlQuery>

#include <memory>
#include <optional>

namespace {
using catalogo_demo::json;



// Bookings are stored in UTC, while opening hours, slot labels and local dates are worked out in
// this zone, so conversions between the two must go through it and not through the zone of the
// machine running the demo.
const QTimeZone &zonaSucursal()
{
    // The lambda runs once, on the first call. If the system has no data for the named zone, a
    // fixed offset of -21600 seconds (UTC-6) takes its place, so the schedule still works.
    static const QTimeZone zona = [] {
        QTimeZone z("America/Chihuahua");
        return z.isValid() ? z : QTimeZone(-6 * 3600);
    }();
    return zona;
}


// Reads a timestamp that names one exact instant and returns it in UTC. Callers treat nullopt as
// missing data, so malformed text gets the same answer as no text.
std::optional<QDateTime> leerIso(const QString &texto)
{
    QDateTime t = QDateTime::fromString(texto, Qt::ISODateWithMs);
    // Text without "Z" or an offset parses as local time, which would depend on the host, so it is
    // refused, as is a date without a time. For example "2025-03-10T09:30:00" gives nullopt, while
    // "2025-03-10T09:30:00-06:00" gives 15:30 UTC.
    if (!t.isValid() || t.timeSpec() == Qt::LocalTime || !texto.contains(QLatin1Char('T')))
        return std::nullopt;
    return t.toUTC();
}

// Label shown on an occupied slot. TALLER has no test of its own: it takes the final return, as
// would a type this chain doesn't know, so a new type needs its own branch here.
QString textoTipo(const QString &tipo)
{
    if (tipo == QLatin1String("DETALLADO"))
        return QStringLiteral("Detallado");
    if (tipo == QLatin1String("LAVADO"))
        return QStringLiteral("Lavado");
    if (tipo == QLatin1String("CONSIGNACION"))
        return QStringLiteral("Consignación");
    return QStringLiteral("Taller");
}

// Keeps each appointment as the JSON object sent to the client, so a key inserted here appears in
// the responses. Service bookings carry a "vehiculo" object and consignment visits a "consigna"
// object. The progress of a visit is told by "estado" together with "llegoEn" and
// "vehiculoPublicadoId" inside "consigna".
class Agenda
{
public:
    // Slot length in minutes. It sets the step of the availability grid, the allowed start minutes
    // and the stored end time, so those three stay in agreement.
    static constexpr int kDuracion = 30;

    // Seeding looks units up through m_unidades and takes ids from m_siguiente. It runs in the
    // constructor body, when the members are already initialised, and the inventory must be able
    // to answer lookups by then.
    explicit Agenda(BuscarUnidadDemo unidades) : m_unidades(std::move(unidades)) { sembrar(); }

    // Opening hours in branch time: Monday to Friday 9:00–18:00, Saturday 9:00–14:00.
    static std::optional<std::pair<QTime, QTime>> horario(const QDate &dia)
    {
        // Qt numbers the days from Monday = 1 to Sunday = 7. An invalid date gives 0 and would
        // fall into the weekday case, so the date has to be checked before it gets here.
        switch (dia.dayOfWeek()) {
        case 7:
            return std::nullopt;
        case 6:
            return std::pair{QTime(9, 0), QTime(14, 0)};
        default:
            return std::pair{QTime(9, 0), QTime(18, 0)};
        }
    }

    static QDateTime enSucursal(const QDate &dia, const QTime &hora) { return QDateTime(dia, hora, zonaSucursal()); }

    // Accepts a start that falls on the half-hour grid and whose whole slot fits within opening
    // hours. Whether the slot is free or already past is left to problemaDeHorario.
    static bool esHorarioValido(const QDateTime &inicio)
    {
        // The day and the hour must be read in branch time, since a UTC evening or night can
        // belong to another local date and so to other opening hours.
        const QDateTime local = inicio.toTimeZone(zonaSucursal());
        const auto h = horario(local.date());
        if (!h || local.time().minute() % kDuracion != 0 || local.time().second() != 0)
            return false;
        // The end of the slot may touch closing time but not pass it. On a weekday 17:30 is
        // accepted because it ends at 18:00, and 18:00 is refused because it would end at 18:30.
        // On Saturday the last start is 13:30.
        return local.time() >= h->first && local.time().addSecs(kDuracion * 60) <= h->second;
    }

    // Builds the day's grid from opening to closing time: 18 slots on a weekday, 10 on Saturday.
    // On Sunday "atiende" is false and "casillas" is an empty array, so the client gets a normal
    // answer and not an error.
    QJsonObject disponibilidad(const QDate &dia) const
    {
        QJsonArray casillas;
        const auto h = horario(dia);
        // Taken once before the loop, so the slots of one response are compared with the same
        // moment.
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        if (h) {
            for (QTime t = h->first; t < h->second; t = t.addSecs(kDuracion * 60)) {
                const QDateTime inicio = enSucursal(dia, t);
                QJsonObject casilla{{"inicio", catalogo_demo::fechaIso(inicio)}, {"hora", t.toString(QStringLiteral("HH:mm"))}};
                // Occupancy is tested before the past. A booking still stored as PROGRAMADA
                // therefore keeps showing as OCUPADA after its hour has gone by, and PASADA is
                // left for slots that nobody holds.
                if (const QJsonObject *cita = ocupante(inicio)) {
                    casilla.insert("estado", "OCUPADA");
                    casilla.insert("tipoTexto", textoTipo(cita->value("tipo").toString()));
                    casilla.insert("unidad", descripcionUnidad(*cita));
                } else if (inicio < ahora) {
                    casilla.insert("estado", "PASADA");
                } else {
                    casilla.insert("estado", "LIBRE");
                }
                casillas.append(casilla);
            }
        }
        return {{"fecha", dia.toString(Qt::ISODate)},
                {"sucursal", "Autos Demo Chihuahua · Centro"},
                {"atiende", bool(h)},
                {"duracionMinutos", kDuracion},
                {"casillas", casillas}};
    }

    // Pending service bookings in order of start. With nullopt it covers the units of the whole
    // book; with an id, just the bookings whose "vehiculo" has that id.
    QJsonArray servicios(const std::optional<QString> &vehiculoId) const
    {
        QJsonArray r;
        // Only what is still pending: completed and cancelled ones leave the list.
        for (const QJsonObject &c : ordenadas()) {
            if (c.value("tipo").toString() == QLatin1String("CONSIGNACION")
                || (vehiculoId && c.value("vehiculo").toObject().value("id").toString() != *vehiculoId))
                continue;
            const QJsonObject actual = conEstadoActual(c);
            if (actual.value("estado").toString() == QLatin1String("PROGRAMADA"))
                r.append(actual);
        }
        return r;
    }

    // Consignment visits still waiting for their car (booked or overdue).
    QJsonArray consignaciones() const
    {
        // The filter reads the stored state, where an overdue visit may still say PROGRAMADA, and
        // conEstadoActual turns that into VENCIDA on the copy that is returned. VENCIDA is
        // accepted too, because cambiar can save a visit in that state.
        QJsonArray r;
        for (const QJsonObject &c : ordenadas()) {
            const QJsonObject k = c.value("consigna").toObject();
            const QString estado = c.value("estado").toString();
            if (c.value("tipo").toString() == QLatin1String("CONSIGNACION") && !k.contains("llegoEn")
                && (estado == QLatin1String("PROGRAMADA") || estado == QLatin1String("VENCIDA")))
                r.append(conEstadoActual(c));
        }
        return r;
    }

    // Cars that arrived and are not in the inventory yet.
    QJsonArray recibidas() const
    {
        // Membership depends on the two marks in "consigna" and not on "estado": "llegoEn" brings
        // a car into this list and "vehiculoPublicadoId" takes it out.
        QJsonArray r;
        for (const QJsonObject &c : ordenadas()) {
            const QJsonObject k = c.value("consigna").toObject();
            if (c.value("tipo").toString() == QLatin1String("CONSIGNACION") && k.contains("llegoEn")
                && !k.contains("vehiculoPublicadoId"))
                r.append(conEstadoActual(c));
        }
        return r;
    }

    // Books a service for a unit. The checks run from body to unit to schedule, and the list is
    // touched after they pass, so a refused request uses up no id and leaves the book as it was.
    RespuestaPrueba agendar(const QJsonObject &cuerpo)
    {
        const QString vehiculoId = cuerpo.value("vehiculoId").toString();
        const QString tipo = cuerpo.value("tipo").toString();
        const auto inicio = leerIso(cuerpo.value("inicio").toString());
        // CONSIGNACION is left out of the accepted types because those visits need owner and car
        // data, which agendarConsignacion collects.
        if (!inicio || !QStringList{"TALLER", "DETALLADO", "LAVADO"}.contains(tipo))
            return catalogo_demo::error(400, QStringLiteral("Faltan datos de la cita."));
        // Any unit of the inventory, as it is now, can be booked.
        const auto unidad = m_unidades(vehiculoId);
        if (!unidad)
            return catalogo_demo::error(404, QStringLiteral("No se encontró la unidad."));
        if (auto problema = problemaDeHorario(*inicio, {}))
            return *problema;
        QJsonObject cita = nueva(tipo, *inicio, cuerpo.value("notas").toString());
        // Id, reference and title are written into the booking at this moment. Later changes to
        // the unit in the inventory do not reach appointments already made.
        cita.insert("vehiculo", QJsonObject{{"id", unidad->id}, {"ref", unidad->ref}, {"titulo", unidad->titulo}});
        m_citas.append(cita);
        return RespuestaPrueba::json(json(cita), 201);
    }

    // Books a visit for a car that has no inventory unit yet, so the car and its owner are
    // described inside "consigna" and no "vehiculo" key is written. That difference is what
    // descripcionUnidad relies on.
    RespuestaPrueba agendarConsignacion(const QJsonObject &cuerpo)
    {
        const auto inicio = leerIso(cuerpo.value("inicio").toString());
        const QString vin = cuerpo.value("vin").toString();
        // The mileage must arrive as a JSON number: 58200 passes and "58200" in quotes is refused.
        // The car data must be an object, though its contents are stored as received.
        if (!inicio || vin.isEmpty() || cuerpo.value("duenoNombre").toString().isEmpty()
            || cuerpo.value("duenoTelefono").toString().isEmpty() || !cuerpo.value("kilometraje").isDouble()
            || !cuerpo.value("datosAuto").isObject())
            return catalogo_demo::error(400, QStringLiteral("Faltan datos de la consignación."));
        if (auto problema = problemaDeHorario(*inicio, {}))
            return *problema;
        QJsonObject cita = nueva(QStringLiteral("CONSIGNACION"), *inicio, cuerpo.value("notas").toString());
        // The arrival deadline is two hours after the start, so a visit at 11:30 has until 13:30
        // before conEstadoActual reports it as overdue.
        QJsonObject consigna{{"vin", vin},
                             {"titulo", cuerpo.value("tituloAuto").toString()},
                             {"kilometraje", cuerpo.value("kilometraje").toInt()},
                             {"duenoNombre", cuerpo.value("duenoNombre").toString()},
                             {"duenoTelefono", cuerpo.value("duenoTelefono").toString()},
                             {"datosAuto", cuerpo.value("datosAuto").toObject()},
                             {"limiteLlegada", catalogo_demo::fechaIso(inicio->addSecs(2 * 3600))},
                             {"whatsappUrl", enlaceWhatsApp(cuerpo.value("duenoTelefono").toString(),
                                                            cuerpo.value("duenoNombre").toString())}};
        // The adviser is optional. Without one the key is absent, and clients don't receive an
        // empty value.
        if (cuerpo.value("asesor").isString())
            consigna.insert("asesor", cuerpo.value("asesor").toString());
        cita.insert("consigna", consigna);
        m_citas.append(cita);
        return RespuestaPrueba::json(json(cita), 201);
    }

    // PATCH /v1/citas/{id}/{accion}
    RespuestaPrueba cambiar(const PeticionGrabada &p)
    {
        // The path starts with a slash, so the first part is empty: "/v1/citas/cita-0181/cancelar"
        // splits into "", "v1", "citas", "cita-0181" and "cancelar". The id is part 3 and the
        // action part 4; a change to the route's depth must be matched here.
        const QStringList partes = p.ruta.split(QLatin1Char('/'));
        const QString id = QUrl::fromPercentEncoding(partes.value(3).toUtf8());
        const QString accion = partes.value(4);
        const qsizetype i = indice(id);
        if (i < 0)
            return catalogo_demo::error(404, QStringLiteral("No se encontró la cita."));
        // Starts from the state as of now, so an overdue visit is saved as VENCIDA if the action
        // doesn't set another state.
        QJsonObject cita = conEstadoActual(m_citas[i]);
        QJsonObject consigna = cita.value("consigna").toObject();
        const bool esConsigna = cita.value("tipo").toString() == QLatin1String("CONSIGNACION");
        const QJsonObject cuerpo = p.json().toObject();

        if (accion == QLatin1String("cancelar")) {
            cita.insert("estado", "CANCELADA");
        } else if (accion == QLatin1String("completar")) {
            cita.insert("estado", "COMPLETADA");
            // The arrival time moves the visit from the list of awaited cars to the list of
            // received ones. Service bookings have no such second stage.
            if (esConsigna)
                consigna.insert("llegoEn", catalogo_demo::fechaIso(QDateTime::currentDateTimeUtc()));
        } else if (accion == QLatin1String("reagendar")) {
            const auto inicio = leerIso(cuerpo.value("inicio").toString());
            if (!inicio)
                return catalogo_demo::error(400, QStringLiteral("Indica el nuevo horario."));
            // The booking's own id is passed as the exception. Otherwise it would collide with
            // itself when it is sent again with the slot it already holds.
            if (auto problema = problemaDeHorario(*inicio, id))
                return *problema;
            ponerHorario(cita, *inicio);
            // Puts an overdue or cancelled booking back in force, so that it holds its new slot.
            // The deadline must move with it, or a consignment would be judged by the old one and
            // could turn overdue at once.
            cita.insert("estado", "PROGRAMADA");
            if (esConsigna)
                consigna.insert("limiteLlegada", catalogo_demo::fechaIso(inicio->addSecs(2 * 3600)));
        } else if (accion == QLatin1String("consignacion-publicada")) {
            const QString vehiculoId = cuerpo.value("vehiculoId").toString();
            if (!esConsigna || vehiculoId.isEmpty())
                return catalogo_demo::error(400, QStringLiteral("Esta cita no es de consignación."));
            // Links the visit to the inventory unit created from it, which removes the car from
            // recibidas. The id is stored as sent, without a lookup in the inventory.
            consigna.insert("vehiculoPublicadoId", vehiculoId);
        } else {
            return catalogo_demo::error(404, QStringLiteral("Ruta no encontrada"));
        }
        // QJsonObject has value semantics, so the edits above changed a separate copy of
        // "consigna" and have to be written back into the booking.
        if (esConsigna)
            cita.insert("consigna", consigna);
        m_citas[i] = cita;
        return RespuestaPrueba::json(json(cita));
    }

private:
    // Creates the part shared by both kinds of booking and consumes an id, but does not add it to
    // m_citas: the caller appends it once it has filled in the unit or the consignment.
    QJsonObject nueva(const QString &tipo, const QDateTime &inicio, const QString &notas)
    {
        // The counter is raised before use and padded to four digits, so the first id is
        // "cita-0181". The 14 seeded bookings reach "cita-0194", and the first one made by a
        // client gets "cita-0195".
        QJsonObject c{{"id", QStringLiteral("cita-%1").arg(++m_siguiente, 4, 10, QLatin1Char('0'))},
                      {"tipo", tipo},
                      {"estado", "PROGRAMADA"},
                      {"creadaPor", "Vendedor Demo"}};
        ponerHorario(c, inicio);
        // Blank notes leave the key out. Other notes are kept exactly as typed, surrounding spaces
        // included.
        if (!notas.trimmed().isEmpty())
            c.insert("notas", notas);
        return c;
    }

    // Writes the four time fields together, since they are derived from one instant and must not
    // drift apart. With the branch at UTC-6, a start of 15:30 UTC gives an end of 16:00 UTC,
    // "hora" 09:30 and that day's local date.
    static void ponerHorario(QJsonObject &c, const QDateTime &inicio)
    {
        const QDateTime local = inicio.toTimeZone(zonaSucursal());
        c.insert("inicio", catalogo_demo::fechaIso(inicio));
        c.insert("fin", catalogo_demo::fechaIso(inicio.addSecs(kDuracion * 60)));
        c.insert("hora", local.time().toString(QStringLiteral("HH:mm")));
        c.insert("fechaLocal", local.date().toString(Qt::ISODate));
    }

    // Builds a WhatsApp link that opens a chat with the owner with a greeting already typed.
    static QString enlaceWhatsApp(const QString &telefono, const QString &nombre)
    {
        QString digitos;
        for (QChar c : telefono)
            if (c.isDigit())
                digitos += c;
        // Ten digits are taken as a national number and get Mexico's country code, making twelve.
        // A number of another length is left as it is, so one that already includes the code isn't
        // prefixed twice.
        if (digitos.size() == 10)
            digitos.prepend(QStringLiteral("52"));
        // The greeting uses the text before the first space of the name.
        const QString texto = QStringLiteral("Hola %1, te escribimos de Autos Demo Chihuahua por tu cita de consignación.")
                                  .arg(nombre.section(QLatin1Char(' '), 0, 0));
        // Percent-encoding leaves nothing but ASCII, so reading the bytes as Latin-1 loses no
        // accents: they were already encoded as UTF-8 sequences.
        return QStringLiteral("https://wa.me/") + digitos + QStringLiteral("?text=")
            + QString::fromLatin1(QUrl::toPercentEncoding(texto));
    }

    // Text for an occupied slot: reference and title for an inventory unit, or the title given
    // when booking for a consigned car, which has no reference.
    static QString descripcionUnidad(const QJsonObject &c)
    {
        if (c.contains("vehiculo")) {
            const QJsonObject u = c.value("vehiculo").toObject();
            return u.value("ref").toString() + QStringLiteral(" · ") + u.value("titulo").toString();
        }
        return c.value("consigna").toObject().value("titulo").toString();
    }

    // A booked consignment whose deadline passed without the car is overdue.
    static QJsonObject conEstadoActual(QJsonObject c)
    {
        // Works on a copy, so being overdue is computed on each read and no timer is needed. A
        // 12:00 visit with its 14:00 deadline reads PROGRAMADA until 14:00 and VENCIDA afterwards.
        // Service bookings have no "consigna" and pass through unchanged.
        const QJsonObject k = c.value("consigna").toObject();
        if (c.value("estado").toString() == QLatin1String("PROGRAMADA") && c.contains("consigna") && !k.contains("llegoEn")) {
            const auto limite = leerIso(k.value("limiteLlegada").toString());
            if (limite && *limite < QDateTime::currentDateTimeUtc())
                c.insert("estado", "VENCIDA");
        }
        return c;
    }

    // Finds the booking that holds the given instant, or nullptr. The pointer refers to an element
    // of m_citas, so it must not be kept across an append or another change to the list.
    const QJsonObject *ocupante(const QDateTime &inicio, const QString &excepto = {}) const
    {
        for (const QJsonObject &c : m_citas) {
            // Cancelled and completed bookings free their slot. The state is read as stored,
            // without conEstadoActual.
            if (c.value("id").toString() == excepto || c.value("estado").toString() != QLatin1String("PROGRAMADA"))
                continue;
            const auto desde = leerIso(c.value("inicio").toString());
            const auto hasta = leerIso(c.value("fin").toString());
            // The start belongs to the slot and the end does not: a booking from 10:00 to 10:30
            // holds 10:00, while 10:30 is free for the next one.
            if (desde && hasta && *desde <= inicio && inicio < *hasta)
                return &c;
        }
        return nullptr;
    }

    // Shared by new bookings and reschedules; nullopt means the slot can be taken. Closed hours
    // and past times answer 400, a slot held by another booking 409, so the client can tell a bad
    // request from a conflict.
    std::optional<RespuestaPrueba> problemaDeHorario(const QDateTime &inicio, const QString &excepto) const
    {
        if (!esHorarioValido(inicio))
            return catalogo_demo::error(400, QStringLiteral("La sucursal no atiende en ese horario."));
        if (inicio < QDateTime::currentDateTimeUtc())
            return catalogo_demo::error(400, QStringLiteral("Ese horario ya pasó."));
        if (ocupante(inicio, excepto))
            return catalogo_demo::error(409, QStringLiteral("Ese horario ya está ocupado. Elige otro."));
        return std::nullopt;
    }

    // Returns a position and not a pointer, because cambiar replaces the whole object at that
    // place. An unknown id gives -1.
    qsizetype indice(const QString &id) const
    {
        for (qsizetype i = 0; i < m_citas.size(); ++i)
            if (m_citas[i].value("id").toString() == id)
                return i;
        return -1;
    }

    // Sorts a copy, so m_citas keeps its insertion order.
    QList<QJsonObject> ordenadas() const
    {
        QList<QJsonObject> r = m_citas;
        std::stable_sort(r.begin(), r.end(), [](const QJsonObject &a, const QJsonObject &b) {
            // Comparing text is enough because the starts are written by fechaIso, in UTC and with
            // the same fields in the same order, which makes alphabetical order chronological.
            // Bookings with equal starts keep the order in which they were added.
            return a.value("inicio").toString() < b.value("inicio").toString();
        });
        return r;
    }

    // The next opening day at or after `desde` days from today (branch time).
    static QDate diaHabil(int desde)
    {
        QDate d = QDateTime::currentDateTimeUtc().toTimeZone(zonaSucursal()).date().addDays(desde);
        // Sunday is the one closed day, so the loop advances by one day at most.
        while (!horario(d))
            d = d.addDays(1);
        return d;
    }

    // Adds a seeded service booking without the schedule checks, which would refuse the ones dated
    // yesterday.
    void servicio(const QString &vehiculoId, const QString &tipo, const QDateTime &inicio, const QString &estado,
                  const QString &notas = {})
    {
        // The lookup result is dereferenced directly, so the id must belong to a unit the
        // inventory holds while the agenda is being built. Removing a seeded unit from the
        // inventory means changing the seed too.
        const UnidadDemo u = *m_unidades(vehiculoId);
        QJsonObject c = nueva(tipo, inicio, notas);
        c.insert("estado", estado);
        c.insert("creadaPor", "Mariana López");
        c.insert("vehiculo", QJsonObject{{"id", u.id}, {"ref", u.ref}, {"titulo", u.titulo}});
        m_citas.append(c);
    }

    // Adds a seeded visit, filling in the link and the deadline if `datos` brings none. It is
    // stored as PROGRAMADA; visits that already took place have their state changed by the caller.
    void consigna(const QDateTime &inicio, QJsonObject datos, const QString &notas = {})
    {
        QJsonObject c = nueva(QStringLiteral("CONSIGNACION"), inicio, notas);
        c.insert("creadaPor", "Luis Fernández");
        if (!datos.contains("limiteLlegada"))
            datos.insert("limiteLlegada", catalogo_demo::fechaIso(inicio.addSecs(2 * 3600)));
        datos.insert("whatsappUrl",
                     enlaceWhatsApp(datos.value("duenoTelefono").toString(), datos.value("duenoNombre").toString()));
        c.insert("consigna", datos);
        m_citas.append(c);
    }

    // Dates are relative to the moment the demo starts, so there is something in every state
    // whenever it is run.
    void sembrar()
    {
        const QDate hoyEnSucursal = QDateTime::currentDateTimeUtc().toTimeZone(zonaSucursal()).date();
        const QDate hoy = diaHabil(0);
        // Each day is searched from the one after the previous result, which keeps the three
        // distinct. Started on a Saturday they are Saturday, Monday and Tuesday; on a Sunday,
        // Monday, Tuesday and Wednesday.
        const QDate manana = diaHabil(int(hoyEnSucursal.daysTo(hoy)) + 1);
        const QDate pasado = diaHabil(int(hoyEnSucursal.daysTo(manana)) + 1);
        // The plain calendar day before, which may be a Sunday. It holds past bookings, so it
        // doesn't need to be a working day.
        const QDate ayer = hoyEnSucursal.addDays(-1);
        auto en = [](const QDate &d, int h, int m) { return enSucursal(d, QTime(h, m)); };

        servicio("veh-001", "TALLER", en(hoy, 9, 30), "PROGRAMADA", "Afinación y cambio de balatas delanteras");
        servicio("veh-002", "LAVADO", en(hoy, 11, 0), "PROGRAMADA");
        servicio("veh-004", "DETALLADO", en(hoy, 16, 30), "PROGRAMADA", "Pulido de faros y encerado");
        servicio("veh-005", "TALLER", en(manana, 10, 0), "PROGRAMADA", "Revisar ruido en suspensión");
        servicio("veh-006", "LAVADO", en(manana, 12, 30), "PROGRAMADA");
        servicio("veh-009", "DETALLADO", en(pasado, 9, 0), "PROGRAMADA");
        servicio("veh-010", "TALLER", en(ayer, 15, 0), "COMPLETADA", "Cambio de aceite");
        servicio("veh-001", "LAVADO", en(ayer, 10, 0), "CANCELADA");

        consigna(en(manana, 11, 30),
                 {{"vin", "3VWFE21C04M000123"},
                  {"titulo", "Volkswagen Jetta 2019 Comfortline"},
                  {"kilometraje", 58200},
                  {"duenoNombre", "Jorge Ramírez Ochoa"},
                  {"duenoTelefono", "614 123 4567"},
                  {"asesor", "Luis Fernández"},
                  {"datosAuto", QJsonObject{{"marcaId", "mar-volkswagen"}, {"modeloId", "mod-jetta"}, {"anioId", "anio-jetta-2019"}, {"marcaTexto", "Volkswagen"},
                                            {"modeloTexto", "Jetta"},
                                            {"anio", 2019},
                                            {"versionTexto", "Comfortline"},
                                            {"precio", "289900"},
                                            {"colorExterior", "Blanco"},
                                            {"motor", "1.4"},
                                            {"cilindros", "4"},
                                            {"transmision", "AUTOMATICA"},
                                            {"combustible", "GASOLINA"},
                                            {"carroceria", "Sedán"},
                                            {"puertas", "4"},
                                            {"pasajeros", "5"},
                                            {"tipoFactura", "Original"}}}},
                 "Trae factura original y las dos llaves");
        consigna(en(pasado, 13, 0),
                 {{"vin", "JM1BM1U79G1234567"},
                  {"titulo", "Mazda 3 2016 i Touring"},
                  {"kilometraje", 96400},
                  {"duenoNombre", "Patricia Gallegos"},
                  {"duenoTelefono", "6142223344"},
                  {"asesor", "Ana Torres"},
                  {"datosAuto", QJsonObject{{"marcaId", "mar-mazda"}, {"modeloId", "mod-mazda3"}, {"anioId", "anio-mazda3-2016"}, {"marcaTexto", "Mazda"},
                                            {"modeloTexto", "3"},
                                            {"anio", 2016},
                                            {"versionTexto", "i Touring"},
                                            {"precio", "189000"},
                                            {"colorExterior", "Rojo"},
                                            {"transmision", "MANUAL"}}}});
        // Overdue: the owner never came.
        consigna(en(ayer, 12, 0), {{"vin", "1N4AL3AP8JC123456"},
                                   {"titulo", "Nissan Altima 2018 Advance"},
                                   {"kilometraje", 71000},
                                   {"duenoNombre", "Héctor Villalobos"},
                                   {"duenoTelefono", "614 555 0192"},
                                   {"datosAuto", QJsonObject{{"precio", "255000"}}}});
        // Arrived, waiting to be published.
        QDateTime llego = en(ayer, 17, 10);
        consigna(en(ayer, 17, 0), {{"vin", "MR0EX8DD4K0123456"},
                                   {"titulo", "Toyota Hilux 2019 SR"},
                                   {"kilometraje", 88500},
                                   {"duenoNombre", "Rosa María Chávez"},
                                   {"duenoTelefono", "6144567890"},
                                   {"asesor", "Ricardo Méndez"},
                                   {"llegoEn", catalogo_demo::fechaIso(llego)},
                                   {"datosAuto", QJsonObject{{"marcaId", "mar-toyota"}, {"modeloId", "mod-hilux"}, {"anioId", "anio-hilux-2019"}, {"marcaTexto", "Toyota"},
                                                             {"modeloTexto", "Hilux"},
                                                             {"anio", 2019},
                                                             {"versionTexto", "SR"},
                                                             {"precio", "415000"},
                                                             {"colorExterior", "Plata"},
                                                             {"transmision", "MANUAL"},
                                                             {"combustible", "DIESEL"},
                                                             {"carroceria", "Pick-up"},
                                                             {"puertas", "4"},
                                                             {"pasajeros", "5"}}}});
        // Changes the visit just appended, so it must directly follow its call to consigna. Left
        // as PROGRAMADA, the visit would go on holding its slot.
        m_citas.last().insert("estado", "COMPLETADA");
        // Arrived, waiting to be published; booked by phone, its car data
        // is only the names the owner gave (no catalogue ids).
        consigna(en(ayer, 16, 0), {{"vin", "9BGKS48B0MG123456"},
                                   {"titulo", "Chevrolet Onix 2021 Premier"},
                                   {"kilometraje", 35200},
                                   {"duenoNombre", "Ernesto Varela"},
                                   {"duenoTelefono", "6143332211"},
                                   {"llegoEn", catalogo_demo::fechaIso(en(ayer, 16, 20))},
                                   {"datosAuto", QJsonObject{{"marcaTexto", "Chevrolet"},
                                                             {"modeloTexto", "Onix"},
                                                             {"anio", 2021},
                                                             {"versionTexto", "Premier"},
                                                             {"precio", "259000"},
                                                             {"colorExterior", "Azul"},
                                                             {"transmision", "AUTOMATICA"}}}});
        m_citas.last().insert("estado", "COMPLETADA");
        // Arrived and already in the inventory.
        consigna(en(ayer, 10, 30), {{"vin", "KNADN512XL6123456"},
                                    {"titulo", "Kia Rio 2020 LX"},
                                    {"kilometraje", 42000},
                                    {"duenoNombre", "Adrián Loya"},
                                    {"duenoTelefono", "6147778899"},
                                    {"asesor", "Luis Fernández"},
                                    {"llegoEn", catalogo_demo::fechaIso(en(ayer, 10, 45))},
                                    {"vehiculoPublicadoId", "veh-011"},
                                    {"datosAuto", QJsonObject{{"precio", "229000"}}}});
        m_citas.last().insert("estado", "COMPLETADA");
    }

    const BuscarUnidadDemo m_unidades;
    QList<QJsonObject> m_citas;
    // Last number used. It only grows, so ids are not repeated during a run, even after
    // cancellations.
    int m_siguiente = 180;
};

// The checklist and a flag telling whether it is still the built-in one. The PUT handler sets both
// together; the flag isn't worked out by comparing lists, so saving the same texts again also
// turns it off.
struct Documentos
{
    QStringList lista = porDefecto();
    bool esPorDefecto = true;

    static QStringList porDefecto()
    {
        return {QStringLiteral("INE vigente del dueño"),
                QStringLiteral("Factura original o refactura"),
                QStringLiteral("Tarjeta de circulación vigente"),
                QStringLiteral("Comprobante de domicilio (no mayor a 3 meses)"),
                QStringLiteral("Comprobantes de pago de refrendo de los últimos 5 años"),
                QStringLiteral("Verificación vehicular"),
                QStringLiteral("Duplicado de llaves"),
                QStringLiteral("Manual del propietario y póliza de servicios")};
    }

    QJsonObject aJson() const
    {
        return {{"documentos", QJsonArray::fromStringList(lista)}, {"porDefecto", esPorDefecto}};
    }
};

// Dealership requests carry the profile's key pair.
bool conClaves(const PeticionGrabada &p)
{
    // Both headers must be present and non-empty for the request to go on.
    return !p.header("X-API-Key").isEmpty() && !p.header("X-Secret-Key").isEmpty();
}

// Wraps a handler so that the credentials are checked before it runs. The handler must return
// RespuestaPrueba exactly, because both returns of the lambda have to deduce the same type, and it
// is copied into the wrapper.
template <class F>
ServidorPrueba::Manejador conLlaves(F f)
{
    return [f](const PeticionGrabada &p) {
        if (!conClaves(p))
            return catalogo_demo::error(401, QStringLiteral("Faltan las credenciales de la agencia."));
        return f(p);
    };
}

} // namespace

void registrarCitasDemo(ServidorPrueba &s, BuscarUnidadDemo unidades)
{
    // The handlers capture these shared pointers by value. That keeps the book and the checklist
    // alive after this function returns, and lets a change made through one route show up in the
    // others.
    auto agenda = std::make_shared<Agenda>(std::move(unidades));
    auto documentos = std::make_shared<Documentos>();

    s.cuando("GET", QStringLiteral("/v1/citas/disponibilidad"), conLlaves([agenda](const PeticionGrabada &p) {
                 const QUrlQuery q(p.query);
                 const QDate dia = QDate::fromString(q.queryItemValue(QStringLiteral("fecha"), QUrl::FullyDecoded),
                                                     QStringLiteral("yyyy-MM-dd"));
                 // An impossible date such as 2025-02-30 is also invalid and gets the 400, so the
                 // agenda receives real days.
                 if (!dia.isValid())
                     return catalogo_demo::error(400, QStringLiteral("La fecha debe tener la forma AAAA-MM-DD."));
                 return RespuestaPrueba::json(json(agenda->disponibilidad(dia)));
             }));
    s.cuando("GET", QStringLiteral("/v1/citas"), conLlaves([agenda](const PeticionGrabada &p) {
                 const QUrlQuery q(p.query);
                 std::optional<QString> vehiculoId;
                 // An absent parameter leaves nullopt, meaning no filter, which is different from
                 // a parameter that is present with some value.
                 if (q.hasQueryItem(QStringLiteral("vehiculoId")))
                     vehiculoId = q.queryItemValue(QStringLiteral("vehiculoId"), QUrl::FullyDecoded);
                 return RespuestaPrueba::json(json(agenda->servicios(vehiculoId)));
             }));
    s.cuando("POST", QStringLiteral("/v1/citas"), conLlaves([agenda](const PeticionGrabada &p) {
                 return agenda->agendar(p.json().toObject());
             }));
    // One handler serves the four actions, since cambiar reads the action back from the path. A
    // new action needs an entry here and a branch there.
    for (const char *accion : {"cancelar", "completar", "reagendar", "consignacion-publicada"})
        s.cuandoPatron("PATCH", QStringLiteral("/v1/citas/*/") + QLatin1String(accion),
                       conLlaves([agenda](const PeticionGrabada &p) { return agenda->cambiar(p); }));

    s.cuando("GET", QStringLiteral("/v1/citas/consignacion/asesores"), conLlaves([](const PeticionGrabada &) {
                 return RespuestaPrueba::json(
                     json(QJsonArray{"Luis Fernández", "Ana Torres", "Ricardo Méndez", "Gabriela Armendáriz"}));
             }));
    s.cuando("GET", QStringLiteral("/v1/citas/consignacion/documentos"), conLlaves([documentos](const PeticionGrabada &) {
                 return RespuestaPrueba::json(json(documentos->aJson()));
             }));
    s.cuando("PUT", QStringLiteral("/v1/citas/consignacion/documentos"),
             conLlaves([documentos](const PeticionGrabada &p) {
                 const QJsonValue lista = p.json().toObject().value("documentos");
                 if (!lista.isArray())
                     return catalogo_demo::error(400, QStringLiteral("Envía la lista de documentos."));
                 // The new list is built apart and assigned at the end, so one invalid entry
                 // rejects the request and leaves the current checklist as it was.
                 QStringList nuevos;
                 for (const QJsonValue &d : lista.toArray()) {
                     if (!d.isString())
                         return catalogo_demo::error(400, QStringLiteral("Cada documento debe ser un texto."));
                     // Entries are trimmed and blank ones dropped: ["Factura ", "  "] is stored as
                     // ["Factura"]. An empty list is accepted and leaves a checklist without
                     // documents.
                     if (!d.toString().trimmed().isEmpty())
                         nuevos << d.toString().trimmed();
                 }
                 documentos->lista = nuevos;
                 documentos->esPorDefecto = false;
                 return RespuestaPrueba::json(json(documentos->aJson()));
             }));
    s.cuando("GET", QStringLiteral("/v1/citas/consignacion"), conLlaves([agenda](const PeticionGrabada &) {
                 return RespuestaPrueba::json(json(agenda->consignaciones()));
             }));
    s.cuando("GET", QStringLiteral("/v1/citas/consignacion/recibidas"), conLlaves([agenda](const PeticionGrabada &) {
                 return RespuestaPrueba::json(json(agenda->recibidas()));
             }));
    s.cuando("POST", QStringLiteral("/v1/citas/consignacion"), conLlaves([agenda](const PeticionGrabada &p) {
                 return agenda->agendarConsignacion(p.json().toObject());
             }));
}
