#pragma once

#include "APIClient.h"
#include "Codec.h"

#include <QCoroTask>

#include <optional>

// Photo-background settings of the company.
struct FondosConfig
{
    bool activo = false;     // the server replaces the background of the company's photos
    bool automatico = false; // … on every uploaded photo
    bool operator==(const FondosConfig &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("activo", &FondosConfig::activo),
                          codec::campo("automatico", &FondosConfig::automatico)};
    }
};

// The branding of the signed-in profile's company.
struct EmpresaMarca
{
    QString id;
    QString nombre;
    std::optional<QString> logoUrl;
    std::optional<QString> elementoUrl; // decorative image of the vehicle sheet
    QString colorMarca;                 // six hex digits, with or without "#"
    std::optional<QString> lemaFicha;
    std::optional<QString> estiloFicha; // "KEO" company template, "ESTANDAR" standard one
    std::optional<int> engancheAnios;   // age in years from which a vehicle counts as used
    std::optional<int> enganchePctNuevo;
    std::optional<int> enganchePctUsado;
    std::optional<bool> mostrarEnganche; // only false hides the down payment
    std::optional<FondosConfig> fondos;  // absent: no background replacement

    bool operator==(const EmpresaMarca &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &EmpresaMarca::id),
                          codec::campo("nombre", &EmpresaMarca::nombre),
                          codec::campo("logoUrl", &EmpresaMarca::logoUrl),
                          codec::campo("elementoUrl", &EmpresaMarca::elementoUrl),
                          codec::campo("colorMarca", &EmpresaMarca::colorMarca),
                          codec::campo("lemaFicha", &EmpresaMarca::lemaFicha),
                          codec::campo("estiloFicha", &EmpresaMarca::estiloFicha),
                          codec::campo("engancheAnios", &EmpresaMarca::engancheAnios),
                          codec::campo("enganchePctNuevo", &EmpresaMarca::enganchePctNuevo),
                          codec::campo("enganchePctUsado", &EmpresaMarca::enganchePctUsado),
                          codec::campo("mostrarEnganche", &EmpresaMarca::mostrarEnganche),
                          codec::campo("fondos", &EmpresaMarca::fondos)};
    }
};

// The ordered guide of the photos to take of every vehicle.
struct GuiaFotos
{
    struct Toma
    {
        QString id; // uploaded as the photo's plan
        QString tipo;
        QString etiqueta;   // short name over the camera
        QString indicacion; // instruction over the camera
        int orden = 0;
        bool operator==(const Toma &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("id", &Toma::id), codec::campo("tipo", &Toma::tipo),
                              codec::campo("etiqueta", &Toma::etiqueta),
                              codec::campo("indicacion", &Toma::indicacion), codec::campo("orden", &Toma::orden)};
        }
    };

    QList<Toma> tomas;
    bool operator==(const GuiaFotos &) const = default;
    static constexpr auto campos() { return codec::Campos{codec::campo("tomas", &GuiaFotos::tomas)}; }
};

// The company's branding and photo guide; the company is the one of the
// active profile's key pair.
class EmpresaRepository
{
public:
    virtual ~EmpresaRepository() = default;
    virtual QCoro::Task<EmpresaMarca> obtenerMarcaEmpresa() = 0;
    virtual QCoro::Task<GuiaFotos> obtenerGuiaFotos() = 0;
};

class EmpresaRepositoryImpl : public EmpresaRepository
{
public:
    explicit EmpresaRepositoryImpl(APIClient *client) : m_client(client) { }
    QCoro::Task<EmpresaMarca> obtenerMarcaEmpresa() override;
    QCoro::Task<GuiaFotos> obtenerGuiaFotos() override;

private:
    APIClient *m_client;
};
