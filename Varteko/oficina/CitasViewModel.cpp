/*
 * Lists the agenda's appointments as upcoming or past, grouped by day, reloads them periodically
 * while the screen is active, and confirms or deletes single ones. Nothing of the list is cached:
 * secciones() and cantidad() compute it from the agenda at each read, so listaChanged has to
 * follow a change in the agenda, the filter or the busy rows. m_vuelta numbers the reload loops,
 * and a loop holding an old number ends itself. An appointment that Navegacion asks to open is
 * looked for when it is requested, when the agenda is set and when the screen becomes active.
 */
#include "CitasViewModel.h"

#include "AccionesCita.h"
#include "ComunOficina.h"
#include "Navegacion.h"
#include "Servidor.h"
#include "TextoAcotado.h"

#include <QCoroTimer>

#include <algorithm>
#include <chrono>

namespace Varteko {

CitasViewModel::CitasViewModel(QObject *parent) : QObject(parent)
{
    connect(&Servidor::shared(), &Servidor::cambiado, this, &CitasViewModel::servidorChanged);
    connect(&Navegacion::shared(), &Navegacion::citaPorAbrirChanged, this, &CitasViewModel::revisarPedida);
}

int &CitasViewModel::intervaloMs()
{
    // Returned by reference, so a caller can change the pause; the running loop reads it again
    // before each wait.
    static int ms = 60000;
    return ms;
}

void CitasViewModel::setAgenda(AgendaCitas *a)
{
    if (a == m_agenda)
        return;
    if (m_agenda)
        disconnect(m_agenda, nullptr, this, nullptr);
    m_agenda = a;
    if (a) {
        connect(a, &AgendaCitas::citasChanged, this, &CitasViewModel::listaChanged);
        connect(a, &AgendaCitas::cargandoChanged, this, &CitasViewModel::estadoChanged);
        connect(a, &AgendaCitas::errorChanged, this, &CitasViewModel::estadoChanged);
    }
    emit agendaChanged();
    emit listaChanged();
    emit estadoChanged();
    // A request made while there was no agenda is still waiting in Navegacion.
    revisarPedida();
    // The new number outdates the loop that was serving the former agenda, and the loop started
    // here carries it.
    if (m_activo)
        recargaPeriodica(++m_vuelta);
}

void CitasViewModel::setFiltro(int f)
{
    // Other values are refused because the rest of the code treats whatever is not proximas as
    // past.
    if (f == m_filtro || (f != proximas && f != pasadas))
        return;
    m_filtro = f;
    emit filtroChanged();
    emit listaChanged();
}

void CitasViewModel::setActivo(bool a)
{
    if (a == m_activo)
        return;
    m_activo = a;
    ++m_vuelta; // a loop of an earlier showing ends at its next check
    emit activoChanged();
    if (a) {
        revisarPedida();
        recargaPeriodica(m_vuelta);
    }
}

bool CitasViewModel::configurado() const
{
    return Servidor::shared().configurado();
}

QString CitasViewModel::textoNoDisponible() const
{
    // After a 401 the credentials are gone: say so, not "log in again" in general.
    if (Servidor::shared().sesionExpirada())
        return ErrorServidor::texto(ErrorServidor::Tipo::sinSesion, {});
    return QStringLiteral("Cierra sesión y vuelve a entrar para cargar las citas.");
}

QString CitasViewModel::textoVacio() const
{
    return m_filtro == proximas ? QStringLiteral("Las citas que aparten en la página web aparecen aquí.")
                                : QStringLiteral("No hubo citas en los últimos 30 días.");
}

QList<Cita> CitasViewModel::filtradas(const QDate &hoy) const
{
    QList<Cita> r;
    if (!m_agenda)
        return r;
    for (const Cita &c : m_agenda->citas()) {
        const std::optional<QDate> dia = diaDeCita(c);
        // Today counts as upcoming. An unreadable date gives false and so falls among the past
        // ones.
        const bool futura = dia && *dia >= hoy;
        // Keeps a match of both sides: with the past filter, false == false takes the appointments
        // that are not upcoming.
        if ((m_filtro == proximas) == futura)
            r.append(c);
    }
    // Past appointments run opposite to the agenda's order. secciones() sorts only the days, so
    // this is also the order of the rows inside each day.
    if (m_filtro == pasadas)
        std::reverse(r.begin(), r.end());
    return r;
}

int CitasViewModel::cantidad() const
{
    return int(filtradas(hoyTaller()).size());
}

QVariantList CitasViewModel::secciones() const
{
    const QList<Cita> lista = filtradas(hoyTaller());
    // Days in order (ascending upcoming, descending past); an unreadable
    // date is the most distant past: the last section of "Pasadas".
    QList<std::optional<QDate>> dias;
    // Two empty optionals compare equal, so all unreadable dates share one section.
    for (const Cita &c : lista) {
        const std::optional<QDate> d = diaDeCita(c);
        if (!dias.contains(d))
            dias.append(d);
    }
    const bool asc = m_filtro == proximas;
    std::stable_sort(dias.begin(), dias.end(), [asc](const std::optional<QDate> &a, const std::optional<QDate> &b) {
        const QDate x = a.value_or(QDate(1, 1, 1)), y = b.value_or(QDate(1, 1, 1));
        return asc ? x < y : y < x;
    });
    QVariantList r;
    for (const std::optional<QDate> &d : dias) {
        QVariantList filas;
        for (const Cita &c : lista) {
            if (diaDeCita(c) != d)
                continue;
            // A state that cannot be recognised is shown as pendiente, and the !e tests below
            // offer it the same actions.
            const std::optional<EstadoCita> e = estadoCitaDesdeTexto(c.estado);
            const EstadoCita leido = e.value_or(EstadoCita::pendiente);
            QStringList linea;
            if (!c.vehiculo().isEmpty())
                linea.append(c.vehiculo());
            if (c.placas && !c.placas->isEmpty())
                linea.append(*c.placas);
            // The same text form that correr() stores in m_ocupadas; with another spelling of the
            // id the row would not show as busy.
            const QString id = c.idTexto();
            filas.append(QVariantMap{{QStringLiteral("id"), id},
                                     {QStringLiteral("hora"), textoHoraCita(c)},
                                     {QStringLiteral("nombre"), textoAcotado(c.nombre, kLargoFila)},
                                     {QStringLiteral("linea"), textoAcotado(linea.join(QStringLiteral(" · ")), kLargoFila)},
                                     {QStringLiteral("servicio"), textoAcotado(c.servicio, kLargoFila)},
                                     {QStringLiteral("estado"), int(leido)},
                                     {QStringLiteral("estadoTitulo"), tituloEstadoCita(leido)},
                                     {QStringLiteral("estadoIcono"), iconoEstadoCita(leido)},
                                     {QStringLiteral("puedeConfirmar"), !e || *e == EstadoCita::pendiente},
                                     {QStringLiteral("puedeReagendar"),
                                      !e || *e == EstadoCita::pendiente || *e == EstadoCita::confirmada},
                                     {QStringLiteral("ocupada"), m_ocupadas.contains(id)}});
        }
        r.append(QVariantMap{{QStringLiteral("titulo"), d ? textoDiaLargo(*d) : QStringLiteral("Fecha que no se puede leer")},
                             {QStringLiteral("citas"), filas}});
    }
    return r;
}

void CitasViewModel::recargar()
{
    // A load already under way is not doubled.
    if (m_agenda && !m_agenda->cargando())
        m_agenda->cargar();
}

QCoro::Task<> CitasViewModel::recargaPeriodica(quint64 vuelta)
{
    QPointer<CitasViewModel> yo(this);
    // yo is tested first, since the other two conditions read members and the object may have gone
    // during the pause. Showing, hiding and showing again takes m_vuelta from 1 to 3, so the first
    // loop wakes with 1 and ends, leaving a single one.
    while (yo && vuelta == m_vuelta && m_activo) {
        QPointer<AgendaCitas> agenda = m_agenda;
        // Setting an agenda later starts a new loop if the screen is still active.
        if (!agenda)
            co_return;
        if (!Servidor::shared().configurado()) {
            // Once more so an expired session is said on screen, then stop.
            co_await agenda->cargar();
            co_return;
        }
        co_await agenda->cargar();
        if (!yo || vuelta != m_vuelta)
            co_return;
        const std::chrono::milliseconds pausa(intervaloMs());
        co_await QCoro::sleepFor(pausa);
    }
}

// Marks a row busy until its task ends. id and tarea are taken by value so they live in the
// coroutine's frame; the task has already begun when it arrives, and only its end is awaited here.
QCoro::Task<> CitasViewModel::correr(QString id, QCoro::Task<> tarea)
{
    QPointer<CitasViewModel> yo(this);
    m_ocupadas.insert(id);
    emit listaChanged();
    co_await tarea;
    // The task may outlast the screen, and then there is no row left to release.
    if (!yo)
        co_return;
    m_ocupadas.remove(id);
    emit listaChanged();
}

void CitasViewModel::confirmar(const QString &id)
{
    const std::optional<QUuid> uuid = idDesdeTexto(id);
    const std::optional<Cita> cita = uuid ? citaEnAgenda(m_agenda, *uuid) : std::nullopt;
    // Ignores an id that is unreadable or not in the agenda, and a row whose earlier request is
    // still running, so a second press does not open another message.
    if (!cita || m_ocupadas.contains(cita->idTexto()))
        return;
    const ResultadoMensaje r = abrirMensajeCita(*cita, MensajeCita::confirmacion);
    ponerAviso(r.aviso);
    // If the message did not open, the notice is all that happens and the state stays as it was.
    if (!r.abierto)
        return;
    correr(cita->idTexto(), m_agenda->cambiarEstado(*cita, EstadoCita::confirmada, std::nullopt));
}

void CitasViewModel::eliminar(const QString &id)
{
    const std::optional<QUuid> uuid = idDesdeTexto(id);
    const std::optional<Cita> cita = uuid ? citaEnAgenda(m_agenda, *uuid) : std::nullopt;
    if (!cita || m_ocupadas.contains(cita->idTexto()))
        return;
    ponerAviso({});
    QPointer<AgendaCitas> agenda = m_agenda;
    // Everything is passed as parameters, which are copied into the coroutine's frame. Captures
    // would stay in this local lambda, which is destroyed when eliminar() returns, possibly before
    // the deletion ends.
    auto tarea = [](QPointer<AgendaCitas> agenda, Cita cita) -> QCoro::Task<> {
        if (agenda)
            co_await agenda->eliminar(cita);
    };
    correr(cita->idTexto(), tarea(agenda, *cita));
}

QString CitasViewModel::nombreDe(const QString &id) const
{
    const std::optional<QUuid> uuid = idDesdeTexto(id);
    const std::optional<Cita> cita = uuid ? citaEnAgenda(m_agenda, *uuid) : std::nullopt;
    return cita ? textoAcotado(cita->nombre, kLargoFila) : QString();
}

void CitasViewModel::revisarPedida()
{
    Navegacion &nav = Navegacion::shared();
    const std::optional<QUuid> pedida = nav.citaPorAbrir();
    // Without an agenda the request is left in place for setAgenda() to pick up.
    if (!pedida || !m_agenda)
        return;
    // Cleared before abrirCita is emitted, so a nested call finds no request and the same
    // appointment is not opened twice.
    nav.setCitaPorAbrir(std::nullopt);
    if (const std::optional<Cita> c = citaEnAgenda(m_agenda, *pedida))
        emit abrirCita(c->idTexto());
}

void CitasViewModel::ponerAviso(const QString &a)
{
    // A notice equal to the current one is not announced again.
    if (a == m_aviso)
        return;
    m_aviso = a;
    emit avisoChanged();
}

} // namespace Varteko
