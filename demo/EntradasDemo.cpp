// What the demo server accepts: a cap on every request's body, and for each
// route that stores what it receives a description of its body's members and
// their types. A body that breaks it is refused before its route sees it (400
// when it is not a JSON object, 422 naming the member), with a message the
// application shows as it is; valid bodies reach their routes unchanged.

#include "ServidorDemo.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <optional>

namespace entradas_demo {
namespace {

// The kinds of value a body member may have. The check is driven by a table: rutas() describes
// each body as a list of Campo, revisar picks the description whose method and path match the
// request, and fallaDeGrupo walks it, handing each value present to fallaDe, which has one case
// per kind. Grupo and Lista go back into fallaDeGrupo, so nesting can go to any depth. The first
// fault found ends the walk and becomes the reply. A new kind needs its case in fallaDe.
enum class Tipo {
    Texto,
    Entero,  // a JSON number without a fraction
    Numero,  // any JSON number (money travels as one)
    Booleano,
    Dia,     // "yyyy-MM-dd", a real day
    Instante, // an ISO 8601 date and time ("2025-03-14T16:30:00.000Z")
    Hora,    // "HH:MM", exactly
    Opcion,  // one of `opciones`
    Textos,  // a list of texts
    Grupo,   // an object described by `miembros`
    Lista,   // a list of objects described by `miembros`
};

struct Campo
{
    // Not owned: it points at the string literals in the table, which last as long as the program.
    const char *nombre;
    Tipo tipo;
    // When set, a member that is absent or null is refused, and a text must also hold something
    // besides spaces. When unset, both absence and null pass.
    bool requerido = false;
    // Read only for Opcion, just as `miembros` is read only for Grupo and Lista.
    QStringList opciones = {};
    QList<Campo> miembros = {};
};

Campo texto(const char *n, bool requerido = false) { return {n, Tipo::Texto, requerido}; }
Campo entero(const char *n) { return {n, Tipo::Entero}; }
Campo numero(const char *n) { return {n, Tipo::Numero}; }
Campo booleano(const char *n) { return {n, Tipo::Booleano}; }
Campo textos(const char *n) { return {n, Tipo::Textos}; }
Campo numero(const char *n, bool requerido) { return {n, Tipo::Numero, requerido}; }
Campo opcion(const char *n, QStringList opciones) { return {n, Tipo::Opcion, false, std::move(opciones)}; }
// Marks the member as required without being asked, unlike the other short forms. An optional
// instant has to be written out as a braced Campo.
Campo instante(const char *n) { return {n, Tipo::Instante, true}; }
Campo grupo(const char *n, QList<Campo> miembros) { return {n, Tipo::Grupo, false, {}, std::move(miembros)}; }

struct Ruta
{
    QByteArray metodo;
    QStringList segmentos; // "*" stands for any one segment
    QList<Campo> campos;
};

// Splits the pattern the same way rutaDe splits the request's path, so the two line up. The
// leading slash gives an empty first segment: "/v1/citas" becomes "", "v1" and "citas".
Ruta ruta(const char *metodo, const char *patron, QList<Campo> campos)
{
    return {metodo, QString::fromLatin1(patron).split(QLatin1Char('/')), std::move(campos)};
}

// The bodies the demo stores, as the application's records write them.
QList<Ruta> rutas()
{
    // Nothing here is required, not even inside the groups, because a PATCH may carry just the
    // members that change.
    const QList<Campo> vehiculo{
        texto("vin"),
        texto("marcaId"),
        texto("modeloId"),
        texto("versionId"),
        texto("versionLibre"),
        entero("year"),
        grupo("pricing", {numero("precioLista"), numero("precioVenta"), numero("descuento")}),
        grupo("technical",
              {texto("motor"), entero("cilindros"), entero("kilometraje"), texto("colorExterior"), texto("colorInterior"),
               texto("transmision"), texto("combustible"), texto("traccion"), entero("potenciaHp"), entero("puertas"),
               entero("pasajeros"), texto("rendimientoCombustible")}),
        grupo("classification", {texto("descripcion"), texto("categoria"), texto("condicion"), texto("segmento"),
                                 texto("tipoFactura"), texto("piso"), texto("asesorConsigna")}),
        grupo("status", {texto("estado"), texto("vendidoPor"), numero("precioVentaFinal")}),
        grupo("equipment", {booleano("birloSeguridad"), texto("birloSeguridadUbicacion"), booleano("llantaRefaccion"),
                            booleano("kitHerramientas"), texto("notasEquipamiento")}),
    };
    // Within "photos" each element needs a "url" that is not blank, though the list itself may be
    // missing or empty.
    const QList<Campo> alta{
        textos("brandIds"), textos("modelIds"), textos("yearIds"), textos("trimIds"), texto("customTrim"),
        numero("listPrice"), numero("newPrice"), booleano("taxesIncluded"), entero("kms"), texto("buyDate"),
        texto("engine"), entero("cylinders"), entero("doors"), entero("passengers"), texto("transmission"),
        texto("fuelType"), texto("bodyType"), texto("exteriorColor"), texto("rendimiento"), texto("vin"),
        texto("tipoFactura"), texto("piso"), texto("description"), texto("availability"), texto("url"),
        booleano("publishToMeta"), booleano("publishToMercadoLibre"), texto("mercadoLibreCategoryId"),
        {"photos", Tipo::Lista, false, {}, {texto("url", true)}},
    };
    const QList<Campo> citaTaller{
        {"fecha", Tipo::Dia, true}, {"hora", Tipo::Hora, true}, texto("nombre", true), texto("telefono", true),
        texto("servicio", true),    texto("vin"),                texto("marca"),           texto("modelo"),
        texto("placas"),            texto("comentarios"),
    };
    // A change carries a state (with the folio of the order that took the car
    // in) or a new day and hour: the workshop area judges the state and its
    // folio, which of them may come together, and what a state may follow.
    const QList<Campo> cambioCita{{"fecha", Tipo::Dia}, {"hora", Tipo::Hora}};
    // Cylinders, doors, passengers and price travel as texts here, whereas the vehicle and
    // new-vehicle bodies above take them as numbers. Of these members only "anio" is a number, so
    // the descriptions cannot be shared.
    const QList<Campo> datosAuto{
        texto("marcaId"),      texto("modeloId"),   texto("anioId"),      texto("versionId"),   texto("versionLibre"),
        texto("marcaTexto"),   texto("modeloTexto"), entero("anio"),      texto("versionTexto"), texto("precio"),
        texto("colorExterior"), texto("motor"),     texto("cilindros"),   texto("transmision"), texto("combustible"),
        texto("carroceria"),   texto("puertas"),    texto("pasajeros"),   texto("rendimiento"), texto("tipoFactura"),
    };
    // Only "inicio" is required. A fault inside the nested group is reported with its path, such
    // as «datosAuto.anio».
    const QList<Campo> consignacion{
        texto("vin"),           texto("tituloAuto"), entero("kilometraje"), texto("duenoNombre"),
        texto("duenoTelefono"), texto("asesor"),     instante("inicio"),    texto("notas"),
        grupo("datosAuto", datosAuto),
    };
    // No two patterns here match the same request, so their order does not matter yet. rutaDe
    // takes the first match, so a literal path added beside a "*" of the same method and length
    // would have to come before it.
    return {
        // Inventory.
        ruta("PATCH", "/v1/inventory/*", vehiculo),
        ruta("POST", "/api/vehicles", alta),
        ruta("PATCH", "/v1/inventory/*/consigna", {texto("duenoNombre"), texto("duenoTelefono")}),
        ruta("POST", "/v1/inventory/*/nfc", {booleano("programada")}),
        ruta("PATCH", "/v1/inventory/*/fotos/orden", {textos("fotoIds")}),
        ruta("POST", "/v1/inventory/*/gastos",
             {texto("concepto"), opcion("categoria", {"TALLER", "PINTURA", "DETALLADO", "GASOLINA", "OTRO"}),
              numero("monto", true), {"fecha", Tipo::Dia}, texto("notas")}),
        // The dealership's appointment book.
        ruta("POST", "/v1/citas",
             {texto("vehiculoId"), opcion("tipo", {"TALLER", "DETALLADO", "LAVADO", "CONSIGNACION"}),
              instante("inicio"), texto("notas")}),
        ruta("PATCH", "/v1/citas/*/reagendar", {instante("inicio")}),
        ruta("PATCH", "/v1/citas/*/consignacion-publicada", {texto("vehiculoId")}),
        ruta("POST", "/v1/citas/consignacion", consignacion),
        ruta("PUT", "/v1/citas/consignacion/documentos", {{"documentos", Tipo::Textos, true}}),
        // The partner's panel.
        ruta("POST", "/v1/socio/pagos", {numero("monto", true), {"fecha", Tipo::Instante, true}, texto("nota")}),
        ruta("PUT", "/v1/socio/unidades/*/cuenta", {numero("costoReal"), numero("comision")}),
        ruta("PUT", "/v1/socio/unidades/*/precio", {numero("precioLista", true), numero("precioOferta")}),
        // The workshop account.
        ruta("POST", "/v1/taller/citas", citaTaller),
        ruta("PATCH", "/v1/taller/citas/*", cambioCita),
        ruta("PUT", "/v1/taller/vehiculos/*",
             {texto("marca"), texto("modelo"), entero("anio"), texto("version"), texto("motor"), texto("transmision"),
              texto("carroceria"), texto("combustible"), texto("color"), texto("placas")}),
    };
}

// Returns a pointer into `todas`, valid only while that list lives unchanged, or null when no
// pattern fits.
const Ruta *rutaDe(const QList<Ruta> &todas, const PeticionGrabada &p)
{
    const QStringList segmentos = p.ruta.split(QLatin1Char('/'));
    for (const Ruta &r : todas) {
        // Equal length is required, so "*" never covers two segments. A trailing slash counts as
        // one more, empty segment: "/v1/citas/" does not match "/v1/citas".
        if (r.metodo != p.metodo || r.segmentos.size() != segmentos.size())
            continue;
        bool coincide = true;
        // Stops at the first segment that differs. The "*" refuses an empty segment, so
        // "/v1/inventory/" is not taken for a vehicle without an id.
        for (qsizetype i = 0; coincide && i < segmentos.size(); ++i)
            coincide = r.segmentos[i] == segmentos[i] || (r.segmentos[i] == QLatin1String("*") && !segmentos[i].isEmpty());
        if (coincide)
            return &r;
    }
    return nullptr;
}

// "a", "a o b", "a, b o c".
QString unoDe(const QStringList &opciones)
{
    QStringList entre;
    for (const QString &o : opciones)
        entre.append(QStringLiteral("«%1»").arg(o));
    // With one option there is nothing to join, and with none the result is empty. Returning here
    // also keeps takeLast from running on an empty list.
    if (entre.size() < 2)
        return entre.join(QString());
    // Taken out before joining, so that commas go between the others and " o " only before the
    // last.
    const QString ultima = entre.takeLast();
    return entre.join(QStringLiteral(", ")) + QStringLiteral(" o ") + ultima;
}

bool esEntero(const QJsonValue &v)
{
    if (!v.isDouble())
        return false;
    const double d = v.toDouble();
    return std::isfinite(d) && d == std::trunc(d) && std::abs(d) <= 9007199254740992.0;
}

// Why `v` is not what `c` describes (the member named by its whole path); none when it is.
std::optional<QString> fallaDe(const Campo &c, const QJsonValue &v, const QString &nombre);

// Goes through the described members in table order and returns the first fault. Members of the
// body that are not described are not looked at, so they pass without complaint. `prefijo` is
// empty at the top level and otherwise ends in a dot, ready for the member's name.
std::optional<QString> fallaDeGrupo(const QList<Campo> &miembros, const QJsonObject &o, const QString &prefijo)
{
    for (const Campo &c : miembros) {
        const QString nombre = prefijo + QLatin1String(c.nombre);
        const QJsonValue v = o.value(QLatin1String(c.nombre));
        // Absent and null are treated alike, so an optional member sent as null reaches the route
        // as null. It also means fallaDe never receives either of them.
        if (v.isUndefined() || v.isNull()) {
            if (c.requerido)
                return QStringLiteral("Falta el dato «%1».").arg(nombre);
            continue;
        }
        if (std::optional<QString> falla = fallaDe(c, v, nombre))
            return falla;
    }
    return std::nullopt;
}

// Expects a value that is present and not null, which fallaDeGrupo has already made sure of.
// `nombre` is the full path used in messages, while `c.nombre` is just the last part.
std::optional<QString> fallaDe(const Campo &c, const QJsonValue &v, const QString &nombre)
{
    const auto debeSer = [&](const QString &que) { return QStringLiteral("El dato «%1» debe ser %2.").arg(nombre, que); };
    switch (c.tipo) {
    case Tipo::Texto:
        if (!v.isString())
            return debeSer(QStringLiteral("un texto"));
        // A required text of spaces alone counts as missing, so it gets that message and not the
        // one about types. An optional text may be empty.
        if (c.requerido && v.toString().trimmed().isEmpty())
            return QStringLiteral("Falta el dato «%1».").arg(nombre);
        return std::nullopt;
    case Tipo::Entero:
        return esEntero(v) ? std::nullopt : std::optional(debeSer(QStringLiteral("un número entero")));
    case Tipo::Numero:
        return v.isDouble() ? std::nullopt : std::optional(debeSer(QStringLiteral("un número")));
    case Tipo::Booleano:
        return v.isBool() ? std::nullopt : std::optional(debeSer(QStringLiteral("verdadero o falso")));
    case Tipo::Dia: {
        const QString t = v.toString();
        // The length holds the text to ten characters, and isValid refuses days the calendar
        // lacks, such as 2025-02-30.
        const bool ok = v.isString() && t.size() == 10
            && QDate::fromString(t, QStringLiteral("yyyy-MM-dd")).isValid();
        return ok ? std::nullopt : std::optional(debeSer(QStringLiteral("una fecha con la forma AAAA-MM-DD")));
    }
    case Tipo::Instante: {
        const bool ok = v.isString() && QDateTime::fromString(v.toString(), Qt::ISODateWithMs).isValid();
        return ok ? std::nullopt : std::optional(debeSer(QStringLiteral("una fecha y hora ISO 8601")));
    }
    case Tipo::Hora: {
        // Static, so the pattern is built once. It takes "09:05" and "23:59" but refuses "9:05"
        // and "24:00".
        static const QRegularExpression hora(QStringLiteral("^([01][0-9]|2[0-3]):[0-5][0-9]$"));
        const bool ok = v.isString() && hora.match(v.toString()).hasMatch();
        return ok ? std::nullopt : std::optional(debeSer(QStringLiteral("una hora con la forma HH:MM")));
    }
    case Tipo::Opcion:
        // The comparison is case-sensitive: "taller" is refused, and the message lists the
        // accepted spellings.
        if (v.isString() && c.opciones.contains(v.toString()))
            return std::nullopt;
        return debeSer(unoDe(c.opciones));
    case Tipo::Textos: {
        const QJsonArray a = v.toArray();
        // An empty list passes. The isArray test is needed because toArray gives an empty array
        // for any other kind of value, which would pass too.
        const bool ok = v.isArray() && std::all_of(a.begin(), a.end(), [](const QJsonValue &e) { return e.isString(); });
        return ok ? std::nullopt : std::optional(debeSer(QStringLiteral("una lista de textos")));
    }
    case Tipo::Grupo:
        if (!v.isObject())
            return debeSer(QStringLiteral("un grupo de datos (un objeto JSON)"));
        // The dot builds the path for the next level: "pricing" leads to "pricing.precioLista".
        return fallaDeGrupo(c.miembros, v.toObject(), nombre + QLatin1Char('.'));
    case Tipo::Lista: {
        if (!v.isArray())
            return debeSer(QStringLiteral("una lista"));
        const QJsonArray a = v.toArray();
        for (qsizetype i = 0; i < a.size(); ++i) {
            // Elements count from 0, so a second photo without its address is reported as
            // «photos[1].url».
            const QString elemento = QStringLiteral("%1[%2]").arg(nombre).arg(i);
            if (!a[i].isObject())
                return QStringLiteral("El dato «%1» debe ser un grupo de datos (un objeto JSON).").arg(elemento);
            if (std::optional<QString> falla = fallaDeGrupo(c.miembros, a[i].toObject(), elemento + QLatin1Char('.')))
                return falla;
        }
        return std::nullopt;
    }
    }
    // Every kind above returns from its own case, so this line only closes the function.
    return std::nullopt;
}

RespuestaPrueba rechazo(int status, const QString &mensaje)
{
    return RespuestaPrueba::json(QJsonDocument(QJsonObject{{QStringLiteral("message"), mensaje}}).toJson(QJsonDocument::Compact),
                                 status);
}

} // namespace

// An empty result means there is no objection, and a reply in it is the refusal to send. The body
// is checked for being an object before its members are, so the 400 comes ahead of any 422.
std::optional<RespuestaPrueba> revisar(const PeticionGrabada &p)
{
    // Built on the first call and kept for good, which also keeps the pointer from rutaDe valid.
    static const QList<Ruta> todas = rutas();
    const Ruta *r = rutaDe(todas, p);
    // A request that no pattern describes passes without its body being parsed here, so a new
    // route that stores data goes unchecked until it is added to rutas().
    if (!r)
        return std::nullopt;
    const QJsonValue cuerpo = p.json();
    // A list or a bare value ends here, even for routes whose members are all optional. An empty
    // object passes those.
    if (!cuerpo.isObject())
        return rechazo(400, QStringLiteral("El cuerpo de la petición debe ser un objeto JSON."));
    if (std::optional<QString> falla = fallaDeGrupo(r->campos, cuerpo.toObject(), QString()))
        return rechazo(422, *falla);
    return std::nullopt;
}

} // namespace entradas_demo

// Sets the size caps and hooks the check in. revisar keeps no state besides its fixed table, so
// the same function can serve more than one server.
void revisarEntradasDemo(ServidorPrueba &s)
{
    s.limitarCuerpos(kTopeCuerpoDemo, kTopeFormularioDemo);
    s.alRecibir = entradas_demo::revisar;
}
