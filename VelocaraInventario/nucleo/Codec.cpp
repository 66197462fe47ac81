/*
 * Holds the non-template half of the JSON codec: error texts, the date reader and writers,
 * whole-document parsing and writing, and the UUID and URL conversions that the Traits templates
 * call. Failures leave as codec::Error, whose detail gains a key prefix at each enclosing record,
 * while leerFechaIso reports failure as nullopt and lets its caller build the error. Dates are
 * normalised to UTC on both reading and writing.
 */
#include "Codec.h"

#include <QJsonDocument>
#include <QTimeZone>

QString describirError(std::exception_ptr error, const QString &respaldo)
{
    // Rethrowing is the only way to inspect an exception_ptr. A null pointer, or an exception not
    // derived from ErrorDescrito, ends in the fallback text.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ErrorDescrito &e) {
        return e.descripcion();
    } catch (...) {
    }
    return respaldo;
}

namespace codec {

QString nombreTipo(TipoJson t)
{
    switch (t) {
    case TipoJson::Nulo: return QStringLiteral("null");
    case TipoJson::Booleano: return QStringLiteral("booleano");
    case TipoJson::Numero: return QStringLiteral("número");
    case TipoJson::Texto: return QStringLiteral("texto");
    case TipoJson::Lista: return QStringLiteral("lista");
    case TipoJson::Objeto: return QStringLiteral("objeto");
    }
    return {};
}

QString nombreTipo(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null: return nombreTipo(TipoJson::Nulo);
    case QJsonValue::Bool: return nombreTipo(TipoJson::Booleano);
    case QJsonValue::Double: return nombreTipo(TipoJson::Numero);
    case QJsonValue::String: return nombreTipo(TipoJson::Texto);
    case QJsonValue::Array: return nombreTipo(TipoJson::Lista);
    case QJsonValue::Object: return nombreTipo(TipoJson::Objeto);
    case QJsonValue::Undefined: break;
    }
    return QStringLiteral("nada");
}

namespace {
[[noreturn]] void tipoIncorrecto(const char *esperado, const QString &llego)
{
    throw Error(QStringLiteral("Se esperaba %1 y llegó %2").arg(QLatin1StringView(esperado), llego));
}
} // namespace

void tipoIncorrecto(const char *esperado, const QJsonValue &v)
{
    tipoIncorrecto(esperado, nombreTipo(v));
}

void tipoIncorrecto(const char *esperado, LectorJson &l, TipoJson t)
{
    // The value is consumed before throwing so that the reader stands just after it; the list
    // reader that catches the error goes on from there with the next element.
    l.saltar();
    tipoIncorrecto(esperado, nombreTipo(t));
}

void noEsJson()
{
    // Reached from decodificar when the reader raises JsonInvalido, so callers have only
    // codec::Error to catch.
    throw Error(QStringLiteral("La respuesta no es JSON"));
}

namespace detalle {
// Returned, not thrown, because leerCampo stores a member's error until the whole object has been
// read.
Error errorFaltaCampo(const char *clave)
{
    return Error(QStringLiteral("Falta el campo \"%1\"").arg(QLatin1StringView(clave)));
}

Error errorDelCampo(const char *clave, const Error &e)
{
    // Each nesting level puts its key in front, so a failure in member "b" of member "a" reads "a:
    // b: ...".
    return Error(QStringLiteral("%1: %2").arg(QLatin1StringView(clave), e.detalle()));
}

void faltaCampo(const char *clave)
{
    throw errorFaltaCampo(clave);
}

void errorEnCampo(const char *clave, const Error &e)
{
    throw errorDelCampo(clave, e);
}
} // namespace detalle

namespace {
// Reads a fixed run of ASCII digits; "2026" builds up as 2, 20, 202, 2026. The caller must keep
// the range inside the text. ok is only ever set to false, so one flag can cover several calls and
// be tested once at the end.
int digitos(QStringView t, qsizetype desde, qsizetype cuantos, bool &ok)
{
    int n = 0;
    for (qsizetype i = desde; i < desde + cuantos; ++i) {
        const char16_t c = t[i].unicode();
        if (c < u'0' || c > u'9') {
            ok = false;
            return 0;
        }
        n = n * 10 + (c - u'0');
    }
    return n;
}
} // namespace

