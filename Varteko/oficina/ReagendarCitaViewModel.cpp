#include "ReagendarCitaViewModel.h"

#include "AccionesCita.h"
#include "ComunOficina.h"
#include "Sesion.h"
#include "TextoAcotado.h"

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

QString ReagendarCitaViewModel::error() const
{
    if (!m_fallaPrevia.isEmpty())
        return m_fallaPrevia;
    return m_agenda ? m_agenda->error() : QString();
}

void ReagendarCitaViewModel::restaurar(const QDateTime &dia, const QString &falla)
{
    if (dia.isValid())
        ponerFecha(dia.date());
    m_fallaPrevia = falla;
    emit errorChanged();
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
    if (!m_fallaPrevia.isEmpty()) {
        m_fallaPrevia.clear();
        emit errorChanged();
    }
    ponerGuardando(true);
    const QString que = QStringLiteral("el cambio de la cita de ") + textoAcotado(cita.nombre, 80);
    AvisoDeEnvio envio(EnvioFuera{
        Sesion::shared().envios, que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'), {},
        {QUrl(QStringLiteral("qrc:/qt/qml/Varteko/oficina/ReagendarCitaView.qml")),
         {{QStringLiteral("citaId"), cita.idTexto()}, {QStringLiteral("diaPrevio"), QDateTime(dia, QTime(0, 0))}},
         {{QStringLiteral("agenda"), QPointer<QObject>(agenda.data())}}}});
    const bool movida = co_await agenda->reagendar(cita, dia, hora);
    std::optional<QString> falla;
    if (!movida)
        falla = agenda && !agenda->error().isEmpty() ? agenda->error() : QStringLiteral("No se pudo cambiar la cita.");
    envio.terminar(falla, yo && yo->m_aLaVista);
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
