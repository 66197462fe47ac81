/*
 * Turns typed text into exact numbers, and amounts and names into short or searchable text. The
 * numeric readers walk the text with an index and give none when the grammar or the range fails or
 * something is left over. leerNumero counts in whole ten-thousandths with integer arithmetic, so
 * no floating point takes part. numeroDesdeTexto cleans the text for leerEntero, which narrows
 * what leerEntero64 read. The functions share no state.
 */
#include "LecturaNumeros.h"

#include <QLocale>
#include <QTextBoundaryFinder>

#include <limits>

namespace lectura {

namespace {
bool esEspacioHorizontal(QChar c)
{
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool esEspacioOSalto(QChar c)
{
    return esEspacioHorizontal(c) || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f' || c == QChar(0x85)
        || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

template <class Pred>
QString recortar(QStringView texto, Pred espacio)
{
    qsizetype i = 0, j = texto.size();
    while (i < j && espacio(texto[i]))
        ++i;
    while (j > i && espacio(texto[j - 1]))
        --j;
    return texto.mid(i, j - i).toString();
}

bool esDigito(QChar c)
{
    // ASCII digits only: the readers get a digit's value by subtracting '0', which would be wrong
    // for the digits of other scripts.
    return c >= u'0' && c <= u'9';
}

// Passes over a sign at `i`, if there is one; true when it is a minus.
bool leerSigno(QStringView texto, qsizetype &i)
{
    if (i >= texto.size() || (texto[i] != u'+' && texto[i] != u'-'))
        return false;
    return texto[i++] == u'-';
}
} // namespace

QString recortarEspacios(QStringView texto)
{
    return recortar(texto, esEspacioHorizontal);
}

QString recortarTodo(QStringView texto)
{
    return recortar(texto, esEspacioOSalto);
}

std::optional<QString> textoONil(QStringView texto)
{
    QString r = recortarTodo(texto);
    if (r.isEmpty())
        return std::nullopt;
    return r;
}

QString sinComas(QStringView texto)
{
    QString r = texto.toString();
    r.remove(QLatin1Char(','));
    return r;
}

qsizetype contarCaracteres(const QString &texto)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, texto);
    qsizetype n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

QString primerosCaracteres(const QString &texto, qsizetype n)
{
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, texto);
    // fin keeps the last boundary reached, so a text with fewer than n characters comes back
    // whole, and n of 0 or less gives an empty one.
    qsizetype fin = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype siguiente = f.toNextBoundary();
        if (siguiente < 0)
            break;
        fin = siguiente;
    }
    return texto.left(fin);
}

