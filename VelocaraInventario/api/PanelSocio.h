/*
 * Models the two replies behind the partner's screens as plain aggregates, with no behaviour
 * beyond small id() accessors. obtenerPanel asks for a PanelSocio and obtenerAvisos for an
 * AvisosSocio; in each struct, campos() ties the JSON keys to the members that hold them.
 * Optionals keep "not known" apart from zero or empty text. Totals, averages and balances arrive
 * as fields of their own and are not worked out here, so a copy held by the client goes stale
 * after a write until it is fetched again.
 */
#pragma once

// What fills the partner's panel: the panel itself (his period summary, his
// units with their money, the sales breakdowns and his account) and his
// notices. Read-only records; money travels as JSON numbers here and is kept
// as exact decimals.

#include "Codec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// The nested types come in dependency order, because members hold them by value: Foto before
// Ficha, Ficha and Gasto before Unidad, Rendimiento before Analisis, Movimiento before Cuenta.
// Moving one below its user stops the build.
struct PanelSocio
{
    struct Socio
    {
        QString nombre;
        QString empresa; // the dealership he deals with
        static constexpr auto campos()
        {
            // An entry pairs a wire key with a member pointer, and this is the one place where the
            // two meet. Renaming a member leaves the key alone, while a new member needs an entry
            // here to be tied to a key.
            return codec::Campos{codec::campo("nombre", &Socio::nombre), codec::campo("empresa", &Socio::empresa)};
        }
    };

