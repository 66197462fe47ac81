#pragma once

// A vehicle of the inventory as the server lists it: the element of every
// inventory page, the reply for one vehicle and for the lookup by tag.

#include "Codec.h"
#include "Decimal.h"
#include "Ubicacion.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

// A catalogue name (brand or model).
struct NombreItem
{
    std::optional<QString> id;
    QString nombre;

    bool operator==(const NombreItem &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &NombreItem::id), codec::campoAcotable("nombre", &NombreItem::nombre)};
    }
};

// The version (trim).
struct TrimInfo
{
    std::optional<QString> id;
    std::optional<QString> nombre;
    std::optional<QString> motorSugerido;
    std::optional<QString> transmisionSugerida;

    bool operator==(const TrimInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &TrimInfo::id), codec::campoAcotable("nombre", &TrimInfo::nombre),
                          codec::campoAcotable("motorSugerido", &TrimInfo::motorSugerido),
                          codec::campo("transmisionSugerida", &TrimInfo::transmisionSugerida)};
    }
};

// One photo of a vehicle.
struct FotoItem
{
    QString id;
    int orden = 0;
    QString url;
    std::optional<QString> thumbnailUrl;
    bool esPrincipal = false;
    std::optional<QString> plano;       // the shot of the photo guide it was taken for
    std::optional<QString> fondoEstado; // "PENDIENTE", "PROCESANDO", "LISTA", …
    std::optional<QString> fondoError;
    std::optional<QString> originalUrl; // the image as taken, before its background changed

    bool operator==(const FotoItem &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &FotoItem::id),
                          codec::campo("orden", &FotoItem::orden),
                          codec::campo("url", &FotoItem::url),
                          codec::campo("thumbnailUrl", &FotoItem::thumbnailUrl),
                          codec::campo("esPrincipal", &FotoItem::esPrincipal),
                          codec::campo("plano", &FotoItem::plano),
                          codec::campo("fondoEstado", &FotoItem::fondoEstado),
                          codec::campo("fondoError", &FotoItem::fondoError),
                          codec::campo("originalUrl", &FotoItem::originalUrl)};
    }
};

struct MediaFotos
{
    QList<FotoItem> fotos; // in the server's order; empty for a vehicle without photos

    bool operator==(const MediaFotos &) const = default;

    static constexpr auto campos() { return codec::Campos{codec::campo("fotos", &MediaFotos::fotos)}; }
};

struct EstadoInfo
{
    // "DISPONIBLE", "RESERVADO", "VENDIDO", "EN_TRANSITO", "MANTENIMIENTO",
    // "BAJA"; any other code is kept as sent.
    QString estado;

    bool operator==(const EstadoInfo &) const = default;

    static constexpr auto campos() { return codec::Campos{codec::campo("estado", &EstadoInfo::estado)}; }
};

// A price as the server wrote it, read where its value is needed: it counts
// only when the whole text is a decimal number ("." before the decimals, no
// grouping, no symbol, no blanks); decimals past the fourth round half away
// from zero. "", "350,000" or "$350,000" are no price, and a text never fails
// the reply that carries it.
std::optional<Decimal> leerPrecio(const std::optional<QString> &texto);

// Prices travel as decimal text and are kept as they came.
struct PrecioInfo
{
    std::optional<QString> precioLista;
    std::optional<QString> precioVenta;
    std::optional<QString> descuento;

    std::optional<Decimal> importeLista() const { return leerPrecio(precioLista); }
    std::optional<Decimal> importeVenta() const { return leerPrecio(precioVenta); }
    std::optional<Decimal> importeDescuento() const { return leerPrecio(descuento); }
    // The sale price when it counts, else the list price when it counts.
    std::optional<Decimal> importeMostrado() const
    {
        const std::optional<Decimal> venta = importeVenta();
        return venta ? venta : importeLista();
    }

