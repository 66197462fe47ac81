#include "ReagendarConsignacionViewModel.h"

#include "ErrorDescrito.h"
#include "FormatoCitas.h"

#include <QPointer>

ReagendarConsignacionViewModel::ReagendarConsignacionViewModel(Cita cita, std::shared_ptr<CitasRepository> repository,
                                                               QDateTime ahora, QObject *parent)
    : QObject(parent), m_cita(std::move(cita)), m_repository(repository),
      m_horario(new AgendarCitaViewModel(std::nullopt, std::move(repository), std::move(ahora), this))
{
    connect(m_horario, &AgendarCitaViewModel::puedeAgendarChanged, this, &ReagendarConsignacionViewModel::guardandoChanged);
}

QVariantMap ReagendarConsignacionViewModel::fila() const
{
    return filaConsignacion(m_cita, true);
}

void ReagendarConsignacionViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    emit guardandoChanged();
}

void ReagendarConsignacionViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

QCoro::Task<std::optional<Cita>> ReagendarConsignacionViewModel::reagendar()
{
    if (!m_horario->seleccionada())
        co_return std::nullopt;
    QPointer<ReagendarConsignacionViewModel> yo(this);
    const auto repo = m_repository;
    const QString id = m_cita.id;
    const QDateTime inicio = *m_horario->seleccionada();
    ponerGuardando(true);
    ponerError(std::nullopt);
    std::optional<Cita> cita;
    std::exception_ptr falla;
    try {
        cita = co_await repo->reagendarConsignacion(id, inicio);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return cita;
    if (cita) {
        ponerGuardando(false);
        co_return cita;
    }
    ponerError(describirError(falla, QStringLiteral("No se pudo reagendar la consignación.")));
    co_await m_horario->recargar(false);
    if (yo)
        ponerGuardando(false);
    co_return std::nullopt;
}

void ReagendarConsignacionViewModel::reagendarCita()
{
    [](QPointer<ReagendarConsignacionViewModel> yo) -> QCoro::Task<void> {
        const auto cita = co_await yo->reagendar();
        if (yo && cita) {
            emit yo->reagendada();
            emit yo->cerrar();
        }
    }(this);
}
