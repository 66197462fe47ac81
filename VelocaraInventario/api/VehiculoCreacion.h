#pragma once

// The records of vehicle creation and VIN decoding: the creation body, the
// server's answer to a new vehicle, its reading of a VIN and one hit of the
// duplicate-VIN search.

#include "Codec.h"
#include "Ubicacion.h"

#include <QList>
#include <QString>

#include <optional>

// A photo given by its web address inside the creation body.
struct FotoExterna
{
    QString url;

    bool operator==(const FotoExterna &) const = default;

    static constexpr auto campos() { return codec::Campos{codec::campo("url", &FotoExterna::url)}; }
};

// The body that creates a vehicle. The three catalogue identifier lists are
// always written (an empty list as []); every other member is left out when
// absent, never written as null.
struct CrearVehiculoRequest
{
    QList<QString> brandIds;
    QList<QString> modelIds;
    QList<QString> yearIds;
    std::optional<QList<QString>> trimIds;
    std::optional<QString> customTrim;
    std::optional<codec::Monto> listPrice;
    std::optional<codec::Monto> newPrice;
    std::optional<bool> taxesIncluded;
    std::optional<qint64> kms;
    std::optional<QString> buyDate;
    std::optional<QString> engine;
    std::optional<qint64> cylinders;
    std::optional<qint64> doors;
    std::optional<qint64> passengers;
    std::optional<QString> transmission;
    std::optional<QString> fuelType;
    std::optional<QString> bodyType;
    std::optional<QString> exteriorColor;
    std::optional<QString> rendimiento;
    std::optional<QString> vin;
    std::optional<QString> tipoFactura;
    std::optional<QString> piso;
    std::optional<QString> description;
    std::optional<QString> availability;
    std::optional<QString> url;
    std::optional<bool> publishToMeta;
    std::optional<bool> publishToMercadoLibre;
    std::optional<QString> mercadoLibreCategoryId;
    std::optional<QList<FotoExterna>> photos;

    bool operator==(const CrearVehiculoRequest &) const = default;

    static constexpr auto campos()
    {
        using R = CrearVehiculoRequest;
        return codec::Campos{codec::campo("brandIds", &R::brandIds),
                          codec::campo("modelIds", &R::modelIds),
                          codec::campo("yearIds", &R::yearIds),
                          codec::campo("trimIds", &R::trimIds),
                          codec::campo("customTrim", &R::customTrim),
                          codec::campo("listPrice", &R::listPrice),
                          codec::campo("newPrice", &R::newPrice),
                          codec::campo("taxesIncluded", &R::taxesIncluded),
                          codec::campo("kms", &R::kms),
                          codec::campo("buyDate", &R::buyDate),
                          codec::campo("engine", &R::engine),
                          codec::campo("cylinders", &R::cylinders),
                          codec::campo("doors", &R::doors),
                          codec::campo("passengers", &R::passengers),
                          codec::campo("transmission", &R::transmission),
                          codec::campo("fuelType", &R::fuelType),
                          codec::campo("bodyType", &R::bodyType),
                          codec::campo("exteriorColor", &R::exteriorColor),
                          codec::campo("rendimiento", &R::rendimiento),
                          codec::campo("vin", &R::vin),
                          codec::campo("tipoFactura", &R::tipoFactura),
                          codec::campo("piso", &R::piso),
                          codec::campo("description", &R::description),
                          codec::campo("availability", &R::availability),
                          codec::campo("url", &R::url),
                          codec::campo("publishToMeta", &R::publishToMeta),
                          codec::campo("publishToMercadoLibre", &R::publishToMercadoLibre),
                          codec::campo("mercadoLibreCategoryId", &R::mercadoLibreCategoryId),
                          codec::campo("photos", &R::photos)};
    }
};

// The server's answer to a new vehicle.
struct VehiculoCreado
{
    QString id;
    QString ref;
    std::optional<QList<QString>> warnings; // in the server's order
    std::optional<QrInfo> qr;               // when present, the new vehicle's tag can be programmed

    bool operator==(const VehiculoCreado &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &VehiculoCreado::id), codec::campo("ref", &VehiculoCreado::ref),
                          codec::campo("warnings", &VehiculoCreado::warnings),
                          codec::campo("qr", &VehiculoCreado::qr)};
    }
};

struct DetallesVin
{
    std::optional<double> motorLitros;
    std::optional<int> cilindros;
    std::optional<QString> transmision;
    std::optional<QString> trim;
    std::optional<QString> combustible;
    std::optional<QString> traccion;
    std::optional<int> puertas;

    bool operator==(const DetallesVin &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("motorLitros", &DetallesVin::motorLitros),
                          codec::campo("cilindros", &DetallesVin::cilindros),
                          codec::campo("transmision", &DetallesVin::transmision),
                          codec::campo("trim", &DetallesVin::trim),
                          codec::campo("combustible", &DetallesVin::combustible),
                          codec::campo("traccion", &DetallesVin::traccion),
                          codec::campo("puertas", &DetallesVin::puertas)};
    }
};

// The server's reading of a VIN. `fuente` is kept as sent: "velocara_exacto",
// "velocara_patron", "multiple_fuentes", "nhtsa" or the code of an outside
// decoding service.
struct VinDecodificado
{
    std::optional<QString> marca;
    std::optional<QString> modelo;
    QList<int> anioCandidatos; // may be empty, never missing
    std::optional<QString> bodyClass;
    std::optional<QString> vehicleType;
    std::optional<QString> fuente;
    std::optional<int> coincidenciasVelocara;
    std::optional<int> coincidenciasFuentes;
    std::optional<DetallesVin> detalles;

    bool operator==(const VinDecodificado &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("marca", &VinDecodificado::marca),
                          codec::campo("modelo", &VinDecodificado::modelo),
                          codec::campo("anioCandidatos", &VinDecodificado::anioCandidatos),
                          codec::campo("bodyClass", &VinDecodificado::bodyClass),
                          codec::campo("vehicleType", &VinDecodificado::vehicleType),
                          codec::campo("fuente", &VinDecodificado::fuente),
                          codec::campo("coincidenciasVelocara", &VinDecodificado::coincidenciasVelocara),
                          codec::campo("coincidenciasFuentes", &VinDecodificado::coincidenciasFuentes),
                          codec::campo("detalles", &VinDecodificado::detalles)};
    }
};

// One hit of the duplicate-VIN search.
struct VehiculoResumen
{
    QString id;
    std::optional<QString> vin; // a vehicle without one never matches

    bool operator==(const VehiculoResumen &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &VehiculoResumen::id), codec::campo("vin", &VehiculoResumen::vin)};
    }
};
