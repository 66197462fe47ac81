/*
 * Turns the partner panel's amounts, dates, periods and codes into Spanish text, and reads typed
 * amounts back. `Decimal` values are handled as integer units of one ten-thousandth, so 100 units
 * are a cent, and both directions round half away from zero to the cent. Missing amounts and dates
 * become "—", and codes without a title are shown as they are.
 */
#include "FormatoSocio.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace {
const QLocale &mexico()
{
    static const QLocale l(QLocale::Spanish, QLocale::Mexico);
    return l;
}
} // namespace

// A payment keeps its own text; anything else is labelled as a sale.
QString conceptoMovimiento(bool pago, const QString &concepto)
{
    if (pago)
        return concepto;
    return QStringLiteral("Venta: ") + concepto;
}

QString formatoMonedaSocio(const std::optional<Decimal> &monto)
{
    if (!monto)
        return QStringLiteral("—");
    // To the cent first: a whole amount shows no decimals, any cents show
    // both digits ("$2,300.50", never "$2,300.5").
    const qint64 u = monto->unidades();
    // In 128 bits: rounding the largest amounts must not wrap (the result fits).
    const __int128 centavos = (__int128(u) + (u >= 0 ? 50 : -50)) / 100;
    // The 50 takes the sign of the amount because division cuts towards zero. 2,300.50 is
    // 23,005,000 units and gives 230,050 cents; the remainder of 50 asks for two decimals. −1.999
    // is −19,990 units, gives −200 cents and shows none.
    const Decimal redondeado = Decimal::desdeUnidades(qint64(centavos * 100));
    return textoMoneda(redondeado, centavos % 100 == 0 ? 0 : 2);
}