std::optional<QDateTime> leerFechaIso(QStringView t)
{
    // yyyy-MM-ddTHH:mm:ss[.f+](Z|±HH:mm)
    if (t.size() < 20)
        return std::nullopt;
    // The length check guarantees positions 0 to 19, so the fixed columns can be read before the
    // separators between them are verified.
    bool ok = true;
    const int anio = digitos(t, 0, 4, ok);
    const int mes = digitos(t, 5, 2, ok);
    const int dia = digitos(t, 8, 2, ok);
    const int hora = digitos(t, 11, 2, ok);
    const int minuto = digitos(t, 14, 2, ok);
    const int segundo = digitos(t, 17, 2, ok);
    if (!ok || t[4] != u'-' || t[7] != u'-' || (t[10] != u'T' && t[10] != u't') || t[13] != u':' || t[16] != u':')
        return std::nullopt;
    // Position 19 is the first character after the seconds: a fraction or the zone.
    qsizetype i = 19;
    int milis = 0;
    if (t[i] == u'.') {
        ++i;
        const qsizetype inicio = i;
        int escala = 100;
        while (i < t.size() && t[i].unicode() >= u'0' && t[i].unicode() <= u'9') {
            // The weight goes 100, 10, 1 and then 0, so further digits are accepted but truncated:
            // ".5" gives 500 and ".1239" gives 123.
            milis += (t[i].unicode() - u'0') * escala;
            escala /= 10;
            ++i;
        }
        // A point with no digit after it is refused.
        if (i == inicio)
            return std::nullopt;
    }
    if (i >= t.size())
        return std::nullopt;
    int desplazamiento = 0;
    if (t[i] == u'Z' || t[i] == u'z') {
        ++i;
    } else if (t[i] == u'+' || t[i] == u'-') {
        // The offset must be exactly the last six characters; testing the length first also keeps
        // t[i + 3] inside the text.
        if (i + 6 != t.size() || t[i + 3] != u':')
            return std::nullopt;
        const int hh = digitos(t, i + 1, 2, ok);
        const int mm = digitos(t, i + 4, 2, ok);
        if (!ok || hh > 23 || mm > 59)
            return std::nullopt;
        // Seconds east of UTC: "-05:30" gives (5 * 60 + 30) * 60 * -1 = -19800.
        desplazamiento = (hh * 60 + mm) * 60 * (t[i] == u'-' ? -1 : 1);
        i += 6;
    } else {
        return std::nullopt;
    }
    // Refuses anything after "Z"; the offset branch has already checked its own end.
    if (i != t.size())
        return std::nullopt;
    const QDate fecha(anio, mes, dia);
    // QDate rejects impossible days such as 30 February, and year 0. Second 60 is let through for
    // the leap second handled below.
    if (!fecha.isValid() || hora > 23 || minuto > 59 || segundo > 60)
        return std::nullopt;
    // A leap second reads as the last second of its minute.
    const QTime hora_(hora, minuto, qMin(segundo, 59), milis);
    QDateTime r(fecha, hora_, Qt::OffsetFromUTC, desplazamiento);
    if (!r.isValid())
        return std::nullopt;
    // Only instants that the writers can put back in four-digit years:
    // "9999-12-31T23:00:00-05:00" is already in year 10000 in UTC.
    r = r.toUTC();
    if (!fechaEscribible(r))
        return std::nullopt;
    return r;
}

bool fechaEscribible(const QDateTime &fecha)
{
    if (!fecha.isValid())
        return false;
    // The year is taken in UTC because that is how the writers print it; the local year can differ
    // around New Year.
    const int anio = fecha.toUTC().date().year();
    return anio >= 1 && anio <= 9999;
}

QString fechaIsoMilisegundos(const QDateTime &fecha)
{
    // The "Z" is literal text in the format, so without toUTC() a local time would be labelled as
    // UTC.
    return fecha.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz'Z'"));
}

QString fechaIsoSegundos(const QDateTime &fecha)
{
    // Milliseconds are dropped, not rounded: 17:30:00.900 is written as 17:30:00.
    return fecha.toUTC().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss'Z'"));
}

QJsonValue leerDocumento(const QByteArray &bytes)
{
    QJsonParseError err{};
    QJsonDocument doc = QJsonDocument::fromJson(bytes, &err);
    if (err.error == QJsonParseError::NoError) {
        if (doc.isObject())
            return doc.object();
        return doc.array();
    }
    // Scalars at the top level: wrap and read back exactly one element.
    QByteArray envuelto;
    envuelto.reserve(bytes.size() + 2);
    envuelto.append('[').append(bytes).append(']');
    doc = QJsonDocument::fromJson(envuelto, &err);
    // The size test catches what the brackets would otherwise hide: an empty body becomes "[]"
    // with no element, and "1,2" becomes a list of two.
    if (err.error != QJsonParseError::NoError || !doc.isArray() || doc.array().size() != 1)
        noEsJson();
    return doc.array().at(0);
}

QByteArray escribirValor(const QJsonValue &valor)
{
    if (valor.isObject())
        return QJsonDocument(valor.toObject()).toJson(QJsonDocument::Compact);
    if (valor.isArray())
        return QJsonDocument(valor.toArray()).toJson(QJsonDocument::Compact);
    // QJsonDocument holds only an object or an array, so a scalar is written inside a list and the
    // brackets are cut off: "[true]" becomes "true".
    QByteArray envuelto = QJsonDocument(QJsonArray{valor}).toJson(QJsonDocument::Compact);
    return envuelto.mid(1, envuelto.size() - 2);
}

// The canonical form: 8-4-4-4-12 hexadecimal digits, either case, nothing around.
bool esUuid(QStringView texto)
{
    if (texto.size() != 36)
        return false;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t c = texto[i].unicode();
        // The hyphens follow groups of 8, 4, 4 and 4 digits, which puts them at 8, 13, 18 and 23.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return false;
        } else if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) {
            return false;
        }
    }
    return true;
}

QUuid Traits<QUuid>::desdeTexto(QStringView texto)
{
    // Checked first because QUuid::fromString also takes the form with braces, and answers bad
    // text with a null UUID instead of an error.
    if (!esUuid(texto))
        throw Error(QStringLiteral("UUID no válido: ") + texto.toString());
    return QUuid::fromString(texto);
}

QUrl Traits<QUrl>::desdeTexto(const QString &texto)
{
    const QUrl url(texto, QUrl::StrictMode);
    if (texto.isEmpty() || !url.isValid())
        throw Error(QStringLiteral("URL no válida: ") + texto);
    return url;
}

QJsonValue Traits<QUuid>::codificar(const QUuid &u)
{
    // Qt writes the digits in lower case, hence the conversion.
    return u.toString(QUuid::WithoutBraces).toUpper();
}

} // namespace codec
