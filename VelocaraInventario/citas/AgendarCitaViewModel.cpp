/*
 * Keeps the state of one appointment being booked: day, kind, notes, the day's slots and the
 * chosen one. A change of day in `ponerFecha` drops the grid and starts `recargar`, whose reply
 * fills `m_disponibilidad`; the slot list, the footer and `elegir` all read from it. `agendar`
 * then sends the chosen slot together with a draft from which `restaurar` can rebuild the same
 * state. State changes go through setters that emit only on a real change, and a load always
 * clears the chosen slot first, so a choice has to follow the load.
 */
#include "AgendarCitaViewModel.h"

#include "QueSePierde.h"

#include "EnvioCita.h"
#include "ErrorDescrito.h"
#include "FormatoCitas.h"
#include "TextoAcotado.h"

#include <QPointer>

namespace {
// The position in this list is the number QML and the draft use for a kind, so reordering it
// changes what a stored index means.
const QList<TipoCita> &tiposOfrecidos()
{
    static const QList<TipoCita> t{TipoCita::taller, TipoCita::detallado, TipoCita::lavado};
    return t;
}
} // namespace

// `m_hoy` is read from `ahora` before `m_fecha` moves it away. Members initialise in declaration
// order, so `m_hoy` has to stay declared ahead of `m_fecha`.
AgendarCitaViewModel::AgendarCitaViewModel(std::optional<VehiculoListado> vehiculo,
                                           std::shared_ptr<CitasRepository> repository, QDateTime ahora,
                                           QObject *parent)
    : QObject(parent), m_vehiculo(std::move(vehiculo)), m_repository(std::move(repository)),
      m_hoy(ahora.toLocalTime().date()), m_fecha(std::move(ahora))
{
    // Unsaved changes are derived from these three inputs and have no setter of their own, so
    // their signals are forwarded. A change of slot arrives through `casillasChanged`.
    for (auto senal : {&AgendarCitaViewModel::tipoChanged, &AgendarCitaViewModel::casillasChanged,
                       &AgendarCitaViewModel::notasChanged})
        connect(this, senal, this, &AgendarCitaViewModel::cambiosSinGuardarChanged);
}

// Looking at another day does not count as a change, and neither do notes made only of spaces.
bool AgendarCitaViewModel::cambiosSinGuardar() const
{
    return m_tipo != TipoCita::taller || m_seleccionada.has_value() || !m_notas.trimmed().isEmpty();
}

// Tests the same three conditions as `cambiosSinGuardar`, so the list is empty exactly when that
// returns false. A new condition belongs in both.
QStringList AgendarCitaViewModel::queSinGuardar() const
{
    QStringList partes;
    if (!m_notas.trimmed().isEmpty())
        partes.append(QueSePierde::escrito());
    if (m_tipo != TipoCita::taller)
        partes.append(QStringLiteral("el tipo de cita que elegiste"));
    if (m_seleccionada.has_value())
        partes.append(QueSePierde::horario());
    return partes;
}

QString AgendarCitaViewModel::tituloUnidad() const
{
    if (!m_vehiculo)
        return {};
    return m_vehiculo->brand.nombre + QLatin1Char(' ') + m_vehiculo->model.nombre + QLatin1Char(' ')
        + QString::number(m_vehiculo->year);
}

// `indexOf` gives -1 for a kind that is not offered, which is raised to 0, the first entry.
int AgendarCitaViewModel::tipo() const
{
    return std::max<int>(0, tiposOfrecidos().indexOf(m_tipo));
}

void AgendarCitaViewModel::setTipo(int i)
{
    if (i < 0 || i >= tiposOfrecidos().size() || tiposOfrecidos()[i] == m_tipo)
        return;
    m_tipo = tiposOfrecidos()[i];
    emit tipoChanged();
}

QStringList AgendarCitaViewModel::tipos() const
{
    QStringList r;
    for (TipoCita t : tiposOfrecidos())
        r.append(tituloTipoCita(t));
    return r;
}

void AgendarCitaViewModel::setFecha(const QDate &dia)
{
    if (!dia.isValid())
        return;
    // Noon stands for the whole day: unlike midnight, it is not skipped where a clock change falls
    // at the start of a day.
    ponerFecha(QDateTime(dia, QTime(12, 0)));
}

void AgendarCitaViewModel::ponerFecha(const QDateTime &instante)
{
    // Compared before `m_fecha` is overwritten; a new time within the same day keeps the grid and
    // the chosen slot.
    const bool otroDia = claveDia(instante) != claveDia(m_fecha);
    m_fecha = instante;
    emit fechaChanged();
    if (!otroDia)
        return;
    // The slots shown are the day before's: none of them can be chosen
    // for the day now shown, so they go until its own arrive.
    if (m_disponibilidad) {
        m_disponibilidad.reset();
        emit casillasChanged();
    }
    // Runs after `m_fecha` is set, because `recargar` takes its day from it. The returned task can
    // be dropped, since QCoro tasks start running at once.
    cargar();
}