QString formatoFechaSocio(const std::optional<QDateTime> &fecha)
{
    if (!fecha || !fecha->isValid())
        return QStringLiteral("—");
    // The day is the one in the device's time zone: 02:00 UTC on the 5th prints as the 4th at
    // UTC−6.
    return mexico().toString(fecha->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

// Reads what the user typed in steps: drop the decoration, check the shape, get the value, refuse
// negatives, round to the cent. Blank text returns the default result, not `invalido`.
LecturaMonto leerMonto(const QString &texto)
{
    QString t = texto;
    // Commas go wherever they stand, so "$1,234.50" is read as 1234.50.
    t.remove(QLatin1Char('$')).remove(QLatin1Char(' ')).remove(QLatin1Char(','));
    if (t.isEmpty())
        return {};
    static const QRegularExpression patron(
        QStringLiteral("^([+-]?)([0-9]*)(?:\\.([0-9]*))?(?:[eE]([+-]?[0-9]+))?$"));
    const auto m = patron.match(t);
    // The pattern lets both digit groups be empty, so "." or "-" alone is refused here; ".5" and
    // "5." pass.
    if (!m.hasMatch() || (m.captured(2).isEmpty() && m.captured(3).isEmpty()))
        return {LecturaMonto::Tipo::invalido, {}};
    std::optional<Decimal> valor;
    // Only text with an exponent, such as "1.5e3", goes through a double.
    if (!m.captured(4).isEmpty()) {
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (ok)
            valor = Decimal::desdeDouble(d);
    } else {
        // Exact: whole part and decimals read as digits, rounded half away from zero to the cent.
        const QString entero = m.captured(2).isEmpty() ? QStringLiteral("0") : m.captured(2);
        const QString fraccion = m.captured(3);
        // Fourteen digits at 10,000 units each stay near 10^18, within 64 bits. Longer whole parts
        // leave `valor` empty and are refused.
        bool ok = entero.size() <= 14;
        const qint64 e = ok ? entero.toLongLong(&ok) : 0;
        if (ok) {
            // Padding gives three decimals: "5" becomes 500 thousandths. Further digits are cut,
            // as the third alone decides the rounding.
            const QString tres = (fraccion + QStringLiteral("000")).left(3);
            const qint64 milesimas = tres.toLongLong();
            // Half away from zero: the third decimal decides.
            const qint64 centavos = milesimas / 10 + (milesimas % 10 >= 5 ? 1 : 0);
            // The carry needs no special case: "12.995" gives 99 + 1 = 100 cents, and 1200 + 100
            // cents is 13.00.
            valor = Decimal::desdeUnidades((e * 100 + centavos) * 100);
        }
    }
    if (!valor)
        return {LecturaMonto::Tipo::invalido, {}};
    // The digit path reads no sign, so the minus is judged here. "-0" passes, and so does
    // "-0.001", which has already rounded to zero.
    if (m.captured(1) == QLatin1String("-") && !valor->esCero())
        return {LecturaMonto::Tipo::invalido, {}};
    // To the nearest cent.
    const qint64 u = valor->unidades();
    // Changes only values from the exponent path, since the others already lie on a cent: 123,450
    // units (12.345) become 123,500 (12.35).
    const Decimal centavos = Decimal::desdeUnidades(qint64((__int128(u) + (u >= 0 ? 50 : -50)) / 100 * 100));
    if (centavos < Decimal())
        return {LecturaMonto::Tipo::invalido, {}};
    return {LecturaMonto::Tipo::monto, centavos};
}

// "2024-03" becomes the month and year in Mexican Spanish. A key that does not give exactly two
// numbers forming a valid month is returned unchanged.
QString etiquetaMes(const QString &clave)
{
    QList<int> numeros;
    for (const QString &pieza : clave.split(QLatin1Char('-'), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = pieza.toInt(&ok, 10);
        if (ok)
            numeros.append(n);
    }
    if (numeros.size() == 2) {
        // Only month and year are printed; day 15 just completes the date and exists in every
        // month.
        const QDate d(numeros[0], numeros[1], 15);
        if (d.isValid())
            return mexico().toString(d, QStringLiteral("MMM yyyy"));
    }
    return clave;
}

QStringList titulosPeriodoSocio()
{
    return {QStringLiteral("Todas las ventas"), QStringLiteral("Ventas de este mes"), QStringLiteral("Últimos 90 días"),
            QStringLiteral("Este año")};
}

QString tituloPeriodo(PeriodoSocio p)
{
    // The enum value is the index, so the list above must keep the order of `PeriodoSocio`. An
    // index outside it gives an empty string.
    return titulosPeriodoSocio().value(int(p));
}

// First day of the period as yyyy-MM-dd, or nothing when there is no lower bound or `hoy` is
// invalid. For 2024-03-31, `mes` gives 2024-03-01, `noventa` 2024-01-01 and `anio` 2024-01-01.
std::optional<QString> desdePeriodo(PeriodoSocio p, const QDate &hoy)
{
    QDate d;
    switch (p) {
    case PeriodoSocio::todo:
        return std::nullopt;
    case PeriodoSocio::mes:
        d = QDate(hoy.year(), hoy.month(), 1);
        break;
    case PeriodoSocio::noventa:
        d = hoy.addDays(-90);
        break;
    case PeriodoSocio::anio:
        d = QDate(hoy.year(), 1, 1);
        break;
    }
    if (!d.isValid())
        return std::nullopt;
    return QString::asprintf("%04d-%02d-%02d", d.year(), d.month(), d.day());
}

// Built on first use and kept until the program ends, so callers may hold the reference.
const QHash<QString, QString> &titulosCategoriaSocio()
{
    static const QHash<QString, QString> t{{QStringLiteral("TALLER"), QStringLiteral("Taller y reparaciones")},
                                           {QStringLiteral("PINTURA"), QStringLiteral("Pintura")},
                                           {QStringLiteral("DETALLADO"), QStringLiteral("Detallado")},
                                           {QStringLiteral("GASOLINA"), QStringLiteral("Gasolina")},
                                           {QStringLiteral("OTRO"), QStringLiteral("Otros")}};
    return t;
}

const QHash<QString, QString> &titulosEstadoSocio()
{
    static const QHash<QString, QString> t{{QStringLiteral("DISPONIBLE"), QStringLiteral("Disponible")},
                                           {QStringLiteral("RESERVADO"), QStringLiteral("Reservado")},
                                           {QStringLiteral("VENDIDO"), QStringLiteral("Vendido")},
                                           {QStringLiteral("EN_TRANSITO"), QStringLiteral("En tránsito")},
                                           {QStringLiteral("MANTENIMIENTO"), QStringLiteral("Mantenimiento")},
                                           {QStringLiteral("BAJA"), QStringLiteral("Baja")}};
    return t;
}

const QHash<QString, QString> &titulosUbicacionSocio()
{
    static const QHash<QString, QString> t{
        {QStringLiteral("EN_SUCURSAL"), QStringLiteral("En sucursal")},
        {QStringLiteral("PRUEBA_DE_MANEJO"), QStringLiteral("En prueba de manejo")},
        {QStringLiteral("TALLER"), QStringLiteral("En taller")},
        {QStringLiteral("OTRA_SUCURSAL_AGENCIA"), QStringLiteral("En otra sucursal o agencia")},
        {QStringLiteral("CONSIGNACION_DUENO"), QStringLiteral("Con su dueño (consignación)")}};
    return t;
}

QString tituloOCodigo(const QHash<QString, QString> &tabla, const QString &codigo)
{
    // A code missing from the table is its own title, so a new one still shows something.
    return tabla.value(codigo, codigo);
}
