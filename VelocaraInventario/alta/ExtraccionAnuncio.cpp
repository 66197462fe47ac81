/*
 * Fills a DatosExtraidosAnuncio from an ad's text with regular expressions and keyword tables. The
 * entry point normalises the text first, because the line rules split on "\n", and then runs each
 * rule over that same text. No rule reads what another one found, so a missing figure leaves just
 * its own field empty. Mileage and prices pass through one number reader that decides whether a
 * comma or a point is the decimal mark. The compiled patterns are shared and read-only.
 */
#include "ExtraccionAnuncio.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Unicode properties make "\b" treat accented letters as part of a word and "\d" match digits of
// other scripts. The pattern must end in a null character, since fromUtf16 gets no length.
QRegularExpression compilar(const char16_t *patron, bool sinMayusculas = true)
{
    QRegularExpression::PatternOptions opciones = QRegularExpression::UseUnicodePropertiesOption;
    if (sinMayusculas)
        opciones |= QRegularExpression::CaseInsensitiveOption;
    QRegularExpression r(QString::fromUtf16(patron), opciones);
    // Compiles the pattern now instead of during its first matches.
    r.optimize();
    return r;
}

// A keyword table: the first row whose pattern is found gives its label.
struct FilaTabla
{
    QRegularExpression patron;
    QString etiqueta;
};

struct Expresiones
{
    // The word boundaries keep a longer run such as 120150 from giving 2015 as the year.
    QRegularExpression anio = compilar(u"\\b(19\\d{2}|20\\d{2})\\b");
    // A start inside a run of digits can only repeat what the run's first
    // digit found, so those starts are skipped; the possessive run cannot give
    // back a character that "\s" or "mil"/"km" would take.
    QRegularExpression kmMil = compilar(u"(?<!\\d)(\\d[\\d,\\.]*+)\\s*mil\\s*(?:km|kms|kilómetros)");
    QRegularExpression km = compilar(u"(?<!\\d)(\\d[\\d,\\.]*+)\\s*(?:km|kms|kilómetros)");
    // Matches a whole line such as "85,000", but neither "85000" nor "1,250,000".
    QRegularExpression lineaNumero = compilar(u"^\\d{1,3}([,\\.]\\d{3})$", false);
    QRegularExpression precioOmitido =
        compilar(u"sonido|accesorios|invertid|inversi[oó]n|mensual|enganche|apartado|comisi[oó]n|seguro|gasto");
    QRegularExpression montoDolar = compilar(u"\\$\\s*([\\d,\\.]+)");
    // Needs no "$" but does need thousands groups: "precio: 185,000" gives "185,000", while
    // "precio 185000" gives nothing.
    QRegularExpression montoPalabra = compilar(u"(?:precio|remate|oferta)[^\\d\\n]{0,15}(\\d{1,3}(?:[,\\.]\\d{3})+)");
    // An amount between tildes, the chat notation for struck-through text, as in "~$250,000~".
    QRegularExpression tachado = compilar(u"~\\s*\\$\\s*[\\d,\\.]+\\s*~", false);
    QRegularExpression remate = compilar(u"remate|nuevo\\s*precio|[uú]ltim[oa]|rebaja");
    QRegularExpression cilindros = compilar(u"\\b([2-9])\\s*cil(?:indros)?\\b");
    // The lazy gap takes the nearest figure within twenty characters of "motor", so "motor 1,6"
    // captures "1,6" even without an "L".
    QRegularExpression motor = compilar(u"motor[^\\n]{0,20}?([1-9][.,][0-9])\\s*[lL]?");
    QRegularExpression litros = compilar(u"\\b([1-9]\\.[0-9])\\s*[lL]\\b");
    QRegularExpression factura = compilar(u"factura\\s+(?:de\\s+)?(agencia|seminuevos|empresa|importado)");

