#pragma once

// The one JSON codec of the application's wire records.
//
// A record is a plain struct with one declarative field table:
//
//     struct LoginRequest {
//         QString email;
//         QString password;
//         static constexpr auto campos() {
//             return codec::Campos{codec::campo("email", &LoginRequest::email),
//                               codec::campo("password", &LoginRequest::password)};
//         }
//     };
//
// Decoding is strict: a required member that is absent, null or of another JSON
// type fails the whole value; std::optional members accept absence and null;
// unknown keys are ignored; integers must be whole; money that travels as text
// must be text. Encoding leaves absent std::optional members out and writes an
// explicit null only for codec::Nulable members.

#include "Decimal.h"
#include "ErrorDescrito.h"
#include "LectorJson.h"

#include <QByteArray>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <type_traits>

namespace codec {

// A value that could not be read or written. `what()` keeps the detail for
// developers; users only ever see the generic sentence of `descripcion()` or
// the caller's own error.
class Error : public ErrorDescrito
{
public:
    explicit Error(QString detalle) : m_detalle(std::move(detalle)), m_utf8(m_detalle.toUtf8()) { }
    const QString &detalle() const { return m_detalle; }
    QString descripcion() const override { return QStringLiteral("Los datos no tienen un formato válido."); }
    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QString m_detalle;
    QByteArray m_utf8;
};

template <class C, class M>
struct Campo
{
    const char *clave;
    M C::*miembro;
    qsizetype largo; // length of `clave`, known when the table is built
    bool acotable = false;

