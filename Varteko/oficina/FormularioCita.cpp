/*
 * Keeps the day of an appointment form and asks for that day's free hours again when the agenda or
 * the day changes. Days pass through a clamp to today before they are stored, and fechaChanged
 * goes out before the hours are reloaded. Saving goes through a record of requests that can
 * outlive the form.
 */
#include "FormularioCita.h"

#include "ComunOficina.h"
#include "Sesion.h"

#include <QCoreApplication>


namespace Varteko {

FormularioCita::FormularioCita(QObject *parent) : QObject(parent), m_horas(new HorasLibres(this))
{
    m_fecha = hoy();
}

QDate FormularioCita::hoy()
{
    return hoyTaller();
}

void FormularioCita::setAgenda(AgendaCitas *a)
{
    if (a == m_agenda)
        return;
    // Read before m_agenda is replaced: on the first agenda the subclass proposes its day, and
    // only then are hours loaded, so that the proposed day is the one asked for.
    const bool primera = !m_agenda;
    m_agenda = a;
    emit agendaChanged();
    if (primera)
        alRecibirAgenda();
    recargarHoras();
}

void FormularioCita::moverDia(int dias)
{
    ponerFecha(m_fecha.addDays(dias));
}

void FormularioCita::ponerFecha(const QDate &dia)
{
    const QDate d = std::max(dia, hoy());
    if (d == m_fecha)
        return;
    m_fecha = d;
    emit fechaChanged();
    recargarHoras();
}

void FormularioCita::ponerFechaYHora(const QDate &dia, const QString &hora)
{
    const QDate d = std::max(dia.isValid() ? dia : m_fecha, hoy());
    if (d != m_fecha) {
        m_fecha = d;
        emit fechaChanged();
    }
    // Reloads even when the day stays the same, because the hour to choose may be new.
    recargarHoras(hora);
}

void FormularioCita::tomarAgendaDelTaller()
{
    if (!m_agenda)
        if (auto *a = qobject_cast<AgendaCitas *>(Sesion::shared().agenda.data()))
            setAgenda(a);
}

QString FormularioCita::horaActualPara(const QDate &) const
{
    return {};
}

void FormularioCita::recargarHoras(const QString &elegida)
{
    if (!m_agenda)
        return;
    m_horas->setHoraActual(horaActualPara(m_fecha));
    m_horas->cargar(m_agenda, m_fecha, elegida);
}

EnvioEnCurso *FormularioCita::entregar(TrabajoEnvio trabajo)
{
    static QPointer<EnviosEnCamino> propios;
    EnviosEnCamino *envios = Sesion::shared().envios;
    if (!envios) {
        if (!propios)
            propios = new EnviosEnCamino(qApp);
        envios = propios;
    }
    ponerGuardando(true);
    EnvioEnCurso *envio = envios->enviar(std::move(trabajo), this);
    // Slots run in the order they were connected, so guardando is already false when a slot the
    // caller adds to the returned envio runs.
    connect(envio, &EnvioEnCurso::terminado, this, [this] { ponerGuardando(false); });
    return envio;
}

void FormularioCita::ponerGuardando(bool g)
{
    if (g == m_guardando)
        return;
    m_guardando = g;
    emit guardandoChanged();
}

} // namespace Varteko
