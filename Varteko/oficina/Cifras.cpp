/*
 * Reads typed amounts into scaled integers and writes them back, with no floating point on the
 * way. leer() validates both money (two places) and quantities (three) and names the cause of a
 * refusal; the public readers reduce that cause to an empty optional, and motivo() repeats the
 * same read to put it into words. escalado() goes the other way and leaves the sign to its
 * callers.
 */
#include "Cifras.h"

#include "Dinero.h"

#include <QLocale>
#include <QRegularExpression>

namespace Varteko {

namespace {

// When several causes apply, the order of the checks in leer() picks the one reported: too many
// decimals comes before too large, and too large before negative.
enum class Falla { ninguna, vacio, ilegible, decimales, grande, negativo };

struct Lectura
{
    Falla falla = Falla::ninguna;
    // Meaningful only when falla is ninguna; a refusal leaves 0 here, the same as a typed zero.
    qint64 valor = 0;
};

// The common reader: `decimales` places at most, scaled to an integer.
Lectura leer(QString texto, int decimales, qint64 maximoEntero, bool conPesos, bool negativos)
{
    // Folding comes first because the pattern's \d matches plain digits only. The typographic
    // minus has no compatibility form, so it needs its own replacement.
    texto = texto.normalized(QString::NormalizationForm_KC);
    texto.replace(QChar(0x2212), QLatin1Char('-')); // the typographic minus
    texto = texto.trimmed();
    if (texto.isEmpty())
        return {Falla::vacio};
    // An optional "MXN" at either end, a minus and a "$" in either order, the
    // number (plain or grouped by threes) and its decimals. Spaces between the
    // marks only; none inside the number.
    static const QRegularExpression re(
        QStringLiteral("^(?:MXN\\s*)?(-?)\\s*(\\$?)\\s*(-?)\\s*(\\d{1,3}(?:,\\d{3})+|\\d+)?(?:\\.(\\d*))?\\s*(?:MXN)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto m = re.match(texto);
    if (!m.hasMatch())
        return {Falla::ilegible};
    const bool dosSignos = !m.captured(1).isEmpty() && !m.captured(3).isEmpty();
    const bool conSigno = !m.captured(1).isEmpty() || !m.captured(3).isEmpty();
    // A lone "MXN" both starts and ends with the mark; the length test keeps it from counting as
    // two, and it is refused below for having no digits.
    const bool mxnDoble = texto.startsWith(QLatin1String("MXN"), Qt::CaseInsensitive)
                          && texto.endsWith(QLatin1String("MXN"), Qt::CaseInsensitive) && texto.size() > 3;
    QString entero = m.captured(4);
    const QString fraccion = m.captured(5);
    // The pattern lets both parts of the number be missing, so "." or "$" alone is stopped here,
    // while ".5" and "5." go on.
    if (dosSignos || mxnDoble || (entero.isEmpty() && fraccion.isEmpty())
        || (!conPesos && (!m.captured(2).isEmpty() || texto.contains(QLatin1String("MXN"), Qt::CaseInsensitive))))
        return {Falla::ilegible};
    if (fraccion.size() > decimales)
        return {Falla::decimales};
    entero.remove(QLatin1Char(','));
    // Twelve digits always fit a qint64, so toLongLong() below cannot overflow. Leading zeros
    // count towards the limit.
    if (entero.size() > 12)
        return {Falla::grande};
    qint64 v = entero.isEmpty() ? 0 : entero.toLongLong();
    if (v > maximoEntero)
        return {Falla::grande};
    qint64 factor = 1;
    for (int i = 0; i < decimales; ++i)
        factor *= 10;
    // The fraction is padded on its right: "1234.5" with two places gives 1234 * 100 + 50 =
    // 123450.
    v = v * factor + (decimales ? fraccion.leftJustified(decimales, QLatin1Char('0')).toLongLong() : 0);
    // A whole part equal to the limit passed the earlier check, but a fraction can still carry it
    // over.
    if (v > maximoEntero * factor)
        return {Falla::grande};
    // "-0" is read as zero even where negatives are refused.
    if (conSigno && v != 0) {
        if (!negativos)
            return {Falla::negativo};
        v = -v;
    }
    return {Falla::ninguna, v};
}

// Whole part grouped by es_MX, then the fraction with `decimales` digits.
QString escalado(qint64 v, int decimales, bool recortar)
{
    qint64 factor = 1;
    for (int i = 0; i < decimales; ++i)
        factor *= 10;
    const qint64 a = v < 0 ? -v : v;
    QString t = localeMexico().toString(a / factor);
    // Padding on the left keeps the places: 105 centavos leaves 5, written "05", or $1.05 would
    // read as 1.5.
    QString f = QString::number(a % factor).rightJustified(decimales, QLatin1Char('0'));
    // 1250500 thousandths has the fraction "500", cut to "5"; a fraction of "000" is cut to
    // nothing and the point goes with it.
    if (recortar)
        while (f.endsWith(QLatin1Char('0')))
            f.chop(1);
    if (!f.isEmpty())
        t += QLatin1Char('.') + f;
    return t;
}
} // namespace

std::optional<Dinero> leerDinero(const QString &texto, bool negativos)
{
    const Lectura l = leer(texto, 2, kMaxPesos, true, negativos);
    if (l.falla != Falla::ninguna)
        return std::nullopt;
    return Dinero::centavos(l.valor);
}

std::optional<Cantidad> leerCantidad(const QString &texto, bool negativos)
{
    const Lectura l = leer(texto, 3, kMaxUnidades, false, negativos);
    if (l.falla != Falla::ninguna)
        return std::nullopt;
    return Cantidad::milesimas(l.valor);
}

QString textoDinero(Dinero d)
{
    const QString cifra = escalado(d.enCentavos(), 2, false);
    // The sign comes from the whole amount, since -50 centavos has 0 whole pesos: "-$0.50".
    return (d.enCentavos() < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + cifra;
}

QString textoDinero(std::optional<Dinero> d)
{
    return d ? textoDinero(*d) : textoNoCabe();
}

QString textoCantidad(Cantidad c)
{
    const QString cifra = escalado(c.enMilesimas(), 3, true);
    return c.enMilesimas() < 0 ? QLatin1Char('-') + cifra : cifra;
}

QVariant Cifras::leerDinero(const QString &texto, bool negativos) const
{
    // Without the qualifier the name would find this method itself, not the free function.
    const auto d = Varteko::leerDinero(texto, negativos);
    return d ? QVariant(d->enCentavos()) : QVariant();
}

QVariant Cifras::leerNumero(const QString &texto, bool negativos) const
{
    const auto c = Varteko::leerCantidad(texto, negativos);
    return c ? QVariant(c->enMilesimas()) : QVariant();
}

QString Cifras::motivo(const QString &texto, bool dinero, bool negativos) const
{
    // The places and limits must match those of leerDinero() and leerCantidad(), or the hint would
    // contradict the reader.
    const Lectura l = dinero ? leer(texto, 2, kMaxPesos, true, negativos) : leer(texto, 3, kMaxUnidades, false, negativos);
    switch (l.falla) {
    case Falla::ninguna:
        return {};
    case Falla::vacio:
        return QStringLiteral("Escribe una cifra.");
    case Falla::ilegible:
        return dinero ? QStringLiteral("Escribe un importe como $1,234.50.") : QStringLiteral("Escribe una cifra como 1,250.5.");
    case Falla::decimales:
        return dinero ? QStringLiteral("Usa a lo más dos decimales.") : QStringLiteral("Usa a lo más tres decimales.");
    case Falla::grande:
        return QStringLiteral("La cifra es demasiado grande.");
    case Falla::negativo:
        return QStringLiteral("No se aceptan cifras negativas.");
    }
    return {};
}

} // namespace Varteko