    // Totals of the chosen period.
    struct Resumen
    {
        // The explicit zeros matter: without them a default-constructed Resumen would hold
        // indeterminate counts.
        int enInventario = 0;
        int vendidas = 0;
        codec::Monto invertidoEnInventario;
        // These totals need not reconcile with gananciaReal, which leaves out sales with
        // incomplete data. With three sales, one of them lacking its cost, the profit speaks for
        // two while a sales total may speak for three.
        codec::Monto totalVentas;
        codec::Monto totalCosto;
        codec::Monto totalGastos;
        codec::Monto totalComisiones;
        codec::Monto gananciaReal; // of the sales whose data is complete
        int ventasConGanancia = 0;
        int unidadesIncompletas = 0; // sold, but real cost or sale price missing
        // Absent is not the same as 0: an average over no sales has no value, whereas 0 would read
        // as sold on the day of arrival.
        std::optional<int> diasPromedioParaVender;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("enInventario", &Resumen::enInventario),
                              codec::campo("vendidas", &Resumen::vendidas),
                              codec::campo("invertidoEnInventario", &Resumen::invertidoEnInventario),
                              codec::campo("totalVentas", &Resumen::totalVentas),
                              codec::campo("totalCosto", &Resumen::totalCosto),
                              codec::campo("totalGastos", &Resumen::totalGastos),
                              codec::campo("totalComisiones", &Resumen::totalComisiones),
                              codec::campo("gananciaReal", &Resumen::gananciaReal),
                              codec::campo("ventasConGanancia", &Resumen::ventasConGanancia),
                              codec::campo("unidadesIncompletas", &Resumen::unidadesIncompletas),
                              codec::campo("diasPromedioParaVender", &Resumen::diasPromedioParaVender)};
        }
    };

    // Sales of one month ("2025-3") or of one seller.
    struct Grupo
    {
        // The month is not zero-padded, so sorting these as text goes wrong: "2025-10" comes
        // before "2025-3" because '1' is less than '3'. Split at the hyphen and compare the
        // numbers instead.
        QString nombre;
        int cantidad = 0;
        codec::Monto ventas;
        codec::Monto ganancia;
        // Returns a reference into this record, so it must not outlive the record. It identifies a
        // row within one list; two rows with the same name would share an identity.
        const QString &id() const { return nombre; }
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("nombre", &Grupo::nombre), codec::campo("cantidad", &Grupo::cantidad),
                              codec::campo("ventas", &Grupo::ventas), codec::campo("ganancia", &Grupo::ganancia)};
        }
    };

    // A default-constructed QUrl is empty and invalid, so isEmpty() tells a missing picture
    // address from a present one.
    struct Foto
    {
        QUrl url;
        QUrl miniatura;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("url", &Foto::url), codec::campo("miniatura", &Foto::miniatura)};
        }
    };

    // The descriptive sheet of a unit, apart from its money. Unidad holds it as an optional, so
    // the whole sheet may be absent, and even a present sheet may lack single details.
    struct Ficha
    {
        std::optional<QString> version;
        // An absent reading is unknown mileage; 0 is a reading in its own right and should not
        // stand in for it.
        std::optional<int> kilometraje;
        std::optional<QString> color;
        std::optional<QString> transmision;
        std::optional<QString> combustible;
        QString ubicacion; // location code as it arrives
        int vistas = 0;
        int contactos = 0;
        std::optional<int> diasEnInventario;
        // May be empty, so check before taking the first picture: QList::first() requires a
        // non-empty list.
        QList<Foto> fotos;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("version", &Ficha::version),
                              codec::campo("kilometraje", &Ficha::kilometraje),
                              codec::campo("color", &Ficha::color),
                              codec::campo("transmision", &Ficha::transmision),
                              codec::campo("combustible", &Ficha::combustible),
                              codec::campo("ubicacion", &Ficha::ubicacion),
                              codec::campo("vistas", &Ficha::vistas),
                              codec::campo("contactos", &Ficha::contactos),
                              codec::campo("diasEnInventario", &Ficha::diasEnInventario),
                              codec::campo("fotos", &Ficha::fotos)};
        }
    };

    // One expense charged to a unit. Unidad::totalGastos arrives beside the list of these, and
    // nothing here checks one against the other.
    struct Gasto
    {
        QString concepto;
        QString categoria; // "TALLER", "PINTURA", … as it arrives
        codec::Monto monto;
        QDateTime fecha;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("concepto", &Gasto::concepto), codec::campo("categoria", &Gasto::categoria),
                              codec::campo("monto", &Gasto::monto), codec::campo("fecha", &Gasto::fecha)};
        }
    };

    // One of the partner's units with its money.
    struct Unidad
    {
        // std::optional stores the sheet in place, which is why Ficha must be a complete type by
        // this point.
        std::optional<Ficha> ficha;
        // guardarPrecio sends the list price and the offer together. To change this one and keep
        // the offer, pass the current precioOferta along, since leaving it out removes the offer.
        std::optional<codec::Monto> precioLista;
        std::optional<codec::Monto> precioOferta;
        std::optional<codec::Monto> leCorresponde; // due to the partner from this unit
        std::optional<QString> vin;
        QString id; // taken by the account and price writes
        QString ref;
        QString titulo;
        // Kept as text rather than an enumeration, so a state the client does not know still
        // survives decoding and can be shown as it is.
        QString estado; // "DISPONIBLE", "VENDIDO", … as it arrives
        std::optional<codec::Monto> precioPublicado;
        // Test the optional itself instead of inferring it from estado: a sold unit can still lack
        // its sale price, and Resumen::unidadesIncompletas counts such units.
        std::optional<codec::Monto> precioVenta;
        std::optional<QDateTime> fechaVenta;
        std::optional<QString> vendidoPor;
        // guardarCuenta writes this and comision in one body, where an empty value goes out as
        // null. An edit of one has to pass the current value of the other as well.
        std::optional<codec::Monto> costoReal;
        std::optional<codec::Monto> comision;
        QList<Gasto> gastos;
        codec::Monto totalGastos;
        // This and the profit figures below arrive ready. guardarCuenta and guardarPrecio return
        // no new figures, so read the panel again after a write rather than patching these by
        // hand.
        std::optional<codec::Monto> inversion;
        std::optional<codec::Monto> ganancia;
        std::optional<codec::Monto> gananciaEstimada; // before commission, while for sale
        QStringList faltan; // data still missing, one item each
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("ficha", &Unidad::ficha),
                              codec::campo("precioLista", &Unidad::precioLista),
                              codec::campo("precioOferta", &Unidad::precioOferta),
                              codec::campo("leCorresponde", &Unidad::leCorresponde),
                              codec::campo("vin", &Unidad::vin),
                              codec::campo("id", &Unidad::id),
                              codec::campo("ref", &Unidad::ref),
                              codec::campo("titulo", &Unidad::titulo),
                              codec::campo("estado", &Unidad::estado),
                              codec::campo("precioPublicado", &Unidad::precioPublicado),
                              codec::campo("precioVenta", &Unidad::precioVenta),
                              codec::campo("fechaVenta", &Unidad::fechaVenta),
                              codec::campo("vendidoPor", &Unidad::vendidoPor),
                              codec::campo("costoReal", &Unidad::costoReal),
                              codec::campo("comision", &Unidad::comision),
                              codec::campo("gastos", &Unidad::gastos),
                              codec::campo("totalGastos", &Unidad::totalGastos),
                              codec::campo("inversion", &Unidad::inversion),
                              codec::campo("ganancia", &Unidad::ganancia),
                              codec::campo("gananciaEstimada", &Unidad::gananciaEstimada),
                              codec::campo("faltan", &Unidad::faltan)};
        }
    };

    // One group of a sales breakdown.
    struct Rendimiento
    {
        // One struct serves the six breakdowns, so this text may be a brand, a model or a year,
        // depending on the list it sits in. Even a year is text here.
        QString nombre;
        int cantidad = 0;
        codec::Monto ganancia;
        // Sent as a value of its own, so its rounding is the sender's. With ganancia 1000 and
        // cantidad 3 the quotient 333.33… has no exact decimal, and a local division could differ
        // in the last digit.
        codec::Monto gananciaPromedio;
        // A ratio and not an amount of money, so a binary double is enough here, unlike the Monto
        // fields around it.
        std::optional<double> rendimientoPct;
        std::optional<int> diasPromedio;
        // Unique at most within its own list. Two breakdowns can hold groups of the same name, so
        // a key that spans lists needs the list in it too.
        const QString &id() const { return nombre; }
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("nombre", &Rendimiento::nombre),
                              codec::campo("cantidad", &Rendimiento::cantidad),
                              codec::campo("ganancia", &Rendimiento::ganancia),
                              codec::campo("gananciaPromedio", &Rendimiento::gananciaPromedio),
                              codec::campo("rendimientoPct", &Rendimiento::rendimientoPct),
                              codec::campo("diasPromedio", &Rendimiento::diasPromedio)};
        }
    };

    // The lists cut the sales by different attributes, so one sale can count in several of them.
    // Add up cantidad or ganancia within a single list, not across lists, or sales are counted
    // more than once.
    struct Analisis
    {
        QList<Rendimiento> marca;
        QList<Rendimiento> modelo;
        QList<Rendimiento> anio;
        QList<Rendimiento> precio;
        QList<Rendimiento> tiempo;
        QList<Rendimiento> vendedor;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("marca", &Analisis::marca),   codec::campo("modelo", &Analisis::modelo),
                              codec::campo("anio", &Analisis::anio),     codec::campo("precio", &Analisis::precio),
                              codec::campo("tiempo", &Analisis::tiempo), codec::campo("vendedor", &Analisis::vendedor)};
        }
    };

    struct GastoCategoria
    {
        QString categoria;
        codec::Monto monto;
        // The category doubles as row identity, which holds as long as a category appears once in
        // the list.
        const QString &id() const { return categoria; }
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("categoria", &GastoCategoria::categoria),
                              codec::campo("monto", &GastoCategoria::monto)};
        }
    };

    // A line of the partner's account. Sales and payments share this type, so check tipo before
    // offering removal: eliminarPago expects the id of a payment.
    struct Movimiento
    {
        QString tipo; // "PAGO": a payment to the partner; anything else: a sale credited to him
        QString id;   // for a payment, what its removal takes
        QDateTime fecha;
        QString concepto;
        codec::Monto monto;
        // Comparing this optional with "SOCIO" gives false when it is absent, so no separate check
        // is needed for that test.
        std::optional<QString> registradoPor; // "SOCIO" when he noted it himself
        // A running figure: from 0, a sale crediting 50000 leaves 50000, and a payment of 20000
        // after it leaves 30000. In a filtered list it still reflects the movements that were
        // filtered out.
        codec::Monto saldo;                   // balance after this movement
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("tipo", &Movimiento::tipo),
                              codec::campo("id", &Movimiento::id),
                              codec::campo("fecha", &Movimiento::fecha),
                              codec::campo("concepto", &Movimiento::concepto),
                              codec::campo("monto", &Movimiento::monto),
                              codec::campo("registradoPor", &Movimiento::registradoPor),
                              codec::campo("saldo", &Movimiento::saldo)};
        }
    };

    // What the dealership owes the partner and what it paid him.
    struct Cuenta
    {
        codec::Monto corresponde;
        codec::Monto pagado;
        // What is owed less what was paid: with 80000 owed and 95000 paid it is -15000. Code that
        // displays it has to cope with the sign.
        codec::Monto saldo; // negative when he was paid more than he is owed
        int ventasSinPrecio = 0;
        int ventasSinComision = 0;
        // Each entry's saldo depends on its place in the sequence, so sorting by another field
        // makes the running balance jump about.
        QList<Movimiento> movimientos;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("corresponde", &Cuenta::corresponde),
                              codec::campo("pagado", &Cuenta::pagado),
                              codec::campo("saldo", &Cuenta::saldo),
                              codec::campo("ventasSinPrecio", &Cuenta::ventasSinPrecio),
                              codec::campo("ventasSinComision", &Cuenta::ventasSinComision),
                              codec::campo("movimientos", &Cuenta::movimientos)};
        }
    };

    Socio socio;
    // Covers the period that starts at the `desde` given to obtenerPanel, or all time when none
    // was given.
    Resumen resumen;
    QList<Grupo> porMes;
    QList<Grupo> porVendedor;
    QList<Unidad> unidades;
    Analisis analisis;
    QList<GastoCategoria> gastosPorCategoria;
    // Inside SocioRepository the bare name Cuenta means the body of an account write, a different
    // type; there this one must be written PanelSocio::Cuenta.
    Cuenta cuenta;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("socio", &PanelSocio::socio),
                          codec::campo("resumen", &PanelSocio::resumen),
                          codec::campo("porMes", &PanelSocio::porMes),
                          codec::campo("porVendedor", &PanelSocio::porVendedor),
                          codec::campo("unidades", &PanelSocio::unidades),
                          codec::campo("analisis", &PanelSocio::analisis),
                          codec::campo("gastosPorCategoria", &PanelSocio::gastosPorCategoria),
                          codec::campo("cuenta", &PanelSocio::cuenta)};
    }
};

