/*
 * Turns workshop order codes into Spanish labels: four exact codes have a fixed text, and the rest
 * fall back to word-by-word capitalisation.
 */
#include "EtiquetasTaller.h"

namespace {
bool separaPalabras(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r';
}
} // namespace

QString capitalizarPorPalabra(const QString &texto)
{
    QString resultado;
    resultado.reserve(texto.size());
    // Starts true so the very first character is raised; a digit clears it like a letter, so "2DA
    // LLAVE" gives "2da Llave".
    bool inicio = true;
    for (const QChar c : texto) {
        if (separaPalabras(c)) {
            resultado += c;
            inicio = true;
        } else {
            resultado += inicio ? c.toUpper() : c.toLower();
            inicio = false;
        }
    }
    return resultado;
}

QString etiquetaTipoOrdenTaller(const QString &tipo)
{
    // "garantia" in lower case matches none of these and comes out as "Garantia", without the
    // accent.
    if (tipo == QLatin1String("GARANTIA"))
        return QStringLiteral("Garantía");
    if (tipo == QLatin1String("SERVICIO"))
        return QStringLiteral("Servicio / mantenimiento");
    if (tipo == QLatin1String("REPARACION"))
        return QStringLiteral("Reparación");
    if (tipo == QLatin1String("PREPARACION"))
        return QStringLiteral("Preparación de seminuevo");
    return capitalizarPorPalabra(tipo);
}
