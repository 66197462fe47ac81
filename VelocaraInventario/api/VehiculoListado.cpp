/*
 * Turns raw listing values into what screens use: price text into a Decimal, and workshop state
 * and type codes into Spanish labels. Known codes have fixed labels; others fall back to
 * capitalizarPalabras, so a new code still shows readable text.
 */
#include "VehiculoListado.h"

namespace {
// Underscores, hyphens and the no-break space are not in this set, so they do not start a new
// word.
bool separaPalabras(QChar c)
{
    switch (c.unicode()) {
    case u' ':
    case u'\t':
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}
} // namespace

std::optional<Decimal> leerPrecio(const std::optional<QString> &texto)
{
    if (!texto)
        return std::nullopt;
    return Decimal::desdeTextoRedondeado(*texto);
}

// Separators are copied unchanged, so spacing survives: "EN_PAUSA  hoy" becomes "En_pausa  Hoy".
QString capitalizarPalabras(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    bool inicioDePalabra = true;
    qsizetype i = 0;
    while (i < texto.size()) {
        const QChar c = texto.at(i);
        if (separaPalabras(c)) {
            resultado.append(c);
            inicioDePalabra = true;
            ++i;
            continue;
        }
        // One whole character (a surrogate pair counts as one).
        const qsizetype largo = (c.isHighSurrogate() && i + 1 < texto.size() && texto.at(i + 1).isLowSurrogate()) ? 2 : 1;
        const QString caracter = texto.mid(i, largo);
        // Converts a string rather than a QChar, because upper case can be longer: "ß" becomes
        // "SS".
        resultado.append(inicioDePalabra ? caracter.toUpper() : caracter.toLower());
        inicioDePalabra = false;
        i += largo;
    }
    return resultado;
}

QString TallerInfo::etiquetaDeEstado(const QString &estado)
{
    if (estado == QLatin1String("RECIBIDO"))
        return QStringLiteral("Recibido");
    if (estado == QLatin1String("DIAGNOSTICO"))
        return QStringLiteral("En diagnóstico");
    if (estado == QLatin1String("ESPERANDO_AUTORIZACION"))
        return QStringLiteral("Esperando autorización");
    if (estado == QLatin1String("EN_REPARACION"))
        return QStringLiteral("En reparación");
    if (estado == QLatin1String("LISTO"))
        return QStringLiteral("Listo para entrega");
    // Codes compare exactly, so "listo" arrives here and gives "Listo", not "Listo para entrega".
    return capitalizarPalabras(estado);
}

QString TallerInfo::etiquetaDeTipo(const QString &tipo)
{
    if (tipo == QLatin1String("GARANTIA"))
        return QStringLiteral("Garantía");
    if (tipo == QLatin1String("SERVICIO"))
        return QStringLiteral("Servicio / mantenimiento");
    if (tipo == QLatin1String("REPARACION"))
        return QStringLiteral("Reparación");
    if (tipo == QLatin1String("PREPARACION"))
        return QStringLiteral("Preparación de seminuevo");
    // Only the letter case changes here: "garantia" gives "Garantia", without the accent.
    return capitalizarPalabras(tipo);
}
