/*
 * Holds the free hours of one day and the hour chosen among them. A load clears the choice, asks
 * the agenda in a coroutine and, when the reply is in, replaces the list and restores the hour
 * asked for if that list has it. A running number tells the latest load from older ones.
 */
#include "HorasLibres.h"

namespace Varteko {

QString HorasLibres::etiqueta(const AgendaCitas::HoraLibre &h, const QString &horaActual)
{
    const QString corta = h.hora.left(5);
    if (!horaActual.isEmpty() && horaActual == h.hora)
        return corta + QStringLiteral(" (actual)");
    return corta + QStringLiteral(" (") + QString::number(h.lugares) + QStringLiteral(" libre")
        + (h.lugares == 1 ? QString() : QStringLiteral("s")) + QLatin1Char(')');
}

QStringList HorasLibres::opciones() const
{
    QStringList r{QStringLiteral("Elegir…")};
    for (const AgendaCitas::HoraLibre &h : m_horas)
        r.append(etiqueta(h, m_horaActual));
    return r;
}

QString HorasLibres::sinHoras() const
{
    return m_conServicio ? QStringLiteral("Ya no quedan horarios libres ese día.")
                         : QStringLiteral("Ese día no hay servicio");
}

int HorasLibres::indice() const
{
    // Position 0 is the "Elegir…" entry, so hours are shifted by one: the hour at m_horas[2] has
    // index 3, and elegir(3) reads at(2) back.
    if (m_hora.isEmpty())
        return 0;
    for (qsizetype i = 0; i < m_horas.size(); ++i)
        if (m_horas.at(i).hora == m_hora)
            return int(i) + 1;
    return 0;
}

void HorasLibres::setHoraActual(const QString &h)
{
    if (h == m_horaActual)
        return;
    m_horaActual = h;
    emit cambiado();
}

void HorasLibres::elegir(int indice)
{
    if (indice <= 0 || indice > m_horas.size())
        ponerHora({});
    else
        ponerHora(m_horas.at(indice - 1).hora);
}

void HorasLibres::ponerHora(const QString &h)
{
    if (h == m_hora)
        return;
    m_hora = h;
    emit horaChanged();
}

void HorasLibres::cargar(AgendaCitas *agenda, const QDate &dia, const QString &elegida)
{
    m_elegida = elegida;
    // m_cargando starts out true, so m_carga > 0 is what tells a load really on its way from a row
    // that has asked for nothing yet. The pending coroutine reads m_elegida when it resumes, so
    // the value just stored is used.
    if (m_cargando && m_carga > 0 && agenda == m_agendaPedida && dia == m_diaPedido) {
        ponerHora({});
        return;
    }
    const quint64 carga = ++m_carga;
    m_agendaPedida = agenda;
    m_diaPedido = dia;
    m_cargando = true;
    ponerHora({});
    emit cambiado();
    pedir(agenda, dia, carga);
}

QCoro::Task<> HorasLibres::pedir(QPointer<AgendaCitas> agenda, QDate dia, quint64 carga)
{
    QPointer<HorasLibres> yo(this);
    AgendaCitas::DiaLibre libre;
    try {
        if (agenda)
            libre = co_await agenda->diaLibre(dia);
    } catch (...) {
        libre = {}; // shown as a day without service
    }
    // yo is tested first, since m_carga belongs to an object that may be gone. With load 1 pending
    // and load 2 started, reply 1 finds m_carga at 2 and is dropped.
    if (!yo || carga != m_carga)
        co_return; // the form closed, or another day is on show
    m_horas = libre.horas;
    m_conServicio = libre.conServicio;
    m_cargando = false;
    for (const AgendaCitas::HoraLibre &h : std::as_const(m_horas))
        if (!m_elegida.isEmpty() && h.hora == m_elegida)
            m_hora = m_elegida;
    // The options are announced before the index that points into them.
    emit cambiado();
    emit horaChanged();
}

} // namespace Varteko
