#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>
#include <optional>

class QLocale;

namespace Varteko {

// The largest amount (whole pesos) and quantity (units) the workshop takes.
inline constexpr qint64 kMaxPesos = 100'000'000;
inline constexpr qint64 kMaxUnidades = 1'000'000;

// The locale of the workshop's figures and dates (es_MX).
const QLocale &localeMexico();

// a + b, or none when it does not fit in 64 bits.
constexpr std::optional<qint64> sumaSinDesborde(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return std::nullopt;
    return r;
}

// Exact amounts of the workshop: money in whole centavos, quantities and hours
// in thousandths. A line's amount (quantity × unit price) is rounded once,
// half away from zero, to the centavo; totals add those lines exactly.
class Dinero
{
public:
    constexpr Dinero() = default;
    static constexpr Dinero centavos(qint64 c)
    {
        Dinero d;
        d.m_c = c;
        return d;
    }
    static constexpr Dinero pesos(qint64 p) { return centavos(p * 100); }
    // A typed or stored amount: refuses non-finite values, more than 100
    // million pesos either way, and rounds half away from zero to the centavo.
    static std::optional<Dinero> desdeDouble(double pesos);
    // A typed amount: "1,234.50", "$850", "-3"; "," and "$" are dropped;
    // at most two decimals; no spaces, exponents, "inf" or "nan".
    static std::optional<Dinero> desdeTexto(QString texto);

    constexpr qint64 enCentavos() const { return m_c; }
    double aDouble() const { return double(m_c) / 100.0; }

    // Sums are checked, as the dealership's Decimal does: a sum that does not
    // fit is no amount, never a wrapped one (there is no unchecked `+`).
    constexpr std::optional<Dinero> sumar(Dinero o) const
    {
        const std::optional<qint64> r = sumaSinDesborde(m_c, o.m_c);
        return r ? std::optional(centavos(*r)) : std::nullopt;
    }
    constexpr Dinero operator-(Dinero o) const { return centavos(m_c - o.m_c); }
    constexpr Dinero operator-() const { return centavos(-m_c); }
    constexpr auto operator<=>(const Dinero &) const = default;

private:
    qint64 m_c = 0;
};

class Cantidad
{
public:
    constexpr Cantidad() = default;
    static constexpr Cantidad milesimas(qint64 m)
    {
        Cantidad c;
        c.m_m = m;
        return c;
    }
    static constexpr Cantidad unidades(qint64 u) { return milesimas(u * 1000); }
    // Refuses non-finite values and anything beyond one million units either way.
    static std::optional<Cantidad> desdeDouble(double valor);
    static std::optional<Cantidad> desdeTexto(QString texto);

    constexpr qint64 enMilesimas() const { return m_m; }
    double aDouble() const { return double(m_m) / 1000.0; }
    // Whole units toward zero.
    constexpr qint64 truncada() const { return m_m / 1000; }

    constexpr std::optional<Cantidad> sumar(Cantidad o) const
    {
        const std::optional<qint64> r = sumaSinDesborde(m_m, o.m_m);
        return r ? std::optional(milesimas(*r)) : std::nullopt;
    }
    constexpr Cantidad operator-(Cantidad o) const { return milesimas(m_m - o.m_m); }
    constexpr Cantidad operator-() const { return milesimas(-m_m); }
    constexpr auto operator<=>(const Cantidad &) const = default;

private:
    qint64 m_m = 0;
};

// quantity × unit price, rounded once half away from zero to the centavo.
// The readers bound both factors, so a line always fits; values beyond them
// (a damaged store) are clamped to the largest amount rather than wrapped.
Dinero importeLinea(Cantidad cantidad, Dinero unitario);

// A running total: adds `valor` to `total`; once a sum did not fit the total
// stays none (shown as textoNoCabe(), refused where it would be stored).
template<typename T>
void acumular(std::optional<T> &total, T valor)
{
    if (total)
        total = total->sumar(valor);
}
// A sum that must fit to go on (stock on hand, a payment): throws ErrorTaller
// with a sentence that says so when it does not.
[[noreturn]] void rechazarSuma();
Dinero sumaExacta(Dinero a, Dinero b);
Cantidad sumaExacta(Cantidad a, Cantidad b);
// What the screens show for a total that does not fit.
QString textoNoCabe();

} // namespace Varteko