std::optional<Decimal> leerNumero(QStringView texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    const bool negativo = leerSigno(texto, i);
    QString digitos; // significant digits of the mantissa, without the point
    qsizetype decimales = 0;
    bool hayDigitos = false;
    while (i < n && esDigito(texto[i])) {
        digitos.append(texto[i++]);
        hayDigitos = true;
    }
    if (i < n && texto[i] == u'.') {
        ++i;
        while (i < n && esDigito(texto[i])) {
            digitos.append(texto[i++]);
            ++decimales;
            hayDigitos = true;
        }
    }
    // Refuses an empty text, a lone sign and a lone point.
    if (!hayDigitos)
        return std::nullopt;
    qint64 exponente = 0;
    if (i < n && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        const bool expNegativo = leerSigno(texto, i);
        if (i >= n || !esDigito(texto[i]))
            return std::nullopt;
        while (i < n && esDigito(texto[i])) {
            // Stops growing at seven digits so that a long exponent cannot overflow; the remaining
            // digits are still passed over, as the whole text must be used.
            if (exponente < 1000000)
                exponente = exponente * 10 + (texto[i].unicode() - u'0');
            ++i;
        }
        if (expNegativo)
            exponente = -exponente;
    }
    if (i != n)
        return std::nullopt;

    // Value = digitos × 10^(exponente − decimales); in ten-thousandths the
    // power is k = exponente − decimales + 4.
    qsizetype inicio = 0;
    // Without leading zeros the digit count below measures the number's size; "-0" and "0e9" end
    // here as plain zero.
    while (inicio < digitos.size() && digitos[inicio] == u'0')
        ++inicio;
    digitos = digitos.mid(inicio);
    if (digitos.isEmpty())
        return Decimal();
    // "2.5E-2" has digits 25, exponent -2 and one decimal, so k is 1 and the result is 250 units,
    // or 0.025.
    qint64 k = exponente - decimales + Decimal::kEscala;
    if (k < 0) {
        // The digits that fall below a ten-thousandth must all be zeros.
        if (-k > digitos.size())
            return std::nullopt;
        // "1.50000" has digits 150000 and k of -1, so one zero is cut and 15000 units remain;
        // "1.00001" has a 1 in that place and is refused.
        const qsizetype corte = digitos.size() + k;
        for (qsizetype j = corte; j < digitos.size(); ++j)
            if (digitos[j] != u'0')
                return std::nullopt;
        digitos.truncate(corte);
        k = 0;
        if (digitos.isEmpty())
            return Decimal();
    }
    // The largest qint64 has 19 digits. This bound keeps the loops short and the 128-bit value far
    // from overflow until the exact check below.
    if (digitos.size() + k > 19)
        return std::nullopt;
    unsigned __int128 unidades = 0;
    for (QChar c : std::as_const(digitos))
        unidades = unidades * 10 + (c.unicode() - u'0');
    for (qint64 j = 0; j < k; ++j)
        unidades *= 10;
    if (unidades > static_cast<unsigned __int128>(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    const qint64 v = static_cast<qint64>(unidades);
    return Decimal::desdeUnidades(negativo ? -v : v);
}

std::optional<qint64> leerEntero64(QStringView texto)
{
    qsizetype i = 0;
    const qsizetype n = texto.size();
    const bool negativo = leerSigno(texto, i);
    if (i >= n)
        return std::nullopt;
    unsigned __int128 valor = 0;
    // A negative number may go one further than a positive one, since the lowest qint64 is
    // -9223372036854775808. Its magnitude does not fit in a qint64, so the end returns that value
    // directly instead of negating.
    const unsigned __int128 limite = negativo
        ? static_cast<unsigned __int128>(std::numeric_limits<qint64>::max()) + 1
        : static_cast<unsigned __int128>(std::numeric_limits<qint64>::max());
    for (; i < n; ++i) {
        if (!esDigito(texto[i]))
            return std::nullopt;
        valor = valor * 10 + (texto[i].unicode() - u'0');
        if (valor > limite)
            return std::nullopt;
    }
    if (negativo)
        return valor == limite ? std::numeric_limits<qint64>::min() : -static_cast<qint64>(valor);
    return static_cast<qint64>(valor);
}

std::optional<int> leerEntero(QStringView texto)
{
    const auto v = leerEntero64(texto);
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<int>(*v);
}

std::optional<int> numeroDesdeTexto(QStringView texto)
{
    // Commas go first, so a space left beside one at either end is trimmed too: "1,234 " reads as
    // 1234, while an inner space still gives none.
    return leerEntero(recortarEspacios(sinComas(texto)));
}

QString textoParteEntera(Decimal valor)
{
    return QString::number(valor.unidades() / Decimal::kFactor);
}

QString textoDecimalCorto(Decimal valor)
{
    const qint64 u = valor.unidades();
    const qint64 entero = u / Decimal::kFactor;
    qint64 fraccion = u % Decimal::kFactor;
    if (fraccion == 0)
        return QString::number(entero);
    // Division cuts toward zero, so -0.5 has an entero of 0, which carries no sign; the minus is
    // written by hand.
    QString texto = (u < 0 && entero == 0) ? QStringLiteral("-0") : QString::number(entero);
    // Padded to four places before the final zeros are cut: 250.05 leaves 500 units, written 0500
    // and then shortened to 05.
    QString cifras = QStringLiteral("%1").arg(fraccion < 0 ? -fraccion : fraccion, Decimal::kEscala, 10, QLatin1Char('0'));
    while (cifras.endsWith(QLatin1Char('0')))
        cifras.chop(1);
    return texto + QLatin1Char('.') + cifras;
}

QString plegar(QStringView texto)
{
    // Decomposition splits "é" into "e" and a separate mark, which the loop drops; the last step
    // joins again whatever is still decomposed.
    const QString descompuesto = texto.toString().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (QChar c : descompuesto) {
        const auto cat = c.category();
        if (cat == QChar::Mark_NonSpacing || cat == QChar::Mark_SpacingCombining || cat == QChar::Mark_Enclosing)
            continue;
        r.append(c);
    }
    return r.normalized(QString::NormalizationForm_C).toLower();
}

} // namespace lectura