    QLatin1StringView vista() const { return QLatin1StringView(clave, largo); }
};

template <class C, class M>
constexpr Campo<C, M> campo(const char *clave, M C::*miembro)
{
    return {clave, miembro, qsizetype(std::char_traits<char>::length(clave))};
}

// A member of text people write that screens only show (a name, a note, a
// reference; never an identifier, an address or a code): a caller that cuts
// such texts anyway may read them up to a limit (`decodificar(bytes,
// largoTextos)`), so that the whole text never exists. Read without a
// limit, and written, it is whole.
template <class C, class M>
constexpr Campo<C, M> campoAcotable(const char *clave, M C::*miembro)
{
    static_assert(std::is_same_v<M, QString> || std::is_same_v<M, std::optional<QString>>
                      || std::is_same_v<M, QList<QString>>,
                  "only texts, optional texts and lists of texts are cut");
    return {clave, miembro, qsizetype(std::char_traits<char>::length(clave)), true};
}

// A record's table of fields: `return codec::Campos{codec::campo("clave",
// &R::miembro), ...};`. A plain aggregate of its fields rather than a
// std::tuple: a std::tuple of fifty members cost every source that saw the
// record seconds of compile time in its constructors' constraints.
namespace detalle {
template <std::size_t I, class T>
struct Casilla
{
    T valor;
};
template <class Indices, class... T>
struct BaseCampos;
template <std::size_t... I, class... T>
struct BaseCampos<std::index_sequence<I...>, T...> : Casilla<I, T>...
{
    constexpr BaseCampos(T... v) : Casilla<I, T>{v}... { }
};
template <std::size_t I, class T>
constexpr const T &obtener(const Casilla<I, T> &c)
{
    return c.valor;
}
} // namespace detalle

template <class... T>
struct Campos : detalle::BaseCampos<std::index_sequence_for<T...>, T...>
{
    using detalle::BaseCampos<std::index_sequence_for<T...>, T...>::BaseCampos;
    static constexpr std::size_t cuantos = sizeof...(T);
};
template <class... T>
Campos(T...) -> Campos<T...>;

template <class T>
concept Registro = requires { T::campos(); };

// Optional member that is written as JSON null when absent.
template <class T>
struct Nulable
{
    std::optional<T> valor;
    Nulable() = default;
    Nulable(std::nullopt_t) { }
    Nulable(T v) : valor(std::move(v)) { }
    Nulable(std::optional<T> v) : valor(std::move(v)) { }
    bool operator==(const Nulable &) const = default;
};

// decodificar(const QJsonValue &) -> T and codificar(const T &) -> QJsonValue;
// optionally leer(LectorJson &) -> T, which reads the value straight from the
// reply's bytes (without it the reader builds a QJsonValue for `decodificar`).
// Both throw Error; `leer` only after it has read its whole value.
template <class T>
struct Traits;

template <class T>
struct EsOpcional : std::false_type { };
template <class T>
struct EsOpcional<std::optional<T>> : std::true_type { };
template <class T>
struct EsOpcional<Nulable<T>> : std::true_type { };

// --- Dates --------------------------------------------------------------------

// Reply dates: ISO-8601 internet date-time (RFC 3339) with a zone designator,
// with fractional seconds first, then without. Qt's own ISO reader accepts
// date-only and zone-less text, so it is not used for replies.
std::optional<QDateTime> leerFechaIso(QStringView texto);
// Whether the instant falls in years 1 to 9999 in UTC, the ones the ISO text
// above holds; the reader refuses the others, so what it gives is written back.
bool fechaEscribible(const QDateTime &fecha);
// UTC with three decimals and "Z": "2026-03-01T17:30:00.000Z".
QString fechaIsoMilisegundos(const QDateTime &fecha);
// UTC with whole seconds and "Z": "2026-03-01T17:30:00Z".
QString fechaIsoSegundos(const QDateTime &fecha);

// --- Whole documents ----------------------------------------------------------

// Parses any JSON document, scalars included ("null", "true"). Fails on empty
// bodies, invalid JSON and trailing garbage.
QJsonValue leerDocumento(const QByteArray &bytes);
QByteArray escribirValor(const QJsonValue &valor);

QString nombreTipo(const QJsonValue &v);
QString nombreTipo(TipoJson t);
[[noreturn]] void tipoIncorrecto(const char *esperado, const QJsonValue &v);
// Reads past the value of the wrong type, then fails as above.
[[noreturn]] void tipoIncorrecto(const char *esperado, LectorJson &l, TipoJson t);

template <class T>
T leer(LectorJson &l)
{
    if constexpr (requires { Traits<T>::leer(l); })
        return Traits<T>::leer(l);
    else
        return Traits<T>::decodificar(l.valor());
}

// The text, number or type-checked view of a value, from either source.
inline QString textoDe(const QJsonValue &v, const char *esperado)
{
    if (!v.isString())
        tipoIncorrecto(esperado, v);
    return v.toString();
}
inline LectorJson::Texto textoCrudoDe(LectorJson &l, const char *esperado)
{
    const TipoJson t = l.tipo();
    if (t != TipoJson::Texto)
        tipoIncorrecto(esperado, l, t);
    return l.leerTexto();
}
inline QString textoDe(LectorJson &l, const char *esperado)
{
    return l.cadena(textoCrudoDe(l, esperado));
}
// Valid until the reader's next text.
inline QStringView vistaDe(LectorJson &l, const char *esperado)
{
    return l.vista(textoCrudoDe(l, esperado));
}
inline double numeroDe(const QJsonValue &v, const char *esperado)
{
    if (!v.isDouble())
        tipoIncorrecto(esperado, v);
    return v.toDouble();
}
inline double numeroDe(LectorJson &l, const char *esperado)
{
    const TipoJson t = l.tipo();
    if (t != TipoJson::Numero)
        tipoIncorrecto(esperado, l, t);
    return l.leerNumero();
}

// --- Scalar traits --------------------------------------------------------------

template <>
struct Traits<QString>
{
    static QString decodificar(const QJsonValue &v) { return textoDe(v, "texto"); }
    static QString leer(LectorJson &l) { return textoDe(l, "texto"); }
    static QJsonValue codificar(const QString &s) { return s; }
};

template <>
struct Traits<bool>
{
    static bool decodificar(const QJsonValue &v)
    {
        if (!v.isBool())
            tipoIncorrecto("booleano", v);
        return v.toBool();
    }
    static bool leer(LectorJson &l)
    {
        const TipoJson t = l.tipo();
        if (t != TipoJson::Booleano)
            tipoIncorrecto("booleano", l, t);
        return l.leerBooleano();
    }
    static QJsonValue codificar(bool b) { return b; }
};

template <class I>
    requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct Traits<I>
{
    static I decodificar(const QJsonValue &v) { return desdeNumero(numeroDe(v, "entero")); }
    static I leer(LectorJson &l) { return desdeNumero(numeroDe(l, "entero")); }
    static I desdeNumero(double d)
    {
        // JSON numbers arrive as doubles: whole, and inside [-2^63, 2^63)
        // before any conversion (1e19 must not become INT64_MIN).
        if (std::trunc(d) != d)
            throw Error(QStringLiteral("Se esperaba un entero y llegó %1").arg(d));
        constexpr double kTope = 9223372036854775808.0; // 2^63, exact in a double
        if (!(d >= -kTope && d < kTope))
            throw Error(QStringLiteral("Entero fuera de rango: %1").arg(d));
        const qint64 entero = qint64(d);
        if (!std::in_range<I>(entero))
            throw Error(QStringLiteral("Entero fuera de rango: %1").arg(entero));
        return I(entero);
    }
    static QJsonValue codificar(I i) { return qint64(i); }
};

template <>
struct Traits<double>
{
    static double decodificar(const QJsonValue &v) { return numeroDe(v, "número"); }
    static double leer(LectorJson &l) { return numeroDe(l, "número"); }
    static QJsonValue codificar(double d)
    {
        if (!std::isfinite(d))
            throw Error(QStringLiteral("Número no representable en JSON"));
        return d;
    }
};

// Money that travels as decimal text ("350000.00"). A JSON number fails.
template <>
struct Traits<Decimal>
{
    static Decimal decodificar(const QJsonValue &v) { return desdeTexto(textoDe(v, "importe en texto")); }
    static Decimal leer(LectorJson &l) { return desdeTexto(vistaDe(l, "importe en texto")); }
    static Decimal desdeTexto(QStringView texto)
    {
        const auto d = Decimal::desdeTexto(texto);
        if (!d)
            throw Error(QStringLiteral("Importe no reconocido: ") + texto.toString());
        return *d;
    }
    static QJsonValue codificar(const Decimal &d) { return d.aTexto(); }
};

// Money that travels as a JSON number (request bodies, the partner panel).
struct Monto
{
    Decimal valor;
    Monto() = default;
    Monto(Decimal d) : valor(d) { }
    operator Decimal() const { return valor; }
    bool operator==(const Monto &) const = default;
};

// The amount an optional field holds, as a plain decimal.
inline std::optional<Decimal> decimal(const std::optional<Monto> &m)
{
    return m ? std::optional(m->valor) : std::nullopt;
}

template <>
struct Traits<Monto>
{
    static Monto decodificar(const QJsonValue &v) { return desdeNumero(numeroDe(v, "importe numérico")); }
    static Monto leer(LectorJson &l) { return desdeNumero(numeroDe(l, "importe numérico")); }
    static Monto desdeNumero(double numero)
    {
        const auto d = Decimal::desdeDouble(numero);
        if (!d)
            throw Error(QStringLiteral("Importe fuera de rango"));
        return Monto(*d);
    }
    static QJsonValue codificar(const Monto &m) { return m.valor.aDouble(); }
};

template <>
struct Traits<QDateTime>
{
    static QDateTime decodificar(const QJsonValue &v) { return desdeTexto(textoDe(v, "fecha")); }
    static QDateTime leer(LectorJson &l) { return desdeTexto(vistaDe(l, "fecha")); }
    static QDateTime desdeTexto(QStringView texto)
    {
        auto fecha = leerFechaIso(texto);
        if (!fecha)
            throw Error(QStringLiteral("Fecha no reconocida: ") + texto.toString());
        return *fecha;
    }
    static QJsonValue codificar(const QDateTime &f)
    {
        if (f.isValid() && !fechaEscribible(f))
            throw Error(QStringLiteral("Fecha fuera del intervalo de años 1 a 9999"));
        return fechaIsoMilisegundos(f);
    }
};

// Whether the text is a UUID in its canonical form (8-4-4-4-12 hexadecimal
// digits, either case), the only form a UUID is read in.
bool esUuid(QStringView texto);

// UUIDs travel as the standard 36-character text; read in either case, written in upper case.
template <>
struct Traits<QUuid>
{
    static QUuid decodificar(const QJsonValue &v) { return desdeTexto(textoDe(v, "UUID")); }
    static QUuid leer(LectorJson &l) { return desdeTexto(vistaDe(l, "UUID")); }
    static QUuid desdeTexto(QStringView texto);
    static QJsonValue codificar(const QUuid &u);
};

// An address that travels as text and must form a valid URL (relative ones
// included); empty text or characters a URL cannot hold fail.
template <>
struct Traits<QUrl>
{
    static QUrl decodificar(const QJsonValue &v) { return desdeTexto(textoDe(v, "URL")); }
    static QUrl leer(LectorJson &l) { return desdeTexto(textoDe(l, "URL")); }
    static QUrl desdeTexto(const QString &texto);
    static QJsonValue codificar(const QUrl &u) { return u.toString(QUrl::FullyEncoded); }
};

template <>
struct Traits<QJsonValue>
{
    static QJsonValue decodificar(const QJsonValue &v) { return v; }
    static QJsonValue leer(LectorJson &l) { return l.valor(); }
    static QJsonValue codificar(const QJsonValue &v) { return v; }
};

template <>
struct Traits<QJsonObject>
{
    static QJsonObject decodificar(const QJsonValue &v)
    {
        if (!v.isObject())
            tipoIncorrecto("objeto", v);
        return v.toObject();
    }
    static QJsonObject leer(LectorJson &l)
    {
        const TipoJson t = l.tipo();
        if (t != TipoJson::Objeto)
            tipoIncorrecto("objeto", l, t);
        return l.valor().toObject();
    }
    static QJsonValue codificar(const QJsonObject &o) { return o; }
};

template <class T>
struct Traits<QList<T>>
{
    static QList<T> decodificar(const QJsonValue &v)
    {
        if (!v.isArray())
            tipoIncorrecto("lista", v);
        const QJsonArray arreglo = v.toArray();
        QList<T> lista;
        lista.reserve(arreglo.size());
        for (const QJsonValue &e : arreglo)
            lista.push_back(Traits<T>::decodificar(e));
        return lista;
    }
    static QList<T> leer(LectorJson &l)
    {
        const TipoJson t = l.tipo();
        if (t != TipoJson::Lista)
            tipoIncorrecto("lista", l, t);
        QList<T> lista;
        if (!l.abrirLista())
            return lista;
        // The list is allocated once, at its length: growing it element by
        // element leaves up to half of it unused and holds the old and the new
        // storage at once. Its first elements wait on the stack; a list
        // longer than that counts the rest of its elements in the bytes.
        constexpr qsizetype kEnPila = std::clamp<qsizetype>(4096 / qsizetype(sizeof(T)), 2, 32);
        QVarLengthArray<T, kEnPila> primeros;
        // The first element that fails fails the list, once the list is read.
        try {
            bool otro;
            do {
                primeros.push_back(codec::leer<T>(l));
                otro = l.otroElemento();
            } while (otro && primeros.size() < kEnPila);
            qsizetype total = primeros.size();
            if (otro) {
                // Only a count the bytes could plausibly hold reserves: a
                // long run of "{}" must not reserve thousands of records.
                const LectorJson::Restantes resto = l.contarRestantes();
                if (resto.elementos <= resto.bytes && resto.elementos * qsizetype(sizeof(T)) <= 8 * resto.bytes)
                    total += resto.elementos;
            }
            lista.reserve(total);
            for (T &e : primeros)
                lista.push_back(std::move(e));
            primeros.clear();
            if (otro) {
                do
                    lista.push_back(codec::leer<T>(l));
                while (l.otroElemento());
            }
        } catch (const Error &) {
            while (l.otroElemento())
                l.saltar();
            throw;
        }
        return lista;
    }
    static QJsonValue codificar(const QList<T> &lista)
    {
        QJsonArray arreglo;
        for (const T &e : lista)
            arreglo.append(Traits<T>::codificar(e));
        return arreglo;
    }
};

// A JSON object whose members all have one type, keyed by their names.
template <class T>
struct Traits<QMap<QString, T>>
{
    static QMap<QString, T> decodificar(const QJsonValue &v)
    {
        if (!v.isObject())
            tipoIncorrecto("objeto", v);
        const QJsonObject obj = v.toObject();
        QMap<QString, T> mapa;
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            try {
                mapa.insert(it.key(), Traits<T>::decodificar(it.value()));
            } catch (const Error &e) {
                throw Error(QStringLiteral("%1: %2").arg(it.key(), e.detalle()));
            }
        }
        return mapa;
    }
    static QJsonValue codificar(const QMap<QString, T> &mapa)
    {
        QJsonObject obj;
        for (auto it = mapa.begin(); it != mapa.end(); ++it)
            obj.insert(it.key(), Traits<T>::codificar(it.value()));
        return obj;
    }
};

