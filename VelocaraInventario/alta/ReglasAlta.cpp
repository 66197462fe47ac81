/*
 * Turns the free texts of the intake forms into comparison keys, codes and display text. The
 * functions share no changing state and can be called in any order; claveCatalogo is the one that
 * builds on another here, ending with recortarEspaciosTab. A reading that finds nothing comes back
 * as an empty optional, which callers can tell from an empty text.
 */
#include "ReglasAlta.h"

#include "LecturaNumeros.h"

#include <QLocale>
#include <QRegularExpression>

namespace alta {

QString recortarEspaciosTab(QStringView texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && (texto[inicio] == u' ' || texto[inicio] == u'\t'))
        ++inicio;
    while (fin > inicio && (texto[fin - 1] == u' ' || texto[fin - 1] == u'\t'))
        --fin;
    return texto.mid(inicio, fin - inicio).toString();
}

QString claveCatalogo(QStringView nombre)
{
    QString plegado = lectura::plegar(nombre);
    // Dropping "-" and " " after the folding gives "CX-5", "cx 5" and "CX5" the same key, "cx5".
    // With the spaces gone, the trim below can only take tabs off the ends.
    plegado.remove(QLatin1Char('-'));
    plegado.remove(QLatin1Char(' '));
    return recortarEspaciosTab(plegado);
}

QString etiquetaCombustible(const QString &codigo)
{
    if (codigo == QLatin1String("GASOLINA"))
        return QStringLiteral("Gasolina");
    if (codigo == QLatin1String("DIESEL"))
        return QStringLiteral("Diesel");
    if (codigo == QLatin1String("HIBRIDO"))
        return QStringLiteral("Híbrido");
    if (codigo == QLatin1String("ELECTRICO"))
        return QStringLiteral("Eléctrico");
    if (codigo == QLatin1String("GAS"))
        return QStringLiteral("Gas");
    return codigo;
}

std::optional<QString> extraerCilindrada(const QString &texto)
{
    // The first digit must be 1 to 9, so "0.9L" gives none, while "1,6 TDI" gives "1.6".
    static const QRegularExpression patron(QStringLiteral("([1-9][.,][0-9])"));
    const auto m = patron.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    QString cifra = m.captured(1);
    cifra.replace(QLatin1Char(','), QLatin1Char('.'));
    return cifra;
}

std::optional<QString> codigoTransmision(const QString &texto)
{
    const QString t = texto.toLower();
    const auto tiene = [&t](std::initializer_list<const char16_t *> trozos) {
        for (const char16_t *trozo : trozos)
            if (t.contains(QString::fromUtf16(trozo)))
                return true;
        return false;
    };
    // The order decides when several words occur: "Automática CVT" gives CVT and "Automática de
    // doble embrague" gives DOBLE_EMBRAGUE, because the broader words are tried later.
    if (tiene({u"cvt"}))
        return QStringLiteral("CVT");
    if (tiene({u"doble embrague", u"dsg", u"dct"}))
        return QStringLiteral("DOBLE_EMBRAGUE");
    // toLower keeps accents, so both spellings have to be listed.
    if (tiene({u"automát", u"automat"}))
        return QStringLiteral("AUTOMATICA");
    if (tiene({u"manual", u"estándar", u"estandar", u"std"}))
        return QStringLiteral("MANUAL");
    return std::nullopt;
}

QString formatoEntero(qint64 n)
{
    const QString texto = QLocale(QStringLiteral("es_MX")).toString(n);
    return texto.isEmpty() ? QString::number(n) : texto;
}

std::optional<qint64> enteroEstricto(QStringView texto)
{
    return lectura::leerEntero64(texto);
}

} // namespace alta
