/*
 * Keeps the workshop's appointments as last read from the server and changes them through it.
 * `cargar` replaces the list and then looks for new web appointments to notify; changes go through
 * `pedirSobreCita`, and the local list is edited only after the server accepts. Since requests
 * suspend, the session and the object's life are checked again before a load or change touches
 * shared state. Failures of loads and changes end up in the error text, while those of the
 * free-hours queries are thrown to the caller. The functions at the end write the messages for the
 * customer.
 */
#include "AgendaCitas.h"
#include "Enumeraciones.h"

#include "Notificaciones.h"
#include "Servidor.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPointer>
#include <QSet>

namespace Varteko {

// The server is kept by reference and has to outlive the agenda. The workshop's id is what
// `vigente` later compares with the open session.
AgendaCitas::AgendaCitas(TallerCuenta taller, AjustesTaller ajustes, Servidor &servidor, QObject *parent)
    : QObject(parent), m_taller(std::move(taller)), m_ajustes(std::move(ajustes)), m_servidor(servidor)
{
}

// Tells whether an answer still belongs here: same session generation and same workshop as when
// the request left. Without it, a reply arriving after a change of session could put one
// workshop's data into another's.
bool AgendaCitas::vigente(quint64 generacionSesion) const
{
    const std::optional<TallerCuenta> actual = Sesion::shared().taller();
    return Sesion::shared().generacion() == generacionSesion && actual && actual->id == m_taller.id;
}

// An identical list emits nothing, so a repeated load that brings no news does not make the views
// rebuild.
void AgendaCitas::setCitas(const QList<Cita> &c)
{
    if (c == m_citas)
        return;
    m_citas = c;
    emit citasChanged();
}

void AgendaCitas::setCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
}

void AgendaCitas::setError(const QString &e)
{
    if (e == m_error)
        return;
    m_error = e;
    emit errorChanged();
}

// Compares calendar days in the workshop's zone, not moments: at 16:00 a pending appointment for
// 9:00 the same day still counts. One with an unreadable date does not.
int AgendaCitas::pendientesProximas(const QDateTime &ahora) const
{
    int n = 0;
    for (const Cita &c : m_citas) {
        const std::optional<QDateTime> t = c.fechaHora();
        if (c.estadoLeido() == EstadoCita::pendiente && t && t->toTimeZone(zonaTaller()).date() >= ahora.toTimeZone(zonaTaller()).date())
            ++n;
    }
    return n;
}

// Loads from 30 days back onwards. On failure the previous list stays and only the error text
// changes.
QCoro::Task<> AgendaCitas::cargar()
{
    if (!m_servidor.configurado()) {
        // A background poll after a 401 says so instead of failing silently.
        if (m_servidor.sesionExpirada())
            setError(ErrorServidor::texto(ErrorServidor::Tipo::sinSesion, {}));
        notarCitasNuevas();
        co_return;
    }
    const quint64 sesion = Sesion::shared().generacion();
    // Numbers the loads so that the latest wins: if load 1 answers after load 2 has started, 1
    // differs from 2 and its result is dropped.
    const quint64 carga = ++m_cargas;
    setCargando(true);
    QPointer<AgendaCitas> yo(this);
    QList<Cita> nuevas;
    QString fallo;
    try {
        const QString desde = textoDia(hoyTaller().addDays(-30));
        QList<QPair<QString, QString>> query{{QStringLiteral("desde"), desde}};
        const QByteArray cuerpo =
            co_await m_servidor.enviar(QStringLiteral("GET"), QStringLiteral("taller/citas"), query, std::nullopt);
        nuevas = Cita::listaDesdeJson(cuerpo);
    } catch (...) {
        fallo = describirErrorTaller(std::current_exception(), QStringLiteral("No se pudieron cargar las citas."));
    }
    // The pointer is tested first because `vigente` reads a member, which is not possible once the
    // agenda has been destroyed.
    if (!yo || !vigente(sesion))
        co_return;
    if (carga != m_cargas)
        co_return; // a newer load is under way or done: its result counts
    if (fallo.isEmpty()) {
        setCitas(nuevas);
        // Appointments whose date cannot be read stay in the list and are named in the error, with
        // the raw date and time, so they do not go unnoticed.
        QStringList ilegibles;
        for (const Cita &c : std::as_const(m_citas))
            if (!c.fechaHora())
                ilegibles.append(c.nombre + QStringLiteral(" (") + c.fecha + QLatin1Char(' ') + c.hora + QLatin1Char(')'));
        setError(ilegibles.isEmpty()
                     ? QString()
                     : QStringLiteral("Estas citas tienen una fecha que no se puede leer: ")
                           + ilegibles.join(QStringLiteral(", ")) + QLatin1Char('.'));
    } else {
        setError(fallo);
    }
    setCargando(false);
    notarCitasNuevas();
}