// A JSON null at the top level reads as absent.
template <class T>
struct Traits<std::optional<T>>
{
    static std::optional<T> decodificar(const QJsonValue &v)
    {
        if (v.isNull() || v.isUndefined())
            return std::nullopt;
        return Traits<T>::decodificar(v);
    }
    static std::optional<T> leer(LectorJson &l)
    {
        if (l.tipo() == TipoJson::Nulo) {
            l.leerNulo();
            return std::nullopt;
        }
        return codec::leer<T>(l);
    }
    static QJsonValue codificar(const std::optional<T> &o)
    {
        return o ? Traits<T>::codificar(*o) : QJsonValue(QJsonValue::Null);
    }
};

template <class T>
struct Traits<Nulable<T>>
{
    static Nulable<T> decodificar(const QJsonValue &v) { return Nulable<T>(Traits<std::optional<T>>::decodificar(v)); }
    static Nulable<T> leer(LectorJson &l) { return Nulable<T>(Traits<std::optional<T>>::leer(l)); }
    static QJsonValue codificar(const Nulable<T> &o) { return Traits<std::optional<T>>::codificar(o.valor); }
};

// --- Enumerations ----------------------------------------------------------------

// Text codes of an enumeration. Strict tables fail on an unknown code; a
// lenient table reads it as its fallback.
template <class E>
struct CodigoEnum
{
    E valor;
    const char *codigo;
};

