#pragma once

// Booking a consignment visit: the car's data (VIN with the server's decoding
// and the duplicate warning, brand, model, year, mileage, expected price), the
// owner's name and phone, an optional adviser, a slot and notes; what is still
// missing; and the one request that books it.
//
// The car's data lives in the same form model as the intake screens
// (`vehiculo`: catalogue choices, VIN, mileage, price and technical fields);
// what is sent for it is that model's consignment data.

#include "AgendarCitaViewModel.h"
#include "CatalogRepository.h"
#include "CitasRepository.h"
#include "CrearVehiculoViewModel.h"
#include "EnviosEnCamino.h"
#include "VehiclesRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class NuevaConsignacionViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(CrearVehiculoViewModel *vehiculo READ vehiculo CONSTANT)
    Q_PROPERTY(QString vin READ vin WRITE setVin NOTIFY vinChanged)
    Q_PROPERTY(QString duenoNombre READ duenoNombre WRITE setDuenoNombre NOTIFY camposChanged)
    Q_PROPERTY(QString duenoTelefono READ duenoTelefono WRITE setDuenoTelefono NOTIFY camposChanged)
    Q_PROPERTY(QString asesor READ asesor WRITE setAsesor NOTIFY camposChanged)
    Q_PROPERTY(QString notas READ notas WRITE setNotas NOTIFY camposChanged)
    Q_PROPERTY(AgendarCitaViewModel *horario READ horario CONSTANT)
    Q_PROPERTY(bool vinCompleto READ vinCompleto NOTIFY camposChanged)
    Q_PROPERTY(bool decodificando READ decodificando NOTIFY vinChanged)
    Q_PROPERTY(QString decodeError READ decodeError NOTIFY vinChanged)
    Q_PROPERTY(QString detectado READ detectado NOTIFY vinChanged)
    Q_PROPERTY(QString avisoDuplicado READ avisoDuplicado NOTIFY vinChanged)
    Q_PROPERTY(QStringList faltantes READ faltantes NOTIFY faltantesChanged)
    Q_PROPERTY(QString pie READ pie NOTIFY faltantesChanged)
    Q_PROPERTY(bool puedeAgendar READ puedeAgendar NOTIFY faltantesChanged)
    Q_PROPERTY(bool guardando READ guardando NOTIFY faltantesChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY errorChanged)

public:
    NuevaConsignacionViewModel(std::shared_ptr<CitasRepository> citas, std::shared_ptr<VehiclesRepository> vehiculos,
                               std::shared_ptr<CatalogRepository> catalogo,
                               QDateTime ahora = QDateTime::currentDateTime(), QObject *parent = nullptr);

    CrearVehiculoViewModel *vehiculo() const { return m_auto; }
    QString vin() const { return m_auto->vin(); }
    // Upper-cased and cut to 17 characters; every edit drops the decoding
    // shown (also one cut back to the same VIN) and checks the inventory for
    // the same VIN.
    void setVin(const QString &v);
    QString duenoNombre() const { return m_duenoNombre; }
    void setDuenoNombre(const QString &v) { poner(m_duenoNombre, v); }
    QString duenoTelefono() const { return m_duenoTelefono; }
    void setDuenoTelefono(const QString &v) { poner(m_duenoTelefono, v); }
    QString asesor() const { return m_asesor; }
    void setAsesor(const QString &v) { poner(m_asesor, v); }
    QString notas() const { return m_notas; }
    void setNotas(const QString &v) { poner(m_notas, v); }
    AgendarCitaViewModel *horario() { return m_horario; }

    bool vinCompleto() const;
    bool decodificando() const { return m_decodificando; }
    QString decodeError() const { return m_decodeError; }
    QString detectado() const { return m_detectado; }
    QString avisoDuplicado() const;
    // The owner's phone as ASCII digits.
    QString soloDigitos() const;
    QStringList faltantes() const;
    QString pie() const;
    bool guardando() const { return m_guardando; }
    bool puedeAgendar() const { return faltantes().isEmpty() && !m_guardando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    // "Marca Modelo Año Versión" of the catalogue choices.
    QString tituloVehiculo() const { return m_auto->tituloVehiculo(); }
    // The mileage without "," as a whole number that is not negative.
    std::optional<int> kilometrajeLeido() const;

    QCoro::Task<void> decodificarVIN();
    QCoro::Task<std::optional<Cita>> agendar();

    Q_INVOKABLE void decodificar() { decodificarVIN(); }
    // The form's first step: the catalogue's brands.
    Q_INVOKABLE void cargar() { m_auto->pedirMarcas(); }
    // Books; `agendada` then `cerrar` follow a success.
    Q_INVOKABLE void agendarConsignacion();
    // The window hears the booking past the sheet.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }
    // The sheet opened again from a failure's notice: what was sent (a
    // `BorradorCita`) fills the form again, on the refused slot's day, with
    // that failure's text. In place of the form's first step (`cargar`).
    QCoro::Task<void> restaurarBorrador(QVariant borrador, QString falla);
    Q_INVOKABLE void restaurar(const QVariant &borrador, const QString &falla) { restaurarBorrador(borrador, falla); }

signals:
    void camposChanged();
    void vinChanged();
    void faltantesChanged();
    void errorChanged();
    void agendada();
    void cerrar();

private:
    void poner(QString &campo, const QString &v);
    void ponerGuardando(bool v);
    void ponerError(std::optional<QString> e);

    const std::shared_ptr<CitasRepository> m_citas;
    const std::shared_ptr<VehiclesRepository> m_vehiculos;
    CrearVehiculoViewModel *m_auto;
    AgendarCitaViewModel *m_horario;
    QString m_duenoNombre, m_duenoTelefono, m_asesor, m_notas;
    bool m_decodificando = false;
    QString m_decodeError;
    QString m_detectado;
    bool m_guardando = false;
    std::optional<QString> m_error;
    QPointer<EnviosEnCamino> m_envios;
};