// Announces pending web appointments whose id has not been seen, then adds the current ids to the
// seen ones. With A seen and A and B in the list, only B is announced and both are stored. When
// nothing was ever stored, the ids are recorded without a notice, so a first run does not announce
// the whole agenda.
void AgendaCitas::notarCitasNuevas()
{
    const std::optional<QStringList> vistas = m_ajustes.citasVistas();
    QSet<QString> todas(vistas ? QSet<QString>(vistas->begin(), vistas->end()) : QSet<QString>());
    if (vistas) {
        QList<Cita> nuevas;
        for (const Cita &c : std::as_const(m_citas))
            if (!todas.contains(c.idTexto()) && c.origen == QLatin1String("web")
                && c.estadoLeido() == EstadoCita::pendiente)
                nuevas.append(c);
        Notificaciones::avisarCitasNuevas(nuevas, m_ajustes);
    }
    for (const Cita &c : std::as_const(m_citas))
        todas.insert(c.idTexto());
    try {
        m_ajustes.setCitasVistas(QStringList(todas.begin(), todas.end()));
    } catch (const ErrorTaller &) {
    }
}

// Sends one change about an appointment and returns true only if it succeeded and the agenda is
// still current. Callers must return on false without touching members, since the object may be
// gone. Arguments are taken by value because they have to survive the suspension.
QCoro::Task<bool> AgendaCitas::pedirSobreCita(QUuid id, QString metodo, std::optional<QByteArray> cuerpo,
                                              QString respaldo)
{
    const quint64 sesion = Sesion::shared().generacion();
    QPointer<AgendaCitas> yo(this);
    QString fallo;
    try {
        const QString ruta = QStringLiteral("taller/citas/") + id.toString(QUuid::WithoutBraces);
        co_await m_servidor.enviar(metodo, ruta, {}, cuerpo);
    } catch (...) {
        fallo = describirErrorTaller(std::current_exception(), respaldo);
    }
    if (!yo || !vigente(sesion))
        co_return false;
    if (!fallo.isEmpty()) {
        setError(fallo);
        co_return false;
    }
    co_return true;
}

QCoro::Task<> AgendaCitas::cambiarEstado(Cita cita, EstadoCita estado, std::optional<qint64> folioOrden)
{
    QJsonObject cuerpo{{QStringLiteral("estado"), textoEstadoCita(estado)}};
    // JSON numbers are doubles, which hold whole numbers exactly up to 2^53.
    if (folioOrden)
        cuerpo.insert(QStringLiteral("folioOrden"), double(*folioOrden));
    if (!co_await pedirSobreCita(cita.id, QStringLiteral("PATCH"), QJsonDocument(cuerpo).toJson(QJsonDocument::Compact),
                                 QStringLiteral("No se pudo cambiar la cita.")))
        co_return;
    // Searched again by id after the wait, because a load may have replaced the list meanwhile; if
    // the appointment is no longer there, nothing changes locally.
    for (Cita &c : m_citas)
        if (c.id == cita.id) {
            c.estado = textoEstadoCita(estado);
            if (folioOrden)
                c.folioOrden = folioOrden;
            emit citasChanged();
            break;
        }
}

// The new date and hour go into the agenda's own entry. `cita` is a copy, so the caller's object
// keeps the old ones, which matters if it is then passed to `mensajeCitaReagendada`.
QCoro::Task<bool> AgendaCitas::reagendar(Cita cita, QDate fecha, QString hora)
{
    const QString dia = textoDia(fecha);
    const QByteArray cuerpo = QJsonDocument(QJsonObject{{QStringLiteral("fecha"), dia}, {QStringLiteral("hora"), hora}})
                                  .toJson(QJsonDocument::Compact);
    if (!co_await pedirSobreCita(cita.id, QStringLiteral("PATCH"), cuerpo, QStringLiteral("No se pudo cambiar la cita.")))
        co_return false;
    for (Cita &c : m_citas)
        if (c.id == cita.id) {
            c.fecha = dia;
            c.hora = hora;
            emit citasChanged();
            break;
        }
    setError({});
    co_return true;
}

