/*
 * Maps the workshop's enums to and from their Spanish titles, and formats numbers, money, fuel
 * levels, dates and hours for display. One table per enum, generated by a macro, feeds titles,
 * parsing, listing and the fallback case, so a row's text is both what is shown and what is read
 * back. The date and hour formats first convert to the workshop's zone through enZonaTaller; the
 * decimal formats round through one helper before the Mexican locale writes the digits.
 */
#include "Enumeraciones.h"

#include "Dinero.h"

#include <QLocale>

#include <cmath>

namespace Varteko {

namespace {
// Only declared here: using an enum that has no TABLA entry below fails to compile.
template<typename E>
struct Tabla;

// The rows arrive as variadic arguments because the preprocessor splits them at the commas inside
// their braces; __VA_ARGS__ joins them again. Each list is a function-local static, built once on
// first use, and filas() hands out a reference to it.
#define TABLA(E, FALLBACK, ...)                                                                                      \
    template<>                                                                                                       \
    struct Tabla<E>                                                                                                  \
    {                                                                                                                \
        static constexpr E kRespaldo = E::FALLBACK;                                                                  \
        static const QList<QPair<E, QString>> &filas()                                                               \
        {                                                                                                            \
            static const QList<QPair<E, QString>> t{__VA_ARGS__};                                                    \
            return t;                                                                                                \
        }                                                                                                            \
    };

using TS = TipoServicio;
using EO = EstadoOrden;
using ER = EstadoReclamo;
using CF = CategoriaFoto;
using PG = Pagador;
using MP = MetodoPago;
using EC = EstadoCompra;

TABLA(TipoServicio, reparacion, {TS::garantiaTavri, QStringLiteral("Garantía Tavri")},
      {TS::servicio, QStringLiteral("Servicio / mantenimiento")}, {TS::reparacion, QStringLiteral("Reparación")},
      {TS::preparacion, QStringLiteral("Preparación de seminuevo")})
TABLA(EstadoOrden, recibido, {EO::recibido, QStringLiteral("Recibido")},
      {EO::diagnostico, QStringLiteral("En diagnóstico")},
      {EO::esperandoAutorizacion, QStringLiteral("Esperando autorización")},
      {EO::enReparacion, QStringLiteral("En reparación")}, {EO::listo, QStringLiteral("Listo para entrega")},
      {EO::entregado, QStringLiteral("Entregado")})
TABLA(EstadoReclamo, sinReportar, {ER::sinReportar, QStringLiteral("Sin reportar")},
      {ER::reportado, QStringLiteral("Reportado a Tavri")}, {ER::autorizado, QStringLiteral("Autorizado")},
      {ER::rechazado, QStringLiteral("Rechazado")}, {ER::facturado, QStringLiteral("Facturado")},
      {ER::pagado, QStringLiteral("Pagado")})
TABLA(CategoriaFoto, condicionesLlegada, {CF::fallaLlegada, QStringLiteral("Falla al llegar")},
      {CF::condicionesLlegada, QStringLiteral("Condiciones generales al llegar")},
      {CF::piezaRetirada, QStringLiteral("Pieza dañada retirada")},
      {CF::piezaNueva, QStringLiteral("Pieza nueva instalada")},
      {CF::fallaReparada, QStringLiteral("Falla reparada")},
      {CF::condicionesEntrega, QStringLiteral("Condiciones de entrega")})
TABLA(Pagador, cliente, {PG::cliente, QStringLiteral("Cliente")}, {PG::tavri, QStringLiteral("Tavri")},
      {PG::agencia, QStringLiteral("Agencia")})
TABLA(MetodoPago, efectivo, {MP::efectivo, QStringLiteral("Efectivo")}, {MP::tarjeta, QStringLiteral("Tarjeta")},
      {MP::transferencia, QStringLiteral("Transferencia")})
TABLA(EstadoCompra, porPedir, {EC::porPedir, QStringLiteral("Por pedir")}, {EC::pedida, QStringLiteral("Pedida")},
      {EC::recibida, QStringLiteral("Recibida")}, {EC::instalada, QStringLiteral("Instalada")},
      {EC::cancelada, QStringLiteral("Cancelada")})
#undef TABLA

template<typename E>
QString tituloDe(E v)
{
    for (const auto &f : Tabla<E>::filas())
        if (f.first == v)
            return f.second;
    return {};
}

// Rounds to two decimals, halves to even, as the platform's number formatter does.
double redondearPar2(double v)
{
    // Exact halves go to the even cent under the default rounding mode: 0.125 gives 12.5, then 12,
    // so 0.12, while 0.375 gives 37.5, then 38, so 0.38.
    return std::nearbyint(v * 100.0) / 100.0;
}
} // namespace

QString titulo(TipoServicio v) { return tituloDe(v); }
QString titulo(EstadoOrden v) { return tituloDe(v); }
QString titulo(EstadoReclamo v) { return tituloDe(v); }
QString titulo(CategoriaFoto v) { return tituloDe(v); }
QString titulo(Pagador v) { return tituloDe(v); }
QString titulo(MetodoPago v) { return tituloDe(v); }
QString titulo(EstadoCompra v) { return tituloDe(v); }

template<typename E>
std::optional<E> desdeTitulo(const QString &texto)
{
    // A stored title is almost always written as the table writes it.
    for (const auto &f : Tabla<E>::filas())
        if (f.second == texto)
            return f.first;
    // Second try for text with decomposed accents: an "o" followed by a combining acute becomes
    // the single "ó" used in the table. The cost of normalising is paid only when the first pass
    // finds nothing.
    const QString normal = texto.normalized(QString::NormalizationForm_C);
    for (const auto &f : Tabla<E>::filas())
        if (f.second == normal)
            return f.first;
    return std::nullopt;
}

template<typename E>
E leerTitulo(const QString &texto)
{
    // The fallback hides the mismatch: an unknown EstadoOrden text reads as recibido. Callers that
    // must tell the two apart need desdeTitulo.
    return desdeTitulo<E>(texto).value_or(Tabla<E>::kRespaldo);
}

template<typename E>
QList<E> todos()
{
    QList<E> r;
    for (const auto &f : Tabla<E>::filas())
        r.append(f.first);
    return r;
}

// The template bodies live in this .cpp, so other units can link only against the enums
// instantiated here; a new enum needs its line below as well as its table.
#define INSTANCIAR(E)                                                                                                \
    template std::optional<E> desdeTitulo<E>(const QString &);                                                       \
    template E leerTitulo<E>(const QString &);                                                                       \
    template QList<E> todos<E>();
INSTANCIAR(TipoServicio)
INSTANCIAR(EstadoOrden)
INSTANCIAR(EstadoReclamo)
INSTANCIAR(CategoriaFoto)
INSTANCIAR(Pagador)
INSTANCIAR(MetodoPago)
INSTANCIAR(EstadoCompra)
#undef INSTANCIAR

Pagador pagadorSugerido(TipoServicio tipo)
{
    switch (tipo) {
    case TipoServicio::garantiaTavri:
        return Pagador::tavri;
    case TipoServicio::preparacion:
        return Pagador::agencia;
    default:
        return Pagador::cliente;
    }
}

QString formatoNumero(double valor)
{
    if (!std::isfinite(valor))
        return QStringLiteral("—");
    QString t = localeMexico().toString(redondearPar2(valor), 'f', 2);
    // Zeros are cut only after a decimal point: 12.50 becomes 12.5, and 300.00 loses two zeros and
    // then the point, leaving 300 whole.
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0')))
            t.chop(1);
        if (t.endsWith(QLatin1Char('.')))
            t.chop(1);
    }
    // A small negative such as -0.001 rounds to negative zero, which prints as -0.00 and is
    // trimmed to -0.
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t;
}