    bool operator==(const PrecioInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("precioLista", &PrecioInfo::precioLista),
                          codec::campo("precioVenta", &PrecioInfo::precioVenta),
                          codec::campo("descuento", &PrecioInfo::descuento)};
    }
};

struct TechnicalInfo
{
    std::optional<QString> motor;
    std::optional<int> kilometraje;
    std::optional<QString> colorExterior;
    std::optional<QString> transmision;
    std::optional<QString> combustible;
    std::optional<int> cilindros;
    std::optional<QString> traccion;
    std::optional<int> potenciaHp;
    std::optional<int> puertas;
    std::optional<int> pasajeros;
    std::optional<QString> colorInterior;
    std::optional<QString> rendimientoCombustible;

    bool operator==(const TechnicalInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campoAcotable("motor", &TechnicalInfo::motor),
                          codec::campo("kilometraje", &TechnicalInfo::kilometraje),
                          codec::campoAcotable("colorExterior", &TechnicalInfo::colorExterior),
                          codec::campo("transmision", &TechnicalInfo::transmision),
                          codec::campo("combustible", &TechnicalInfo::combustible),
                          codec::campo("cilindros", &TechnicalInfo::cilindros),
                          codec::campo("traccion", &TechnicalInfo::traccion),
                          codec::campo("potenciaHp", &TechnicalInfo::potenciaHp),
                          codec::campo("puertas", &TechnicalInfo::puertas),
                          codec::campo("pasajeros", &TechnicalInfo::pasajeros),
                          codec::campoAcotable("colorInterior", &TechnicalInfo::colorInterior),
                          codec::campoAcotable("rendimientoCombustible", &TechnicalInfo::rendimientoCombustible)};
    }
};

struct ClassificationInfo
{
    std::optional<QString> descripcion;
    std::optional<QString> categoria;
    std::optional<QString> condicion; // "NUEVO", "SEMINUEVO", "USADO", "CERTIFICADO"
    std::optional<QString> segmento;
    std::optional<QString> tipoFactura;
    std::optional<QString> piso; // "PISO", "SOBRE_PEDIDO", "CONSIGNA"
    std::optional<QString> asesorConsigna;

    bool operator==(const ClassificationInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campoAcotable("descripcion", &ClassificationInfo::descripcion),
                          codec::campo("categoria", &ClassificationInfo::categoria),
                          codec::campo("condicion", &ClassificationInfo::condicion),
                          codec::campoAcotable("segmento", &ClassificationInfo::segmento),
                          codec::campoAcotable("tipoFactura", &ClassificationInfo::tipoFactura),
                          codec::campo("piso", &ClassificationInfo::piso),
                          codec::campoAcotable("asesorConsigna", &ClassificationInfo::asesorConsigna)};
    }
};

struct VentaInfo
{
    std::optional<QDateTime> fechaVenta;
    std::optional<QString> vendidoPor;
    std::optional<QString> precioVentaFinal; // decimal text, kept as it came

    std::optional<Decimal> importeVentaFinal() const { return leerPrecio(precioVentaFinal); }

    bool operator==(const VentaInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("fechaVenta", &VentaInfo::fechaVenta),
                          codec::campoAcotable("vendidoPor", &VentaInfo::vendidoPor),
                          codec::campo("precioVentaFinal", &VentaInfo::precioVentaFinal)};
    }
};

// Loose equipment: locking wheel nuts, spare wheel, tool kit.
struct EquipmentInfo
{
    std::optional<bool> birloSeguridad;
    std::optional<QString> birloSeguridadUbicacion;
    std::optional<bool> llantaRefaccion;
    std::optional<bool> kitHerramientas;
    std::optional<QString> notas;

    bool operator==(const EquipmentInfo &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("birloSeguridad", &EquipmentInfo::birloSeguridad),
                          codec::campoAcotable("birloSeguridadUbicacion", &EquipmentInfo::birloSeguridadUbicacion),
                          codec::campo("llantaRefaccion", &EquipmentInfo::llantaRefaccion),
                          codec::campo("kitHerramientas", &EquipmentInfo::kitHerramientas),
                          codec::campoAcotable("notas", &EquipmentInfo::notas)};
    }
};