QCoro::Task<bool> AgendaCitas::eliminar(Cita cita)
{
    if (!co_await pedirSobreCita(cita.id, QStringLiteral("DELETE"), std::nullopt,
                                 QStringLiteral("No se pudo eliminar la cita.")))
        co_return false;
    // Removing by id does nothing if a load during the wait already left the appointment out.
    m_citas.removeIf([&](const Cita &c) { return c.id == cita.id; });
    emit citasChanged();
    setError({});
    co_return true;
}

QCoro::Task<QList<AgendaCitas::HoraLibre>> AgendaCitas::horasLibres(QDate fecha)
{
    co_return (co_await diaLibre(fecha)).horas;
}

// Reads one day's hours and keeps those with places left. An answer that is not a list, or an
// entry without a text hour and a numeric count, throws instead of passing for a day without room.
QCoro::Task<AgendaCitas::DiaLibre> AgendaCitas::diaLibre(QDate fecha)
{
    QList<QPair<QString, QString>> query{{QStringLiteral("fecha"), textoDia(fecha)}};
    const QByteArray cuerpo =
        co_await m_servidor.enviar(QStringLiteral("GET"), QStringLiteral("taller/disponibilidad"), query, std::nullopt);
    const QJsonValue horas = QJsonDocument::fromJson(cuerpo).object().value(QStringLiteral("horas"));
    if (!horas.isArray())
        throw ErrorTaller(QStringLiteral("No se pudieron leer los horarios libres."));
    DiaLibre r;
    // Taken before the full hours are filtered out, to tell two cases apart: an empty list gives
    // false, while a single hour with 0 places gives true with no free hours.
    r.conServicio = !horas.toArray().isEmpty();
    for (const QJsonValue &v : horas.toArray()) {
        const QJsonObject o = v.toObject();
        if (!o.value(QStringLiteral("hora")).isString() || !o.value(QStringLiteral("lugares")).isDouble())
            throw ErrorTaller(QStringLiteral("No se pudieron leer los horarios libres."));
        const HoraLibre h{o.value(QStringLiteral("hora")).toString(), o.value(QStringLiteral("lugares")).toInt()};
        if (h.lugares > 0)
            r.horas.append(h);
    }
    co_return r;
}

namespace {
struct PiezasMensaje
{
    QString primerNombre, fecha, hora /* "a las 3:00 p.m." */, taller, direccion;
};

// Gathers the parts both messages share; without a readable date there is no message. The address
// brings its own leading space and closing stop, or is empty, so it can be appended without
// checks.
std::optional<PiezasMensaje> piezas(const Cita &c, const AjustesTaller &ajustes)
{
    const std::optional<QDateTime> t = c.fechaHora();
    if (!t)
        return std::nullopt;
    const QStringList partes = c.nombre.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QLocale mx(QStringLiteral("es_MX"));
    const QString dir = ajustes.texto(QStringLiteral("taller.direccion"));
    return PiezasMensaje{partes.isEmpty() ? c.nombre : partes.first(),
                         mx.toString(t->toTimeZone(zonaTaller()).date(), QStringLiteral("dddd d 'de' MMMM")),
                         aLaHora(*t), ajustes.texto(QStringLiteral("taller.nombre")),
                         dir.isEmpty() ? QString() : QStringLiteral(" Dirección: ") + conPunto(dir)};
}
} // namespace

std::optional<QString> mensajeConfirmacionCita(const Cita &cita, const AjustesTaller &ajustes)
{
    const auto p = piezas(cita, ajustes);
    if (!p)
        return std::nullopt;
    return QStringLiteral("Hola ") + p->primerNombre + QStringLiteral(", confirmamos tu cita en ") + p->taller
        + QStringLiteral(" el ") + p->fecha + QLatin1Char(' ') + p->hora + QStringLiteral(" para ")
        + conPunto(cita.servicio.toLower()) + p->direccion
        + QStringLiteral(" Si no puedes asistir, avísanos por aquí.");
}

std::optional<QString> mensajeCitaReagendada(const Cita &cita, const AjustesTaller &ajustes)
{
    const auto p = piezas(cita, ajustes);
    if (!p)
        return std::nullopt;
    // Here the hour ends the sentence and may already finish in a stop, as in "p.m.", so it goes
    // through `conPunto`; in the confirmation the sentence continues after it.
    return QStringLiteral("Hola ") + p->primerNombre + QStringLiteral(", tu cita en ") + p->taller
        + QStringLiteral(" quedó cambiada al ") + p->fecha + QLatin1Char(' ') + conPunto(p->hora)
        + p->direccion + QStringLiteral(" Si no te queda ese horario, avísanos por aquí.");
}

} // namespace Varteko