QString formatoDinero(double pesos)
{
    if (!std::isfinite(pesos))
        return QStringLiteral("—");
    const double r = redondearPar2(pesos);
    // Formatted without its sign so that the minus can go before the peso sign: -45.5 gives
    // -$45.50. Testing the rounded value keeps -0.001 from showing as -$0.00.
    const QString cifra = localeMexico().toString(std::fabs(r), 'f', 2);
    return (r < 0 ? QStringLiteral("-$") : QStringLiteral("$")) + cifra;
}

QString textoGasolina(double nivel)
{
    const double ochos = std::round(nivel * 8.0); // halves away from zero
    // Stops NaN and infinity, and keeps the cast to qint64 within range.
    if (!std::isfinite(ochos) || std::fabs(ochos) > 1e15)
        return QStringLiteral("—");
    const qint64 n = qint64(ochos);
    switch (n) {
    case 0:
        return QStringLiteral("Vacío");
    case 2:
        return QStringLiteral("1/4");
    case 4:
        return QStringLiteral("1/2");
    case 6:
        return QStringLiteral("3/4");
    case 8:
        return QStringLiteral("Lleno");
    default:
        // Odd eighths and levels outside 0 to 1 end here: 0.4 gives 3.2, so 3/8, and 1.25 gives
        // 10/8.
        return QString::number(n) + QStringLiteral("/8");
    }
}

