#pragma once

// The texts, colours and rules of the printed vehicle sheet: how its labels,
// prices, mileage and dates are written, which template a company gets and
// which down payment a vehicle shows.

#include "Decimal.h"
#include "EmpresaRepository.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

namespace ficha {

// "MANUAL", "AUTOMÁTICO", "CVT", "DOBLE EMBRAGUE"; "—" for any other code
// (codes compare exactly: "automatica" is unknown).
QString textoTransmision(const std::optional<QString> &codigo);
// "GASOLINA", "DIÉSEL", "HÍBRIDO", "ELÉCTRICO", "GAS"; "—" otherwise.
QString textoCombustible(const std::optional<QString> &codigo);
// "45,000 KM"; "—" without a count.
QString textoKilometraje(const std::optional<int> &km);
// "$350,000": whole pesos, "," between thousands, halves to the even peso.
QString textoPrecio(Decimal precio);
// `pct` percent of `precio`, written as textoPrecio (exact until the final rounding).
QString textoPorcentajeDePrecio(Decimal precio, int pct);
// "Registro: 5 de marzo de 2026" in local time; empty without a date.
QString textoRegistro(const std::optional<QDateTime> &alta);

// The colour of "#RRGGBB" (spaces and line breaks around it and every "#"
// ignored); none unless exactly six hexadecimal digits remain.
std::optional<QColor> colorDesdeHex(const std::optional<QString> &texto);

enum class Plantilla { Estandar, KEO };
// The company's own template when it asks for "KEO" (exactly), the standard
// one for "ESTANDAR"; otherwise KEO when the company's name holds "keo" as a
// word of its own in any case. No branding: standard.
Plantilla elegirPlantilla(const std::optional<EmpresaMarca> &marca);

// The template's colour when the company's own is unreadable or missing.
QColor colorPorDefecto(Plantilla plantilla);

// Whole percent of the down payment: new-car percent (10 by default) while the
// vehicle is younger than the company's age limit (5 years by default), the
// used-car percent (35 by default) from then on.
int porcentajeEnganche(int anioVehiculo, const std::optional<EmpresaMarca> &marca, QDate hoy);

} // namespace ficha