template <class E, std::size_t N>
struct TablaEnum
{
    CodigoEnum<E> filas[N];
    std::optional<E> porDefecto; // set only for the lenient enumerations

    std::optional<E> buscar(QStringView codigo) const
    {
        for (const auto &f : filas)
            if (codigo == QLatin1StringView(f.codigo))
                return f.valor;
        return std::nullopt;
    }
    QString codigo(E valor) const
    {
        for (const auto &f : filas)
            if (f.valor == valor)
                return QString::fromLatin1(f.codigo);
        return {};
    }
    E decodificar(const QJsonValue &v) const { return desdeTexto(textoDe(v, "código")); }
    E leer(LectorJson &l) const { return desdeTexto(vistaDe(l, "código")); }
    E desdeTexto(QStringView texto) const
    {
        if (auto e = buscar(texto))
            return *e;
        if (porDefecto)
            return *porDefecto;
        throw Error(QStringLiteral("Código desconocido: ") + texto.toString());
    }
};

// Specialise `Traits<E>` for an enumeration by deriving from this with its table.
template <class E, auto &Tabla>
struct TraitsEnum
{
    static E decodificar(const QJsonValue &v) { return Tabla.decodificar(v); }
    static E leer(LectorJson &l) { return Tabla.leer(l); }
    static QJsonValue codificar(E e) { return Tabla.codigo(e); }
};

