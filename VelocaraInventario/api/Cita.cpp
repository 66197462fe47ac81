/*
 * Implements the day, time and link helpers behind the appointment records. Two notions of a day
 * live side by side: formatoDiaLocal and tituloDia work on the UTC date, while claveDia uses this
 * computer's time zone. A value made for one must not be fed to the other without thought, since
 * near midnight the two dates differ.
 */
#include "Cita.h"

#include <QLocale>
#include <QTimeZone>

#include <limits>

QString idTipoCita(TipoCita tipo)
{
    return kTablaTipoCita.codigo(tipo);
}

QList<TipoCita> todosLosTiposCita()
{
    // Kept by hand apart from kTablaTipoCita: a new kind has to be added in both places.
    return {TipoCita::taller, TipoCita::detallado, TipoCita::lavado, TipoCita::consignacion};
}

std::optional<QUrl> Cita::urlWhatsApp() const
{
    if (!consigna || !consigna->whatsappUrl || consigna->whatsappUrl->isEmpty())
        return std::nullopt;
    // StrictMode makes a malformed link invalid, where the default tolerant parsing would try to
    // repair it.
    const QUrl url(*consigna->whatsappUrl, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

QString formatoInicioISO(const QDateTime &instante)
{
    return codec::fechaIsoMilisegundos(instante);
}

namespace formatoDiaLocal {
std::optional<QDateTime> leer(QStringView texto)
{
    const QDate dia = QDate::fromString(texto.toString(), QStringLiteral("yyyy-MM-dd"));
    if (!dia.isValid())
        return std::nullopt;
    return QDateTime(dia, QTime(0, 0), QTimeZone::utc());
}

QString escribir(const QDateTime &dia)
{
    return dia.toUTC().date().toString(QStringLiteral("yyyy-MM-dd"));
}
} // namespace formatoDiaLocal

namespace {
// A whole decimal number: an optional sign and ASCII digits, nothing else.
std::optional<qint64> enteroEstricto(QStringView t)
{
    qsizetype i = 0;
    bool negativo = false;
    if (!t.isEmpty() && (t[0] == u'+' || t[0] == u'-')) {
        negativo = t[0] == u'-';
        i = 1;
    }
    // Reached with an empty text or a lone sign: there are no digits to read.
    if (i == t.size())
        return std::nullopt;
    // Accumulated negatively so that the smallest 64-bit value still reads.
    qint64 n = 0;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // "16" goes 0, -1, -16 and is negated at the end; a step that leaves the 64-bit range
        // gives no number instead of wrapping.
        if (__builtin_mul_overflow(n, 10, &n) || __builtin_sub_overflow(n, qint64(c - u'0'), &n))
            return std::nullopt;
    }
    if (negativo)
        return n;
    // The smallest value has no positive counterpart, so 9223372036854775808 without a minus is
    // refused before the negation could overflow.
    if (n == std::numeric_limits<qint64>::min())
        return std::nullopt;
    return -n;
}
} // namespace

QString horaAmPm(const QString &hora)
{
    const QStringList piezas = hora.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    if (piezas.size() != 2)
        return hora;
    const auto h = enteroEstricto(piezas[0]);
    if (!h)
        return hora;
    // 16 gives 4 and 9 stays 9; 0 and 12 both leave 0, shown as 12, and the test on the full hour
    // below then picks "a. m." or "p. m.".
    qint64 mostrada = *h % 12; // keeps the sign of h
    if (mostrada == 0)
        mostrada = 12;
    return QString::number(mostrada) + QLatin1Char(':') + piezas[1]
        + (*h < 12 ? QStringLiteral(" a. m.") : QStringLiteral(" p. m."));
}

QString tituloDia(const QDateTime &dia)
{
    // Weekday, day of month and month name in the words and order of Spanish (Mexico).
    static const QLocale mexico(QLocale::Spanish, QLocale::Mexico);
    // Expects a day at midnight UTC, as leer returns it. Local midnight of 14 March at UTC+1 is
    // still 13 March in UTC and would be titled as the 13th.
    QString texto = mexico.toString(dia.toUTC().date(), QStringLiteral("dddd, d 'de' MMMM"));
    if (!texto.isEmpty())
        texto[0] = texto[0].toUpper();
    return texto;
}

QString claveDia(const QDateTime &instante)
{
    // At UTC-6, 02:00 UTC on 15 March gives "2025-03-14". An invalid instant gives "0000-00-00".
    const QDate dia = instante.toLocalTime().date();
    return QString::asprintf("%04d-%02d-%02d", dia.isValid() ? dia.year() : 0, dia.isValid() ? dia.month() : 0,
                             dia.isValid() ? dia.day() : 0);
}
