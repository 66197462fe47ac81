#pragma once

// Wire records of the appointments API: appointments and their consigned
// cars, a day's bookable slots, the owners' document checklist and the
// request bodies; plus the small day and time helpers of the appointment
// screens.

#include "Codec.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

// Kind of appointment. Its code is what travels; an unknown code reads as
// `taller` (the server may add kinds before the application knows them).
enum class TipoCita { taller, detallado, lavado, consignacion };

inline constexpr codec::TablaEnum<TipoCita, 4> kTablaTipoCita{
    {{TipoCita::taller, "TALLER"},
     {TipoCita::detallado, "DETALLADO"},
     {TipoCita::lavado, "LAVADO"},
     {TipoCita::consignacion, "CONSIGNACION"}},
    TipoCita::taller};

template <>
struct codec::Traits<TipoCita> : codec::TraitsEnum<TipoCita, kTablaTipoCita>
{
};

// The code of a kind ("TALLER"…), which also identifies it in lists.
QString idTipoCita(TipoCita tipo);
// Every kind, in display order. The booking sheet offers the first three;
// consignment visits have their own form.
QList<TipoCita> todosLosTiposCita();

// The inventory unit an appointment is for.
struct UnidadCita
{
    QString id;
    QString ref;
    QString titulo;

    bool operator==(const UnidadCita &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &UnidadCita::id), codec::campo("ref", &UnidadCita::ref),
                          codec::campo("titulo", &UnidadCita::titulo)};
    }
};

// A consigned car's data as booked; every member optional. All values are
// text (numbers included) except `anio`.
struct DatosAutoConsigna
{
    std::optional<QString> marcaId;
    std::optional<QString> modeloId;
    std::optional<QString> anioId;
    std::optional<QString> versionId;
    std::optional<QString> versionLibre;
    std::optional<QString> marcaTexto;
    std::optional<QString> modeloTexto;
    std::optional<int> anio;
    std::optional<QString> versionTexto;
    std::optional<QString> precio;
    std::optional<QString> colorExterior;
    std::optional<QString> motor;
    std::optional<QString> cilindros;
    std::optional<QString> transmision;
    std::optional<QString> combustible;
    std::optional<QString> carroceria;
    std::optional<QString> puertas;
    std::optional<QString> pasajeros;
    std::optional<QString> rendimiento;
    std::optional<QString> tipoFactura;

    bool operator==(const DatosAutoConsigna &) const = default;
    static constexpr auto campos()
    {
        using D = DatosAutoConsigna;
        return codec::Campos{codec::campo("marcaId", &D::marcaId),
                          codec::campo("modeloId", &D::modeloId),
                          codec::campo("anioId", &D::anioId),
                          codec::campo("versionId", &D::versionId),
                          codec::campo("versionLibre", &D::versionLibre),
                          codec::campo("marcaTexto", &D::marcaTexto),
                          codec::campo("modeloTexto", &D::modeloTexto),
                          codec::campo("anio", &D::anio),
                          codec::campo("versionTexto", &D::versionTexto),
                          codec::campo("precio", &D::precio),
                          codec::campo("colorExterior", &D::colorExterior),
                          codec::campo("motor", &D::motor),
                          codec::campo("cilindros", &D::cilindros),
                          codec::campo("transmision", &D::transmision),
                          codec::campo("combustible", &D::combustible),
                          codec::campo("carroceria", &D::carroceria),
                          codec::campo("puertas", &D::puertas),
                          codec::campo("pasajeros", &D::pasajeros),
                          codec::campo("rendimiento", &D::rendimiento),
                          codec::campo("tipoFactura", &D::tipoFactura)};
    }
};

// The car and owner of a consignment visit.
struct ConsignaInfo
{
    std::optional<QString> vin;
    std::optional<QString> titulo;
    std::optional<int> kilometraje;
    std::optional<QString> duenoNombre;
    std::optional<QString> duenoTelefono;
    std::optional<QString> asesor;
    std::optional<DatosAutoConsigna> datosAuto;
    QDateTime limiteLlegada; // past it, with no arrival, the visit is overdue
    std::optional<QDateTime> llegoEn;
    std::optional<QString> vehiculoPublicadoId;
    std::optional<QString> whatsappUrl;

    bool operator==(const ConsignaInfo &) const = default;
    static constexpr auto campos()
    {
        using C = ConsignaInfo;
        return codec::Campos{codec::campo("vin", &C::vin),
                          codec::campo("titulo", &C::titulo),
                          codec::campo("kilometraje", &C::kilometraje),
                          codec::campo("duenoNombre", &C::duenoNombre),
                          codec::campo("duenoTelefono", &C::duenoTelefono),
                          codec::campo("asesor", &C::asesor),
                          codec::campo("datosAuto", &C::datosAuto),
                          codec::campo("limiteLlegada", &C::limiteLlegada),
                          codec::campo("llegoEn", &C::llegoEn),
                          codec::campo("vehiculoPublicadoId", &C::vehiculoPublicadoId),
                          codec::campo("whatsappUrl", &C::whatsappUrl)};
    }
};

// One appointment. `hora` ("16:30") and `fechaLocal` ("2025-03-14") are the
// branch's local time as the server writes them.
struct Cita
{
    QString id;
    TipoCita tipo = TipoCita::taller;
    QString estado; // "PROGRAMADA", "VENCIDA", … as the server names it
    QDateTime inicio;
    QDateTime fin;
    QString hora;
    QString fechaLocal;
    std::optional<QString> notas;
    QString creadaPor;
    std::optional<UnidadCita> vehiculo;
    std::optional<ConsignaInfo> consigna;

    // The owner's WhatsApp link; none without consignment data, without a
    // link, or when the text is no valid address.
    std::optional<QUrl> urlWhatsApp() const;

