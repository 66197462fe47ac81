#pragma once

// Texts and readings shared by every partner screen: money and dates, typed
// amounts, month labels, the reporting periods and the code-to-title tables.

#include "Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// Mexican pesos, to the cent: whole amounts without decimals ("$250,000"),
// others with two ("$1,234.50"); "—" for none.
QString formatoMonedaSocio(const std::optional<Decimal> &monto);
// Day, abbreviated month and year in Spanish (Mexico); "—" for none.
QString formatoFechaSocio(const std::optional<QDateTime> &fecha);

// A movement's concept as its line shows it: a payment's as it came, any
// other movement's (a sale) after "Venta: ", whatever its own words.
QString conceptoMovimiento(bool pago, const QString &concepto);

// What a typed amount reads as, after "$", spaces and "," are removed.
struct LecturaMonto
{
    enum class Tipo { sinMonto, invalido, monto };
    Tipo tipo = Tipo::sinMonto;
    Decimal valor; // rounded to the cent, never negative

    bool esMonto() const { return tipo == Tipo::monto; }
    std::optional<Decimal> comoOpcional() const
    {
        return esMonto() ? std::optional(valor) : std::nullopt;
    }
};
LecturaMonto leerMonto(const QString &texto);

// "2025-3" → "mar 2025"; a key that is not a year and a month comes back unchanged.
QString etiquetaMes(const QString &clave);

// The reporting periods, in the picker's order.
enum class PeriodoSocio { todo, mes, noventa, anio };
QStringList titulosPeriodoSocio();
QString tituloPeriodo(PeriodoSocio p);
// The first day ("yyyy-MM-dd") of the period that contains `hoy`; none for all time.
std::optional<QString> desdePeriodo(PeriodoSocio p, const QDate &hoy = QDate::currentDate());

const QHash<QString, QString> &titulosCategoriaSocio();
const QHash<QString, QString> &titulosEstadoSocio();
const QHash<QString, QString> &titulosUbicacionSocio();
// The title of a code, or the code itself when the table has none.
QString tituloOCodigo(const QHash<QString, QString> &tabla, const QString &codigo);

// The minus sign that opens deducted amounts ("− ").
inline const QString kMenos = QStringLiteral("\u2212 ");
