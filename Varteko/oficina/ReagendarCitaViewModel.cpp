/*
 * Moves an appointment to another day and hour, and can then open the customer's chat and confirm
 * the appointment. The id and the agenda may arrive in either order; once both are there, the
 * appointment is copied and its day proposed. Saving packs copies of the choices into a task that
 * runs without the sheet, together with what is needed to open the sheet again. The sheet closes
 * itself when the task reports acceptance.
 */
#include "ReagendarCitaViewModel.h"

#include "AccionesCita.h"
#include "ComunOficina.h"
#include "Sesion.h"
#include "TextoAcotado.h"

#include <memory>

namespace Varteko {

ReagendarCitaViewModel::ReagendarCitaViewModel(QObject *parent) : FormularioCita(parent)
{
    connect(this, &FormularioCita::agendaChanged, this, [this] {
        // error() reads from the current agenda, so its changes are passed on. The signal may come
        // more than once for the same agenda; the unique connection, which needs a member function
        // rather than a lambda, avoids repeated notices.
        if (m_agenda)
            connect(m_agenda, &AgendaCitas::errorChanged, this, &ReagendarCitaViewModel::errorChanged,
                    Qt::UniqueConnection);
        emit errorChanged();
    });
}

void ReagendarCitaViewModel::setCitaId(const QString &id)
{
    const std::optional<QUuid> uuid = idDesdeTexto(id);
    // The first valid id stays: unreadable text and later ids are ignored.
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
    // Called both when the id is set and when the agenda arrives; whichever call first finds all
    // it needs does the work. Later calls return here, so a reload does not undo the day the user
    // has chosen.
    if (m_tomada || m_id.isNull() || !m_agenda)
        return;
    const std::optional<Cita> c = citaEnAgenda(m_agenda, m_id);
    if (!c)
        return;
    m_cita = *c;
    m_tomada = true;
    // Proposed once: the appointment's own day, or today for a past one.
    const std::optional<QDate> dia = diaDeCita(m_cita);
    // With today the 10th, an appointment on the 14th proposes the 14th and one on the 3rd
    // proposes the 10th; one without a readable day also proposes today.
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

QVariantMap ReagendarCitaViewModel::borrador() const
{
    return {{QStringLiteral("dia"), dia()}, {QStringLiteral("hora"), m_horas->hora()},
            {QStringLiteral("avisar"), m_avisar}};
}

void ReagendarCitaViewModel::restaurar(const QVariantMap &b, const QString &falla)
{
    tomarAgendaDelTaller();
    setAvisar(b.value(QStringLiteral("avisar"), true).toBool());
    const QDateTime dia = b.value(QStringLiteral("dia")).toDateTime();
    // Comes after the agenda is requested, because tomarCita writes its own proposed day into
    // m_fecha when it first finds the appointment. A draft without a valid day keeps the current
    // one.
    ponerFechaYHora(dia.isValid() ? dia.date() : m_fecha, b.value(QStringLiteral("hora")).toString());
    m_fallaPrevia = falla;
    emit errorChanged();
}

void ReagendarCitaViewModel::guardar()
{
    if (!m_tomada || m_horas->hora().isEmpty() || m_guardando || !m_agenda)
        return;
    // The task may outlive the sheet, so it captures copies and not this; the QPointer turns null
    // if the agenda is destroyed.
    const QPointer<AgendaCitas> agenda = m_agenda;
    const Cita cita = m_cita;
    const QDate dia = m_fecha;
    const QString hora = m_horas->hora();
    const bool avisar = m_avisar;
    if (!m_fallaPrevia.isEmpty()) {
        m_fallaPrevia.clear();
        emit errorChanged();
    }
    // What did not happen once the move was accepted (the chat did not open).
    const auto aviso = std::make_shared<QString>();
    const QString que = QStringLiteral("el cambio de la cita de ") + textoAcotado(cita.nombre, 80);
    TrabajoEnvio trabajo{
        que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'),
        [agenda, cita, dia, hora, avisar, aviso]() -> QCoro::Task<std::optional<QString>> {
            const QString respaldo = QStringLiteral("No se pudo cambiar la cita.");
            if (!agenda)
                co_return respaldo;
            // The agenda is tested again after the wait, since it may have gone meanwhile. A
            // returned text is the refusal; nullopt means the move was accepted.
            if (!co_await agenda->reagendar(cita, dia, hora))
                co_return agenda && !agenda->error().isEmpty() ? agenda->error() : respaldo;
            if (!avisar || !agenda)
                co_return std::nullopt;
            // The agenda's copy already holds the new day and hour.
            if (const std::optional<Cita> copia = citaEnAgenda(agenda, cita.id)) {
                const ResultadoMensaje r = abrirMensajeCita(*copia, MensajeCita::reagendada);
                if (!r.aviso.isEmpty())
                    *aviso = QStringLiteral("La cita quedó cambiada. ") + r.aviso;
                const Cita confirmar = *copia;
                // The result of this change is not examined: the move itself is already accepted
                // and stays reported as such.
                if (r.abierto && confirmar.estadoLeido() == EstadoCita::pendiente && agenda)
                    co_await agenda->cambiarEstado(confirmar, EstadoCita::confirmada, std::nullopt);
            }
            co_return std::nullopt;
        },
        {QUrl(QStringLiteral("qrc:/qt/qml/Varteko/oficina/ReagendarCitaView.qml")),
         {{QStringLiteral("citaId"), cita.idTexto()}, {QStringLiteral("borrador"), borrador()}}}};
    // With this as context, the handler is dropped if the sheet is destroyed first. After a
    // refusal the sheet stays open.
    connect(entregar(std::move(trabajo)), &EnvioEnCurso::terminado, this, [this, aviso](bool aceptado) {
        if (aceptado)
            emit cerrar(*aviso);
    });
}

} // namespace Varteko
