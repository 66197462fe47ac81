/*
 * Reads, prints and multiplies amounts held as a whole count of ten-thousandths, so 1.5 is 15000
 * units. desdeTexto and desdeDouble answer bad input with an empty optional and build good values
 * through desdeUnidades. aTexto writes the plain form with a point, while textoMoneda rounds the
 * same units for display and sets them inside the locale's currency pattern.
 */
#include "Decimal.h"

#include <QLocale>

#include <cmath>
#include <limits>

std::optional<Decimal> Decimal::desdeTexto(QStringView texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    bool negativo = false;
    if (i < n && texto[i] == u'-') {
        negativo = true;
        ++i;
    }
    qint64 entero = 0;
    qsizetype digitos = 0;
    for (; i < n && texto[i].isDigit() && texto[i].unicode() < 128; ++i, ++digitos) {
        // Tested before multiplying, so entero * 10 itself cannot overflow.
        if (entero > (std::numeric_limits<qint64>::max() / kFactor) / 10)
            return std::nullopt;
        entero = entero * 10 + (texto[i].unicode() - u'0');
    }
    if (digitos == 0)
        return std::nullopt;
    qint64 fraccion = 0;
    if (i < n && texto[i] == u'.') {
        ++i;
        qsizetype decimales = 0;
        for (; i < n && texto[i].isDigit() && texto[i].unicode() < 128; ++i, ++decimales) {
            if (decimales >= kEscala)
                return std::nullopt;
            fraccion = fraccion * 10 + (texto[i].unicode() - u'0');
        }
        if (decimales == 0)
            return std::nullopt;
        // Pads to four places: in "1.5" the single decimal 5 becomes 5000, giving 15000 units.
        for (qsizetype k = decimales; k < kEscala; ++k)
            fraccion *= 10;
    }
    if (i != n)
        return std::nullopt;
    const qint64 valor = entero * kFactor + fraccion;
    return desdeUnidades(negativo ? -valor : valor);
}

std::optional<Decimal> Decimal::desdeDouble(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    const double escalado = std::round(valor * double(kFactor));
    // The bound lies below 2^63 (about 9.22e18), because casting a double outside the qint64 range
    // is undefined.
    if (std::fabs(escalado) >= 9.0e18)
        return std::nullopt;
    return desdeUnidades(qint64(escalado));
}

QString Decimal::aTexto() const
{
    const bool negativo = m_valor < 0;
    // Adding 1 before negating keeps the lowest qint64 from overflowing, as its magnitude does not
    // fit the signed type.
    const quint64 absoluto = negativo ? quint64(-(m_valor + 1)) + 1 : quint64(m_valor);
    const quint64 entero = absoluto / kFactor;
    quint64 fraccion = absoluto % kFactor;
    QString dec = QStringLiteral("%1").arg(fraccion, kEscala, 10, QLatin1Char('0'));
    // 1250 units give "1250", trimmed to "125"; stopping at two digits keeps whole amounts at
    // ".00".
    while (dec.size() > 2 && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(entero) + QLatin1Char('.') + dec;
}

Decimal Decimal::multiplicar(Decimal o) const
{
    // Both factors are scaled by 10^4; the product is scaled by 10^8.
    const __int128 producto = __int128(m_valor) * __int128(o.m_valor);
    const __int128 mitad = kFactor / 2;
    // Integer division truncates toward zero, so the half is added with the product's own sign.
    const __int128 r = producto >= 0 ? (producto + mitad) / kFactor : (producto - mitad) / kFactor;
    return desdeUnidades(qint64(r));
}

QString textoMoneda(Decimal monto, int decimales)
{
    static const QLocale es(QStringLiteral("es_MX"));
    decimales = qBound(0, decimales, Decimal::kEscala);
    const qint64 unidades = monto.unidades();
    const bool negativo = unidades < 0;
    const quint64 absoluto = negativo ? quint64(0) - quint64(unidades) : quint64(unidades);
    quint64 divisor = 1;
    for (int i = decimales; i < Decimal::kEscala; ++i)
        divisor *= 10;
    // 1234.5678 at two places: 12345678 / 100 leaves 78, and 156 >= 100 rounds 123456 up to
    // 123457.
    const quint64 redondeado = absoluto / divisor + ((absoluto % divisor) * 2 >= divisor ? 1 : 0);
    quint64 escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    QString numero = es.toString(qulonglong(redondeado / escala));
    if (decimales > 0)
        numero += es.decimalPoint() + QStringLiteral("%1").arg(redondeado % escala, decimales, 10, QLatin1Char('0'));
    // The locale's own currency pattern around the number.
    static const QString kPositiva = es.toCurrencyString(qlonglong(1));
    static const QString kNegativa = es.toCurrencyString(qlonglong(-1));
    // An amount such as -0.001 rounds to 0 at two places and takes the positive pattern, so no
    // negative zero appears.
    QString plantilla = negativo && redondeado != 0 ? kNegativa : kPositiva;
    // The sample amount's digit 1 marks where the number goes, whichever side the symbol is on.
    plantilla.replace(plantilla.lastIndexOf(QLatin1Char('1')), 1, numero);
    return plantilla;
}
