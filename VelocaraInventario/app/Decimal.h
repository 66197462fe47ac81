#pragma once

#include <QString>
#include <QtGlobal>
#include <compare>
#include <optional>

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
    static constexpr Decimal desdeEntero(qint64 entero) { return desdeUnidades(entero * kFactor); }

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

    constexpr Decimal operator+(Decimal o) const { return desdeUnidades(m_valor + o.m_valor); }
    constexpr Decimal operator-(Decimal o) const { return desdeUnidades(m_valor - o.m_valor); }
    constexpr Decimal operator-() const { return desdeUnidades(-m_valor); }
    Decimal &operator+=(Decimal o)
    {
        m_valor += o.m_valor;
        return *this;
    }
    Decimal &operator-=(Decimal o)
    {
        m_valor -= o.m_valor;
        return *this;
    }
    // Multiplication by a whole quantity (units, pieces).
    constexpr Decimal operator*(qint64 n) const { return desdeUnidades(m_valor * n); }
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
