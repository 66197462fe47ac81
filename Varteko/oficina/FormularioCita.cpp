#include "FormularioCita.h"

#include "ComunOficina.h"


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

QString FormularioCita::horaActualPara(const QDate &) const
{
    return {};
}

void FormularioCita::recargarHoras()
{
    if (!m_agenda)
        return;
    m_horas->setHoraActual(horaActualPara(m_fecha));
    m_horas->cargar(m_agenda, m_fecha);
}

void FormularioCita::ponerGuardando(bool g)
{
    if (g == m_guardando)
        return;
    m_guardando = g;
    emit guardandoChanged();
}

} // namespace Varteko
