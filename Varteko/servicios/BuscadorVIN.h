#pragma once

#include <QString>

namespace Varteko {

// Vehicle identification numbers inside the workshop module. A VIN is always
// handled in its normalised form: upper case, only the 33 characters a VIN may
// hold (digits and A–Z without I, O, Q), at most 17 of them. The catalogue
// stores, looks up and uploads by that text.
namespace BuscadorVIN {

inline constexpr int kLongitudVIN = 17;

// What the user typed or pasted, as the module's VIN text: the whole text
// upper-cased (full Unicode mapping, locale-independent: "ß" gives "SS"), then
// every user-perceived character kept only when it is a single ASCII letter or
// digit other than I, O and Q (an accented letter, or a letter carrying a
// combining mark, is dropped, never folded); the first 17 kept.
QString normalizarVIN(const QString &texto);

// Exactly 17 characters, already normalised, whose 9th character is the
// North American check digit (49 CFR 565: transliterated values times the
// position weights, sum modulo 11, 10 written "X").
bool vinValido(const QString &texto);

// The check character the 17 characters of `vin` call for ('\0' when `vin` is
// not 17 characters of the VIN alphabet).
QChar digitoVerificador(const QString &vin);

} // namespace BuscadorVIN
} // namespace Varteko
