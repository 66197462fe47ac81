/*
 * Two lists of consignment visits share one base that loads, sends changes and holds the error
 * text; each subclass supplies its request through pedirLista and derives its rows from citas(). A
 * change goes through cambiar, which sends it, records the outcome and reloads. A successful load
 * emits citasChanged, and the working list answers by refilling its two models before cargando
 * turns false. Code that needs the object after an await tests a QPointer first, since the object
 * may have been destroyed meanwhile.
 */
#include "ConsignacionesViewModel.h"

#include "ErrorDescrito.h"
#include "FormatoCitas.h"

#include <QPointer>

#include <algorithm>

ListaConsignasBase::ListaConsignasBase(std::shared_ptr<CitasRepository> repository, QString errorCarga,
                                       QString errorPublicada, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)), m_errorCarga(std::move(errorCarga)),
      m_errorPublicada(std::move(errorPublicada))
{
}

// Returns a copy, so the result stays valid when a reload replaces m_citas; an unknown id gives
// nullopt.
std::optional<Cita> ListaConsignasBase::citaPorId(const QString &id) const
{
    for (const Cita &c : m_citas) {
        if (c.id == id)
            return c;
    }
    return std::nullopt;
}

void ListaConsignasBase::ponerCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
}

void ListaConsignasBase::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

