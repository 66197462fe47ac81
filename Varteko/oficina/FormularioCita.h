#pragma once

#include "AgendaCitas.h"
#include "EnviosEnCamino.h"
#include "HorasLibres.h"

#include <QDate>
#include <QDateTime>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// What the two appointment forms share: the day (never before today in the
// workshop's zone) and its hour row. The day the form proposes is set once,
// when the form gets its appointment; after that only the user moves it.
class FormularioCita : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(FormularioCita)
    QML_UNCREATABLE("Es la base de los formularios de cita.")
    Q_PROPERTY(Varteko::AgendaCitas *agenda READ agenda WRITE setAgenda NOTIFY agendaChanged)
    Q_PROPERTY(Varteko::HorasLibres *horas READ horas CONSTANT)
    Q_PROPERTY(QString fechaIso READ fechaIso NOTIFY fechaChanged)
    // The day and the first day allowed, as the local midnights the day
    // picker shows (the days are the workshop's, whatever the computer's zone).
    Q_PROPERTY(QDateTime dia READ dia NOTIFY fechaChanged)
    Q_PROPERTY(QDateTime diaMinimo READ diaMinimo NOTIFY fechaChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)

public:
    explicit FormularioCita(QObject *parent = nullptr);

    AgendaCitas *agenda() const { return m_agenda; }
    void setAgenda(AgendaCitas *a);
    HorasLibres *horas() const { return m_horas; }
    QDate fecha() const { return m_fecha; }
    QString fechaIso() const { return m_fecha.toString(Qt::ISODate); }
    QDateTime dia() const { return QDateTime(m_fecha, QTime(0, 0)); }
    QDateTime diaMinimo() const { return QDateTime(hoy(), QTime(0, 0)); }
    bool guardando() const { return m_guardando; }

    // The user's day, chosen in the day picker (its local date) or moved by
    // days; never before today.
    Q_INVOKABLE void elegirDia(const QDateTime &dia) { ponerFecha(dia.date()); }
    void moverDia(int dias);
    void ponerFecha(const QDate &dia);
    // A day and its hour put back (never before today): the hour is chosen
    // once that day's list is in, if it is still free.
    void ponerFechaYHora(const QDate &dia, const QString &hora);
    // A form opened again from a notice comes without an agenda (what reopens
    // it holds values only): it takes that of the workshop on show.
    void tomarAgendaDelTaller();

signals:
    void agendaChanged();
    void fechaChanged();
    void guardandoChanged();

protected:
    static QDate hoy();
    // The hour the appointment being moved holds on `dia`, if any.
    virtual QString horaActualPara(const QDate &dia) const;
    void ponerGuardando(bool g);
    // Hands the request over to the window's record of requests (a record of
    // the module's own without a host), which runs it past this form; the
    // form hears its outcome (`EnvioEnCurso::terminado`) and is "guardando"
    // until then. While its sheet is on show (as the window's record reads
    // the forms on show) it tells the outcome itself; once the sheet closed,
    // a refusal is the window's notice.
    EnvioEnCurso *entregar(TrabajoEnvio trabajo);
    // Called once with the agenda set: the proposed day, before the first load.
    virtual void alRecibirAgenda() {}
    // `elegida`: the hour to choose once the list is in (see `HorasLibres::cargar`).
    void recargarHoras(const QString &elegida = {});

    QPointer<AgendaCitas> m_agenda;
    HorasLibres *m_horas;
    QDate m_fecha;
    bool m_guardando = false;
};

} // namespace Varteko
