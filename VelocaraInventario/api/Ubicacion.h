#pragma once

// Where a vehicle and its keys are, the link its NFC tag carries, and how its
// keys have moved.

#include "Codec.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// The kind of place a vehicle is at. Unknown codes from the server read as
// `enSucursal`, so a new kind never breaks a listing.
enum class UbicacionTipo { enSucursal, pruebaDeManejo, taller, otraSucursalAgencia, consignacionDueno };

inline constexpr codec::TablaEnum<UbicacionTipo, 5> kTablaUbicacionTipo{
    {{UbicacionTipo::enSucursal, "EN_SUCURSAL"},
     {UbicacionTipo::pruebaDeManejo, "PRUEBA_DE_MANEJO"},
     {UbicacionTipo::taller, "TALLER"},
     {UbicacionTipo::otraSucursalAgencia, "OTRA_SUCURSAL_AGENCIA"},
     {UbicacionTipo::consignacionDueno, "CONSIGNACION_DUENO"}},
    UbicacionTipo::enSucursal};

template <>
struct codec::Traits<UbicacionTipo> : codec::TraitsEnum<UbicacionTipo, kTablaUbicacionTipo>
{
};

// Every kind, in display order.
QList<UbicacionTipo> todasLasUbicaciones();
// The wire code ("TALLER").
QString codigoUbicacion(UbicacionTipo tipo);

struct UbicacionInfo
{
    UbicacionTipo tipo = UbicacionTipo::enSucursal;
    std::optional<QString> detalle;
    std::optional<QString> llavesTomadasPor;
    std::optional<QDateTime> salioEn;
    std::optional<int> minutosFuera;

    bool operator==(const UbicacionInfo &) const = default;

    // "45 min", "1 h", "2 h 5 min".
    static QString textoMinutos(int minutos);

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("tipo", &UbicacionInfo::tipo),
                          codec::campoAcotable("detalle", &UbicacionInfo::detalle),
                          codec::campoAcotable("llavesTomadasPor", &UbicacionInfo::llavesTomadasPor),
                          codec::campo("salioEn", &UbicacionInfo::salioEn),
                          codec::campo("minutosFuera", &UbicacionInfo::minutosFuera)};
    }
};

// The vehicle's tag link: the token that identifies it and the address written
// onto its NFC tag (the token travels again in the address's "t" item).
struct QrInfo
{
    QString token;
    QString url;
    std::optional<QDateTime> programadoEn; // absent while the tag was never programmed

    bool operator==(const QrInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("token", &QrInfo::token), codec::campo("url", &QrInfo::url),
                          codec::campo("programadoEn", &QrInfo::programadoEn)};
    }
};

// One hand-out or return of a vehicle's keys.
struct MovimientoLlaves
{
    QString id;
    QString tipo; // "SALIDA" when the keys were taken out; any other code is a return
    QString persona;
    std::optional<QString> registradoPor;
    std::optional<QString> destinoTexto;
    QDateTime registradoEn;

    bool operator==(const MovimientoLlaves &) const = default;

    bool esSalida() const { return tipo == QLatin1String("SALIDA"); }

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &MovimientoLlaves::id),
                          codec::campo("tipo", &MovimientoLlaves::tipo),
                          codec::campo("persona", &MovimientoLlaves::persona),
                          codec::campo("registradoPor", &MovimientoLlaves::registradoPor),
                          codec::campo("destinoTexto", &MovimientoLlaves::destinoTexto),
                          codec::campo("registradoEn", &MovimientoLlaves::registradoEn)};
    }
};
