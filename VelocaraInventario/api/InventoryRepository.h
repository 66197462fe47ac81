#pragma once

// The read side of the vehicle inventory: paged and filtered lists, one
// vehicle, its consignment owner, its key history, the lookup by tag token and
// the record that its NFC tag was programmed.

#include "APIClient.h"
#include "ConsignaVehiculo.h"
#include "Paginado.h"
#include "Ubicacion.h"
#include "VehiculoListado.h"

#include <QCoroTask>

#include <optional>

// Sort orders of the inventory lists; the code is the "sort" query value.
enum class OrdenInventario { masRecientes, masAntiguos, precioMenor, precioMayor, anioNuevo, fueraPrimero };

inline constexpr codec::TablaEnum<OrdenInventario, 6> kTablaOrdenInventario{
    {{OrdenInventario::masRecientes, "added_desc"},
     {OrdenInventario::masAntiguos, "added_asc"},
     {OrdenInventario::precioMenor, "price_asc"},
     {OrdenInventario::precioMayor, "price_desc"},
     {OrdenInventario::anioNuevo, "year_desc"},
     {OrdenInventario::fueraPrimero, "out_since"}},
    std::nullopt};

template <>
struct codec::Traits<OrdenInventario> : codec::TraitsEnum<OrdenInventario, kTablaOrdenInventario>
{
};

// The path of one vehicle of the inventory, its id escaped.
QString rutaVehiculo(const QString &vehiculoId);

// Every sort order, in menu order.
QList<OrdenInventario> todasLasOrdenes();
QString codigoOrden(OrdenInventario orden);
// Accepts exactly the six codes.
std::optional<OrdenInventario> ordenDesdeCodigo(QStringView codigo);

// The inventory list's filter. Lists start from the default value and reload
// only when a new filter differs from the old one.
struct FiltrosInventario
{
    OrdenInventario orden = OrdenInventario::masRecientes;
    std::optional<UbicacionTipo> ubicacion;
    std::optional<QString> piso; // "CONSIGNA" for the consignment list
    std::optional<QString> asesor;

    bool operator==(const FiltrosInventario &) const = default;
};

class InventoryRepository
{
public:
    virtual ~InventoryRepository() = default;

    // One page (25 vehicles, first page 1). `soloSinFotos` true asks only for
    // vehicles without photos, false only for vehicles with photos. With
    // `largoTextos` (0 or more), the texts people write (those a list row cuts)
    // come with at most that many characters; identifiers, addresses, codes
    // and prices always whole.
    virtual QCoro::Task<Paginado<VehiculoListado>> listarInventario(std::optional<QString> busqueda, int pagina,
                                                                    std::optional<bool> soloSinFotos,
                                                                    FiltrosInventario filtros,
                                                                    qsizetype largoTextos = -1) = 0;
    virtual QCoro::Task<ConsignaVehiculo> obtenerConsigna(QString vehiculoId) = 0;
    // Replies with the record as it stands after the change.
    virtual QCoro::Task<ConsignaVehiculo> actualizarDuenoConsigna(QString vehiculoId,
                                                                  ActualizarDuenoConsignaRequest datos) = 0;
    virtual QCoro::Task<VehiculoListado> obtenerVehiculo(QString vehiculoId) = 0;
    // In the server's order.
    virtual QCoro::Task<QList<MovimientoLlaves>> obtenerLlaves(QString vehiculoId) = 0;
    // The vehicle whose tag carries this token.
    virtual QCoro::Task<VehiculoListado> buscarPorQR(QString token) = 0;
    virtual QCoro::Task<void> marcarNFC(QString vehiculoId, bool programada) = 0;
};

class InventoryRepositoryImpl : public InventoryRepository
{
public:
    explicit InventoryRepositoryImpl(APIClient *client) : m_client(client) { }

    QCoro::Task<Paginado<VehiculoListado>> listarInventario(std::optional<QString> busqueda, int pagina,
                                                            std::optional<bool> soloSinFotos,
                                                            FiltrosInventario filtros,
                                                            qsizetype largoTextos = -1) override;
    QCoro::Task<ConsignaVehiculo> obtenerConsigna(QString vehiculoId) override;
    QCoro::Task<ConsignaVehiculo> actualizarDuenoConsigna(QString vehiculoId,
                                                          ActualizarDuenoConsignaRequest datos) override;
    QCoro::Task<VehiculoListado> obtenerVehiculo(QString vehiculoId) override;
    QCoro::Task<QList<MovimientoLlaves>> obtenerLlaves(QString vehiculoId) override;
    QCoro::Task<VehiculoListado> buscarPorQR(QString token) override;
    QCoro::Task<void> marcarNFC(QString vehiculoId, bool programada) override;

private:
    APIClient *m_client;
};