QVariantList AgendarCitaViewModel::casillas() const
{
    QVariantList r;
    if (!muestraGrilla())
        return r;
    int i = 0;
    for (const CasillaCita &c : m_disponibilidad->casillas) {
        const QString hora = horaAmPm(c.hora);
        QString detalle;
        if (c.tipoTexto)
            detalle = *c.tipoTexto;
        else if (c.estado == QLatin1String("PASADA"))
            detalle = QStringLiteral("ya pasó");
        // The default covers every state that is neither free nor `OCUPADA`, so an unfamiliar
        // state is also read out as past.
        QString hablado = QStringLiteral("ya pasó");
        if (c.esLibre())
            hablado = QStringLiteral("libre");
        else if (c.estado == QLatin1String("OCUPADA"))
            hablado = QStringLiteral("ocupado");
        // `indice` is the position in `m_disponibilidad->casillas`, the same one `elegir` expects
        // back, so no slot may be filtered out here without changing both.
        r.append(QVariantMap{{QStringLiteral("indice"), i++},
                             {QStringLiteral("hora"), hora},
                             {QStringLiteral("detalle"), detalle},
                             {QStringLiteral("estado"), c.estado},
                             {QStringLiteral("libre"), c.esLibre()},
                             {QStringLiteral("ocupada"), c.estado == QLatin1String("OCUPADA")},
                             {QStringLiteral("elegida"), m_seleccionada && *m_seleccionada == c.inicio},
                             {QStringLiteral("accesible"), hora + QStringLiteral(", ") + hablado}});
    }
    return r;
}

int AgendarCitaViewModel::cantidadLibres() const
{
    if (!m_disponibilidad)
        return 0;
    return int(std::count_if(m_disponibilidad->casillas.cbegin(), m_disponibilidad->casillas.cend(),
                             [](const CasillaCita &c) { return c.esLibre(); }));
}

QString AgendarCitaViewModel::pie() const
{
    if (!m_disponibilidad)
        return {};
    if (!m_disponibilidad->atiende)
        return QStringLiteral("Ese día no hay atención. Elige otro.");
    if (const int n = cantidadLibres(); n > 0)
        return QString::number(n) + QStringLiteral(" horarios libres en ") + m_disponibilidad->sucursal
            + QLatin1Char('.');
    return QStringLiteral("Ya no quedan horarios libres ese día.");
}

void AgendarCitaViewModel::setNotas(const QString &v)
{
    if (v == m_notas)
        return;
    m_notas = v;
    emit notasChanged();
}

void AgendarCitaViewModel::ponerCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
}

void AgendarCitaViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    emit guardandoChanged();
    emit puedeAgendarChanged();
}

void AgendarCitaViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

// The choice shows both in the grid's `elegida` flags and in `puedeAgendar`, hence the two
// signals.
void AgendarCitaViewModel::ponerSeleccion(std::optional<QDateTime> s)
{
    if (s == m_seleccionada)
        return;
    m_seleccionada = std::move(s);
    emit casillasChanged();
    emit puedeAgendarChanged();
}

QCoro::Task<void> AgendarCitaViewModel::recargar(bool limpiarError)
{
    // The model may be destroyed while the request is pending. `yo` detects that, and the local
    // `repo` keeps the repository alive until the call ends.
    QPointer<AgendarCitaViewModel> yo(this);
    const auto repo = m_repository;
    // Each call takes the next number. If day A's load is 1 and day B's is 2, A's reply finds 2 in
    // `m_generacion` and is dropped, leaving `cargando` for B's reply to clear.
    const quint64 gen = ++m_generacion;
    ponerCargando(true);
    if (limpiarError)
        ponerError(std::nullopt);
    ponerSeleccion(std::nullopt);
    std::optional<QString> vehiculoId;
    if (m_vehiculo)
        vehiculoId = m_vehiculo->id;
    const QString clave = claveDia(m_fecha);
    std::optional<DisponibilidadCitas> respuesta;
    std::exception_ptr falla;
    try {
        respuesta = co_await repo->obtenerDisponibilidad(vehiculoId, clave);
    } catch (...) {
        // Held until the check below, since reporting it touches members that may be gone or
        // belong to a newer load.
        falla = std::current_exception();
    }
    if (!yo || gen != m_generacion)
        co_return; // a newer request (another day) answers for the grid
    if (respuesta) {
        m_disponibilidad = std::move(respuesta);
        elegirPorElegir();
    } else {
        // A failed load also removes the grid of an earlier success, while a slot waiting in
        // `m_porElegir` stays for the next load that succeeds.
        m_disponibilidad.reset();
        ponerError(describirError(falla, QStringLiteral("No se pudieron cargar los horarios.")));
    }
    emit casillasChanged();
    ponerCargando(false);
}

