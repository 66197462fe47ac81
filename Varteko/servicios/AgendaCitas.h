#pragma once

#include "AjustesTaller.h"
#include "Cita.h"
#include "Sesion.h"

#include <QCoroTask>
#include <QObject>
#include <QtQml/qqmlregistration.h>

namespace Varteko {

class Servidor;

// The appointments booked on one workshop's web page: loaded from the server,
// changed there, and the new ones announced once. Bound to the session it was
// made for: a reply that arrives after a change of workshop is dropped, and of
// overlapping loads only the newest one's result is kept.
class AgendaCitas : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La crea el espacio del taller.")
    Q_PROPERTY(int cantidad READ cantidad NOTIFY citasChanged)
    Q_PROPERTY(int pendientesProximas READ pendientesProximas NOTIFY citasChanged)
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)

public:
    struct HoraLibre
    {
        QString hora;
        int lugares = 0;
    };
    // A day as the server answers it: whether it has service hours at all
    // (a day with none has no service), and those with free places.
    struct DiaLibre
    {
        bool conServicio = false;
        QList<HoraLibre> horas;
    };

    AgendaCitas(TallerCuenta taller, AjustesTaller ajustes, Servidor &servidor, QObject *parent = nullptr);

    QList<Cita> citas() const { return m_citas; }
    int cantidad() const { return int(m_citas.size()); }
    bool cargando() const { return m_cargando; }
    QString error() const { return m_error; }
    int pendientesProximas(const QDateTime &ahora = QDateTime::currentDateTime()) const;

    QCoro::Task<> cargar();
    QCoro::Task<> cambiarEstado(Cita cita, EstadoCita estado, std::optional<qint64> folioOrden);
    QCoro::Task<bool> reagendar(Cita cita, QDate fecha, QString hora);
    QCoro::Task<bool> eliminar(Cita cita);
    QCoro::Task<QList<HoraLibre>> horasLibres(QDate fecha);
    QCoro::Task<DiaLibre> diaLibre(QDate fecha);

signals:
    void citasChanged();
    void cargandoChanged();
    void errorChanged();

private:
    bool vigente(quint64 generacionSesion) const;
    // One request on the appointment `id`: whether the server accepted it and
    // this agenda and its session are still there. A failure leaves its
    // sentence (`respaldo` unless the server said why) in `error`.
    QCoro::Task<bool> pedirSobreCita(QUuid id, QString metodo, std::optional<QByteArray> cuerpo, QString respaldo);
    void setCitas(const QList<Cita> &c);
    void setCargando(bool v);
    void setError(const QString &e);
    void notarCitasNuevas();

    TallerCuenta m_taller;
    AjustesTaller m_ajustes;
    Servidor &m_servidor;
    QList<Cita> m_citas;
    bool m_cargando = false;
    QString m_error;
    quint64 m_cargas = 0;
};

// The texts the workshop sends a customer about an appointment; none when the
// appointment's date cannot be read (nothing is sent with a made-up day).
std::optional<QString> mensajeConfirmacionCita(const Cita &cita, const AjustesTaller &ajustes);
std::optional<QString> mensajeCitaReagendada(const Cita &cita, const AjustesTaller &ajustes);

} // namespace Varteko
