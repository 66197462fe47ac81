#pragma once

#include "AgendaCitas.h"
#include "AlmacenTaller.h"
#include "EnviosEnCamino.h"
#include "Navegacion.h"
#include "Pendientes.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace Varteko {

// One workshop's screen state: its open store, its appointments and its
// pending items, and the background work (appointments, pending items,
// reminders) triggered at first display, after every save and when the
// application becomes active again. A different workshop gets a new one.
class EspacioTaller : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString tallerId READ tallerId WRITE setTallerId NOTIFY tallerChanged)
    Q_PROPERTY(QString nombre READ nombre WRITE setNombre NOTIFY tallerChanged)
    Q_PROPERTY(bool abierto READ abierto NOTIFY estadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)
    // Opened read-only (full or read-only disk, damaged data): why.
    Q_PROPERTY(QString aviso READ aviso NOTIFY estadoChanged)
    Q_PROPERTY(Varteko::Navegacion *navegacion READ navegacion CONSTANT)
    // The window's record of the requests past their sheets (null without a host).
    Q_PROPERTY(EnviosEnCamino *envios READ envios CONSTANT)
    Q_PROPERTY(Varteko::AgendaCitas *agenda READ agenda NOTIFY estadoChanged)
    Q_PROPERTY(Varteko::CentroAvisos *centro READ centro NOTIFY estadoChanged)
    Q_PROPERTY(int ordenes READ ordenes NOTIFY datosChanged)
    Q_PROPERTY(int articulos READ articulos NOTIFY datosChanged)
    Q_PROPERTY(int tecnicos READ tecnicos NOTIFY datosChanged)
    // "Actualizar": running, and when it last finished ("Actualizado a las 9:05 a.m.").
    Q_PROPERTY(bool actualizando READ actualizando NOTIFY actualizacionChanged)
    Q_PROPERTY(QString actualizado READ actualizado NOTIFY actualizacionChanged)

public:
    explicit EspacioTaller(QObject *parent = nullptr);
    ~EspacioTaller() override;

    QString tallerId() const { return m_taller.id; }
    void setTallerId(const QString &id);
    QString nombre() const { return m_taller.nombre; }
    void setNombre(const QString &n);
    bool abierto() const { return m_almacen != nullptr; }
    QString error() const { return m_error; }
    QString aviso() const { return m_almacen ? m_almacen->aviso() : QString(); }
    Navegacion *navegacion() const { return &Navegacion::shared(); }
    EnviosEnCamino *envios() const;
    AgendaCitas *agenda() const { return m_agenda; }
    CentroAvisos *centro() const { return m_centro; }
    AlmacenTaller *almacen() const { return m_almacen.get(); }
    int ordenes() const;
    int articulos() const;
    int tecnicos() const;
    bool actualizando() const { return m_actualizando; }
    QString actualizado() const { return m_actualizado; }

    // Opens the workshop's store and starts the first-display work.
    Q_INVOKABLE void abrir();
    // An opened URL: the host "avisos" selects the notices tab.
    Q_INVOKABLE bool abrirUrl(const QUrl &url);
    // The application became active (true) or went to the background.
    Q_INVOKABLE void cambioDeFase(bool activa);
    // "Actualizar": reloads the appointments and the pending items and
    // schedules the upload, as coming back to the application does, and says
    // when it is done (once at a time).
    Q_INVOKABLE void actualizar();
    Q_INVOKABLE void cerrarSesion();

signals:
    void tallerChanged();
    void estadoChanged();
    void datosChanged();
    void actualizacionChanged();
    // The first display's work is done (tests wait on it).
    void listo();

private:
    QCoro::Task<> primeraVez();
    QCoro::Task<> sembrarSiVacio();
    QCoro::Task<> alActivarse(bool activa);
    QCoro::Task<> actualizarAhora();
    // Schedules the order upload of this workshop's store.
    void programarSubida();

    TallerCuenta m_taller;
    std::unique_ptr<AlmacenTaller> m_almacen;
    QPointer<AgendaCitas> m_agenda;
    QPointer<CentroAvisos> m_centro;
    QPointer<ProgramadorRecordatorios> m_programador;
    QString m_error;
    bool m_actualizando = false;
    QString m_actualizado;
};

} // namespace Varteko
