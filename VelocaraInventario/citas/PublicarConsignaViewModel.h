#pragma once

// Publishing an arrived consigned car into the inventory with the data its
// owner sent: the car is created as a consignment ("CONSIGNA"), and the new
// vehicle's identifier is handed to whoever opened the screen, which marks the
// visit as published.
//
// The form here holds what the visit brought (catalogue choices by
// identifier, VIN, mileage, price and technical texts); it moves onto the
// shared vehicle-creation form model once that exists.

#include "Cita.h"
#include "VehiclesRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class PublicarConsignaViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(QString citaId READ citaId CONSTANT)
    Q_PROPERTY(bool hayConsigna READ hayConsigna CONSTANT)
    // "Dueño", "Teléfono", "Asesor": [{etiqueta, valor}].
    Q_PROPERTY(QVariantList filasConsigna READ filasConsigna CONSTANT)
    Q_PROPERTY(QString titulo READ titulo CONSTANT)
    Q_PROPERTY(QString vin READ vin WRITE setVin NOTIFY camposChanged)
    Q_PROPERTY(QString kilometraje READ kilometraje WRITE setKilometraje NOTIFY camposChanged)
    Q_PROPERTY(QString precio READ precio WRITE setPrecio NOTIFY camposChanged)
    Q_PROPERTY(QString color READ color WRITE setColor NOTIFY camposChanged)
    Q_PROPERTY(QString aviso READ aviso NOTIFY camposChanged)
    Q_PROPERTY(bool puedePublicar READ puedePublicar NOTIFY camposChanged)
    Q_PROPERTY(bool publicando READ publicando NOTIFY estadoChanged)
    Q_PROPERTY(QString error READ error NOTIFY estadoChanged)
    Q_PROPERTY(bool hayError READ hayError NOTIFY estadoChanged)
    // After a success: the new vehicle's reference and the server's warnings.
    Q_PROPERTY(bool publicado READ publicado NOTIFY estadoChanged)
    Q_PROPERTY(QString ref READ ref NOTIFY estadoChanged)
    Q_PROPERTY(QStringList advertencias READ advertencias NOTIFY estadoChanged)
    Q_PROPERTY(QString nota READ nota CONSTANT)

public:
    PublicarConsignaViewModel(Cita cita, std::shared_ptr<VehiclesRepository> vehiculos, QObject *parent = nullptr);

    QString citaId() const { return m_cita.id; }
    bool hayConsigna() const { return m_cita.consigna.has_value(); }
    QVariantList filasConsigna() const;
    QString titulo() const;
    QString vin() const { return m_vin; }
    void setVin(const QString &v) { poner(m_vin, v.toUpper().left(17)); }
    QString kilometraje() const { return m_kilometraje; }
    void setKilometraje(const QString &v) { poner(m_kilometraje, v); }
    QString precio() const { return m_precio; }
    void setPrecio(const QString &v) { poner(m_precio, v); }
    QString color() const { return m_color; }
    void setColor(const QString &v) { poner(m_color, v); }
    QString aviso() const;
    bool puedePublicar() const { return aviso().isEmpty() && !m_publicando && !m_creado; }
    bool publicando() const { return m_publicando; }
    QString error() const { return m_error.value_or(QString()); }
    bool hayError() const { return m_error.has_value(); }
    bool publicado() const { return m_creado.has_value(); }
    QString ref() const { return m_creado ? m_creado->ref : QString(); }
    QStringList advertencias() const;
    QString nota() const
    {
        return QStringLiteral("Se sube como consigna y se publica en los canales activos de la empresa.");
    }

    // The creation request the form gives; none while something is missing.
    std::optional<CrearVehiculoRequest> solicitud() const;
    // Creates the vehicle; its identifier on success.
    QCoro::Task<std::optional<QString>> publicar();
    // Publishes; `publicadaConsigna(citaId, vehiculoId)` follows a success.
    Q_INVOKABLE void publicarConsigna();

signals:
    void camposChanged();
    void estadoChanged();
    void publicadaConsigna(const QString &citaId, const QString &vehiculoId);

private:
    void poner(QString &campo, const QString &v);
    std::optional<qint64> kmLeido() const;
    std::optional<Decimal> precioLeido() const;

    const Cita m_cita;
    const std::shared_ptr<VehiclesRepository> m_vehiculos;
    DatosAutoConsigna m_datos;
    QString m_vin, m_kilometraje, m_precio, m_color;
    bool m_publicando = false;
    std::optional<QString> m_error;
    std::optional<VehiculoCreado> m_creado;
};