QTimeZone zonaTaller()
{
    static const QTimeZone zona("America/Mexico_City");
    return zona;
}

QDateTime enZonaTaller(const QDateTime &momento)
{
    return momento.toTimeZone(zonaTaller());
}

QDateTime momentoTaller(const QDate &dia, const QTime &hora)
{
    return QDateTime(dia, hora, zonaTaller());
}

QDate hoyTaller(const QDateTime &ahora)
{
    // The day is taken after converting: 03:00 UTC is still the previous evening in Mexico City,
    // so the UTC date would be a day ahead.
    return enZonaTaller(ahora).date();
}

namespace {
QString horaMx(const QTime &t)
{
    const int h = t.hour();
    // Hours 0 and 12 both read 12 and differ only in the suffix: 0:05 is 12:05 a.m., 12:05 is
    // 12:05 p.m.
    const int h12 = h % 12 == 0 ? 12 : h % 12;
    return QString::number(h12) + QLatin1Char(':') + QStringLiteral("%1").arg(t.minute(), 2, 10, QLatin1Char('0'))
        + (h < 12 ? QStringLiteral(" a.m.") : QStringLiteral(" p.m."));
}
} // namespace

QString formatoFechaHora(const QDateTime &momento)
{
    const QDateTime l = enZonaTaller(momento);
    return localeMexico().toString(l.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ") + horaMx(l.time());
}

QString formatoKm(qint64 km)
{
    return localeMexico().toString(km) + QStringLiteral(" km");
}

QString formatoHora(const QDateTime &momento)
{
    return horaMx(enZonaTaller(momento).time());
}

QString aLaHora(const QDateTime &momento)
{
    // "a la una", "a las dos": the article follows the hour of the clock.
    const bool una = enZonaTaller(momento).time().hour() % 12 == 1;
    return (una ? QStringLiteral("a la ") : QStringLiteral("a las ")) + formatoHora(momento);
}

QString formatoDiaCorto(const QDateTime &momento)
{
    return localeMexico().toString(enZonaTaller(momento).date(), QStringLiteral("ddd d MMM"));
}

QString formatoDiaHora(const QDateTime &momento)
{
    return formatoDiaCorto(momento) + QStringLiteral(", ") + formatoHora(momento);
}

QString conPunto(const QString &frase)
{
    // An empty phrase has none of these endings and comes back as a lone full stop.
    if (frase.endsWith(QLatin1Char('.')) || frase.endsWith(QLatin1Char('?')) || frase.endsWith(QLatin1Char('!'))
        || frase.endsWith(QChar(0x2026)))
        return frase;
    return frase + QLatin1Char('.');
}

} // namespace Varteko
