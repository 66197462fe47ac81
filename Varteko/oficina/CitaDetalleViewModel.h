#pragma once

#include "AgendaCitas.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Varteko {

// One appointment's detail. It keeps no copy of its own beyond the one it was
// opened with: every read and every action takes the agenda's latest copy.
// While one of its requests runs its action buttons are disabled; a request
// that ends after the screen closed touches nothing of it.
class CitaDetalleViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Varteko::AgendaCitas *agenda READ agenda WRITE setAgenda NOTIFY citaChanged)
    Q_PROPERTY(QString citaId READ citaId WRITE setCitaId NOTIFY citaChanged)
    Q_PROPERTY(QString nombre READ nombre NOTIFY citaChanged)
    Q_PROPERTY(QString fecha READ fecha NOTIFY citaChanged)
    Q_PROPERTY(QString servicio READ servicio NOTIFY citaChanged)
    Q_PROPERTY(QString estadoTitulo READ estadoTitulo NOTIFY citaChanged)
    Q_PROPERTY(int estado READ estado NOTIFY citaChanged)
    Q_PROPERTY(QString orden READ orden NOTIFY citaChanged)
    Q_PROPERTY(QString origen READ origen NOTIFY citaChanged)
    Q_PROPERTY(QString telefono READ telefono NOTIFY citaChanged)
    Q_PROPERTY(QString enlaceTelefono READ enlaceTelefono NOTIFY citaChanged)
    Q_PROPERTY(QVariant correo READ correo NOTIFY citaChanged)
    Q_PROPERTY(QString vehiculo READ vehiculo NOTIFY citaChanged)
    Q_PROPERTY(QVariant placas READ placas NOTIFY citaChanged)
    Q_PROPERTY(QString vin READ vin NOTIFY citaChanged)
    Q_PROPERTY(QVariant comentarios READ comentarios NOTIFY citaChanged)
    Q_PROPERTY(bool abierta READ abierta NOTIFY citaChanged)
    Q_PROPERTY(bool pendiente READ pendiente NOTIFY citaChanged)
    Q_PROPERTY(QString textoConfirmar READ textoConfirmar NOTIFY citaChanged)
    Q_PROPERTY(bool ocupado READ ocupado NOTIFY ocupadoChanged)
    Q_PROPERTY(bool recepcionDisponible READ recepcionDisponible CONSTANT)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY avisoChanged)

public:
    using QObject::QObject;

    AgendaCitas *agenda() const { return m_agenda; }
    void setAgenda(AgendaCitas *a);
    QString citaId() const { return m_cita.id.isNull() ? QString() : m_cita.idTexto(); }
    // Takes the agenda's copy as the one the screen was opened with (once).
    void setCitaId(const QString &id);

    // The agenda's latest copy, or the one the screen was opened with.
    Cita actual() const;
    // What the screen shows of the appointment's texts, as long as its lines
    // can show (the comments as long as a detail block can).
    QString nombre() const;
    QString fecha() const;
    QString servicio() const;
    int estado() const { return int(actual().estadoLeido()); }
    QString estadoTitulo() const;
    QString orden() const;
    QString origen() const;
    QString telefono() const;
    QString enlaceTelefono() const;
    QVariant correo() const;
    QString vehiculo() const;
    QVariant placas() const;
    QString vin() const;
    QVariant comentarios() const;
    bool abierta() const;
    bool pendiente() const { return actual().estadoLeido() == EstadoCita::pendiente; }
    QString textoConfirmar() const;
    bool ocupado() const { return m_ocupado; }
    // This build has the orders screens' vehicle reception.
    static bool recepcionDisponible();
    QString error() const { return m_agenda ? m_agenda->error() : QString(); }
    QString aviso() const { return m_aviso; }

    Q_INVOKABLE void confirmar();
    Q_INVOKABLE void noAsistio();
    Q_INVOKABLE void cancelar();
    // What a sheet opened from here could not do (shown until the next action).
    Q_INVOKABLE void mostrarAviso(const QString &a) { ponerAviso(a); }
    Q_INVOKABLE void eliminar();
    // The reception saved order `folio` for this appointment.
    Q_INVOKABLE void recibida(qint64 folio);
    // Hands the "tel:" address to the desktop; offers nothing to copy.
    Q_INVOKABLE void llamar();

signals:
    void citaChanged();
    void ocupadoChanged();
    void errorChanged();
    void avisoChanged();
    // The appointment was deleted: the screen leaves.
    void cerrar();

private:
    // One step of the agenda on the appointment shown, the screen busy while
    // it runs: whether it was done and the screen is still there (false
    // without an agenda).
    QCoro::Task<bool> enAgenda(std::function<QCoro::Task<bool>(AgendaCitas &, const Cita &)> paso);
    QCoro::Task<> cambiar(EstadoCita estado, std::optional<qint64> folio);
    QCoro::Task<> borrar();
    void ponerOcupado(bool o);
    void ponerAviso(const QString &a);

    QPointer<AgendaCitas> m_agenda;
    Cita m_cita;
    bool m_copiaTomada = false;
    bool m_ocupado = false;
    QString m_aviso;
};

} // namespace Varteko
