#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>
#include <stdexcept>

// Exact decimal for money: a 64-bit count of ten-thousandths. Totals are
// added up here, never in double.
class Decimal
{
public:
    static constexpr int kEscala = 4;
    static constexpr qint64 kFactor = 10000;

    constexpr Decimal() = default;
    static constexpr Decimal desdeUnidades(qint64 diezmilesimos)
    {
        Decimal d;
        d.m_valor = diezmilesimos;
        return d;
    }
    // A whole amount, for the constants of the program and of its tests (one
    // that does not fit does not compile, and at run time throws).
    static constexpr Decimal desdeEntero(qint64 entero)
    {
        const std::optional<Decimal> d = desdeUnidades(entero).porEntero(kFactor);
        if (!d)
            throw std::overflow_error("Decimal::desdeEntero");
        return *d;
    }

    // Strict reading of wire text: optional '-', digits, optional '.' and up to
    // four decimals. No spaces, no exponent, no "inf"/"nan"; an amount that
    // does not fit is no amount (never wrapped).
    static std::optional<Decimal> desdeTexto(QStringView texto);
    // The same grammar with any number of decimals, rounded half away from
    // zero to four: a price text that reads as a decimal number.
    static std::optional<Decimal> desdeTextoRedondeado(QStringView texto);
    // Reading of a JSON number: its shortest decimal text, rounded half away
    // from zero to four decimals; non-finite values and values that do not
    // fit are refused.
    static std::optional<Decimal> desdeDouble(double valor);

    // Canonical text: at least two decimals, more only when they are not zero
    // ("350000.00", "0.125").
    QString aTexto() const;
    double aDouble() const { return double(m_valor) / double(kFactor); }
    qint64 unidades() const { return m_valor; }

    // Sums, differences, negation and products by a whole quantity (units,
    // pieces) are checked: a result that does not fit is no amount, never a
    // wrapped one, as with the readers above.
    constexpr std::optional<Decimal> sumar(Decimal o) const
    {
        qint64 r = 0;
        if (__builtin_add_overflow(m_valor, o.m_valor, &r))
            return std::nullopt;
        return desdeUnidades(r);
    }
    constexpr std::optional<Decimal> restar(Decimal o) const
    {
        qint64 r = 0;
        if (__builtin_sub_overflow(m_valor, o.m_valor, &r))
            return std::nullopt;
        return desdeUnidades(r);
    }
    constexpr std::optional<Decimal> negado() const { return Decimal().restar(*this); }
    constexpr std::optional<Decimal> porEntero(qint64 n) const
    {
        qint64 r = 0;
        if (__builtin_mul_overflow(m_valor, n, &r))
            return std::nullopt;
        return desdeUnidades(r);
    }
    // Multiplication by another decimal (hours × rate), rounded half away from
    // zero; none when the product does not fit.
    std::optional<Decimal> multiplicar(Decimal o) const;

    constexpr auto operator<=>(const Decimal &) const = default;
    constexpr bool esCero() const { return m_valor == 0; }

private:
    qint64 m_valor = 0;
};

// Money as Mexican staff read it: the es_MX currency pattern around the exact
// amount rounded half away from zero to `decimales` places ("$289,900.00").
QString textoMoneda(Decimal monto, int decimales = 2);