    bool operator==(const Cita &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &Cita::id),
                          codec::campo("tipo", &Cita::tipo),
                          codec::campo("estado", &Cita::estado),
                          codec::campo("inicio", &Cita::inicio),
                          codec::campo("fin", &Cita::fin),
                          codec::campo("hora", &Cita::hora),
                          codec::campo("fechaLocal", &Cita::fechaLocal),
                          codec::campo("notas", &Cita::notas),
                          codec::campo("creadaPor", &Cita::creadaPor),
                          codec::campo("vehiculo", &Cita::vehiculo),
                          codec::campo("consigna", &Cita::consigna)};
    }
};

// One bookable slot, identified by its start.
struct CasillaCita
{
    QDateTime inicio;
    QString hora;
    QString estado; // "LIBRE", "OCUPADA", "PASADA"; any other text is kept
    std::optional<QString> tipoTexto;
    std::optional<QString> unidad;

    const QDateTime &id() const { return inicio; }
    // Only exactly "LIBRE" can be booked.
    bool esLibre() const { return estado == QLatin1String("LIBRE"); }

    bool operator==(const CasillaCita &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("inicio", &CasillaCita::inicio), codec::campo("hora", &CasillaCita::hora),
                          codec::campo("estado", &CasillaCita::estado),
                          codec::campo("tipoTexto", &CasillaCita::tipoTexto),
                          codec::campo("unidad", &CasillaCita::unidad)};
    }
};

// A day's slots at the branch.
struct DisponibilidadCitas
{
    QString fecha;
    QString sucursal;
    bool atiende = false; // false: no appointments that day
    int duracionMinutos = 0;
    QList<CasillaCita> casillas;

    bool operator==(const DisponibilidadCitas &) const = default;
    static constexpr auto campos()
    {
        using D = DisponibilidadCitas;
        return codec::Campos{codec::campo("fecha", &D::fecha), codec::campo("sucursal", &D::sucursal),
                          codec::campo("atiende", &D::atiende), codec::campo("duracionMinutos", &D::duracionMinutos),
                          codec::campo("casillas", &D::casillas)};
    }
};

// The documents an owner brings to a consignment, in display order.
struct DocumentosConsigna
{
    QStringList documentos;
    std::optional<bool> porDefecto; // true: the server's standard list, not one the company saved

    bool operator==(const DocumentosConsigna &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("documentos", &DocumentosConsigna::documentos),
                          codec::campo("porDefecto", &DocumentosConsigna::porDefecto)};
    }
};

// --- Request bodies --------------------------------------------------------------

struct AgendarCitaRequest
{
    QString vehiculoId;
    TipoCita tipo = TipoCita::taller;
    QString inicio; // written by formatoInicioISO
    std::optional<QString> notas;

    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("vehiculoId", &AgendarCitaRequest::vehiculoId),
                          codec::campo("tipo", &AgendarCitaRequest::tipo),
                          codec::campo("inicio", &AgendarCitaRequest::inicio),
                          codec::campo("notas", &AgendarCitaRequest::notas)};
    }
};

struct AgendarConsignacionRequest
{
    QString vin;
    QString tituloAuto;
    int kilometraje = 0;
    QString duenoNombre;
    QString duenoTelefono;
    std::optional<QString> asesor;
    QString inicio; // written by formatoInicioISO
    std::optional<QString> notas;
    DatosAutoConsigna datosAuto;

    bool operator==(const AgendarConsignacionRequest &) const = default;
    static constexpr auto campos()
    {
        using A = AgendarConsignacionRequest;
        return codec::Campos{codec::campo("vin", &A::vin),
                          codec::campo("tituloAuto", &A::tituloAuto),
                          codec::campo("kilometraje", &A::kilometraje),
                          codec::campo("duenoNombre", &A::duenoNombre),
                          codec::campo("duenoTelefono", &A::duenoTelefono),
                          codec::campo("asesor", &A::asesor),
                          codec::campo("inicio", &A::inicio),
                          codec::campo("notas", &A::notas),
                          codec::campo("datosAuto", &A::datosAuto)};
    }
};

struct GuardarDocumentosRequest
{
    QStringList documentos;
    static constexpr auto campos() { return codec::Campos{codec::campo("documentos", &GuardarDocumentosRequest::documentos)}; }
};

struct ReagendarConsignacionRequest
{
    QString inicio; // written by formatoInicioISO
    static constexpr auto campos() { return codec::Campos{codec::campo("inicio", &ReagendarConsignacionRequest::inicio)}; }
};

struct ConsignacionPublicadaRequest
{
    QString vehiculoId;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("vehiculoId", &ConsignacionPublicadaRequest::vehiculoId)};
    }
};

// --- Days and times -----------------------------------------------------------------

// An instant as the appointment bodies carry it: UTC, three decimals and "Z"
// ("2025-03-14T16:30:00.000Z"), whatever this computer's time zone.
QString formatoInicioISO(const QDateTime &instante);

// Day texts "yyyy-MM-dd" read and written in UTC: a read day is midnight UTC,
// so grouping and titles give the same calendar day in every time zone.
namespace formatoDiaLocal {
std::optional<QDateTime> leer(QStringView texto);
QString escribir(const QDateTime &dia);
} // namespace formatoDiaLocal

// "16:30" → "4:30 p. m."; text that is not hours and minutes comes back unchanged.
QString horaAmPm(const QString &hora);
// A day's heading in Spanish (Mexico), first letter upper-case: "Viernes, 14 de marzo".
QString tituloDia(const QDateTime &dia);
// The day key "%04d-%02d-%02d" of an instant in this computer's calendar and time zone.
QString claveDia(const QDateTime &instante);
