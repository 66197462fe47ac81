/*
 * Plays two web services on top of ServidorPrueba: a workshop API that stores vehicles, orders and
 * photo keys, and a VIN decoder. instalar registers pattern routes whose handlers read and fill
 * the containers of the TallerFalso object, so a test can prepare data or a failing status and
 * later look at what arrived. Photo uploads go through partesFormulario, which splits the
 * multipart body.
 */
#include "TallerPrueba.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {
// The path is split while still encoded and decoded afterwards, so a `%2F` inside a key does not
// cut it: `/v1/taller/ordenes/A%2F1/fotos` with desdeElFinal 1 gives `A/1`.
QString ultimoSegmento(const QString &ruta, int desdeElFinal = 0)
{
    const QStringList partes = ruta.split(QLatin1Char('/'));
    return QUrl::fromPercentEncoding(partes.at(partes.size() - 1 - desdeElFinal).toUtf8());
}

QByteArray comillas(const QByteArray &linea, const QByteArray &clave)
{
    const int i = linea.indexOf(clave + "=\"");
    if (i < 0)
        return {};
    const int inicio = i + clave.size() + 2;
    const int fin = linea.indexOf('"', inicio);
    return fin < 0 ? QByteArray() : linea.mid(inicio, fin - inicio);
}
} // namespace

QList<ParteFormulario> partesFormulario(const PeticionGrabada &p)
{
    const QByteArray tipo = p.header("Content-Type");
    const QByteArray prefijo = "multipart/form-data; boundary=";
    if (!tipo.startsWith(prefijo))
        return {};
    // Everything after the prefix is taken as the boundary, so it must come unquoted and as the
    // last parameter.
    const QByteArray limite = "--" + tipo.mid(prefijo.size());
    const QByteArray &b = p.cuerpo;
    QList<ParteFormulario> partes;
    qsizetype pos = 0;
    if (!b.startsWith(limite + "\r\n"))
        return {};
    while (true) {
        // Each turn starts with `pos` on a delimiter. After it, `--` and a line end close the form
        // and must be the body's last bytes; a bare line end opens another part. Anything else
        // returns an empty list, even if parts were already read.
        pos += limite.size();
        if (b.mid(pos, 4) == "--\r\n" && pos + 4 == b.size())
            return partes;
        if (b.mid(pos, 2) != "\r\n")
            return {};
        pos += 2;
        const qsizetype finCabecera = b.indexOf("\r\n\r\n", pos);
        if (finCabecera < 0)
            return {};
        ParteFormulario parte;
        for (const QByteArray &linea : b.mid(pos, finCabecera - pos).split('\n')) {
            const QByteArray l = linea.endsWith('\r') ? linea.chopped(1) : linea;
            parte.encabezados.append(l);
            if (l.startsWith("Content-Disposition: form-data;")) {
                parte.nombre = QString::fromUtf8(comillas(l, "name"));
                parte.archivo = QString::fromUtf8(comillas(l, "filename"));
            } else if (l.startsWith("Content-Type: ")) {
                parte.tipo = l.mid(14);
            }
        }
        const qsizetype inicioDatos = finCabecera + 4;
        // The line end before a delimiter belongs to the delimiter, so the data keeps only its
        // own. Adding 2 below puts `pos` back on the `--`.
        const qsizetype siguiente = b.indexOf("\r\n" + limite, inicioDatos);
        if (siguiente < 0)
            return {};
        parte.datos = b.mid(inicioDatos, siguiente - inicioDatos);
        partes.append(parte);
        pos = siguiente + 2;
    }
}

QByteArray respuestaDecodificador(const QString &vin, const QJsonObject &valores)
{
    QJsonObject r{{"ABS", ""},         {"BodyClass", ""},       {"DisplacementL", ""}, {"EngineCylinders", ""},
                  {"ErrorCode", "0"},  {"FuelTypePrimary", ""}, {"Make", ""},          {"Manufacturer", ""},
                  {"Model", ""},       {"ModelYear", ""},       {"Series", ""},        {"TransmissionStyle", ""},
                  {"Trim", ""},        {"VIN", vin},            {"Note", QJsonValue()}, {"Turbo", QJsonValue()}};
    // The caller's values replace the defaults above, and keys not listed there are added.
    for (auto i = valores.begin(); i != valores.end(); ++i)
        r.insert(i.key(), i.value());
    const QJsonObject todo{{"Count", 1},
                           {"Message", "Results returned successfully. NOTE: Any missing decoded values should be "
                                       "interpreted as NHTSA does not have data on the specific variable."},
                           {"SearchCriteria", QStringLiteral("VIN:") + vin},
                           {"Results", QJsonArray{r}}};
    return QJsonDocument(todo).toJson(QJsonDocument::Compact);
}

