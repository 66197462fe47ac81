#include "BuscadorVIN.h"

#include <QTextBoundaryFinder>

namespace Varteko::BuscadorVIN {

namespace {
bool caracterVIN(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return true;
    return u >= u'A' && u <= u'Z' && u != u'I' && u != u'O' && u != u'Q';
}

// The transliteration of the standard; -1 outside the VIN alphabet.
int valorVIN(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    switch (u) {
    case u'A': case u'J': return 1;
    case u'B': case u'K': case u'S': return 2;
    case u'C': case u'L': case u'T': return 3;
    case u'D': case u'M': case u'U': return 4;
    case u'E': case u'N': case u'V': return 5;
    case u'F': case u'W': return 6;
    case u'G': case u'P': case u'X': return 7;
    case u'H': case u'Y': return 8;
    case u'R': case u'Z': return 9;
    default: return -1;
    }
}

constexpr int kPesos[kLongitudVIN] = {8, 7, 6, 5, 4, 3, 2, 10, 0, 9, 8, 7, 6, 5, 4, 3, 2};

// The number of user-perceived characters of `texto`, stopping past `tope`.
int contarCaracteres(const QString &texto, int tope)
{
    if (texto.isEmpty())
        return 0;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, texto);
    int n = 0;
    while (limites.toNextBoundary() != -1)
        if (++n > tope)
            break;
    return n;
}
} // namespace

QString normalizarVIN(const QString &texto)
{
    const QString mayusculas = texto.toUpper();
    QString vin;
    vin.reserve(kLongitudVIN);
    if (mayusculas.isEmpty())
        return vin;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, mayusculas);
    qsizetype inicio = 0;
    for (qsizetype fin = limites.toNextBoundary(); fin != -1 && vin.size() < kLongitudVIN;
         inicio = fin, fin = limites.toNextBoundary()) {
        // One scalar below 128 is one UTF-16 unit; anything longer is a
        // cluster (a mark, a joiner, a selector) or not ASCII at all.
        if (fin - inicio == 1 && caracterVIN(mayusculas.at(inicio)))
            vin.append(mayusculas.at(inicio));
    }
    return vin;
}

QChar digitoVerificador(const QString &vin)
{
    if (vin.size() != kLongitudVIN)
        return QChar();
    int suma = 0;
    for (int i = 0; i < kLongitudVIN; ++i) {
        const QChar c = vin.at(i);
        if (!caracterVIN(c))
            return QChar();
        suma += valorVIN(c) * kPesos[i];
    }
    const int resto = suma % 11;
    return resto == 10 ? QLatin1Char('X') : QChar(u'0' + resto);
}

bool vinValido(const QString &texto)
{
    if (contarCaracteres(texto, kLongitudVIN) != kLongitudVIN)
        return false;
    if (normalizarVIN(texto) != texto)
        return false;
    return texto.at(8) == digitoVerificador(texto);
}

} // namespace Varteko::BuscadorVIN
