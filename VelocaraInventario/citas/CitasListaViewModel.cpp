/*
 * Loads service appointments through the repository and offers them in two shapes, flat rows and
 * rows grouped by day. cancelar and completar both go through actuar, which sends the change and
 * then runs cargar, so the shown list comes from the server and not from a local edit. The object
 * may be destroyed while a request is out, so the coroutines test a QPointer before they touch
 * members after an await.
 */
#include "CitasListaViewModel.h"

#include "ErrorDescrito.h"
#include "FormatoCitas.h"

#include <QPointer>

CitasListaViewModel::CitasListaViewModel(std::optional<QString> vehiculoId,
                                         std::shared_ptr<CitasRepository> repository, QObject *parent)
    : QObject(parent), m_vehiculoId(std::move(vehiculoId)), m_repository(std::move(repository))
{
    // Only the list of every unit shows its appointments by day.
    if (!m_vehiculoId)
        connect(this, &CitasListaViewModel::citasChanged, this, [this] { m_dias.poner(secciones()); });
}

QVariantList CitasListaViewModel::secciones() const
{
    return seccionesCitas(m_citas);
}

QVariantList CitasListaViewModel::filas() const
{
    QVariantList r;
    for (const Cita &c : m_citas)
        r.append(filaCita(c, false, true));
    return r;
}

void CitasListaViewModel::ponerCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
}

void CitasListaViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

QCoro::Task<void> CitasListaViewModel::cargar()
{
    QPointer<CitasListaViewModel> yo(this);
    const auto repo = m_repository;
    const auto vehiculoId = m_vehiculoId;
    // Each load takes the next number and keeps only its own reply: with loads 1 and 2 under way,
    // reply 1 finds m_generacion at 2 and is dropped, whichever arrives first. cargando then stays
    // true until load 2 ends.
    const quint64 gen = ++m_generacion;
    ponerCargando(true);
    std::optional<QList<Cita>> citas;
    std::exception_ptr falla;
    try {
        citas = co_await repo->obtenerCitas(vehiculoId);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo || gen != m_generacion)
        co_return; // a newer load answers for the list
    if (citas) {
        m_citas = std::move(*citas);
        emit citasChanged();
        ponerError(std::nullopt);
    } else {
        ponerError(describirError(falla, QStringLiteral("No se pudieron cargar las citas.")));
    }
    ponerCargando(false);
}

QCoro::Task<void> CitasListaViewModel::actuar(Accion accion, QString id)
{
    QPointer<CitasListaViewModel> yo(this);
    const auto repo = m_repository;
    std::exception_ptr falla;
    try {
        if (accion == Accion::cancelar)
            co_await repo->cancelarCita(id);
        else
            co_await repo->completarCita(id);
    } catch (...) {
        // A handler may not contain co_await, so the failure is kept and the reload runs after the
        // try block.
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    ponerError(falla ? std::optional(describirError(falla, QStringLiteral("No se pudo actualizar la cita.")))
                     : std::nullopt);
    co_await cargar();
}

QCoro::Task<void> CitasListaViewModel::cancelar(QString id)
{
    return actuar(Accion::cancelar, std::move(id));
}

QCoro::Task<void> CitasListaViewModel::completar(QString id)
{
    return actuar(Accion::completar, std::move(id));
}
