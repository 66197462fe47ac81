#include "SincronizadorOrdenes.h"

#include "BuscadorVIN.h"

#include <QCryptographicHash>
#include <QTextBoundaryFinder>
#include <QTimeZone>

#include <cmath>
#include <cstdio>
#include <optional>
#include <tuple>
#include <type_traits>
#include <utility>

// The upload body of an order, byte for byte: each record kind written from
// one table of its fields, and its fingerprint.

namespace Varteko::SincronizadorOrdenes {

namespace {
// "2026-12-16T13:05:09Z" into `texto`; its length.
int escribirFecha(char (&texto)[32], const QDateTime &fecha)
{
    const QDateTime utc = fecha.toUTC();
    const QDate d = utc.date();
    const QTime t = utc.time();
    return std::snprintf(texto, sizeof texto, "%04d-%02d-%02dT%02d:%02d:%02dZ", d.year(), d.month(), d.day(),
                         t.hour(), t.minute(), t.second());
}
} // namespace

QString fechaInternet(const QDateTime &fecha)
{
    char texto[32];
    escribirFecha(texto, fecha);
    return QString::fromLatin1(texto);
}

QString vinParaSubir(const QString &vin)
{
    // The usual case, plain ASCII: every character is one user-perceived character.
    bool ascii = true;
    for (const QChar c : vin)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii) {
        QString r;
        r.reserve(17);
        for (const QChar c : vin) {
            if (r.size() == 17)
                break;
            if (!c.isSpace())
                r.append(c.toUpper());
        }
        return r;
    }
    const QString mayusculas = vin.toUpper();
    QString r;
    QTextBoundaryFinder limites(QTextBoundaryFinder::Grapheme, mayusculas);
    qsizetype inicio = 0;
    int cuantos = 0;
    for (qsizetype fin = limites.toNextBoundary(); fin != -1 && cuantos < 17; inicio = fin, fin = limites.toNextBoundary()) {
        const QStringView caracter = QStringView(mayusculas).mid(inicio, fin - inicio);
        const char32_t primero = caracter.toUcs4().value(0);
        if (QChar::isSpace(primero))
            continue;
        r += caracter;
        ++cuantos;
    }
    return r;
}

namespace {
// The code a case travels as. One row per case; a case missing from its table
// would travel as the table's first row.
template<typename E>
struct CodigoCaso
{
    E caso;
    const char *codigo; // plain ASCII capitals and underscores
};

constexpr CodigoCaso<TipoServicio> kCodigosTipo[] = {{TipoServicio::reparacion, "REPARACION"},
                                                     {TipoServicio::garantiaTavri, "GARANTIA"},
                                                     {TipoServicio::servicio, "SERVICIO"},
                                                     {TipoServicio::preparacion, "PREPARACION"}};
constexpr CodigoCaso<EstadoOrden> kCodigosEstado[] = {{EstadoOrden::recibido, "RECIBIDO"},
                                                      {EstadoOrden::diagnostico, "DIAGNOSTICO"},
                                                      {EstadoOrden::esperandoAutorizacion, "ESPERANDO_AUTORIZACION"},
                                                      {EstadoOrden::enReparacion, "EN_REPARACION"},
                                                      {EstadoOrden::listo, "LISTO"},
                                                      {EstadoOrden::entregado, "ENTREGADO"}};
constexpr CodigoCaso<Pagador> kCodigosPagador[] = {
    {Pagador::cliente, "CLIENTE"}, {Pagador::tavri, "GARANTIA"}, {Pagador::agencia, "AGENCIA"}};
constexpr CodigoCaso<CategoriaFoto> kCodigosCategoria[] = {
    {CategoriaFoto::condicionesLlegada, "CONDICIONES_LLEGADA"}, {CategoriaFoto::fallaLlegada, "FALLA_LLEGADA"},
    {CategoriaFoto::piezaRetirada, "PIEZA_RETIRADA"},           {CategoriaFoto::piezaNueva, "PIEZA_NUEVA"},
    {CategoriaFoto::fallaReparada, "FALLA_REPARADA"},           {CategoriaFoto::condicionesEntrega, "CONDICIONES_ENTREGA"}};

template<typename E, std::size_t N>
constexpr QLatin1StringView codigoDe(E caso, const CodigoCaso<E> (&tabla)[N])
{
    for (const CodigoCaso<E> &fila : tabla)
        if (fila.caso == caso)
            return QLatin1StringView(fila.codigo);
    return QLatin1StringView(tabla[0].codigo);
}
} // namespace

QString codigoTipo(const QString &tipoRaw)
{
    return QString(codigoDe(leerTitulo<TipoServicio>(tipoRaw), kCodigosTipo));
}

QString codigoEstado(const QString &estadoRaw)
{
    return QString(codigoDe(leerTitulo<EstadoOrden>(estadoRaw), kCodigosEstado));
}

QString codigoPagador(Pagador pagador)
{
    return QString(codigoDe(pagador, kCodigosPagador));
}

QString codigoCategoria(const QString &categoriaRaw)
{
    return QString(codigoDe(leerTitulo<CategoriaFoto>(categoriaRaw), kCodigosCategoria));
}