// The workshop order the vehicle is in now.
struct TallerInfo
{
    QString ordenId;
    int folio = 0;
    std::optional<QString> nombre; // the workshop's name
    QString estado;
    QString tipo;
    std::optional<QDateTime> desde;
    QString queSeHace;
    std::optional<QString> diagnostico;
    QList<QString> trabajos; // work and parts, one line each

    bool operator==(const TallerInfo &) const = default;

    QString estadoEtiqueta() const { return etiquetaDeEstado(estado); }
    QString tipoEtiqueta() const { return etiquetaDeTipo(tipo); }

    // Labels of the order's state and type codes (exact comparison); any
    // other code is shown capitalised word by word. The workshop history of a
    // vehicle labels its orders' types with the same table.
    static QString etiquetaDeEstado(const QString &estado);
    static QString etiquetaDeTipo(const QString &tipo);

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("ordenId", &TallerInfo::ordenId),
                          codec::campo("folio", &TallerInfo::folio),
                          codec::campoAcotable("nombre", &TallerInfo::nombre),
                          codec::campo("estado", &TallerInfo::estado),
                          codec::campo("tipo", &TallerInfo::tipo),
                          codec::campo("desde", &TallerInfo::desde),
                          codec::campoAcotable("queSeHace", &TallerInfo::queSeHace),
                          codec::campoAcotable("diagnostico", &TallerInfo::diagnostico),
                          codec::campoAcotable("trabajos", &TallerInfo::trabajos)};
    }
};

// Every word with its first letter in upper case and the rest in lower case;
// words are separated only by spaces, tabs and line breaks ("EN_TRANSITO" →
// "En_transito").
QString capitalizarPalabras(const QString &texto);

struct VehiculoListado
{
    QString id;
    QString ref;
    std::optional<QString> vin;
    NombreItem brand;
    NombreItem model;
    int year = 0;
    std::optional<TrimInfo> trim;
    MediaFotos media;
    EstadoInfo status;
    std::optional<PrecioInfo> pricing;
    std::optional<TechnicalInfo> technical;
    std::optional<ClassificationInfo> classification;
    std::optional<UbicacionInfo> ubicacion;
    std::optional<QrInfo> qr;
    std::optional<QDateTime> altaEn;
    std::optional<int> diasEnInventario;
    std::optional<VentaInfo> sales;
    std::optional<EquipmentInfo> equipment;
    std::optional<TallerInfo> taller; // absent when the vehicle is in no workshop order

    bool operator==(const VehiculoListado &) const = default;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &VehiculoListado::id),
                          codec::campoAcotable("ref", &VehiculoListado::ref),
                          codec::campoAcotable("vin", &VehiculoListado::vin),
                          codec::campo("brand", &VehiculoListado::brand),
                          codec::campo("model", &VehiculoListado::model),
                          codec::campo("year", &VehiculoListado::year),
                          codec::campo("trim", &VehiculoListado::trim),
                          codec::campo("media", &VehiculoListado::media),
                          codec::campo("status", &VehiculoListado::status),
                          codec::campo("pricing", &VehiculoListado::pricing),
                          codec::campo("technical", &VehiculoListado::technical),
                          codec::campo("classification", &VehiculoListado::classification),
                          codec::campo("ubicacion", &VehiculoListado::ubicacion),
                          codec::campo("qr", &VehiculoListado::qr),
                          codec::campo("altaEn", &VehiculoListado::altaEn),
                          codec::campo("diasEnInventario", &VehiculoListado::diasEnInventario),
                          codec::campo("sales", &VehiculoListado::sales),
                          codec::campo("equipment", &VehiculoListado::equipment),
                          codec::campo("taller", &VehiculoListado::taller)};
    }
};
