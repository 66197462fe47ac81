/*
 * Turns a vehicle's raw values and the company's branding into the texts, colours and percentages
 * of the printed sheet. Prices stay whole numbers throughout: the decimal's units are rounded once
 * by `redondearMitadPar` and written by `pesos`. The functions share only constants built once,
 * and a missing or unknown value gives a dash, an empty text or a default instead of an error.
 */
#include "FormatoFicha.h"

#include "Transmisiones.h"

#include <QLocale>
#include <QRegularExpression>

#include <limits>

namespace ficha {
namespace {
const QString kGuion = QStringLiteral("—");

// Mexican Spanish writes "," between thousands and "." before decimals.
const QLocale &localeMx()
{
    static const QLocale l(QLocale::Spanish, QLocale::Mexico);
    return l;
}

// `valor` / `escala` rounded to a whole number, halves to the even one. Wide
// enough for a price times a percentage.
__int128 redondearMitadPar(__int128 valor, qint64 escala)
{
    // Division truncates toward zero, so a negative remainder is moved up by one `escala` and the
    // quotient down by one, leaving the remainder between 0 and `escala`, which must be positive.
    // With -25 over 10, -2 and -5 become -3 and 5; the tie finds -3 odd and gives -2. Likewise 25
    // gives 2 and 35 gives 4.
    __int128 cociente = valor / escala;
    __int128 resto = valor % escala;
    if (resto < 0) {
        resto += escala;
        --cociente;
    }
    const __int128 doble = resto * 2;
    if (doble > escala || (doble == escala && (cociente % 2) != 0))
        ++cociente;
    return cociente;
}

// Whole pesos; "—" for an amount beyond 64 bits.
QString pesos(__int128 enteros)
{
    // Tested before the cast below, which would otherwise cut the amount down to a wrong number.
    if (enteros > std::numeric_limits<qint64>::max() || enteros < std::numeric_limits<qint64>::min())
        return kGuion;
    return localeMx().toCurrencyString(qlonglong(enteros), QStringLiteral("$"));
}
} // namespace

QString textoTransmision(const std::optional<QString> &codigo)
{
    const std::optional<Transmision> t = codigo ? transmisionDe(*codigo) : std::nullopt;
    return t ? t->textoFicha : kGuion;
}

QString textoCombustible(const std::optional<QString> &codigo)
{
    if (!codigo)
        return kGuion;
    if (*codigo == u"GASOLINA")
        return QStringLiteral("GASOLINA");
    if (*codigo == u"DIESEL")
        return QStringLiteral("DIÉSEL");
    if (*codigo == u"HIBRIDO")
        return QStringLiteral("HÍBRIDO");
    if (*codigo == u"ELECTRICO")
        return QStringLiteral("ELÉCTRICO");
    if (*codigo == u"GAS")
        return QStringLiteral("GAS");
    return kGuion;
}

QString textoKilometraje(const std::optional<int> &km)
{
    if (!km)
        return kGuion;
    return localeMx().toString(qlonglong(*km)) + QStringLiteral(" KM");
}

QString textoPrecio(Decimal precio)
{
    return pesos(redondearMitadPar(precio.unidades(), Decimal::kFactor));
}

// Multiplies first and divides once, so the cents still count: 10 percent of 14.60 is 1.46 and
// gives 1 peso, where a price first rounded to 15 would give 1.5 and then 2.
QString textoPorcentajeDePrecio(Decimal precio, int pct)
{
    // The product needs up to 95 bits: the percentage is a server setting.
    return pesos(redondearMitadPar(__int128(precio.unidades()) * pct, Decimal::kFactor * 100));
}

QString textoRegistro(const std::optional<QDateTime> &alta)
{
    if (!alta || !alta->isValid())
        return {};
    return QStringLiteral("Registro: ")
        + localeMx().toString(alta->toLocalTime().date(), QStringLiteral("d 'de' MMMM 'de' yyyy"));
}

std::optional<QColor> colorDesdeHex(const std::optional<QString> &texto)
{
    if (!texto)
        return std::nullopt;
    QString limpio = texto->trimmed();
    limpio.remove(QLatin1Char('#'));
    if (limpio.size() != 6)
        return std::nullopt;
    // Like an unsigned parse: an optional "+" is accepted, nothing else but hex digits.
    for (qsizetype i = 0; i < limpio.size(); ++i) {
        const QChar c = limpio[i];
        const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!hex && !(i == 0 && c == u'+'))
            return std::nullopt;
    }
    bool ok = false;
    const uint valor = limpio.toUInt(&ok, 16);
    if (!ok)
        return std::nullopt;
    // Red is the high byte: "#FF8000" gives 255, 128 and 0, each then divided by 255.
    return QColor::fromRgbF(float((valor >> 16) & 0xFF) / 255.0f, float((valor >> 8) & 0xFF) / 255.0f,
                            float(valor & 0xFF) / 255.0f, 1.0f);
}

Plantilla elegirPlantilla(const std::optional<EmpresaMarca> &marca)
{
    if (!marca)
        return Plantilla::Estandar;
    if (marca->estiloFicha == QStringLiteral("KEO"))
        return Plantilla::KEO;
    if (marca->estiloFicha == QStringLiteral("ESTANDAR"))
        return Plantilla::Estandar;
    // A letter or digit on either side rules the match out: "keo-1" matches, "keos" and "keo1" do
    // not.
    static const QRegularExpression palabra(QStringLiteral("(?<![\\p{L}\\p{N}])keo(?![\\p{L}\\p{N}])"),
                                            QRegularExpression::CaseInsensitiveOption);
    return palabra.match(marca->nombre).hasMatch() ? Plantilla::KEO : Plantilla::Estandar;
}

QColor colorPorDefecto(Plantilla plantilla)
{
    if (plantilla == Plantilla::KEO)
        return QColor::fromRgbF(1.0f, 0.14f, 0.14f, 1.0f);
    return QColor::fromRgbF(0.79f, 0.64f, 0.15f, 1.0f);
}

int porcentajeEnganche(int anioVehiculo, const std::optional<EmpresaMarca> &marca, QDate hoy)
{
    // In 64 bits: a year from the server may lie anywhere in int's range.
    const qint64 edad = qint64(hoy.year()) - anioVehiculo;
    const int limite = marca && marca->engancheAnios ? *marca->engancheAnios : 5;
    if (edad < limite)
        return marca && marca->enganchePctNuevo ? *marca->enganchePctNuevo : 10;
    return marca && marca->enganchePctUsado ? *marca->enganchePctUsado : 35;
}

} // namespace ficha