namespace {
// A compact JSON writer for the upload body: texts escaped as JSON requires,
// amounts in exact decimals from centavos. Deterministic by construction.
class Escritor
{
public:
    explicit Escritor(QByteArray &salida) : m(salida) {}

    void clave(const char *nombre)
    {
        coma();
        m += '"';
        m += nombre;
        m += "\":";
    }
    void texto(const QString &t)
    {
        m += '"';
        const QByteArray utf8 = t.toUtf8();
        for (const char c : utf8) {
            const auto u = static_cast<unsigned char>(c);
            switch (c) {
            case '"': m += "\\\""; break;
            case '\\': m += "\\\\"; break;
            case '\n': m += "\\n"; break;
            case '\r': m += "\\r"; break;
            case '\t': m += "\\t"; break;
            case '\b': m += "\\b"; break;
            case '\f': m += "\\f"; break;
            default:
                if (u < 0x20) {
                    char e[8];
                    std::snprintf(e, sizeof e, "\\u%04x", u);
                    m += e;
                } else {
                    m += c;
                }
            }
        }
        m += '"';
        m_primero = false;
    }
    // A code of the tables above: nothing in it needs escaping.
    void codigo(QLatin1StringView c)
    {
        m += '"';
        m.append(c.data(), c.size());
        m += '"';
        m_primero = false;
    }
    // "2026-12-16T13:05:09Z", as `fechaInternet` gives it.
    void fecha(const QDateTime &f)
    {
        char t[32];
        const int largo = escribirFecha(t, f);
        m += '"';
        m.append(t, largo);
        m += '"';
        m_primero = false;
    }
    void entero(qint64 n)
    {
        m += QByteArray::number(n);
        m_primero = false;
    }
    // Pesos from centavos, negative as 0: "900", "600.5", "0.05".
    void pesos(Dinero d)
    {
        const qint64 c = std::max<qint64>(d.enCentavos(), 0);
        m += QByteArray::number(c / 100);
        const int resto = int(c % 100);
        if (resto != 0) {
            m += '.';
            m += char('0' + resto / 10);
            if (resto % 10 != 0)
                m += char('0' + resto % 10);
        }
        m_primero = false;
    }
    void real(double v)
    {
        m += QByteArray::number(v, 'g', QLocale::FloatingPointShortest);
        m_primero = false;
    }
    void abrir(char c)
    {
        m += c;
        m_primero = true;
    }
    void cerrar(char c)
    {
        m += c;
        m_primero = false;
    }
    void coma()
    {
        if (!m_primero)
            m += ',';
    }

private:
    QByteArray &m;
    bool m_primero = true;
};

// One key of a record's upload body: the JSON key, how the value is read
// from the record (a member of it, or a function of it) and how it is
// written (a member function of Escritor, or a function of the writer and
// the value). A value read as a std::optional leaves its key out when it is
// absent. A table lists its keys in ascending order, as the body has them.
template<typename Leer, typename Escribir>
struct Campo
{
    const char *clave;
    Leer leer;
    Escribir escribir;
};

template<typename Leer, typename Escribir>
constexpr Campo<Leer, Escribir> campo(const char *clave, Leer leer, Escribir escribir)
{
    return {clave, leer, escribir};
}

template<typename T>
constexpr bool kOpcional = false;
template<typename T>
constexpr bool kOpcional<std::optional<T>> = true;

constexpr bool antes(const char *a, const char *b)
{
    while (*a != '\0' && *a == *b) {
        ++a;
        ++b;
    }
    return static_cast<unsigned char>(*a) < static_cast<unsigned char>(*b);
}

// Every key of the table after the one before it: the bodies' bytes, and so
// their fingerprints, depend on it.
template<typename... C>
constexpr bool ascendentes(const std::tuple<C...> &campos)
{
    return std::apply(
        [](const auto &...c) {
            const char *claves[] = {c.clave...};
            for (std::size_t i = 1; i < sizeof...(C); ++i)
                if (!antes(claves[i - 1], claves[i]))
                    return false;
            return true;
        },
        campos);
}

// What one order's body is written from: the order, its cost lines and the
// workshop's name. In the order's table a member of Orden reads the order's
// own value; a function reads from the whole of this.
struct OrdenSubida
{
    const Orden &orden;
    const QList<Cargo> &cargos;
    const QString &tallerNombre;
};

template<typename R, typename Leer>
decltype(auto) valorDe(const R &registro, const Leer &leer)
{
    return std::invoke(leer, registro);
}

template<typename M>
const M &valorDe(const OrdenSubida &s, M Orden::*miembro)
{
    return s.orden.*miembro;
}

template<typename R, typename... C>
void escribirRegistro(Escritor &e, const R &registro, const std::tuple<C...> &campos)
{
    e.abrir('{');
    std::apply(
        [&](const auto &...campo) {
            const auto uno = [&](const auto &c) {
                decltype(auto) valor = valorDe(registro, c.leer);
                if constexpr (kOpcional<std::remove_cvref_t<decltype(valor)>>) {
                    if (valor) {
                        e.clave(c.clave);
                        std::invoke(c.escribir, e, *valor);
                    }
                } else {
                    e.clave(c.clave);
                    std::invoke(c.escribir, e, valor);
                }
            };
            (uno(campo), ...);
        },
        campos);
    e.cerrar('}');
}

// A list of records, each written with the table `campos`.
template<const auto &campos>
constexpr auto lista = [](Escritor &e, const auto &registros) {
    e.abrir('[');
    for (const auto &r : registros) {
        e.coma();
        escribirRegistro(e, r, campos);
    }
    e.cerrar(']');
};

std::optional<QDateTime> siEsValida(const std::optional<QDateTime> &f)
{
    return f && f->isValid() ? f : std::nullopt;
}

// A cost line.
constexpr std::tuple kCamposCargo{
    campo("concepto", &Cargo::concepto, &Escritor::texto),
    campo("costo", &Cargo::costo, &Escritor::pesos),
    campo("detalle", &Cargo::detalle, &Escritor::texto),
    campo("pagador", [](const Cargo &c) { return codigoDe(c.pagador, kCodigosPagador); }, &Escritor::codigo),
    campo("venta", &Cargo::venta, &Escritor::pesos),
};
static_assert(ascendentes(kCamposCargo));

// An order. Left out when absent: the year that is no whole number, the dates
// not set (or not valid), the delivery mileage.
constexpr std::tuple kCamposOrden{
    campo("anio", [](const OrdenSubida &s) { return BuscadorVIN::anioComoNumero(s.orden.anio); }, &Escritor::entero),
    campo("cargos", [](const OrdenSubida &s) -> const QList<Cargo> & { return s.cargos; }, lista<kCamposCargo>),
    campo("clienteCorreo", &Orden::clienteCorreo, &Escritor::texto),
    campo("clienteNombre", &Orden::clienteNombre, &Escritor::texto),
    campo("clienteTelefono", &Orden::clienteTelefono, &Escritor::texto),
    campo("color", &Orden::color, &Escritor::texto),
    campo("diagnostico", &Orden::diagnostico, &Escritor::texto),
    campo("estado", [](const OrdenSubida &s) { return codigoDe(leerTitulo<EstadoOrden>(s.orden.estadoRaw), kCodigosEstado); },
          &Escritor::codigo),
    campo("fallaReportada", &Orden::fallaReportada, &Escritor::texto),
    campo("fechaEntrega", [](const OrdenSubida &s) { return siEsValida(s.orden.fechaEntrega); }, &Escritor::fecha),
    campo("fechaEstado", [](const OrdenSubida &s) { return siEsValida(s.orden.fechaEstado); }, &Escritor::fecha),
    campo("fechaPromesa", [](const OrdenSubida &s) { return siEsValida(s.orden.fechaPromesa); }, &Escritor::fecha),
    campo("fechaRecepcion", &Orden::fechaRecepcion, &Escritor::fecha),
    campo("folio", &Orden::folio, &Escritor::entero),
    campo("gasolina",
          [](const OrdenSubida &s) { return std::isnan(s.orden.gasolina) ? 0.0 : std::clamp(s.orden.gasolina, 0.0, 1.0); },
          &Escritor::real),
    campo("kmEntrega",
          [](const OrdenSubida &s) -> std::optional<qint64> {
              if (!s.orden.kmEntrega)
                  return std::nullopt;
              return std::max<qint64>(*s.orden.kmEntrega, 0);
          },
          &Escritor::entero),
    campo("kmRecepcion", [](const OrdenSubida &s) { return std::max<qint64>(s.orden.kmRecepcion, 0); }, &Escritor::entero),
    campo("marca", &Orden::marca, &Escritor::texto),
    campo("modelo", &Orden::modelo, &Escritor::texto),
    campo("placas", &Orden::placas, &Escritor::texto),
    campo("presupuesto", &Orden::presupuesto, &Escritor::pesos),
    campo("tallerNombre", [](const OrdenSubida &s) -> const QString & { return s.tallerNombre; }, &Escritor::texto),
    campo("tipo", [](const OrdenSubida &s) { return codigoDe(leerTitulo<TipoServicio>(s.orden.tipoRaw), kCodigosTipo); },
          &Escritor::codigo),
    campo("trabajosRealizados", &Orden::trabajosRealizados, &Escritor::texto),
    campo("version", &Orden::version, &Escritor::texto),
    campo("vin", [](const OrdenSubida &s) { return vinParaSubir(s.orden.vin); }, &Escritor::texto),
};
static_assert(ascendentes(kCamposOrden));
} // namespace

QByteArray cuerpoOrden(const Orden &o, const QList<Cargo> &cargos, const QString &tallerNombre)
{
    QByteArray salida;
    salida.reserve(1024 + 160 * cargos.size());
    Escritor e(salida);
    escribirRegistro(e, OrdenSubida{o, cargos, tallerNombre}, kCamposOrden);
    return salida;
}

QString huella(const QByteArray &cuerpo)
{
    return QString::fromLatin1(QCryptographicHash::hash(cuerpo, QCryptographicHash::Sha256).toHex());
}

} // namespace Varteko::SincronizadorOrdenes
