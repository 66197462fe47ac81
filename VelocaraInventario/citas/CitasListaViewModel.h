#pragma once

// Pending service appointments of one unit or of every unit, with cancelling
// and completing. Every action reloads the list afterwards, also after a
// failure.

#include "CitasRepository.h"
#include "DiasEnSuLugar.h"

#include <QCoroTask>
#include <QObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class CitasListaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(bool cargando READ cargando NOTIFY cargandoChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)
    Q_PROPERTY(bool vacia READ vacia NOTIFY citasChanged)
    // Days of every unit, updated in place: {id (the day's key), titulo, filas (that day's
    // service appointments, a ListaEnSuLugar)}.
    Q_PROPERTY(ListaEnSuLugar *dias READ dias CONSTANT)
    // One unit's appointments in the server's order, each naming its day.
    Q_PROPERTY(QVariantList filas READ filas NOTIFY citasChanged)

public:
    CitasListaViewModel(std::optional<QString> vehiculoId, std::shared_ptr<CitasRepository> repository,
                        QObject *parent = nullptr);

    bool cargando() const { return m_cargando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool vacia() const { return m_citas.isEmpty(); }
    const QList<Cita> &citas() const { return m_citas; }
    // [{clave, titulo, filas: [fila of a service appointment]}].
    QVariantList secciones() const;
    ListaEnSuLugar *dias() const { return m_dias.dias(); }
    QVariantList filas() const;

    QCoro::Task<void> cargar();
    QCoro::Task<void> cancelar(QString id);
    QCoro::Task<void> completar(QString id);

    Q_INVOKABLE void pedirCarga() { cargar(); }
    Q_INVOKABLE void cancelarCita(const QString &id) { cancelar(id); }
    Q_INVOKABLE void completarCita(const QString &id) { completar(id); }

signals:
    void cargandoChanged();
    void errorChanged();
    void citasChanged();

private:
    enum class Accion { cancelar, completar };
    QCoro::Task<void> actuar(Accion accion, QString id);
    void ponerCargando(bool v);
    void ponerError(std::optional<QString> e);

    const std::optional<QString> m_vehiculoId;
    const std::shared_ptr<CitasRepository> m_repository;
    QList<Cita> m_citas;
    bool m_cargando = false;
    std::optional<QString> m_error;
    quint64 m_generacion = 0;
    // A reload changes only the days and appointments that differ.
    DiasEnSuLugar m_dias{this};
};
