#pragma once

#include "AjustesTaller.h"
#include "Cita.h"
#include "Navegacion.h"
#include "Notificaciones.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <functional>

namespace Varteko {

class AlmacenTaller;

// One thing that needs attention now.
struct Pendiente
{
    QString id;
    CategoriaAviso categoria = CategoriaAviso::citas;
    QString titulo;
    QString detalle;
    QString icono;
    bool urgente = false;
    Destino destino;
};

// The theme icon of an item's symbol.
QString iconoTema(const QString &simbolo);

// The workshop's pending items from the appointments and the store, in rule
// order, the switched-off categories left out.
QList<Pendiente> calcularPendientes(const AlmacenTaller &almacen, const QList<Cita> &citas,
                                    const AjustesTaller &ajustes, const QDateTime &ahora);

// The summary for a desktop widget ("PendientesTaller"), written atomically as
// compact JSON "pendientes.json" into the folder under the user's data folder
// that the application shares with its widget: a reader sees the previous
// file or the new one, never a part. Nothing reads it back here, and the
// widget reload that follows a write is a no-op on this desktop (the widget
// reads the file when it shows).
struct ResumenPendientes
{
    QString taller;
    int total = 0;
    int urgentes = 0;
    QList<Pendiente> items; // at most 8, urgent first
    QDateTime actualizado;

    static ResumenPendientes de(const QList<Pendiente> &pendientes, const QString &taller, const QDateTime &ahora);
    // The empty summary of sign-out: made the first time it is needed, the
    // same value (and moment) for the rest of the process.
    static const ResumenPendientes &vacio();
    // Empty when the system gives no data folder.
    static QString rutaPorDefecto();
    QByteArray aJson() const;
    // Writes nothing without a location or when the folder cannot be made;
    // a failed write leaves the previous file as it was. Nothing is reported.
    void guardar(const QString &ruta = rutaPorDefecto()) const;
};

// The pending items and upcoming reminders of the workshop on show: recomputed
// 0.4 s after the last request, then published to the widget summary and the
// reminders rescheduled.
class CentroAvisos : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Lo crea el espacio del taller.")
    Q_PROPERTY(QVariantList pendientes READ pendientesQml NOTIFY pendientesChanged)
    Q_PROPERTY(int urgentes READ urgentes NOTIFY pendientesChanged)
    Q_PROPERTY(QVariantList proximos READ proximosQml NOTIFY proximosChanged)

public:
    struct Fuentes
    {
        AlmacenTaller *almacen = nullptr;
        std::function<QList<Cita>()> citas;
        AjustesTaller ajustes{QString()};
        std::function<QString()> nombreTaller;
        ProgramadorRecordatorios *programador = nullptr;
        QString rutaResumen = ResumenPendientes::rutaPorDefecto();
    };
    explicit CentroAvisos(Fuentes fuentes, QObject *parent = nullptr);

    QList<Pendiente> pendientes() const { return m_pendientes; }
    QList<Notificaciones::Recordatorio> proximos() const { return m_proximos; }
    int urgentes() const;
    // A refresh is waiting for its 0.4 s.
    bool esperando() const { return m_espera.isActive(); }

    Q_INVOKABLE void refrescar();
    // The pending item's destination, through the shared navigation.
    Q_INVOKABLE void abrir(int indice);

signals:
    void pendientesChanged();
    void proximosChanged();
    // A refresh completed (tests wait on it).
    void refrescado();

private:
    void calcular();
    QVariantList pendientesQml() const;
    QVariantList proximosQml() const;

    Fuentes m_fuentes;
    QTimer m_espera;
    QList<Pendiente> m_pendientes;
    QList<Notificaciones::Recordatorio> m_proximos;
};

} // namespace Varteko
