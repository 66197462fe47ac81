#pragma once

#include "AgendaCitas.h"
#include "HorasLibres.h"

#include <QDate>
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
    Q_PROPERTY(QString textoFecha READ textoFecha NOTIFY fechaChanged)
    Q_PROPERTY(QString fechaIso READ fechaIso NOTIFY fechaChanged)
    Q_PROPERTY(bool puedeRetroceder READ puedeRetroceder NOTIFY fechaChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY guardandoChanged)

public:
    explicit FormularioCita(QObject *parent = nullptr);

    AgendaCitas *agenda() const { return m_agenda; }
    void setAgenda(AgendaCitas *a);
    HorasLibres *horas() const { return m_horas; }
    QDate fecha() const { return m_fecha; }
    QString textoFecha() const;
    QString fechaIso() const { return m_fecha.toString(Qt::ISODate); }
    bool puedeRetroceder() const { return m_fecha > hoy(); }
    bool guardando() const { return m_guardando; }

    // The user's day: moved by days, or typed as "dd/mm/aaaa"; never before today.
    Q_INVOKABLE void moverDia(int dias);
    Q_INVOKABLE bool ponerFechaTexto(const QString &texto);
    void ponerFecha(const QDate &dia);

signals:
    void agendaChanged();
    void fechaChanged();
    void guardandoChanged();

protected:
    static QDate hoy();
    // The hour the appointment being moved holds on `dia`, if any.
    virtual QString horaActualPara(const QDate &dia) const;
    void ponerGuardando(bool g);
    // Called once with the agenda set: the proposed day, before the first load.
    virtual void alRecibirAgenda() {}
    void recargarHoras();

    QPointer<AgendaCitas> m_agenda;
    HorasLibres *m_horas;
    QDate m_fecha;
    bool m_guardando = false;
};

} // namespace Varteko
