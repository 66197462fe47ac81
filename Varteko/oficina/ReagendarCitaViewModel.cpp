#include "ReagendarCitaViewModel.h"

#include "AccionesCita.h"
#include "ComunOficina.h"

namespace Varteko {

ReagendarCitaViewModel::ReagendarCitaViewModel(QObject *parent) : FormularioCita(parent)
{
    connect(this, &FormularioCita::agendaChanged, this, [this] {
        if (m_agenda)
            connect(m_agenda, &AgendaCitas::errorChanged, this, &ReagendarCitaViewModel::errorChanged,
                    Qt::UniqueConnection);
        emit errorChanged();
    });
}

void ReagendarCitaViewModel::setCitaId(const QString &id)
{
    const std::optional<QUuid> uuid = idDesdeTexto(id);
    if (!uuid || !m_id.isNull())
        return;
    m_id = *uuid;
    tomarCita();
    if (m_agenda && m_tomada)
        recargarHoras();
}

void ReagendarCitaViewModel::alRecibirAgenda()
{
    tomarCita();
}

void ReagendarCitaViewModel::tomarCita()
{
    if (m_tomada || m_id.isNull() || !m_agenda)
        return;
    const std::optional<Cita> c = citaEnAgenda(m_agenda, m_id);
    if (!c)
        return;
    m_cita = *c;
    m_tomada = true;
    // Proposed once: the appointment's own day, or today for a past one.
    const std::optional<QDate> dia = diaDeCita(m_cita);
    m_fecha = dia ? std::max(*dia, hoy()) : hoy();
    emit fechaChanged();
    emit citaChanged();
}

QString ReagendarCitaViewModel::actual() const
{
    return m_tomada ? textoFechaCorta(m_cita) : QString();
}

void ReagendarCitaViewModel::setAvisar(bool a)
{
    if (a == m_avisar)
        return;
    m_avisar = a;
    emit avisarChanged();
}

QString ReagendarCitaViewModel::horaActualPara(const QDate &dia) const
{
    return m_tomada && diaDeCita(m_cita) == dia ? m_cita.hora : QString();
}

void ReagendarCitaViewModel::guardar()
{
    if (!m_tomada || m_horas->hora().isEmpty() || m_guardando)
        return;
    mover();
}

QCoro::Task<> ReagendarCitaViewModel::mover()
{
    QPointer<ReagendarCitaViewModel> yo(this);
    QPointer<AgendaCitas> agenda = m_agenda;
    if (!agenda)
        co_return;
    const Cita cita = m_cita;
    const QDate dia = m_fecha;
    const QString hora = m_horas->hora();
    const bool avisar = m_avisar;
    ponerGuardando(true);
    const bool movida = co_await agenda->reagendar(cita, dia, hora);
    if (!movida) {
        if (yo)
            ponerGuardando(false);
        co_return;
    }
    QString aviso;
    if (avisar && agenda) {
        // The agenda's copy already holds the new day and hour.
        if (const std::optional<Cita> copia = citaEnAgenda(agenda, cita.id)) {
            const ResultadoMensaje r = abrirMensajeCita(*copia, MensajeCita::reagendada);
            aviso = r.aviso.isEmpty() ? QString() : QStringLiteral("La cita quedó cambiada. ") + r.aviso;
            const Cita confirmar = *copia;
            if (r.abierto && confirmar.estadoLeido() == EstadoCita::pendiente)
                co_await agenda->cambiarEstado(confirmar, EstadoCita::confirmada, std::nullopt);
        }
    }
    if (!yo)
        co_return;
    emit cerrar(aviso);
    ponerGuardando(false);
}

} // namespace Varteko
