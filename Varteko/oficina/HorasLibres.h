#pragma once

#include "AgendaCitas.h"

#include <QDate>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The "Hora" row of the appointment forms: the free hours of the form's day.
// Every change of day forgets the chosen hour and loads that day's list; a
// reply for a day no longer on show is dropped. Any failure reads as a day
// without service; a day with service whose hours are all taken or gone by
// (today after its last hour) says so instead.
class HorasLibres : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La crea su formulario.")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cambiado)
    Q_PROPERTY(QStringList opciones READ opciones NOTIFY cambiado)
    Q_PROPERTY(int indice READ indice NOTIFY horaChanged)
    Q_PROPERTY(QString hora READ hora NOTIFY horaChanged)
    // What the row says when no hour is free.
    Q_PROPERTY(QString sinHoras READ sinHoras NOTIFY cambiado)

public:
    using QObject::QObject;

    bool cargando() const { return m_cargando; }
    // "Elegir…" then one label per free hour.
    QStringList opciones() const;
    int indice() const;
    // The chosen hour as the server wrote it; empty: none.
    QString hora() const { return m_hora; }
    QList<AgendaCitas::HoraLibre> horas() const { return m_horas; }
    QString sinHoras() const;

    // The label of one hour ("09:00 (2 libres)", "11:00 (actual)").
    static QString etiqueta(const AgendaCitas::HoraLibre &h, const QString &horaActual);

    // Loads `dia`'s hours from `agenda`; the hour chosen before is forgotten.
    // `elegida` (as the server writes it) is chosen once the list is in, if
    // it is still free. Asked again while that same day is on its way, the
    // list coming is kept and only `elegida` changes.
    void cargar(AgendaCitas *agenda, const QDate &dia, const QString &elegida = {});
    void setHoraActual(const QString &h);
    Q_INVOKABLE void elegir(int indice);

signals:
    void cambiado();
    void horaChanged();

private:
    QCoro::Task<> pedir(QPointer<AgendaCitas> agenda, QDate dia, quint64 carga);
    void ponerHora(const QString &h);

    bool m_cargando = true;
    // The load on its way: its agenda, day and the hour to choose when it is in.
    QPointer<AgendaCitas> m_agendaPedida;
    QDate m_diaPedido;
    QString m_elegida;
    QList<AgendaCitas::HoraLibre> m_horas;
    bool m_conServicio = false;
    QString m_hora;
    QString m_horaActual;
    quint64 m_carga = 0;
};

} // namespace Varteko
