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
//
// What both share: a whole count of their smallest part, with checked sums,
// differences and comparisons (a `T` only meets another `T`).
template<typename T>
class CifraExacta
{
public:
    // Sums are checked, as the dealership's Decimal does: a sum that does not
    // fit is no amount, never a wrapped one (there is no unchecked `+`).
    constexpr std::optional<T> sumar(T o) const
    {
        const std::optional<qint64> r = sumaSinDesborde(m_n, o.m_n);
        return r ? std::optional(de(*r)) : std::nullopt;
    }
    constexpr T operator-(T o) const { return de(m_n - o.m_n); }
    constexpr T operator-() const { return de(-m_n); }
    constexpr auto operator<=>(const CifraExacta &) const = default;

protected:
    constexpr CifraExacta() = default;
    static constexpr T de(qint64 n)
    {
        T t;
        static_cast<CifraExacta &>(t).m_n = n;
        return t;
    }

    qint64 m_n = 0;
};

class Dinero : public CifraExacta<Dinero>
{
public:
    constexpr Dinero() = default;
    static constexpr Dinero centavos(qint64 c) { return de(c); }
    static constexpr Dinero pesos(qint64 p) { return centavos(p * 100); }
    // A typed or stored amount: refuses non-finite values, more than 100
    // million pesos either way, and rounds half away from zero to the centavo.
    static std::optional<Dinero> desdeDouble(double pesos);
    // A typed amount: "1,234.50", "$850", "-3"; "," and "$" are dropped;
    // at most two decimals; no spaces, exponents, "inf" or "nan".
    static std::optional<Dinero> desdeTexto(QString texto);

    constexpr qint64 enCentavos() const { return m_n; }
    double aDouble() const { return double(m_n) / 100.0; }
};

class Cantidad : public CifraExacta<Cantidad>
{
public:
    constexpr Cantidad() = default;
    static constexpr Cantidad milesimas(qint64 m) { return de(m); }
    static constexpr Cantidad unidades(qint64 u) { return milesimas(u * 1000); }
    // Refuses non-finite values and anything beyond one million units either way.
    static std::optional<Cantidad> desdeDouble(double valor);
    static std::optional<Cantidad> desdeTexto(QString texto);

    constexpr qint64 enMilesimas() const { return m_n; }
    double aDouble() const { return double(m_n) / 1000.0; }
    // Whole units toward zero.
    constexpr qint64 truncada() const { return m_n / 1000; }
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
