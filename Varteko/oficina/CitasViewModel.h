#pragma once

#include "AgendaCitas.h"

#include <QPointer>
#include <QSet>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

// The appointments tab: the agenda's appointments of the chosen half
// (upcoming or past, by day in the workshop's zone) grouped by day, the row
// actions, and the reload every 60 s while the tab is on screen. A refresh
// and the periodic reload may overlap: the agenda keeps only the newest
// load's reply.
class CitasViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::AgendaCitas *agenda READ agenda WRITE setAgenda NOTIFY agendaChanged)
    Q_PROPERTY(int filtro READ filtro WRITE setFiltro NOTIFY filtroChanged)
    Q_PROPERTY(bool activo READ activo WRITE setActivo NOTIFY activoChanged)
    Q_PROPERTY(QVariantList secciones READ secciones NOTIFY listaChanged)
    Q_PROPERTY(int cantidad READ cantidad NOTIFY listaChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY estadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)
    Q_PROPERTY(bool configurado READ configurado NOTIFY servidorChanged)
    Q_PROPERTY(QString textoNoDisponible READ textoNoDisponible NOTIFY servidorChanged)
    Q_PROPERTY(QString textoVacio READ textoVacio NOTIFY filtroChanged)

public:
    enum Filtro { proximas, pasadas };
    Q_ENUM(Filtro)

    explicit CitasViewModel(QObject *parent = nullptr);

    AgendaCitas *agenda() const { return m_agenda; }
    void setAgenda(AgendaCitas *a);
    int filtro() const { return m_filtro; }
    void setFiltro(int f);
    bool activo() const { return m_activo; }
    void setActivo(bool a);
    QVariantList secciones() const;
    int cantidad() const;
    bool cargando() const { return m_agenda && m_agenda->cargando(); }
    QString error() const { return m_agenda ? m_agenda->error() : QString(); }
    QString aviso() const { return m_aviso; }
    bool configurado() const;
    QString textoNoDisponible() const;
    QString textoVacio() const;

    // The appointments of the current half, in display order (tests, rows).
    QList<Cita> filtradas(const QDate &hoy) const;

    Q_INVOKABLE void recargar();
    Q_INVOKABLE void confirmar(const QString &id);
    // What a sheet opened from here could not do (shown until the next action).
    Q_INVOKABLE void mostrarAviso(const QString &a) { ponerAviso(a); }
    Q_INVOKABLE void eliminar(const QString &id);
    Q_INVOKABLE QString nombreDe(const QString &id) const;

    // The pause between two periodic loads (tests shorten it).
    static int &intervaloMs();

signals:
    void agendaChanged();
    void filtroChanged();
    void activoChanged();
    void listaChanged();
    void estadoChanged();
    void avisoChanged();
    void servidorChanged();
    // Another screen asked for this appointment: its detail replaces the stack.
    void abrirCita(const QString &id);

private:
    QCoro::Task<> recargaPeriodica(quint64 vuelta);
    QCoro::Task<> correr(QString id, QCoro::Task<> tarea);
    void revisarPedida();
    void ponerAviso(const QString &a);

    QPointer<AgendaCitas> m_agenda;
    int m_filtro = proximas;
    bool m_activo = false;
    quint64 m_vuelta = 0;
    QString m_aviso;
    QSet<QString> m_ocupadas;
};

} // namespace Varteko