// --- Records -----------------------------------------------------------------------

namespace detalle {
Error errorFaltaCampo(const char *clave);
Error errorDelCampo(const char *clave, const Error &e);
[[noreturn]] void faltaCampo(const char *clave);
[[noreturn]] void errorEnCampo(const char *clave, const Error &e);

// One member's value, already looked up: absent or null is an error only for
// required members.
template <class C, class M>
void leerValor(const QJsonValue &v, C &destino, const Campo<C, M> &c)
{
    if constexpr (!EsOpcional<M>::value) {
        if (v.isUndefined() || v.isNull())
            faltaCampo(c.clave);
    }
    try {
        destino.*(c.miembro) = Traits<M>::decodificar(v);
    } catch (const Error &e) {
        errorEnCampo(c.clave, e);
    }
}

// Reads the member whose key is `clave`, if the table has one, and marks it read.
template <class C, class Tabla, std::size_t... I>
bool leerPorClave(const QString &clave, const QJsonValue &v, C &destino, const Tabla &campos, bool *leidos,
                  std::index_sequence<I...>)
{
    // The length check first: most candidate keys differ in length.
    return ((clave.size() == detalle::obtener<I>(campos).largo && clave == detalle::obtener<I>(campos).vista()
                 ? (leerValor(v, destino, detalle::obtener<I>(campos)), leidos[I] = true)
                 : false)
            || ...);
}

// Members that never came: a required one is missing, an optional one reads
// as absent (whatever default its record gives it).
template <class C, class M>
void completarAusente(C &destino, const Campo<C, M> &c, bool leido)
{
    if (leido)
        return;
    if constexpr (EsOpcional<M>::value)
        destino.*(c.miembro) = Traits<M>::decodificar(QJsonValue(QJsonValue::Undefined));
    else
        faltaCampo(c.clave);
}

template <class C, class Tabla, std::size_t... I>
void completarAusentes(C &destino, const Tabla &campos, const bool *leidos, std::index_sequence<I...>)
{
    (completarAusente(destino, detalle::obtener<I>(campos), leidos[I]), ...);
}

// The same from the reply's bytes: a member's failure is kept, not thrown,
// until the whole object is read; a later member of the same key replaces it.
template <class C, class M>
void leerCampo(LectorJson &l, C &destino, const Campo<C, M> &c, std::optional<Error> &error)
{
    error.reset();
    const LectorJson::Acotando acotando(l, c.acotable);
    if constexpr (!EsOpcional<M>::value) {
        if (l.tipo() == TipoJson::Nulo) {
            l.leerNulo();
            error.emplace(errorFaltaCampo(c.clave));
            return;
        }
    }
    try {
        destino.*(c.miembro) = codec::leer<M>(l);
    } catch (const Error &e) {
        error.emplace(errorDelCampo(c.clave, e));
    }
}

template <class C, class Tabla, std::size_t... I>
bool leerMiembro(LectorJson &l, const LectorJson::Texto &clave, C &destino, const Tabla &campos, bool *leidos,
                 std::optional<Error> *errores, std::index_sequence<I...>)
{
    return ((l.esClave(clave, detalle::obtener<I>(campos).clave, detalle::obtener<I>(campos).largo)
                 ? (leerCampo(l, destino, detalle::obtener<I>(campos), errores[I]), leidos[I] = true)
                 : false)
            || ...);
}

// Of the members that failed, the one a QJsonObject would have met first:
// its keys are in order.
template <class Tabla, std::size_t... I>
void fallarPorOrden(const Tabla &campos, const std::optional<Error> *errores, std::index_sequence<I...>)
{
    const char *claves[] = {detalle::obtener<I>(campos).clave...};
    int primero = -1;
    for (int i = 0; i < int(sizeof...(I)); ++i)
        if (errores[i] && (primero < 0 || std::strcmp(claves[i], claves[primero]) < 0))
            primero = i;
    if (primero >= 0)
        throw *errores[primero];
}

template <class C, class M>
void escribirCampo(QJsonObject &obj, const C &origen, const Campo<C, M> &c)
{
    const M &valor = origen.*(c.miembro);
    if constexpr (requires { valor.has_value(); }) {
        if (!valor.has_value())
            return; // absent optionals are left out
    }
    obj.insert(c.vista(), Traits<M>::codificar(valor));
}
} // namespace detalle