    // Row order matters: the specific kinds come before "automática", so "automática CVT" gives
    // "CVT".
    QList<FilaTabla> transmisiones{
        {compilar(u"\\bcvt\\b"), QStringLiteral("CVT")},
        {compilar(u"\\b(dsg|dct)\\b"), QStringLiteral("Doble embrague")},
        {compilar(u"\\bautom[aá]tic[oa]?\\b"), QStringLiteral("Automática")},
        {compilar(u"\\best[aá]ndar\\b"), QStringLiteral("Manual")},
        {compilar(u"\\bstd\\b"), QStringLiteral("Manual")},
        {compilar(u"\\bmanual\\b"), QStringLiteral("Manual")},
    };
    // "Eléctrico" needs "100%", "totalmente" or a vehicle word before it, so "vidrios eléctricos"
    // gives no fuel. "Híbrido" comes first, so a hybrid ad that mentions its "motor eléctrico" is
    // still a hybrid.
    QList<FilaTabla> combustibles{
        {compilar(u"\\bh[ií]brido\\b"), QStringLiteral("Híbrido")},
        {compilar(u"\\bdi[eé]sel\\b"), QStringLiteral("Diesel")},
        {compilar(u"100\\s?%\\s*el[eé]ctric[oa]|totalmente\\s+el[eé]ctric[oa]|"
                  u"(?:veh[ií]culo|auto|carro|motor)\\s+el[eé]ctric[oa]"),
         QStringLiteral("Eléctrico")},
        {compilar(u"\\bgas\\s*lp\\b"), QStringLiteral("Gas")},
    };
    QList<FilaTabla> carrocerias{
        {compilar(u"\\bhatchback\\b"), QStringLiteral("Hatchback")},
        {compilar(u"\\bsed[aá]n\\b"), QStringLiteral("Sedán")},
        {compilar(u"\\bsuv\\b"), QStringLiteral("SUV")},
        {compilar(u"\\bpick\\s*up\\b"), QStringLiteral("Pickup")},
        {compilar(u"\\bvan\\b"), QStringLiteral("Van")},
        {compilar(u"\\bcoup[eé]\\b"), QStringLiteral("Coupé")},
        {compilar(u"\\bconvertible\\b"), QStringLiteral("Convertible")},
    };
};

const Expresiones &expresiones()
{
    // Built on the first call; C++ makes that initialisation happen once even if threads race to
    // it.
    static const Expresiones e;
    return e;
}

bool esEspacioHorizontal(QChar c)
{
    // QChar::isSpace also accepts line breaks, so they are ruled out by hand before it is asked.
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x85:
    case 0x2028:
    case 0x2029:
        return false;
    default:
        return c.isSpace();
    }
}

// The result is a view into the caller's text and is valid only as long as that text.
QStringView recortarHorizontal(QStringView t)
{
    qsizetype i = 0;
    qsizetype f = t.size();
    while (i < f && esEspacioHorizontal(t[i]))
        ++i;
    while (f > i && esEspacioHorizontal(t[f - 1]))
        --f;
    return t.mid(i, f - i);
}

// Group 1 of the first match, or none when it did not match or captured nothing.
std::optional<QString> grupo1(const QRegularExpression &r, const QString &texto)
{
    const auto m = r.match(texto);
    if (!m.hasMatch() || m.capturedLength(1) <= 0)
        return std::nullopt;
    return m.captured(1);
}

std::optional<QString> primeraFila(const QList<FilaTabla> &tabla, const QString &texto)
{
    for (const FilaTabla &fila : tabla)
        if (fila.patron.match(texto).hasMatch())
            return fila.etiqueta;
    return std::nullopt;
}

