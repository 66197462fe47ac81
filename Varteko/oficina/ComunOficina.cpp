/*
 * Gives the back office its shared wording for appointments, covering days, hours, state titles,
 * icons and tones, plus one replaceable opener for outside links. The date texts all start from
 * the appointment's parsed moment and fall back to the stored text when it cannot be parsed.
 */
#include "ComunOficina.h"

#include "AbrirEnlace.h"
#include <QLocale>

namespace Varteko {

std::optional<QDate> diaDeCita(const Cita &cita)
{
    const std::optional<QDateTime> t = cita.fechaHora();
    if (!t)
        return std::nullopt;
    // Convert first, then take the date: near midnight the same moment falls on different days in
    // different zones.
    return t->toTimeZone(zonaTaller()).date();
}

namespace {
QLocale mx()
{
    // A fixed locale keeps day and month names in Spanish whatever the system language is.
    return QLocale(QStringLiteral("es_MX"));
}
} // namespace

QString textoDiaLargo(const QDate &dia)
{
    // The quotes keep "de" as plain text; without them its "d" would be read as the day number.
    return mx().toString(dia, QStringLiteral("dddd d 'de' MMMM"));
}

QString textoHoraCita(const Cita &cita)
{
    const std::optional<QDateTime> t = cita.fechaHora();
    // Unreadable hours are shown as stored, cut to five characters: "09:05:00" gives "09:05".
    if (!t)
        return cita.hora.left(5);
    return formatoHora(*t);
}

QString textoFechaCompleta(const Cita &cita)
{
    const std::optional<QDateTime> t = cita.fechaHora();
    if (!t)
        return cita.fecha + QLatin1Char(' ') + cita.hora;
    return textoDiaLargo(enZonaTaller(*t).date()) + QStringLiteral(", ") + formatoHora(*t);
}

QString textoFechaCorta(const Cita &cita)
{
    const std::optional<QDateTime> t = cita.fechaHora();
    if (!t)
        return cita.fecha + QLatin1Char(' ') + cita.hora;
    return formatoDiaHora(*t);
}

AbridorEnlaces &abridorEnlaces()
{
    // Created on the first call and returned by reference, so assigning to the result replaces the
    // opener for all later callers.
    static AbridorEnlaces abridor = [](const QUrl &url) { return abrirEnlaceEnEscritorio(url); };
    return abridor;
}

QString tituloEstadoCita(EstadoCita e)
{
    switch (e) {
    case EstadoCita::pendiente:
        return QStringLiteral("Pendiente");
    case EstadoCita::confirmada:
        return QStringLiteral("Confirmada");
    case EstadoCita::recibida:
        return QStringLiteral("Recibida");
    case EstadoCita::cancelada:
        return QStringLiteral("Cancelada");
    case EstadoCita::noAsistio:
        return QStringLiteral("No asistió");
    }
    // Reached only by a value outside the enum, which gets an empty title.
    return {};
}

QString iconoEstadoCita(EstadoCita e)
{
    switch (e) {
    case EstadoCita::pendiente:
        return QStringLiteral("alarm-symbolic");
    case EstadoCita::confirmada:
        return QStringLiteral("emblem-ok-symbolic");
    case EstadoCita::recibida:
        return QStringLiteral("go-home-symbolic");
    case EstadoCita::cancelada:
        return QStringLiteral("process-stop-symbolic");
    case EstadoCita::noAsistio:
        return QStringLiteral("user-offline-symbolic");
    }
    return {};
}

QString TonosTaller::deEstado(int estado)
{
    // The state arrives as a plain number, so one that matches no state gets the same grey as a
    // cancelled appointment.
    switch (EstadoCita(estado)) {
    case EstadoCita::pendiente:
        return QStringLiteral("naranja");
    case EstadoCita::confirmada:
        return QStringLiteral("azul");
    case EstadoCita::recibida:
        return QStringLiteral("verde");
    case EstadoCita::cancelada:
    case EstadoCita::noAsistio:
        return QStringLiteral("gris");
    }
    return QStringLiteral("gris");
}

} // namespace Varteko
