#include "Decimal.h"

#include <QLocale>

#include <charconv>
#include <cmath>
#include <limits>

namespace {
bool esCifra(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// Reads optional '-', digits, and optionally '.' with at least one digit. With
// `redondear`, decimals past the fourth round half away from zero; without,
// they make the text no amount. The whole amount must fit in ten-thousandths:
// what does not fit is refused, never wrapped.
std::optional<Decimal> leer(QStringView texto, bool redondear)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    bool negativo = false;
    if (i < n && texto[i] == u'-') {
        negativo = true;
        ++i;
    }
    // Accumulated in an unsigned magnitude with room for the minimum value.
    constexpr quint64 kLimite = quint64(std::numeric_limits<qint64>::max()) + 1;
    quint64 unidades = 0;
    qsizetype digitos = 0;
    for (; i < n && esCifra(texto[i]); ++i, ++digitos) {
        if (unidades > kLimite / 10)
            return std::nullopt;
        unidades = unidades * 10 + quint64(texto[i].unicode() - u'0');
        if (unidades > kLimite)
            return std::nullopt;
    }
    if (digitos == 0)
        return std::nullopt;
    if (unidades > kLimite / quint64(Decimal::kFactor))
        return std::nullopt;
    unidades *= quint64(Decimal::kFactor);
    if (i < n && texto[i] == u'.') {
        ++i;
        qsizetype decimales = 0;
        quint64 fraccion = 0;
        bool subir = false;
        for (; i < n && esCifra(texto[i]); ++i, ++decimales) {
            const int cifra = texto[i].unicode() - u'0';
            if (decimales < Decimal::kEscala) {
                fraccion = fraccion * 10 + quint64(cifra);
            } else if (!redondear) {
                return std::nullopt;
            } else if (decimales == Decimal::kEscala) {
                subir = cifra >= 5;
            }
        }
        if (decimales == 0)
            return std::nullopt;
        for (qsizetype k = decimales; k < Decimal::kEscala; ++k)
            fraccion *= 10;
        unidades += fraccion + (subir ? 1 : 0);
        if (unidades > kLimite)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    if (negativo)
        return Decimal::desdeUnidades(unidades == kLimite ? std::numeric_limits<qint64>::min() : -qint64(unidades));
    if (unidades == kLimite)
        return std::nullopt;
    return Decimal::desdeUnidades(qint64(unidades));
}
} // namespace

std::optional<Decimal> Decimal::desdeTexto(QStringView texto)
{
    return leer(texto, false);
}

std::optional<Decimal> Decimal::desdeTextoRedondeado(QStringView texto)
{
    return leer(texto, true);
}

std::optional<Decimal> Decimal::desdeDouble(double valor)
{
    if (!std::isfinite(valor))
        return std::nullopt;
    // The shortest decimal text that reads back as the same double, rounded
    // at the fourth decimal as written: 0.00005 is taken as the 5e-5 it was
    // written as, not as the binary value just below it.
    char texto[400];
    const auto [fin, error] = std::to_chars(texto, texto + sizeof texto, valor, std::chars_format::fixed);
    if (error != std::errc())
        return std::nullopt;
    return desdeTextoRedondeado(QString::fromLatin1(texto, fin - texto));
}

QString Decimal::aTexto() const
{
    const bool negativo = m_valor < 0;
    const quint64 absoluto = negativo ? quint64(-(m_valor + 1)) + 1 : quint64(m_valor);
    const quint64 entero = absoluto / kFactor;
    quint64 fraccion = absoluto % kFactor;
    QString dec = QStringLiteral("%1").arg(fraccion, kEscala, 10, QLatin1Char('0'));
    while (dec.size() > 2 && dec.endsWith(QLatin1Char('0')))
        dec.chop(1);
    return (negativo ? QStringLiteral("-") : QString()) + QString::number(entero) + QLatin1Char('.') + dec;
}

std::optional<Decimal> Decimal::multiplicar(Decimal o) const
{
    // Both factors are scaled by 10^4; the product is scaled by 10^8.
    const __int128 producto = __int128(m_valor) * __int128(o.m_valor);
    const __int128 mitad = kFactor / 2;
    const __int128 r = producto >= 0 ? (producto + mitad) / kFactor : (producto - mitad) / kFactor;
    if (r > std::numeric_limits<qint64>::max() || r < std::numeric_limits<qint64>::min())
        return std::nullopt;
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
    const quint64 redondeado = absoluto / divisor + ((absoluto % divisor) * 2 >= divisor ? 1 : 0);
    quint64 escala = 1;
    for (int i = 0; i < decimales; ++i)
        escala *= 10;
    QString numero = es.toString(qulonglong(redondeado / escala));
    if (decimales > 0)
        numero += es.decimalPoint() + QStringLiteral("%1").arg(redondeado % escala, decimales, 10, QLatin1Char('0'));
    // The locale's own currency pattern around the number; a negative amount
    // carries its sign in front ("-$10,500"; Qt's pattern would put it after the "$").
    static const QString kPositiva = es.toCurrencyString(qlonglong(1));
    QString plantilla = kPositiva;
    plantilla.replace(plantilla.lastIndexOf(QLatin1Char('1')), 1, numero);
    return negativo && redondeado != 0 ? QStringLiteral("-") + plantilla : plantilla;
}