template <Registro T>
struct Traits<T>
{
    static T decodificar(const QJsonValue &v)
    {
        if (!v.isObject())
            tipoIncorrecto("objeto", v);
        const QJsonObject obj = v.toObject();
        T r{};
        // One pass over the object's members: a keyed lookup per field costs a
        // binary search of UTF-8 comparisons, several times a key read.
        constexpr auto campos = T::campos();
        constexpr std::size_t N = decltype(campos)::cuantos;
        bool leidos[N] = {};
        for (auto it = obj.constBegin(), fin = obj.constEnd(); it != fin; ++it)
            detalle::leerPorClave(it.key(), it.value(), r, campos, leidos, std::make_index_sequence<N>{});
        detalle::completarAusentes(r, campos, leidos, std::make_index_sequence<N>{});
        return r;
    }
    static T leer(LectorJson &l)
    {
        const TipoJson tipo = l.tipo();
        if (tipo != TipoJson::Objeto)
            tipoIncorrecto("objeto", l, tipo);
        T r{};
        constexpr auto campos = T::campos();
        constexpr std::size_t N = decltype(campos)::cuantos;
        bool leidos[N] = {};
        std::optional<Error> errores[N];
        if (l.abrirObjeto()) {
            do {
                const LectorJson::Texto clave = l.clave();
                if (!detalle::leerMiembro(l, clave, r, campos, leidos, errores, std::make_index_sequence<N>{}))
                    l.saltar();
            } while (l.otroMiembro());
        }
        detalle::fallarPorOrden(campos, errores, std::make_index_sequence<N>{});
        detalle::completarAusentes(r, campos, leidos, std::make_index_sequence<N>{});
        return r;
    }
    static QJsonValue codificar(const T &r)
    {
        QJsonObject obj;
        constexpr auto campos = T::campos();
        [&]<std::size_t... I>(std::index_sequence<I...>) {
            (detalle::escribirCampo(obj, r, detalle::obtener<I>(campos)), ...);
        }(std::make_index_sequence<decltype(campos)::cuantos>{});
        return obj;
    }
};