void TallerFalso::instalar(ServidorPrueba &s)
{
    // The handlers copy these two lambdas but hold `this` as a pointer, so the TallerFalso must
    // outlive the server's use of them. Credentials are compared at each request, not fixed here.
    auto autorizado = [this](const PeticionGrabada &p) {
        return p.header("X-API-Key") == apiKey && p.header("X-Secret-Key") == apiSecret;
    };
    auto sinPermiso = [] { return RespuestaPrueba::json(R"({"message":"Credenciales inválidas."})", 401); };

    s.cuandoPatron("GET", QStringLiteral("/v1/taller/vehiculos/*"), [=, this](const PeticionGrabada &p) {
        if (!autorizado(p))
            return sinPermiso();
        const QString vin = ultimoSegmento(p.ruta);
        // An unknown VIN gets a 200 with the JSON text `null`, not a 404.
        if (!vehiculos.contains(vin))
            return RespuestaPrueba::json("null");
        return RespuestaPrueba::json(QJsonDocument(vehiculos.value(vin)).toJson(QJsonDocument::Compact));
    });
    s.cuandoPatron("PUT", QStringLiteral("/v1/taller/vehiculos/*"), [=, this](const PeticionGrabada &p) {
        if (!autorizado(p))
            return sinPermiso();
        const QJsonDocument doc = QJsonDocument::fromJson(p.cuerpo);
        if (!doc.isObject())
            return RespuestaPrueba::json(R"({"message":"Cuerpo inválido."})", 400);
        vehiculos.insert(ultimoSegmento(p.ruta), doc.object());
        return RespuestaPrueba::json(R"({"ok":true})");
    });
    s.cuandoPatron("PUT", QStringLiteral("/v1/taller/ordenes/*"), [=, this](const PeticionGrabada &p) {
        if (!autorizado(p))
            return sinPermiso();
        // A status outside 200 to 299 plays a failure before anything is stored. Inside that range
        // the reply is 200 whatever the value, while the photo route answers with its own.
        if (estadoOrdenes < 200 || estadoOrdenes > 299)
            return RespuestaPrueba::json(R"({"message":"No se pudo guardar la orden."})", estadoOrdenes);
        const QJsonDocument doc = QJsonDocument::fromJson(p.cuerpo);
        if (!doc.isObject())
            return RespuestaPrueba::json(R"({"message":"Cuerpo inválido."})", 400);
        const QString clave = ultimoSegmento(p.ruta);
        ordenes.insert(clave, p.cuerpo);
        const bool agencia = deAgencia.contains(clave) || deAgencia.contains(doc.object().value("vin").toString());
        return RespuestaPrueba::json(QJsonDocument(QJsonObject{{"esDeAgencia", agencia}, {"id", clave}})
                                         .toJson(QJsonDocument::Compact));
    });
    s.cuandoPatron("POST", QStringLiteral("/v1/taller/ordenes/*/fotos"), [=, this](const PeticionGrabada &p) {
        if (!autorizado(p))
            return sinPermiso();
        if (estadoFotos < 200 || estadoFotos > 299)
            return RespuestaPrueba::json(R"({"message":"No se pudo guardar la foto."})", estadoFotos);
        // The last segment is `fotos`, so the key is the one before it. Only the first claveFoto
        // field is noted, and a repeated upload adds a repeated entry. A malformed form yields no
        // parts and ends in the 400.
        const QString clave = ultimoSegmento(p.ruta, 1);
        for (const ParteFormulario &parte : partesFormulario(p))
            if (parte.nombre == QLatin1String("claveFoto")) {
                fotos[clave].append(QString::fromUtf8(parte.datos));
                return RespuestaPrueba::json(R"({"ok":true})", estadoFotos);
            }
        return RespuestaPrueba::json(R"({"message":"Falta la foto."})", 400);
    });
    s.cuandoPatron("GET", QStringLiteral("/api/vehicles/DecodeVinValues/*"), [this](const PeticionGrabada &p) {
        const QString vin = ultimoSegmento(p.ruta);
        // This route asks for no credentials, and a VIN without prepared values gets the default
        // answer.
        return RespuestaPrueba::json(respuestaDecodificador(vin, decodificador.value(vin)));
    });
}
