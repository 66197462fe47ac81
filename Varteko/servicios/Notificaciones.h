#pragma once

#include "AjustesTaller.h"
#include "Cita.h"
#include "Dinero.h"
#include "Navegacion.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>
#include <QVariantMap>

#include <functional>

namespace Varteko {

class AlmacenTaller;

// The four notice categories, each with an on/off switch in the settings.
enum class CategoriaAviso { citas, ordenes, compras, garantias };
QString rawCategoria(CategoriaAviso c);
QString tituloCategoria(CategoriaAviso c);
QList<CategoriaAviso> todasLasCategorias();
inline bool activa(CategoriaAviso c, const AjustesTaller &ajustes) { return ajustes.avisoActivo(rawCategoria(c)); }

// How the module shows a notice: the host's notification layer, handed over
// at configuration. `disponible` says whether a notification service is there
// ("allowed"); without one nothing is shown.
struct SalidaAvisos
{
    std::function<bool()> disponible;
    std::function<void(const QString &id, const QString &titulo, const QString &cuerpo, const QVariantMap &payload)>
        mostrar;
};

namespace Notificaciones {
void establecerSalida(SalidaAvisos salida);
bool autorizadas();
// Shows a notice now; its identifier is "ahora." + `id`.
void mostrarAhora(const QString &id, const QString &titulo, const QString &cuerpo, const Destino &destino);
void avisarCitasNuevas(const QList<Cita> &nuevas, const AjustesTaller &ajustes);
void avisarPorSurtir(const QString &nombre, Cantidad existencia, const QString &unidad, const AjustesTaller &ajustes);

// One reminder.
struct Recordatorio
{
    QString id;
    CategoriaAviso categoria = CategoriaAviso::citas;
    QString titulo;
    QString cuerpo;
    QDateTime fecha;
    Destino destino;
};

// The moment a reminder for `momento` is shown: itself when more than a
// minute ahead, else the next 10:00.
QDateTime horaOportuna(const QDateTime &momento, const QDateTime &ahora);
// Every reminder due from the appointments and the store, past ones too.
QList<Recordatorio> proximosAvisos(const AlmacenTaller &almacen, const QList<Cita> &citas, const QDateTime &ahora);
// Enabled future reminders, earliest first (stable).
QList<Recordatorio> futurosActivos(const QList<Recordatorio> &todos, const AjustesTaller &ajustes,
                                   const QDateTime &ahora);
} // namespace Notificaciones

// Keeps the workshop's scheduled reminders in its store and shows each one
// when its time comes, checking the wall clock every half minute (so a
// suspend, resume or time-zone change cannot make one fire at the wrong
// time). Reminders fire only while the application runs; on the next start
// a reminder less than 15 minutes late is still shown, older ones are dropped.
class ProgramadorRecordatorios : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximo = 60;
    explicit ProgramadorRecordatorios(AlmacenTaller &almacen, QObject *parent = nullptr);

    // Replaces this workshop's waiting reminders with the first 60 enabled
    // future ones; without a notification service nothing changes.
    void reprogramar(const QList<Notificaciones::Recordatorio> &todos, const AjustesTaller &ajustes, const QDateTime &ahora);
    QList<Notificaciones::Recordatorio> pendientes() const;
    // Shows what is due at `ahora` and forgets it.
    void revisar(const QDateTime &ahora = QDateTime::currentDateTimeUtc());

private:
    AlmacenTaller &m_almacen;
    QTimer m_reloj;
};

} // namespace Varteko
