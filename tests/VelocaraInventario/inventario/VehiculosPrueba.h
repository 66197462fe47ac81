/*
 * Builds fixed values for the tests that print a vehicle: the vehicle itself, its technical data,
 * a company's branding and the resources that join branding and template. Each function returns a
 * new value, so a test can alter its copy without touching another's. recursosDePrueba takes
 * marcaDePrueba unless told otherwise, and std::nullopt gives the case without a company.
 */
#pragma once

// Vehicles and brandings for the sheet and sale tests: one complete vehicle
// that each test changes only where it matters.

#include "EmpresaRepository.h"
#include "VehiculoListado.h"
#include "inventario/FichaVehiculoPDFGenerator.h"

#include <QTimeZone>

// Units are fractions of a peso, kFactor to each one: pesos(16, 50) is 16 * kFactor plus 50
// hundredths of it, 16.50.
inline Decimal pesos(qint64 enteros, qint64 centavos = 0)
{
    return Decimal::desdeUnidades(enteros * Decimal::kFactor + centavos * (Decimal::kFactor / 100));
}

// A 2021 Jetta with its version, list and sale prices, mileage and VIN.
inline VehiculoListado jettaDePrueba()
{
    VehiculoListado v;
    v.id = QStringLiteral("veh-1");
    v.ref = QStringLiteral("VC-0042");
    v.vin = QStringLiteral("3VW1K7AJ5FM123456");
    v.brand.nombre = QStringLiteral("Volkswagen");
    v.model = NombreItem{QStringLiteral("mod-7"), QStringLiteral("Jetta")};
    v.year = 2021;
    TrimInfo trim;
    trim.id = QStringLiteral("ver-3");
    trim.nombre = QStringLiteral("Comfortline Tiptronic");
    v.trim = trim;
    v.status.estado = QStringLiteral("DISPONIBLE");
    PrecioInfo precios;
    precios.precioLista = QStringLiteral("350000.00");
    precios.precioVenta = QStringLiteral("329900.00");
    v.pricing = precios;
    TechnicalInfo tecnica;
    tecnica.kilometraje = 45000;
    v.technical = tecnica;
    // Noon UTC is still 5 March in Mexico's time zones, so the date does not shift when shown in
    // local time.
    v.altaEn = QDateTime(QDate(2026, 3, 5), QTime(12, 0), QTimeZone::utc());
    return v;
}

inline FichaVehiculoPDFGenerator::Datos datosCompletos()
{
    // The values are matched by position, so they must follow the order of the members of Datos.
    return {QStringLiteral("1.4 turbo"), 4, QStringLiteral("AUTOMATICA"), QStringLiteral("GASOLINA"),
            QStringLiteral("16.5 km/l")};
}

inline EmpresaMarca marcaDePrueba()
{
    EmpresaMarca m;
    m.id = QStringLiteral("emp-17");
    m.nombre = QStringLiteral("Autos Selectos del Norte");
    m.colorMarca = QStringLiteral("#0B5FA5");
    m.lemaFicha = QStringLiteral("Seminuevos con garantía");
    return m;
}

// What a generation would gather, without pictures, for "today" in 2026.
inline FichaVehiculoPDFGenerator::Recursos recursosDePrueba(ficha::Plantilla plantilla,
                                                             std::optional<EmpresaMarca> marca = marcaDePrueba())
{
    FichaVehiculoPDFGenerator::Recursos r;
    r.plantilla = plantilla;
    if (marca) {
        r.nombreEmpresa = marca->nombre;
        r.lema = marca->lemaFicha;
    }
    // The template's own colour is used both without a company and when colorDesdeHex gives no
    // colour for the company's text. This must come before the move below, which empties `marca`.
    r.colorMarca = (marca ? ficha::colorDesdeHex(marca->colorMarca) : std::nullopt)
                       .value_or(ficha::colorPorDefecto(plantilla));
    r.marca = std::move(marca);
    // A fixed day keeps the result the same whenever the tests run; it is 88 days after
    // jettaDePrueba's altaEn.
    r.hoy = QDate(2026, 6, 1);
    return r;
}