// The partner's notices.
struct AvisosSocio
{
    // Close to Notificacion but not interchangeable with it: the read mark is leidoEn here and
    // leidaEn there, in the JSON keys as well as in the members.
    struct Aviso
    {
        QString id;
        QString tipo; // "venta" for a sale; other values for an expense charged to a unit
        QString titulo;
        QString cuerpo;
        std::optional<QString> vehiculoId;
        QDateTime createdAt;
        std::optional<QDateTime> leidoEn; // absent while unread
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("id", &Aviso::id),
                              codec::campo("tipo", &Aviso::tipo),
                              codec::campo("titulo", &Aviso::titulo),
                              codec::campo("cuerpo", &Aviso::cuerpo),
                              codec::campo("vehiculoId", &Aviso::vehiculoId),
                              codec::campo("createdAt", &Aviso::createdAt),
                              codec::campo("leidoEn", &Aviso::leidoEn)};
        }
    };

    // Arrives separately and is not counted from `avisos`. marcarAvisosLeidos returns no new
    // state, so this and each leidoEn keep their old values until obtenerAvisos is called again.
    int sinLeer = 0;
    QList<Aviso> avisos;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("sinLeer", &AvisosSocio::sinLeer), codec::campo("avisos", &AvisosSocio::avisos)};
    }
};