// Decimal digits of any script as ASCII; none when another character appears.
std::optional<qint64> enteroDeDigitos(QStringView t)
{
    // Eighteen digits at most: even 999999999999999999 fits in qint64, so the loop below cannot
    // overflow.
    if (t.isEmpty() || t.size() > 18)
        return std::nullopt;
    qint64 v = 0;
    for (QChar c : t) {
        const int d = c.digitValue();
        if (d < 0)
            return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// Casting a double outside the integer's range is undefined behaviour, so the limits are tested
// before the cast. The fraction is dropped, not rounded: 85999.9 gives 85999.
std::optional<qint64> enteroTruncado(double v)
{
    if (!std::isfinite(v))
        return std::nullopt;
    const double t = std::trunc(v);
    // Values at or beyond 2^63 do not fit.
    if (t >= 9223372036854775808.0 || t < -9223372036854775808.0)
        return std::nullopt;
    return static_cast<qint64>(t);
}

// The views point into texto, which must outlive them. A line holding only spaces is kept.
QList<QStringView> lineasNoVacias(const QString &texto)
{
    QList<QStringView> lineas;
    for (QStringView linea : QStringView(texto).split(u'\n', Qt::SkipEmptyParts))
        lineas.append(linea);
    return lineas;
}

} // namespace

namespace anuncio {

QString normalizar(QStringView texto)
{
    QString t = texto.left(kLimiteCaracteres).toString();
    // Only the line ends: CR LF, then a lone CR. Nothing else is folded, so
    // the rules find exactly what the ad spells (styled letters, full-width
    // digits or invisible characters stay as they are).
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Must follow the pair's replacement; the other way round each CR LF would become two line
    // ends.
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

std::optional<double> leerNumero(QStringView entrada)
{
    const QStringView recortado = recortarHorizontal(entrada);
    if (recortado.isEmpty())
        return std::nullopt;
    QString t = recortado.toString();
    const bool coma = t.contains(QLatin1Char(','));
    const bool punto = t.contains(QLatin1Char('.'));
    if (coma && punto) {
        // With both marks present, the last one is the decimal: "1.234,56" and "1,234.56" both
        // become 1234.56.
        if (t.lastIndexOf(QLatin1Char('.')) < t.lastIndexOf(QLatin1Char(','))) {
            t.remove(QLatin1Char('.'));
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        } else {
            t.remove(QLatin1Char(','));
        }
    } else if (coma) {
        // With commas only, one or two characters after the last comma mean decimals: "12,5" gives
        // 12.5 and "250,000" gives 250000.
        const QStringList piezas = t.split(QLatin1Char(','), Qt::SkipEmptyParts);
        if (!piezas.isEmpty() && (piezas.last().size() == 1 || piezas.last().size() == 2))
            t.replace(QLatin1Char(','), QLatin1Char('.'));
        else
            t.remove(QLatin1Char(','));
    } else if (punto) {
        const QStringList piezas = t.split(QLatin1Char('.'), Qt::SkipEmptyParts);
        // With points only, three characters after the last one mean thousands: "250.000" gives
        // 250000, while "2.5" keeps its point.
        if (!piezas.isEmpty() && piezas.last().size() == 3)
            t.remove(QLatin1Char('.'));
    }
    // Digits (of any script), at most one point, at least one digit; an
    // optional leading sign. Nothing else: no exponent, "inf" or spaces.
    QByteArray ascii;
    ascii.reserve(t.size());
    bool hayDigito = false;
    bool hayPunto = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const QChar c = t[i];
        const int d = c.digitValue();
        if (d >= 0 && c.category() == QChar::Number_DecimalDigit) {
            ascii.append(char('0' + d));
            hayDigito = true;
        } else if (c == u'.' && !hayPunto) {
            ascii.append('.');
            hayPunto = true;
        } else if ((c == u'+' || c == u'-') && i == 0) {
            ascii.append(char(c.unicode()));
        } else {
            return std::nullopt;
        }
    }
    if (!hayDigito)
        return std::nullopt;
    bool ok = false;
    const double v = ascii.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Tries three rules from the most explicit to the least: a figure with "mil km", one with "km",
// and a number alone on its line.
void extraerKilometraje(const QString &texto, DatosExtraidosAnuncio &datos)
{
    const Expresiones &e = expresiones();
    if (const auto g = grupo1(e.kmMil, texto)) {
        // "85 mil km" captures "85" and gives 85000.
        if (const auto n = leerNumero(*g))
            datos.km = enteroTruncado(*n * 1000.0);
        return;
    }
    if (const auto g = grupo1(e.km, texto)) {
        if (const auto n = leerNumero(*g)) {
            datos.km = enteroTruncado(*n);
            return;
        }
    }
    for (QStringView linea : lineasNoVacias(texto)) {
        const QString recortada = recortarHorizontal(linea).toString();
        if (!e.lineaNumero.match(recortada).hasMatch())
            continue;
        const auto n = leerNumero(recortada);
        // A bare number names no unit, so only 1,000 to 400,000 counts as mileage; a line with
        // "850.000" is passed over and the search goes on.
        if (n && *n >= 1000 && *n <= 400000) {
            datos.km = enteroTruncado(*n);
            return;
        }
    }
}

// Takes at most one amount from each line and sorts it into struck-through, clearance or plain.
// Only after all lines are read does it decide which is the sale price and which the offer.
void extraerPrecios(const QString &texto, DatosExtraidosAnuncio &datos)
{
    const Expresiones &e = expresiones();
    std::optional<double> tachado;
    std::optional<double> remate;
    QList<double> simples;
    for (QStringView vista : lineasNoVacias(texto)) {
        const QString linea = vista.toString();
        // A line that mentions a down payment, monthly payment, insurance or the like is dropped
        // whole, even if it also holds the price.
        if (e.precioOmitido.match(linea).hasMatch())
            continue;
        auto monto = grupo1(e.montoDolar, linea);
        if (!monto)
            monto = grupo1(e.montoPalabra, linea);
        if (!monto)
            continue;
        const auto valor = leerNumero(*monto);
        // Smaller amounts are not taken as a vehicle's price: "$9,500" is ignored and "$10,000"
        // counts.
        if (!valor || *valor < 10000)
            continue;
        // Strike-through is tested first, so a crossed-out line that also says "remate" is still
        // the old price. Of several lines of the same marked kind, the last one stays.
        if (e.tachado.match(linea).hasMatch())
            tachado = *valor;
        else if (e.remate.match(linea).hasMatch())
            remate = *valor;
        else
            simples.append(*valor);
    }

    // A struck-through 250,000 with a clearance of 230,000 gives sale 250,000 and offer 230,000.
    // Without a clearance, the offer is the first plain amount in the ad's order.
    if (tachado) {
        datos.precioVenta = tachado;
        if (remate)
            datos.precioOferta = remate;
        else if (!simples.isEmpty())
            datos.precioOferta = simples.constFirst();
    } else if (remate) {
        const auto mayor = std::max_element(simples.cbegin(), simples.cend());
        // The end test comes first because max_element returns the end for an empty list. Plain
        // 250,000 with clearance 230,000 fills both fields; plain 200,000 leaves 230,000 as the
        // sale price with no offer.
        if (mayor != simples.cend() && *mayor > *remate) {
            datos.precioVenta = *mayor;
            datos.precioOferta = remate;
        } else {
            datos.precioVenta = remate;
        }
    } else if (!simples.isEmpty()) {
        // Unmarked amounts go from high to low: 200,000 and 215,000 give sale 215,000 and offer
        // 200,000.
        std::stable_sort(simples.begin(), simples.end(), std::greater<double>());
        datos.precioVenta = simples.at(0);
        if (simples.size() > 1)
            datos.precioOferta = simples.at(1);
    }
}

// A displacement next to the word "motor" wins over a loose figure in litres, which is tried only
// when the first is not found.
void extraerMotorYCilindros(const QString &texto, DatosExtraidosAnuncio &datos)
{
    const Expresiones &e = expresiones();
    if (const auto g = grupo1(e.cilindros, texto))
        datos.cilindros = enteroDeDigitos(*g);
    if (auto g = grupo1(e.motor, texto)) {
        // "motor 1,6" is stored as "1.6L"; the litres pattern below accepts only a point, so it
        // needs no such change.
        g->replace(QLatin1Char(','), QLatin1Char('.'));
        datos.motor = *g + QLatin1Char('L');
        return;
    }
    if (const auto g = grupo1(e.litros, texto))
        datos.motor = *g + QLatin1Char('L');
}

} // namespace anuncio

DatosExtraidosAnuncio extraerDatosAnuncio(QStringView entrada)
{
    const Expresiones &e = expresiones();
    const QString texto = anuncio::normalizar(entrada);
    DatosExtraidosAnuncio datos;
    if (const auto g = grupo1(e.anio, texto))
        datos.anio = enteroDeDigitos(*g);
    anuncio::extraerKilometraje(texto, datos);
    anuncio::extraerPrecios(texto, datos);
    anuncio::extraerMotorYCilindros(texto, datos);
    datos.transmision = primeraFila(e.transmisiones, texto);
    datos.combustible = primeraFila(e.combustibles, texto);
    datos.carroceria = primeraFila(e.carrocerias, texto);
    if (const auto g = grupo1(e.factura, texto))
        datos.tipoFactura = g->left(1).toUpper() + g->mid(1).toLower();
    return datos;
}
