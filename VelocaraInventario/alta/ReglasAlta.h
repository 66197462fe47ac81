#pragma once

// Small rules shared by the vehicle intake forms: the catalogue name key used
// to compare names that come from a VIN, an ad or the catalogue, the labels of
// fuel codes, the engine displacement and transmission code read from the
// form's texts, and the grouped integer of the description.

#include <QString>
#include <QStringView>

#include <optional>

namespace alta {

// A name with its diacritics removed, lower-cased, every "-" and " " removed,
// then trimmed of spaces and tabs. An empty key never matches anything.
QString claveCatalogo(QStringView nombre);

// "GASOLINA" → "Gasolina", …; any other text (lower-case codes included) as it came.
QString etiquetaCombustible(const QString &codigo);

// The first figure "d.d" (or "d,d", written back with a point) of an engine text.
std::optional<QString> extraerCilindrada(const QString &texto);

// "CVT", "DOBLE_EMBRAGUE", "AUTOMATICA" or "MANUAL" from a transmission text.
std::optional<QString> codigoTransmision(const QString &texto);

// 45000 → "45,000" (grouping of es_MX).
QString formatoEntero(qint64 n);

// Optional sign and decimal digits only, within 64 bits; nothing else.
std::optional<qint64> enteroEstricto(QStringView texto);

// A text of the form as the server codes it: spaces and tabs removed at both ends.
QString recortarEspaciosTab(QStringView texto);

} // namespace alta
