/*
 * Declares the records one workshop reply decodes into, nested from the unit to its orders and
 * from each order to its state changes and photos. Each record pairs its wire keys with its
 * members in campos(), which is what the codec works from. The records hold plain values and
 * compare member by member, so two fetched histories can be tested for a difference with ==.
 */
#pragma once

#include "APIClient.h"
#include "Codec.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

// A unit's workshop history as the dealership sees it: every order with its
// state changes and photos.

struct CambioDeEstado
{
    // Together with en this makes up id(); etiqueta does not, so a reworded label leaves the
    // identity as it was.
    QString estado;   // state code entered
    QString etiqueta; // as the server words it
    QDateTime en;

    // Identity in lists: estado, "-", seconds since 1970 ("LISTO-1767225600").
    QString id() const;

    // Stricter than id(): two changes with the same estado and instant but different etiqueta
    // share an identity and still compare unequal.
    bool operator==(const CambioDeEstado &) const = default;
    static constexpr auto campos()
    {
        // The quoted keys are the wire names. Renaming a member leaves them alone, while changing
        // a key changes what is read from the reply.
        return codec::Campos{codec::campo("estado", &CambioDeEstado::estado),
                          codec::campo("etiqueta", &CambioDeEstado::etiqueta), codec::campo("en", &CambioDeEstado::en)};
    }
};

// One photo of an order. Its url takes part in ==, so the same id under a new address counts as a
// changed photo.
struct FotoDeTaller
{
    QString id;
    QString categoria;
    QString grupo; // "llegada", "listo", "entrega", …
    QDateTime fecha;
    std::optional<QString> subidaPor;
    QString url; // kept as text; turned into an address only when shown

    bool operator==(const FotoDeTaller &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &FotoDeTaller::id),
                          codec::campo("categoria", &FotoDeTaller::categoria),
                          codec::campo("grupo", &FotoDeTaller::grupo),
                          codec::campo("fecha", &FotoDeTaller::fecha),
                          codec::campo("subidaPor", &FotoDeTaller::subidaPor),
                          codec::campo("url", &FotoDeTaller::url)};
    }
};

struct OrdenDeTaller
{
    QString id;
    // Initialised because a plain int in a default-built order would otherwise hold an
    // indeterminate value.
    int folio = 0;
    // Optional, so that an absent workshop stays distinct from an empty text.
    std::optional<QString> taller;
    QString tipo;
    QString estado;
    QString estadoEtiqueta;
    QString queSeHace;
    std::optional<QString> diagnostico;
    std::optional<QString> trabajosRealizados;
    QList<QString> trabajos;
    // The three instants are independent optionals; a reader must test each one and not infer it
    // from estado.
    std::optional<QDateTime> entradaEn;
    std::optional<QDateTime> listoEn;
    std::optional<QDateTime> entregadoEn;
    QList<CambioDeEstado> historial;
    QList<FotoDeTaller> fotos;

    // Computed from tipo on each call, unlike estadoEtiqueta, which is stored as received.
    // "GARANTIA" gives "Garantía".
    QString tipoEtiqueta() const;

    // Compares historial and fotos element by element in order, so the same photos in another
    // order make the orders unequal.
    bool operator==(const OrdenDeTaller &) const = default;
    static constexpr auto campos()
    {
        // A new member needs its entry here as well; == picks it up by itself, the codec does not.
        return codec::Campos{codec::campo("id", &OrdenDeTaller::id),
                          codec::campo("folio", &OrdenDeTaller::folio),
                          codec::campo("taller", &OrdenDeTaller::taller),
                          codec::campo("tipo", &OrdenDeTaller::tipo),
                          codec::campo("estado", &OrdenDeTaller::estado),
                          codec::campo("estadoEtiqueta", &OrdenDeTaller::estadoEtiqueta),
                          codec::campo("queSeHace", &OrdenDeTaller::queSeHace),
                          codec::campo("diagnostico", &OrdenDeTaller::diagnostico),
                          codec::campo("trabajosRealizados", &OrdenDeTaller::trabajosRealizados),
                          codec::campo("trabajos", &OrdenDeTaller::trabajos),
                          codec::campo("entradaEn", &OrdenDeTaller::entradaEn),
                          codec::campo("listoEn", &OrdenDeTaller::listoEn),
                          codec::campo("entregadoEn", &OrdenDeTaller::entregadoEn),
                          codec::campo("historial", &OrdenDeTaller::historial),
                          codec::campo("fotos", &OrdenDeTaller::fotos)};
    }
};

struct TallerDeUnidad
{
    QList<OrdenDeTaller> ordenes; // in the server's order
    bool operator==(const TallerDeUnidad &) const = default;
    static constexpr auto campos() { return codec::Campos{codec::campo("ordenes", &TallerDeUnidad::ordenes)}; }
};

// GET "/v1/inventory/<unit>/taller" with the key pair.
QCoro::Task<TallerDeUnidad> obtenerTallerDeUnidad(APIClient &client, QString vehiculoId);