QCoro::Task<void> ListaConsignasBase::cargar()
{
    QPointer<ListaConsignasBase> yo(this);
    const auto repo = m_repository;
    ponerCargando(true);
    std::optional<QList<Cita>> citas;
    std::exception_ptr falla;
    try {
        citas = co_await pedirLista(repo);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    // Loads are not ordered: the reply that arrives last is the one kept.
    if (citas) {
        // A failed load skips this, so the visits of the last good load stay beside the error.
        m_citas = std::move(*citas);
        emit citasChanged();
        ponerError(std::nullopt);
    } else {
        ponerError(describirError(falla, m_errorCarga));
    }
    ponerCargando(false);
}

QCoro::Task<void>
ListaConsignasBase::cambiar(std::function<QCoro::Task<Cita>(std::shared_ptr<CitasRepository>)> peticion,
                            QString respaldo, bool conservarFalla)
{
    // `peticion` came by value, so the callable and its captures live in this coroutine's frame
    // until the reply comes.
    QPointer<ListaConsignasBase> yo(this);
    const auto repo = m_repository;
    std::exception_ptr falla;
    try {
        co_await peticion(repo);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    std::optional<QString> textoFalla;
    if (falla)
        textoFalla = describirError(falla, respaldo);
    // Set before the reload because cargar writes the same field: a good load clears it, a failed
    // one puts its own text. With `conservarFalla`, a failed marking followed by a good load gets
    // its text back below, while after a failed load the load's text stays.
    ponerError(textoFalla);
    co_await cargar();
    // A failed marking leaves the car published but the visit unmarked: the
    // user must still read it after the reload has come back.
    if (yo && conservarFalla && textoFalla && !hayError())
        ponerError(textoFalla);
}

QCoro::Task<void> ListaConsignasBase::marcarPublicada(QString id, QString vehiculoId)
{
    auto peticion = [id, vehiculoId](std::shared_ptr<CitasRepository> repo) {
        return repo->marcarConsignacionPublicada(id, vehiculoId);
    };
    return cambiar(std::move(peticion), m_errorPublicada, true);
}

QCoro::Task<void> ListaConsignasBase::recargarYAvisar()
{
    QPointer<ListaConsignasBase> yo(this);
    // The signal waits for the reload to end, so after a good one its listeners read the new
    // visits; a failed reload emits it too.
    co_await cargar();
    if (yo)
        emit consignaMarcada();
}

// ---- The working list ---------------------------------------------------------------

ConsignacionesViewModel::ConsignacionesViewModel(std::shared_ptr<CitasRepository> repository,
                                                 std::function<std::optional<QString>()> tomarPendiente,
                                                 QObject *parent)
    : ListaConsignasBase(std::move(repository), QStringLiteral("No se pudieron cargar las consignaciones."),
                         QStringLiteral("No se pudo actualizar la consignación."), parent),
      m_tomarPendiente(std::move(tomarPendiente))
{
    connect(this, &ListaConsignasBase::citasChanged, this, &ConsignacionesViewModel::ponerFilas);
}

void ConsignacionesViewModel::ponerFilas()
{
    // A visit whose state is neither VENCIDA nor PROGRAMADA gets no row in either model, though
    // citas() and vacia still count it.
    m_filasVencidas->poner(vencidas());
    m_programadas.poner(programadasPorDia());
}

QCoro::Task<QList<Cita>> ConsignacionesViewModel::pedirLista(std::shared_ptr<CitasRepository> repo)
{
    // Touches the parameter and no member, so it does not depend on the view model while the
    // request is out.
    co_return co_await repo->obtenerConsignaciones();
}

QList<Cita> ConsignacionesViewModel::listaVencidas() const
{
    QList<Cita> r;
    for (const Cita &c : citas()) {
        if (c.estado == QLatin1String("VENCIDA"))
            r.append(c);
    }
    // Latest first: a visit of the 12th comes before one of the 10th, and visits with the same
    // start keep the order of citas().
    std::stable_sort(r.begin(), r.end(), [](const Cita &a, const Cita &b) { return a.inicio > b.inicio; });
    return r;
}

QList<QPair<QString, QList<Cita>>> ConsignacionesViewModel::listaProgramadasPorDia() const
{
    QList<Cita> programadas;
    for (const Cita &c : citas()) {
        if (c.estado == QLatin1String("PROGRAMADA"))
            programadas.append(c);
    }
    return citasAgrupadasPorDia(programadas);
}

QVariantList ConsignacionesViewModel::vencidas() const
{
    QVariantList r;
    for (const Cita &c : listaVencidas())
        r.append(filaConsignacion(c, true));
    return r;
}

QVariantList ConsignacionesViewModel::programadasPorDia() const
{
    return seccionesConsignaciones(listaProgramadasPorDia());
}

QCoro::Task<void> ConsignacionesViewModel::completar(QString id)
{
    QPointer<ConsignacionesViewModel> yo(this);
    const auto cita = citaPorId(id);
    // Taken before the request, since the reload replaces the list in which the visit is looked
    // up. No visit, no consigna, no title or an empty title all lead to the words "El auto".
    const std::optional<QString> titulo = cita && cita->consigna ? cita->consigna->titulo : std::nullopt;
    ponerAvisoLlegada(QString());
    auto peticion = [id](std::shared_ptr<CitasRepository> repo) { return repo->completarCita(id); };
    co_await cambiar(std::move(peticion), QStringLiteral("No se pudo actualizar la consignación."));
    // The visit leaves this list: the user is told where it went.
    if (yo && !hayError())
        ponerAvisoLlegada((titulo && !titulo->isEmpty() ? *titulo : QStringLiteral("El auto"))
                          + QStringLiteral(" llegó: ya está en \"Consignación\", listo para subirlo al inventario."));
}

void ConsignacionesViewModel::ponerAvisoLlegada(const QString &aviso)
{
    if (aviso == m_avisoLlegada)
        return;
    m_avisoLlegada = aviso;
    emit avisoLlegadaChanged();
}

QCoro::Task<void> ConsignacionesViewModel::cancelar(QString id)
{
    auto peticion = [id](std::shared_ptr<CitasRepository> repo) { return repo->cancelarCita(id); };
    return cambiar(std::move(peticion), QStringLiteral("No se pudo actualizar la consignación."));
}

QCoro::Task<void> ConsignacionesViewModel::cargarAlAparecer()
{
    QPointer<ConsignacionesViewModel> yo(this);
    // The load comes first because the pending id is looked up in the loaded visits. The id is
    // taken only if this object still exists afterwards. An empty m_tomarPendiente is the
    // constructor's default, and calling it would throw.
    co_await cargar();
    if (!yo || !m_tomarPendiente)
        co_return;
    const std::optional<QString> pendiente = m_tomarPendiente();
    if (!pendiente)
        co_return;
    const auto cita = citaPorId(*pendiente);
    // An id that is not in the list, or one of an overdue visit, opens nothing, although it has
    // already been taken.
    if (cita && cita->estado != QLatin1String("VENCIDA"))
        emit abrirPublicacion(cita->id);
}

QVariant ConsignacionesViewModel::textos(const QString &id) const
{
    const auto cita = citaPorId(id);
    // An unknown id gives an empty map, so a dialog finds none of the three texts in it.
    if (!cita)
        return QVariantMap{};
    const auto &c = cita->consigna;
    const std::optional<QString> titulo = c ? c->titulo : std::nullopt;
    const std::optional<QString> dueno = c ? c->duenoNombre : std::nullopt;
    return QVariantMap{{QStringLiteral("titulo"), titulo.value_or(QStringLiteral("Consignación"))},
            {QStringLiteral("mensajeOpciones"),
             QStringLiteral("Dueño: ") + dueno.value_or(QStringLiteral("—"))
                 + QStringLiteral(". \"Subir a inventario\" usa los datos que mandó el cliente y te deja agregar fotos.")},
            {QStringLiteral("mensajeEliminar"),
             titulo.value_or(QStringLiteral("Esta consignación")) + QStringLiteral(" de ")
                 + dueno.value_or(QStringLiteral("el dueño"))
                 + QStringLiteral(" dejará de aparecer y su horario quedará libre. No se puede deshacer.")}};
}

// ---- Arrived cars -------------------------------------------------------------------

ConsignasRecibidasViewModel::ConsignasRecibidasViewModel(std::shared_ptr<CitasRepository> repository,
                                                         QObject *parent)
    : ListaConsignasBase(std::move(repository), QStringLiteral("No se pudieron cargar las consignas."),
                         QStringLiteral("El auto se publicó, pero no se pudo marcar la consigna como publicada."),
                         parent)
{
}

QCoro::Task<QList<Cita>> ConsignasRecibidasViewModel::pedirLista(std::shared_ptr<CitasRepository> repo)
{
    co_return co_await repo->obtenerConsignacionesRecibidas();
}

QList<Cita> ConsignasRecibidasViewModel::listaPendientes() const
{
    QList<Cita> r;
    for (const Cita &c : citas()) {
        // A visit without consignment data counts as pending. Of three visits, one without
        // consigna, one with no vehiculoPublicadoId and one that has it, the first two stay.
        if (!c.consigna || !c.consigna->vehiculoPublicadoId)
            r.append(c);
    }
    return r;
}

QVariantList ConsignasRecibidasViewModel::pendientes() const
{
    QVariantList r;
    for (const Cita &c : listaPendientes())
        r.append(filaConsignacion(c, true));
    return r;
}
