/*
 * Describes the body of a vehicle edit as optional values, some at the top level and the rest in
 * five nested groups. A caller fills in just what should change, and each struct's campos() pairs
 * every JSON key with the member that holds its value, so the codec can walk the body without code
 * written for each field. The structs hold data only: they check no values and no combinations,
 * which is left to whoever fills them.
 */
#pragma once

// A partial update of one vehicle: the server changes only what the body
// carries. Absent members are left out; a present group whose members are all
// absent is written as {}. Money goes out as JSON numbers.

#include "Codec.h"

#include <QString>

#include <optional>

// An aggregate without constructors: positional and designated initialisers both depend on the
// declaration order, so a new member is best added at the end of its struct. To change just the
// list price, set `pricing` to a Pricing holding precioLista 250000; the body is then
// {"pricing":{"precioLista":250000}}.
struct ActualizarVehiculoRequest
{
    struct Pricing
    {
        std::optional<codec::Monto> precioLista;
        std::optional<codec::Monto> precioVenta;
        std::optional<codec::Monto> descuento;

        // Compares the members themselves, not the list in campos(). A member added without its
        // entry there would still make two requests differ, yet the codec would not be told of it.
        bool operator==(const Pricing &) const = default;

        static constexpr auto campos()
        {
            // Campos deduces its type from the entries, hence the `auto` return; adding an entry
            // changes that type. The key is a literal of its own, so renaming a member does not
            // rename what goes out.
            return codec::Campos{codec::campo("precioLista", &Pricing::precioLista),
                              codec::campo("precioVenta", &Pricing::precioVenta),
                              codec::campo("descuento", &Pricing::descuento)};
        }
    };

    struct Technical
    {
        // An empty text or a 0 is a present value and differs from an absent one. A form field
        // that was left untouched must therefore stay unset rather than be filled with a default.
        std::optional<QString> motor;
        std::optional<int> cilindros;
        std::optional<int> kilometraje;
        std::optional<QString> colorExterior;
        std::optional<QString> colorInterior;
        std::optional<QString> transmision;
        std::optional<QString> combustible;
        std::optional<QString> traccion;
        std::optional<int> potenciaHp;
        std::optional<int> puertas;
        std::optional<int> pasajeros;
        std::optional<QString> rendimientoCombustible;

        bool operator==(const Technical &) const = default;

        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("motor", &Technical::motor),
                              codec::campo("cilindros", &Technical::cilindros),
                              codec::campo("kilometraje", &Technical::kilometraje),
                              codec::campo("colorExterior", &Technical::colorExterior),
                              codec::campo("colorInterior", &Technical::colorInterior),
                              codec::campo("transmision", &Technical::transmision),
                              codec::campo("combustible", &Technical::combustible),
                              codec::campo("traccion", &Technical::traccion),
                              codec::campo("potenciaHp", &Technical::potenciaHp),
                              codec::campo("puertas", &Technical::puertas),
                              codec::campo("pasajeros", &Technical::pasajeros),
                              codec::campo("rendimientoCombustible", &Technical::rendimientoCombustible)};
        }
    };

    struct Classification
    {
        std::optional<QString> descripcion;
        std::optional<QString> categoria;
        std::optional<QString> condicion;
        std::optional<QString> segmento;
        std::optional<QString> tipoFactura;
        std::optional<QString> piso; // "CONSIGNA" for a consigned vehicle
        std::optional<QString> asesorConsigna;

        bool operator==(const Classification &) const = default;

        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("descripcion", &Classification::descripcion),
                              codec::campo("categoria", &Classification::categoria),
                              codec::campo("condicion", &Classification::condicion),
                              codec::campo("segmento", &Classification::segmento),
                              codec::campo("tipoFactura", &Classification::tipoFactura),
                              codec::campo("piso", &Classification::piso),
                              codec::campo("asesorConsigna", &Classification::asesorConsigna)};
        }
    };

    struct Status
    {
        // These three are independent here: setting `estado` neither requires nor fills the seller
        // or the final price. precioVentaFinal is also separate from Pricing::precioVenta, and
        // setting one does not touch the other.
        std::optional<QString> estado;
        std::optional<QString> vendidoPor;
        std::optional<codec::Monto> precioVentaFinal;

        bool operator==(const Status &) const = default;

        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("estado", &Status::estado),
                              codec::campo("vendidoPor", &Status::vendidoPor),
                              codec::campo("precioVentaFinal", &Status::precioVentaFinal)};
        }
    };

    struct Equipment
    {
        // Three states matter for these flags: unset leaves the server's value, while true and
        // false both replace it. Testing the optional itself asks whether it is set, so `if
        // (birloSeguridad)` holds for a stored false too.
        std::optional<bool> birloSeguridad;
        std::optional<QString> birloSeguridadUbicacion;
        std::optional<bool> llantaRefaccion;
        std::optional<bool> kitHerramientas;
        std::optional<QString> notasEquipamiento; // `notas` in the listing record

        bool operator==(const Equipment &) const = default;

        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("birloSeguridad", &Equipment::birloSeguridad),
                              codec::campo("birloSeguridadUbicacion", &Equipment::birloSeguridadUbicacion),
                              codec::campo("llantaRefaccion", &Equipment::llantaRefaccion),
                              codec::campo("kitHerramientas", &Equipment::kitHerramientas),
                              codec::campo("notasEquipamiento", &Equipment::notasEquipamiento)};
        }
    };

    std::optional<QString> vin;
    std::optional<QString> marcaId;
    std::optional<QString> modeloId;
    // versionId and versionLibre can both be set as far as this type goes, and both are listed in
    // campos(); the caller chooses which one to fill.
    std::optional<QString> versionId;
    std::optional<QString> versionLibre; // a version that is not in the catalogue
    std::optional<int> year;
    // Create a group only when one of its members is to be sent, since its presence alone already
    // puts its key in the body.
    std::optional<Pricing> pricing;
    std::optional<Technical> technical;
    std::optional<Classification> classification;
    std::optional<Status> status;
    std::optional<Equipment> equipment;

    // Goes down into the groups, and tells an absent group from a present empty one: an unset
    // `pricing` and a default Pricing{} are unequal, just as they are written differently.
    bool operator==(const ActualizarVehiculoRequest &) const = default;

    static constexpr auto campos()
    {
        using R = ActualizarVehiculoRequest;
        // The groups are entries like the plain fields; the members inside them are listed by
        // their own campos(), so a new field of a group is added there and not here.
        return codec::Campos{codec::campo("vin", &R::vin),
                          codec::campo("marcaId", &R::marcaId),
                          codec::campo("modeloId", &R::modeloId),
                          codec::campo("versionId", &R::versionId),
                          codec::campo("versionLibre", &R::versionLibre),
                          codec::campo("year", &R::year),
                          codec::campo("pricing", &R::pricing),
                          codec::campo("technical", &R::technical),
                          codec::campo("classification", &R::classification),
                          codec::campo("status", &R::status),
                          codec::campo("equipment", &R::equipment)};
    }
};
