#pragma once

// How the inventory forms read what the user typed and how they show money
// and names in lists. Readers are strict: the whole text must be the number,
// and "inf", "nan", hexadecimal or surrounding spaces are never numbers.

#include "Decimal.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace lectura {

// Removes spaces and tabs (and other horizontal space characters) from both
// ends; line breaks stay.
QString recortarEspacios(QStringView texto);
// Removes spaces, tabs and line breaks from both ends.
QString recortarTodo(QStringView texto);
// The trimmed text (spaces, tabs, line breaks), or none when nothing is left.
std::optional<QString> textoONil(QStringView texto);
// Removes every ",".
QString sinComas(QStringView texto);

// Characters as the user sees them (grapheme clusters: a letter with its
// accents, an emoji with its modifiers), never half of one.
qsizetype contarCaracteres(const QString &texto);
QString primerosCaracteres(const QString &texto, qsizetype n);

// A number in C notation: optional sign, digits with an optional "." (".5"
// and "5." included) and an optional exponent ("1e3", "2.5E-2"). The value is
// kept exactly; a number that needs more than four decimals or is too large
// for money is no number here (nothing is rounded away).
std::optional<Decimal> leerNumero(QStringView texto);

// Optional "+" or "-" followed by decimal digits only, within the range of int.
std::optional<int> leerEntero(QStringView texto);
// Same grammar within 64 bits.
std::optional<qint64> leerEntero64(QStringView texto);

// Typed integer of the vehicle form: every "," removed and the ends trimmed of
// spaces, then read as leerEntero.
std::optional<int> numeroDesdeTexto(QStringView texto);

// Whole part of an amount, cut toward zero, digits only ("350000.90" → "350000").
QString textoParteEntera(Decimal valor);
// Digits without a fraction for a whole amount ("250"), else the shortest
// decimal text ("250.5").
QString textoDecimalCorto(Decimal valor);


// A text folded for searching: accents and similar marks removed, lower case.
QString plegar(QStringView texto);

} // namespace lectura
