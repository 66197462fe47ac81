#pragma once

// The vehicle operations other than reading: creation, VIN decoding, the
// duplicate-VIN search, photos (upload, backgrounds, rotation, deletion, main
// photo, order), sale, seller names, deletion and partial update.

#include "APIClient.h"
#include "ActualizarVehiculoRequest.h"
#include "Paginado.h"
#include "VehiculoCreacion.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>

#include <optional>

class VehiclesRepository
{
public:
    virtual ~VehiclesRepository() = default;

    virtual QCoro::Task<VehiculoCreado> crearVehiculo(CrearVehiculoRequest datos) = 0;
    virtual QCoro::Task<VinDecodificado> decodificarVIN(QString vin) = 0;
    // The first vehicle of the first five hits whose VIN equals `vin` ignoring
    // letter case; none when no hit matches.
    virtual QCoro::Task<std::optional<VehiculoResumen>> buscarPorVIN(QString vin) = 0;
    // One request: a "fotos" part per JPEG and, when any plan is given, a
    // "planos" part with one entry per photo.
    virtual QCoro::Task<void> subirFotos(QString vehiculoId, QList<QByteArray> fotos,
                                         QList<std::optional<QString>> planos) = 0;
    virtual QCoro::Task<void> cambiarFondo(QString vehiculoId, QString fotoId, std::optional<QString> tipo) = 0;
    virtual QCoro::Task<void> cambiarFondoTodas(QString vehiculoId) = 0;
    virtual QCoro::Task<void> girarFoto(QString vehiculoId, QString fotoId, int grados) = 0;
    virtual QCoro::Task<void> quitarFondo(QString vehiculoId, QString fotoId) = 0;
    virtual QCoro::Task<void> eliminarFoto(QString vehiculoId, QString fotoId) = 0;
    virtual QCoro::Task<void> marcarPrincipal(QString vehiculoId, QString fotoId) = 0;
    virtual QCoro::Task<void> reordenarFotos(QString vehiculoId, QList<QString> fotoIds) = 0;
    virtual QCoro::Task<void> marcarVendido(QString vehiculoId, std::optional<QString> vendidoPor,
                                            std::optional<Decimal> precioVentaFinal) = 0;
    // Seller names already registered, in the server's order.
    virtual QCoro::Task<QList<QString>> obtenerVendedores() = 0;
    virtual QCoro::Task<void> eliminarVehiculo(QString vehiculoId) = 0;
    virtual QCoro::Task<void> actualizarVehiculo(QString vehiculoId, ActualizarVehiculoRequest datos) = 0;
};

class VehiclesRepositoryImpl : public VehiclesRepository
{
public:
    explicit VehiclesRepositoryImpl(APIClient *client) : m_client(client) { }

    QCoro::Task<VehiculoCreado> crearVehiculo(CrearVehiculoRequest datos) override;
    QCoro::Task<VinDecodificado> decodificarVIN(QString vin) override;
    QCoro::Task<std::optional<VehiculoResumen>> buscarPorVIN(QString vin) override;
    QCoro::Task<void> subirFotos(QString vehiculoId, QList<QByteArray> fotos,
                                 QList<std::optional<QString>> planos) override;
    QCoro::Task<void> cambiarFondo(QString vehiculoId, QString fotoId, std::optional<QString> tipo) override;
    QCoro::Task<void> cambiarFondoTodas(QString vehiculoId) override;
    QCoro::Task<void> girarFoto(QString vehiculoId, QString fotoId, int grados) override;
    QCoro::Task<void> quitarFondo(QString vehiculoId, QString fotoId) override;
    QCoro::Task<void> eliminarFoto(QString vehiculoId, QString fotoId) override;
    QCoro::Task<void> marcarPrincipal(QString vehiculoId, QString fotoId) override;
    QCoro::Task<void> reordenarFotos(QString vehiculoId, QList<QString> fotoIds) override;
    QCoro::Task<void> marcarVendido(QString vehiculoId, std::optional<QString> vendidoPor,
                                    std::optional<Decimal> precioVentaFinal) override;
    QCoro::Task<QList<QString>> obtenerVendedores() override;
    QCoro::Task<void> eliminarVehiculo(QString vehiculoId) override;
    QCoro::Task<void> actualizarVehiculo(QString vehiculoId, ActualizarVehiculoRequest datos) override;

    // The multipart body of a photo upload with the given boundary.
    static QByteArray cuerpoMultipart(const QByteArray &boundary, const QList<QByteArray> &fotos,
                                      const QList<std::optional<QString>> &planos);

private:
    APIClient *m_client;
};