void AgendarCitaViewModel::elegir(int indice)
{
    // `muestraGrilla` comes first because it guarantees that `m_disponibilidad` holds a value.
    if (!muestraGrilla() || indice < 0 || indice >= m_disponibilidad->casillas.size())
        return;
    const CasillaCita &c = m_disponibilidad->casillas[indice];
    if (c.esLibre())
        ponerSeleccion(c.inicio);
}

QCoro::Task<std::optional<Cita>> AgendarCitaViewModel::agendar()
{
    if (!m_seleccionada || !m_vehiculo)
        co_return std::nullopt;
    // Blank notes are sent as none; the draft below keeps the text exactly as typed.
    std::optional<QString> notas = m_notas.trimmed();
    if (notas->isEmpty())
        notas.reset();
    // The slot's own instant goes out, never a time rebuilt from its hour text.
    const QDateTime inicio = *m_seleccionada;
    const QString vehiculoId = m_vehiculo->id;
    const TipoCita tipo = m_tipo;
    // Named before the await: no temporary may span it.
    BorradorCita borrador;
    // The draft stores the list index, which `restaurar` hands to `setTipo`. `this->` is needed
    // because the local `tipo` hides the method.
    borrador.tipo = this->tipo();
    borrador.notas = m_notas;
    borrador.dia = inicio.toLocalTime().date();
    borrador.inicio = inicio;
    const QString unidad = textoAcotado(tituloUnidad(), kLargoFila);
    EnvioFuera fuera{m_envios, QStringLiteral("la cita de ") + unidad,
                     QStringLiteral("No se agendó la cita de ") + unidad + QLatin1Char('.'),
                     [this] { return m_aLaVista; },
                     {hojaDelModulo(QStringLiteral("citas/AgendarCitaView.qml")),
                      {{QStringLiteral("vehiculo"), QVariant::fromValue(*m_vehiculo)},
                       {QStringLiteral("borrador"), QVariant::fromValue(borrador)}},
                      {{QStringLiteral("lista"), m_recargar}}}};
    EnvioCita envio{this, this, [this](bool v) { ponerGuardando(v); },
                    [this](std::optional<QString> e) { ponerError(std::move(e)); },
                    QStringLiteral("No se pudo agendar la cita."), std::move(fuera)};
    // Captures copies and not `this`, so the request itself does not depend on the model or on
    // later edits.
    std::function<QCoro::Task<Cita>()> enviar = [repo = m_repository, vehiculoId, tipo, inicio, notas] {
        return repo->agendarCita(vehiculoId, tipo, inicio, notas);
    };
    co_return co_await enviarCita(std::move(envio), std::move(enviar));
}

void AgendarCitaViewModel::agendarCita()
{
    enviarYCerrar(this, &AgendarCitaViewModel::agendar, &AgendarCitaViewModel::agendada, m_recargar);
}

void AgendarCitaViewModel::restaurar(const QVariant &borrador, const QString &falla)
{
    if (!borrador.canConvert<BorradorCita>())
        return;
    const BorradorCita b = borrador.value<BorradorCita>();
    setTipo(b.tipo);
    setNotas(b.notas);
    restaurarDia(b.dia, falla, b.inicio);
}

// With the 10th already shown and loaded, `setFecha` reloads nothing and the slot is chosen here
// at the end. Coming from the 9th, the grid is dropped and `recargar` chooses it when the 10th's
// slots arrive.
void AgendarCitaViewModel::restaurarDia(const QDate &dia, const QString &falla, const std::optional<QDateTime> &inicio)
{
    // Set before `setFecha`, so that the load it may start finds the slot waiting.
    m_porElegir = inicio;
    // Another day reloads its slots, which clears the error: it is shown after.
    setFecha(dia);
    if (!falla.isEmpty())
        ponerError(falla);
    if (m_disponibilidad && !m_cargando)
        elegirPorElegir();
}

void AgendarCitaViewModel::elegirPorElegir()
{
    // Taken and cleared in one step, so the slot is tried against one grid only; if it is no
    // longer free there, nothing is chosen and later loads do not retry it.
    const std::optional<QDateTime> inicio = std::exchange(m_porElegir, std::nullopt);
    if (!inicio || !muestraGrilla())
        return;
    for (const CasillaCita &c : m_disponibilidad->casillas)
        if (c.inicio == *inicio && c.esLibre())
            ponerSeleccion(c.inicio);
}
