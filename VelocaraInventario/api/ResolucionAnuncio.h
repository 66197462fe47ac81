/*
 * Holds a catalogue reading as a tree of value types, each with its JSON keys in campos() and a
 * memberwise comparison. The top-level optionals say what was settled, `alternativas` lists
 * candidates, and `derivados` carries values for the vehicle sheet. Comparison runs down the whole
 * tree, so two readings are equal when their members match at every level, list order included.
 */
#pragma once

#include "Codec.h"

#include <optional>

// The server's reading of something against the vehicle catalogue: a pasted ad
// (what it matched, what remains open, what it derived, what it corrected and
// what it warns about) or a chosen version (only `derivados` matter then).
struct ResolucionAnuncio
{
    // A catalogue entry: a brand, model or version.
    struct Ref
    {
        // Equality covers nombre as well as id, so the same entry under a changed name compares
        // unequal. Compare the ids alone to ask whether two refs point at the same entry.
        QString id;
        QString nombre;
        bool operator==(const Ref &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("id", &Ref::id), codec::campo("nombre", &Ref::nombre)};
        }
    };

    // A model-year entry.
    struct AnioRef
    {
        QString id;
        // Starts at 0 so that a default-constructed entry holds a defined value; 0 is no real
        // model year.
        qint64 anio = 0;
        bool operator==(const AnioRef &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("id", &AnioRef::id), codec::campo("anio", &AnioRef::anio)};
        }
    };

    // A candidate version.
    struct Alternativa
    {
        // Has the same shape as Ref but is a separate type, so a candidate cannot be assigned to
        // `version` by accident: the choice has to be copied over field by field.
        QString id;
        QString nombre;
        bool operator==(const Alternativa &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("id", &Alternativa::id), codec::campo("nombre", &Alternativa::nombre)};
        }
    };

    struct Alternativas
    {
        // Candidates are offered for brands and versions; there is no list for models or years.
        // Either list may be empty.
        QList<Ref> marcas;
        QList<Alternativa> versiones;
        bool operator==(const Alternativas &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("marcas", &Alternativas::marcas),
                              codec::campo("versiones", &Alternativas::versiones)};
        }
    };

    // Values derived for the vehicle sheet; prices travel as JSON numbers.
    struct Derivados
    {
        // An absent value means nothing was derived, which differs from an empty or zero one. When
        // filling a form, skip absent fields so that they do not wipe what is already there.
        std::optional<QString> motor;
        std::optional<int> cilindros;
        std::optional<QString> transmision; // same codes as VersionCatalogo::transmisionSugerida
        std::optional<QString> combustible; // "GASOLINA", "DIESEL", …
        std::optional<QString> carroceria;
        std::optional<int> puertas;
        std::optional<int> pasajeros;
        std::optional<QString> color;
        std::optional<QString> rendimiento;
        // Wider than PanelSocio::Ficha::kilometraje, which is an int, so copying from here to
        // there narrows the value.
        std::optional<qint64> kilometraje;
        std::optional<codec::Monto> precioLista;
        std::optional<codec::Monto> precioOferta;
        std::optional<QString> tipoFactura;
        // Depends on each member type having ==, codec::Monto included; a member without it would
        // make this operator deleted and, with it, the one of ResolucionAnuncio.
        bool operator==(const Derivados &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("motor", &Derivados::motor),
                              codec::campo("cilindros", &Derivados::cilindros),
                              codec::campo("transmision", &Derivados::transmision),
                              codec::campo("combustible", &Derivados::combustible),
                              codec::campo("carroceria", &Derivados::carroceria),
                              codec::campo("puertas", &Derivados::puertas),
                              codec::campo("pasajeros", &Derivados::pasajeros),
                              codec::campo("color", &Derivados::color),
                              codec::campo("rendimiento", &Derivados::rendimiento),
                              codec::campo("kilometraje", &Derivados::kilometraje),
                              codec::campo("precioLista", &Derivados::precioLista),
                              codec::campo("precioOferta", &Derivados::precioOferta),
                              codec::campo("tipoFactura", &Derivados::tipoFactura)};
        }
    };

    // One correction the server made to what the ad wrote.
    struct Correccion
    {
        // Together with escrito this forms the id: campo "color" and escrito "vlanco" give
        // "color-vlanco". corregido takes no part, so two corrections of the same text in the same
        // field share one id.
        QString campo;
        QString escrito;
        QString corregido;
        // Identity in lists: campo, "-", escrito.
        QString id() const { return campo + QLatin1Char('-') + escrito; }
        bool operator==(const Correccion &) const = default;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("campo", &Correccion::campo),
                              codec::campo("escrito", &Correccion::escrito),
                              codec::campo("corregido", &Correccion::corregido)};
        }
    };

    std::optional<Ref> marca;
    std::optional<Ref> modelo;
    std::optional<AnioRef> anio;
    std::optional<Ref> version;
    // Not an optional: with no candidates it is present with two empty lists, so it can be read
    // without a check.
    Alternativas alternativas;
    std::optional<QString> versionLibre;
    Derivados derivados;
    std::optional<QList<Correccion>> correcciones; // absent reads like an empty list
    std::optional<QList<QString>> advertencias;     // ready texts for the user

    // Stricter than the way the data is read: an absent `correcciones` and an empty list mean the
    // same to a reader but compare unequal here.
    bool operator==(const ResolucionAnuncio &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("marca", &ResolucionAnuncio::marca),
                          codec::campo("modelo", &ResolucionAnuncio::modelo),
                          codec::campo("anio", &ResolucionAnuncio::anio),
                          codec::campo("version", &ResolucionAnuncio::version),
                          codec::campo("alternativas", &ResolucionAnuncio::alternativas),
                          codec::campo("versionLibre", &ResolucionAnuncio::versionLibre),
                          codec::campo("derivados", &ResolucionAnuncio::derivados),
                          codec::campo("correcciones", &ResolucionAnuncio::correcciones),
                          codec::campo("advertencias", &ResolucionAnuncio::advertencias)};
    }
};