// A reply whose body is not read: any JSON document is accepted, an empty
// body is not JSON and fails.
struct Ignorada
{
};

template <>
struct Traits<Ignorada>
{
    static Ignorada decodificar(const QJsonValue &) { return {}; }
    static Ignorada leer(LectorJson &l)
    {
        l.saltar();
        return {};
    }
    static QJsonValue codificar(const Ignorada &) { return QJsonObject{}; }
};

// --- Entry points ----------------------------------------------------------------------

template <class T>
T desdeJson(const QJsonValue &v)
{
    return Traits<T>::decodificar(v);
}

template <class T>
QJsonValue aJson(const T &valor)
{
    return Traits<T>::codificar(valor);
}

[[noreturn]] void noEsJson();

// A reply's body, read once, straight into the record. Bytes that are not
// JSON fail as such even when a member before the fault already failed.
// With `largoTextos` (0 or more), the members marked `campoAcotable` keep at
// most that many UTF-16 units of their texts (LectorJson::ponerTope); the
// rest of the record, and what is accepted or refused, stay as without it.
template <class T>
T decodificar(const QByteArray &bytes, qsizetype largoTextos = -1)
{
    LectorJson l(bytes.constData(), bytes.constData() + bytes.size());
    l.ponerTope(largoTextos);
    try {
        l.empezarDocumento();
        std::optional<T> resultado;
        std::optional<Error> error;
        try {
            resultado.emplace(codec::leer<T>(l));
        } catch (const Error &e) {
            error.emplace(e);
        }
        l.terminarDocumento();
        if (error)
            throw *error;
        return std::move(*resultado);
    } catch (const JsonInvalido &) {
        noEsJson();
    }
}

template <class T>
QByteArray codificar(const T &valor)
{
    return escribirValor(Traits<T>::codificar(valor));
}

} // namespace codec
