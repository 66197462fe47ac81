/*
 * Turns typed text and doubles into whole centavos or thousandths, and does the arithmetic that
 * could overflow or need rounding. Both desdeTexto readers share leerEscalado, with two decimal
 * places for money and three for quantities, and input that does not qualify gives an empty
 * optional instead of an approximate value. Sums come in two kinds: sumar reports a misfit as
 * none, while sumaExacta throws.
 */
#include "Dinero.h"

#include "ErrorTaller.h"

#include <QLocale>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Varteko {

const QLocale &localeMexico()
{
    static const QLocale l(QStringLiteral("es_MX"));
    return l;
}

namespace {

// Strict decimal text with at most `decimales` places, scaled to an integer.
std::optional<qint64> leerEscalado(QString texto, int decimales, qint64 maximo)
{
    texto.remove(QLatin1Char(','));
    // The limit of twelve digits keeps the whole part within what toLongLong can read.
    static const QRegularExpression re(QStringLiteral("^(-?)(\\d{1,12})(?:\\.(\\d+))?$"));
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    QString frac = m.captured(3);
    // Extra decimals are refused, not rounded: "1.005" is no amount of money but is a valid
    // quantity.
    if (frac.size() > decimales)
        return std::nullopt;
    // Padding on the right gives the digits their place value: with two places "1,234.5" has the
    // fraction "50", so the result is 1234 × 100 + 50 = 123450.
    frac = frac.leftJustified(decimales, QLatin1Char('0'));
    qint64 factor = 1;
    for (int i = 0; i < decimales; ++i)
        factor *= 10;
    const qint64 entero = m.captured(2).toLongLong();
    if (entero > maximo)
        return std::nullopt;
    qint64 v = entero * factor + (decimales ? frac.toLongLong() : 0);
    // The sign is captured apart from the digits because the whole part of "-0.50" is 0 and could
    // not carry it; the result is -50.
    return m.captured(1).isEmpty() ? v : -v;
}
} // namespace

std::optional<Dinero> Dinero::desdeDouble(double pesos)
{
    // Must come before the cast below, since converting NaN or a double out of range to an integer
    // is undefined.
    if (!std::isfinite(pesos) || std::fabs(pesos) > double(kMaxPesos))
        return std::nullopt;
    return centavos(qint64(std::round(pesos * 100.0)));
}

std::optional<Dinero> Dinero::desdeTexto(QString texto)
{
    texto.remove(QLatin1Char('$'));
    const auto v = leerEscalado(std::move(texto), 2, kMaxPesos);
    if (!v)
        return std::nullopt;
    return centavos(*v);
}

std::optional<Cantidad> Cantidad::desdeDouble(double valor)
{
    if (!std::isfinite(valor) || std::fabs(valor) > double(kMaxUnidades))
        return std::nullopt;
    return milesimas(qint64(std::round(valor * 1000.0)));
}

std::optional<Cantidad> Cantidad::desdeTexto(QString texto)
{
    const auto v = leerEscalado(std::move(texto), 3, kMaxUnidades);
    if (!v)
        return std::nullopt;
    return milesimas(*v);
}

Dinero importeLinea(Cantidad cantidad, Dinero unitario)
{
    // Both are bounded (1e6 units × 1e10 centavos × 1000 fits in 128 bits;
    // in 64 bits at 1e19 it does not), so the product is taken in __int128.
    const __int128 p = static_cast<__int128>(cantidad.enMilesimas()) * unitario.enCentavos();
    // Thousandths times centavos gives thousandths of a centavo, hence the division by 1000 with
    // 500 added for the half. For 1.5 units at 0.33, 1500 × 33 = 49500 becomes 50 centavos.
    // Negatives are rounded as positives and turned back, giving -50; adding 500 directly would
    // give -49.
    const __int128 q = p >= 0 ? (p + 500) / 1000 : -((-p + 500) / 1000);
    constexpr __int128 kMax = std::numeric_limits<qint64>::max();
    // The lower bound is -kMax instead of the smallest 64-bit value, which has no positive
    // counterpart and would overflow when negated.
    return Dinero::centavos(qint64(std::clamp<__int128>(q, -kMax, kMax)));
}

QString textoNoCabe()
{
    return QStringLiteral("Fuera de rango");
}

void rechazarSuma()
{
    throw ErrorTaller(QStringLiteral("La suma no cabe: pasa del máximo que el taller puede registrar. "
                                     "Revisa las cantidades y los importes."));
}

namespace {
template<typename T>
T sumaOError(T a, T b)
{
    const std::optional<T> r = a.sumar(b);
    // rechazarSuma never returns, so the value below is read only when there is one.
    if (!r)
        rechazarSuma();
    return *r;
}
} // namespace

Dinero sumaExacta(Dinero a, Dinero b)
{
    return sumaOError(a, b);
}

Cantidad sumaExacta(Cantidad a, Cantidad b)
{
    return sumaOError(a, b);
}

} // namespace Varteko
