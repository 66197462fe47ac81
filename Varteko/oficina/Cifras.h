#pragma once

#include "Dinero.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Varteko {

// Typed money and quantities of the workshop, read and written the same way
// as they are shown (es_MX): "$1,234.50", "1,250.5". The reader accepts what
// a person types or pastes from a document of this locale:
//  - "$" before the number (or after a minus sign), "MXN" before or after it,
//    spaces and no-break spaces around and between those marks;
//  - "," only as the thousands separator, in groups of three ("1,234", never
//    "1,5"); "." as the one decimal separator;
//  - at most two decimals for money and three for quantities (never rounded:
//    "12.345" pesos is refused rather than turned into another amount);
//  - full-width digits and other compatibility forms, as their plain forms.
// Refused: empty text, letters, "inf", "nan", exponents, a second separator,
// amounts beyond the model's bounds and, unless allowed, negatives.
std::optional<Dinero> leerDinero(const QString &texto, bool negativos = false);
std::optional<Cantidad> leerCantidad(const QString &texto, bool negativos = false);

// "$1,234.50", "-$80.00".
QString textoDinero(Dinero d);
// The same for a total, textoNoCabe() when the sum did not fit.
QString textoDinero(std::optional<Dinero> d);
// "1,250.5", "2.125", "0": every thousandth kept, no trailing zeros.
QString textoCantidad(Cantidad c);

// The same for the screens: amounts travel as whole centavos and quantities
// as whole thousandths (exact in a QML number up to 2^53), never as pesos in
// a double. A reader answers undefined when the text cannot be read.
class Cifras : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The workshop screens' status colours (the application's own values).

public:
    explicit Cifras(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString dinero(qint64 centavos) const { return textoDinero(Dinero::centavos(centavos)); }
    Q_INVOKABLE QString numero(qint64 milesimas) const { return textoCantidad(Cantidad::milesimas(milesimas)); }
    Q_INVOKABLE QVariant leerDinero(const QString &texto, bool negativos = false) const;
    Q_INVOKABLE QVariant leerNumero(const QString &texto, bool negativos = false) const;
    // The reason a text is refused, for the hint under a field; empty when it reads.
    Q_INVOKABLE QString motivo(const QString &texto, bool dinero, bool negativos = false) const;

};

} // namespace Varteko
