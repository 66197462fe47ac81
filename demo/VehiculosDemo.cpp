// Demo inventory: 36 vehicles ("veh-001" … "veh-036") with photos, prices,
// locations, keys, tags, consignments and workshop orders, and every inventory
// and vehicle endpoint over them. The state lives as long as the server:
// created, sold, edited and deleted vehicles show up in later screens.
//
// The sample units are in MuestrasInventarioDemo.cpp, the photos and their
// endpoints in FotosInventarioDemo.cpp, the key page and the consignment
// owner in LlavesInventarioDemo.cpp.

#include "CatalogoDemoInterno.h"
#include "InventarioDemoInterno.h"
#include "ServidorDemo.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <algorithm>
#include <memory>

namespace inventario_demo {

namespace {

// The record as it goes out: absolute photo addresses, counters of today.
QJsonObject paraEnviar(EstadoDemo &e, QJsonObject v, const QString &base, const QDateTime &ahora)
{
    // The record came in by value, so everything changed here affects the answer only. The stored
    // vehicle keeps its relative addresses and original photo states.
    QJsonObject media = v.value("media").toObject();
    QJsonArray fotos;
    for (const QJsonValue &valor : media.value("fotos").toArray()) {
        QJsonObject f = valor.toObject();
        const QString fotoId = f.value("id").toString();
        // Background removal is simulated by the clock: once the photo's ready time has passed it
        // goes out as LISTA. The stored state is not updated, so this is decided anew on each
        // read.
        if (f.value("fondoEstado").toString() == QLatin1String("PROCESANDO") && e.fondoListoEn.value(fotoId) <= ahora)
            f.insert("fondoEstado", "LISTA");
        // Only addresses that begin with a slash are completed; absolute ones pass unchanged, and
        // missing keys are not added.
        for (const char *clave : {"url", "thumbnailUrl", "originalUrl"})
            if (f.contains(QLatin1String(clave)) && f.value(QLatin1String(clave)).toString().startsWith(QLatin1Char('/')))
                f.insert(QLatin1String(clave), base + f.value(QLatin1String(clave)).toString());
        fotos.append(f);
    }
    // JSON values are read out as copies, so the edited list has to be put back into media, and
    // media into the record.
    media.insert("fotos", fotos);
    v.insert("media", media);
    QJsonObject qr = v.value("qr").toObject();
    // Prefixed without a test, unlike the photos, so the stored tag address must be a relative
    // path such as "/u?t=tk-veh-037".
    qr.insert("url", base + qr.value("url").toString());
    v.insert("qr", qr);
    const QDateTime alta = QDateTime::fromString(v.value("altaEn").toString(), Qt::ISODateWithMs);
    // Counts midnights passed, not blocks of 24 hours: a unit added at 23:55 shows one day ten
    // minutes later.
    v.insert("diasEnInventario", int(alta.daysTo(ahora)));
    QJsonObject u = v.value("ubicacion").toObject();
    // Only a unit with a departure time gets this counter. It holds whole minutes, rounded down:
    // 150 seconds give 2.
    if (u.contains("salioEn")) {
        const QDateTime salio = QDateTime::fromString(u.value("salioEn").toString(), Qt::ISODateWithMs);
        u.insert("minutosFuera", int(salio.secsTo(ahora) / 60));
        v.insert("ubicacion", u);
    }
    return v;
}

// Takes host and port from the request itself, so the addresses in an answer lead back to the same
// server the client reached.
QString baseDe(const PeticionGrabada &p)
{
    return QStringLiteral("http://") + QString::fromLatin1(p.header("Host"));
}

// Each word of the search must appear somewhere in the vehicle's text, in any order and also as
// part of a longer word: "20" finds the year 2020. Accents and case do not count. A search of
// blanks has no words and matches everything.
bool coincideBusqueda(const QJsonObject &v, const QString &busqueda)
{
    // Fields are joined with spaces and the search is split at spaces, so a word can't match
    // across the end of one field and the start of the next.
    const QString texto = sinAcentos(QStringList{v.value("brand").toObject().value("nombre").toString(),
                                                 v.value("model").toObject().value("nombre").toString(),
                                                 v.value("trim").toObject().value("nombre").toString(),
                                                 QString::number(v.value("year").toInt()),
                                                 v.value("ref").toString(),
                                                 v.value("vin").toString(),
                                                 v.value("technical").toObject().value("colorExterior").toString()}
                                         .join(QLatin1Char(' ')));
    const QStringList palabras = sinAcentos(busqueda).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (const QString &palabra : palabras)
        if (!texto.contains(palabra))
            return false;
    return true;
}

// The sale price wins over the list price. Prices are stored as text, so they are parsed here; a
// number left unconverted in pricing would read as 0. A unit without a price also counts as 0 and
// comes first in price_asc.
double precioDe(const QJsonObject &v)
{
    const QJsonObject p = v.value("pricing").toObject();
    return (p.contains("precioVenta") ? p.value("precioVenta") : p.value("precioLista")).toString().toDouble();
}

// Filters, then sorts, then cuts the page; only the records of that page are prepared for sending.
// The filters add up: a vehicle must pass each one present in the query.
RespuestaPrueba listar(EstadoDemo &e, const PeticionGrabada &p)
{
    const QUrlQuery q(p.query);
    // Tells a missing parameter from an empty one. Without "piso" there is no filter, while
    // "piso=" keeps only units whose floor is empty.
    auto valor = [&](const char *nombre) {
        return q.hasQueryItem(QLatin1String(nombre))
            ? std::optional<QString>(q.queryItemValue(QLatin1String(nombre), QUrl::FullyDecoded))
            : std::nullopt;
    };
    // Text that is no number converts to 0 and is raised to 1, as are zero and negative pages.
    const int pagina = qMax(1, valor("page").value_or(QStringLiteral("1")).toInt());
    // Kept within 1 and 100: a request for 250 gets 100 per page.
    const int porPagina = qBound(1, valor("pageSize").value_or(QStringLiteral("25")).toInt(), 100);
    const QString orden = valor("sort").value_or(QStringLiteral("added_desc"));

    QList<QJsonObject> lista;
    for (const QJsonObject &v : std::as_const(e.vehiculos)) {
        const QJsonObject c = v.value("classification").toObject();
        if (auto u = valor("ubicacion"); u && v.value("ubicacion").toObject().value("tipo").toString() != *u)
            continue;
        if (auto piso = valor("piso"); piso && c.value("piso").toString() != *piso)
            continue;
        if (auto asesor = valor("asesor");
            asesor && c.value("asesorConsigna").toString().compare(*asesor, Qt::CaseInsensitive) != 0)
            continue;
        if (auto busqueda = valor("search"); busqueda && !coincideBusqueda(v, *busqueda))
            continue;
        // Exactly "true" asks for units with photos; any other value, even an empty one, asks for
        // those without.
        if (auto fotos = valor("hasPhotos")) {
            const bool tiene = !v.value("media").toObject().value("fotos").toArray().isEmpty();
            if (tiene != (*fotos == QLatin1String("true")))
                continue;
        }
        lista.append(v);
    }
    // Dates are compared as text, which follows time only while all of them share one format and
    // time zone. Write altaEn through fechaIso, as creation does.
    auto alta = [](const QJsonObject &v) { return v.value("altaEn").toString(); };
    // The sort is stable, so vehicles that tie, for example on price or year, keep their order in
    // the inventory. An unknown sort name falls through to newest first.
    std::stable_sort(lista.begin(), lista.end(), [&](const QJsonObject &a, const QJsonObject &b) {
        if (orden == QLatin1String("added_asc"))
            return alta(a) < alta(b);
        if (orden == QLatin1String("price_asc"))
            return precioDe(a) < precioDe(b);
        if (orden == QLatin1String("price_desc"))
            return precioDe(a) > precioDe(b);
        if (orden == QLatin1String("year_desc"))
            return a.value("year").toInt() > b.value("year").toInt();
        // Units with a departure time come first, the one out longest at the top. The rest follow,
        // newest first. The two groups must be separated before dates are compared, or an empty
        // date would sort ahead of real ones.
        if (orden == QLatin1String("out_since")) {
            const QString sa = a.value("ubicacion").toObject().value("salioEn").toString();
            const QString sb = b.value("ubicacion").toObject().value("salioEn").toString();
            if (sa.isEmpty() != sb.isEmpty())
                return !sa.isEmpty();
            if (!sa.isEmpty())
                return sa < sb;
        }
        return alta(a) > alta(b);
    });

    const QDateTime ahora = QDateTime::currentDateTimeUtc();
    const QString base = baseDe(p);
    QJsonArray data;
    // The conversion comes before the product so that a very large page number doesn't overflow an
    // int. With 36 units and 25 per page, page 2 starts at index 25 and holds 11; a page past the
    // end is empty but still reports the real total.
    for (qsizetype i = qsizetype(pagina - 1) * porPagina; i < lista.size() && data.size() < porPagina; ++i)
        data.append(paraEnviar(e, lista[i], base, ahora));
    const int total = int(lista.size());
    // Page count rounded up: 36 units at 25 per page give (36 + 24) / 25 = 2, and an empty list
    // gives 0.
    return RespuestaPrueba::json(json(QJsonObject{
        {"data", data},
        {"pagination", QJsonObject{{"page", pagina}, {"pageSize", porPagina}, {"total", total},
                                   {"totalPages", (total + porPagina - 1) / porPagina}}}}));
}

// Applies an update body (or the sale body) to a vehicle.
void aplicarCambios(EstadoDemo &e, QJsonObject &v, const QJsonObject &cambios)
{
    // Merges one group key by key: keys that were not sent keep their value, and a null that was
    // sent is stored as null. A group missing from the body changes no values, though an absent
    // group is then created empty.
    auto mezclar = [&](const char *grupo, const QJsonObject &parte, const QHash<QString, QString> &renombres = {}) {
        QJsonObject actual = v.value(QLatin1String(grupo)).toObject();
        for (auto it = parte.begin(); it != parte.end(); ++it) {
            const QString clave = renombres.value(it.key(), it.key());
            // Amounts arrive as numbers but are stored as text with two decimals, the form
            // precioDe expects: 250000 becomes "250000.00".
            if (it.value().isDouble() && QLatin1String(grupo) == QLatin1String("pricing"))
                actual.insert(clave, dinero(it.value().toDouble()));
            else
                actual.insert(clave, it.value());
        }
        v.insert(QLatin1String(grupo), actual);
    };
    if (cambios.contains("vin"))
        v.insert("vin", cambios.value("vin"));
    if (cambios.contains("year"))
        v.insert("year", cambios.value("year"));
    // An id that is missing or not in the catalogue gives no entry, and the brand stays as it was.
    // The model below works the same way and doesn't touch the brand.
    if (const ModeloDemo *m = marcaPorId(cambios.value("marcaId").toString()))
        v.insert("brand", QJsonObject{{"id", m->marcaId}, {"nombre", m->marca}});
    if (const ModeloDemo *m = modeloPorId(cambios.value("modeloId").toString()))
        v.insert("model", QJsonObject{{"id", m->modeloId}, {"nombre", m->modelo}});
    // The free text wins when both are sent. Either way the whole trim is replaced, so a free text
    // leaves no old id behind. For a catalogue version the name is what follows the last hyphen of
    // its id.
    if (cambios.contains("versionLibre"))
        v.insert("trim", QJsonObject{{"nombre", cambios.value("versionLibre")}});
    else if (cambios.contains("versionId"))
        v.insert("trim", QJsonObject{{"id", cambios.value("versionId")},
                                     {"nombre", cambios.value("versionId").toString().section(QLatin1Char('-'), -1)}});
    mezclar("pricing", cambios.value("pricing").toObject());
    mezclar("technical", cambios.value("technical").toObject());
    mezclar("classification", cambios.value("classification").toObject());
    // The notes have a different name in the request than in the record; without the renaming they
    // would be stored under a key of their own beside "notas".
    mezclar("equipment", cambios.value("equipment").toObject(), {{QStringLiteral("notasEquipamiento"), QStringLiteral("notas")}});
    const QJsonObject status = cambios.value("status").toObject();
    if (status.contains("estado"))
        v.insert("status", QJsonObject{{"estado", status.value("estado")}});
    // A seller, a final price or the state VENDIDO is each enough to open or extend the sale, so
    // these details may arrive in separate requests.
    if (status.contains("vendidoPor") || status.contains("precioVentaFinal")
        || status.value("estado").toString() == QLatin1String("VENDIDO")) {
        QJsonObject venta = v.value("sales").toObject();
        // Set only once, so correcting the seller or the price later doesn't move the date of
        // sale.
        if (!venta.contains("fechaVenta"))
            venta.insert("fechaVenta", fechaIso(QDateTime::currentDateTimeUtc()));
        if (status.contains("vendidoPor")) {
            venta.insert("vendidoPor", status.value("vendidoPor"));
            const QString nombre = status.value("vendidoPor").toString().trimmed();
            // A new seller joins the names offered by the sellers endpoint. Blank names are left
            // out, and one that differs only in case counts as known.
            if (!nombre.isEmpty() && !e.vendedores.contains(nombre, Qt::CaseInsensitive))
                e.vendedores.append(nombre);
        }
        if (status.contains("precioVentaFinal"))
            venta.insert("precioVentaFinal", dinero(status.value("precioVentaFinal").toDouble()));
        v.insert("sales", venta);
    }
}

} // namespace

QString dinero(double valor)
{
    return QString::number(valor, 'f', 2);
}

// Decomposition splits an accented letter into base letter and mark, and the marks are then
// removed: "Híbrido" becomes "hibrido". The tilde of ñ goes too, so "año" becomes "ano". Both
// sides of a comparison must pass through here.
QString sinAcentos(const QString &texto)
{
    QString r = texto.normalized(QString::NormalizationForm_D);
    r.remove(QRegularExpression(QStringLiteral("\\p{Mn}")));
    return r.toLower();
}

// The path starts with a slash, so element 0 is empty: in "/v1/inventory/veh-008" the id is
// element 3. Splitting comes before decoding, so an encoded slash inside a segment doesn't cut it
// in two.
QStringList segmentos(const PeticionGrabada &p)
{
    QStringList r;
    for (const QString &s : p.ruta.split(QLatin1Char('/')))
        r.append(QUrl::fromPercentEncoding(s.toUtf8()));
    return r;
}

RespuestaPrueba unidadNoEncontrada()
{
    return error(404, QStringLiteral("No se encontró la unidad."));
}

// Finds the vehicle named in the fourth path element and hands it to the callback, or answers 404
// without calling it. The callback gets the stored record itself, so its changes last. It must not
// add or remove vehicles, which could leave that reference invalid.
RespuestaPrueba conVehiculo(EstadoDemo &e, const PeticionGrabada &p,
                            const std::function<RespuestaPrueba(QJsonObject &, const QStringList &)> &hacer)
{
    const QStringList seg = segmentos(p);
    const int i = e.indice(seg.value(3));
    if (i < 0)
        return unidadNoEncontrada();
    return hacer(e.vehiculos[i], seg);
}

namespace {

BuscarUnidadDemo registrarInventario(ServidorPrueba &s)
{
    // One state shared by all inventory handlers and the returned lookup. Each holds a shared
    // pointer, so it lives until the last of them is gone.
    auto e = std::make_shared<EstadoDemo>();
    sembrarInventario(*e, QDateTime::currentDateTimeUtc());

    // Lists, one vehicle, the lookup by tag.
    s.cuando("GET", QStringLiteral("/v1/inventory"), [e](const PeticionGrabada &p) { return listar(*e, p); });
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            return RespuestaPrueba::json(json(paraEnviar(*e, v, baseDe(p), QDateTime::currentDateTimeUtc())));
        });
    });
    // The workshop history of a unit never in a workshop: no orders, as the
    // server answers (the sample's histories answer their own units first).
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/*/taller"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [](QJsonObject &, const QStringList &) {
            return RespuestaPrueba::json(json(QJsonObject{{"ordenes", QJsonArray()}}));
        });
    });
    s.cuandoPatron("GET", QStringLiteral("/v1/inventory/por-qr/*"), [e](const PeticionGrabada &p) {
        // One element further than the vehicle id, since "por-qr" takes its place.
        const QString token = segmentos(p).value(4);
        for (const QJsonObject &v : std::as_const(e->vehiculos))
            if (v.value("qr").toObject().value("token").toString() == token)
                return RespuestaPrueba::json(json(paraEnviar(*e, v, baseDe(p), QDateTime::currentDateTimeUtc())));
        return error(404, QStringLiteral("La etiqueta no corresponde a ninguna unidad."));
    });
    s.cuando("GET", QStringLiteral("/v1/inventory/vendedores"), [e](const PeticionGrabada &) {
        // Sorts a copy; the stored list keeps the order in which sellers were added.
        QStringList nombres = e->vendedores;
        nombres.sort(Qt::CaseInsensitive);
        return RespuestaPrueba::json(json(QJsonArray::fromStringList(nombres)));
    });

    registrarLlavesInventario(s, e);

    // Creation and VIN decoding.
    s.cuando("POST", QStringLiteral("/api/vehicles"), [e](const PeticionGrabada &p) {
        const QJsonObject c = p.json().toObject();
        // The first id of a list, "" when it is missing or empty.
        const auto primero = [&c](const char *lista) { return c.value(QLatin1String(lista)).toArray().at(0).toString(); };
        const QString marcaId = primero("brandIds");
        const QString modeloId = primero("modelIds");
        const QString anioId = primero("yearIds");
        // A field that isn't a list reads as an empty one, so it ends here too, before a vehicle
        // number is used up.
        if (marcaId.isEmpty() || modeloId.isEmpty() || anioId.isEmpty())
            return error(400, QStringLiteral("Faltan la marca, el modelo o el año."));
        const ModeloDemo *modelo = modeloPorId(modeloId);
        // A model entry also carries its brand, so a known model decides the brand name. If
        // neither id is in the catalogue, the ids themselves serve as names.
        const ModeloDemo *marca = modelo ? modelo : marcaPorId(marcaId);
        // Takes the first four digits that look like a year from 1900 to 2099 anywhere in the id,
        // so "anio-2021" gives 2021. Without a match the current year is used.
        const QRegularExpressionMatch anio = QRegularExpression(QStringLiteral("(19|20)\\d\\d")).match(anioId);
        // A counter of its own rather than the size of the list, so creating a unit after a
        // deletion doesn't reuse a number. 37 gives "veh-037" and "VC-0037".
        const int n = e->siguienteVehiculo++;
        const QString id = QStringLiteral("veh-%1").arg(n, 3, 10, QLatin1Char('0'));
        const QString ref = QStringLiteral("VC-%1").arg(n, 4, 10, QLatin1Char('0'));
        QStringList avisos;
        // The parts that paraEnviar reads must be here from the start: media, the relative tag
        // address and the date added.
        QJsonObject v{{"id", id},
                      {"ref", ref},
                      {"brand", QJsonObject{{"id", marcaId}, {"nombre", marca ? QString::fromUtf8(marca->marca) : marcaId}}},
                      {"model", QJsonObject{{"id", modeloId}, {"nombre", modelo ? QString::fromUtf8(modelo->modelo) : modeloId}}},
                      {"year", anio.hasMatch() ? anio.captured().toInt() : QDate::currentDate().year()},
                      {"media", QJsonObject{{"fotos", QJsonArray{}}}},
                      {"status", QJsonObject{{"estado", "DISPONIBLE"}}},
                      {"ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}, {"detalle", "Patio principal"}}},
                      {"qr", QJsonObject{{"token", QStringLiteral("tk-%1").arg(id)}, {"url", QStringLiteral("/u?t=tk-%1").arg(id)}}},
                      {"altaEn", fechaIso(QDateTime::currentDateTimeUtc())}};
        if (c.contains("vin")) {
            const QString vin = c.value("vin").toString();
            v.insert("vin", vin);
            // A repeated VIN only adds a warning per match; the unit is still created. The new
            // record joins the list further down, so it can't match itself.
            for (const QJsonObject &otro : std::as_const(e->vehiculos))
                if (otro.value("vin").toString().compare(vin, Qt::CaseInsensitive) == 0)
                    avisos.append(QStringLiteral("Ya existe una unidad con este VIN (%1).").arg(otro.value("ref").toString()));
        } else {
            avisos.append(QStringLiteral("Sin VIN: no se podrán detectar unidades duplicadas."));
        }
        // A catalogue version goes before a free text. If its name can't be found, the id is shown
        // in its place.
        if (const QString version = primero("trimIds"); !version.isEmpty()) {
            v.insert("trim", QJsonObject{{"id", version},
                                         {"nombre", catalogo_demo::nombreDeVersion(version).value_or(version)}});
        }
        else if (c.contains("customTrim"))
            v.insert("trim", QJsonObject{{"nombre", c.value("customTrim")}});
        QJsonObject precios;
        if (c.contains("listPrice"))
            precios.insert("precioLista", dinero(c.value("listPrice").toDouble()));
        if (c.contains("newPrice"))
            precios.insert("precioVenta", dinero(c.value("newPrice").toDouble()));
        // Either price is enough to avoid the warning. The pricing group is stored even when
        // empty.
        if (precios.isEmpty())
            avisos.append(QStringLiteral("Sin precio: la unidad no se publicará hasta tenerlo."));
        v.insert("pricing", precios);
        QJsonObject tecnica;
        // Request names on the left, record names on the right. Only fields that were sent are
        // copied, with their JSON type unchanged, so the record has no made-up blanks.
        const QList<QPair<const char *, const char *>> tecnicos = {
            {"engine", "motor"}, {"kms", "kilometraje"}, {"exteriorColor", "colorExterior"}, {"transmission", "transmision"},
            {"fuelType", "combustible"}, {"cylinders", "cilindros"}, {"doors", "puertas"}, {"passengers", "pasajeros"},
            {"rendimiento", "rendimientoCombustible"}};
        for (const auto &[origen, destino] : tecnicos)
            if (c.contains(QLatin1String(origen)))
                tecnica.insert(QLatin1String(destino), c.value(QLatin1String(origen)));
        v.insert("technical", tecnica);
        QJsonObject clasificacion{{"piso", c.value("piso").toString(QStringLiteral("PISO"))}};
        if (c.contains("description"))
            clasificacion.insert("descripcion", c.value("description"));
        if (c.contains("tipoFactura"))
            clasificacion.insert("tipoFactura", c.value("tipoFactura"));
        if (c.contains("bodyType"))
            clasificacion.insert("categoria", c.value("bodyType"));
        v.insert("classification", clasificacion);
        e->vehiculos.append(v);
        // A new unit starts with an empty list of keys, and one taken on consignment also with an
        // owner still to be filled in.
        e->llaves.insert(id, QJsonArray{});
        if (clasificacion.value("piso").toString() == QLatin1String("CONSIGNA"))
            e->consignas.insert(id, QJsonObject{{"esConsigna", true}, {"dueno", QJsonObject{}}});
        // The tag address is completed here because the stored one is relative and this answer
        // doesn't pass through paraEnviar.
        return RespuestaPrueba::json(json(QJsonObject{{"id", id},
                                                      {"ref", ref},
                                                      {"warnings", QJsonArray::fromStringList(avisos)},
                                                      {"qr", QJsonObject{{"token", QStringLiteral("tk-%1").arg(id)},
                                                                         {"url", baseDe(p) + QStringLiteral("/u?t=tk-%1").arg(id)}}}}),
                                     201);
    });
    s.cuandoPatron("GET", QStringLiteral("/v1/vin/decodificar/*"), [e](const PeticionGrabada &p) {
        const QString vin = segmentos(p).value(4);
        // Checks length and alphabet only, in either case; the check digit is not verified.
        if (!QRegularExpression(QStringLiteral("^[A-HJ-NPR-Z0-9]{17}$"), QRegularExpression::CaseInsensitiveOption)
                 .match(vin)
                 .hasMatch())
            return error(400, QStringLiteral("El VIN debe tener 17 letras y números (sin I, O ni Q)."));
        return RespuestaPrueba::json(json(decodificarVin(*e, vin)));
    });

    registrarFotosInventario(s, e);

    // Sale, update, deletion.
    s.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*"), [e](const PeticionGrabada &p) {
        return conVehiculo(*e, p, [&](QJsonObject &v, const QStringList &) {
            // The unit is looked up first, so an unknown id answers 404 even with a bad body.
            // Nothing has been changed when this 400 goes out.
            if (!p.json().isObject())
                return error(400, QStringLiteral("El cuerpo de la petición no es válido."));
            aplicarCambios(*e, v, p.json().toObject());
            return RespuestaPrueba::json(json(QJsonObject{{"id", v.value("id")}}));
        });
    });
    s.cuandoPatron("DELETE", QStringLiteral("/v1/inventory/*"), [e](const PeticionGrabada &p) {
        const int i = e->indice(segmentos(p).value(3));
        if (i < 0)
            return unidadNoEncontrada();
        // Removal needs the index, which is why this handler looks the unit up itself instead of
        // going through conVehiculo. Later lists, searches and the returned lookup no longer find
        // the unit.
        e->vehiculos.removeAt(i);
        RespuestaPrueba r;
        r.status = 204;
        // A 204 answer has no body, so it carries no content type either.
        r.tipo.clear();
        return r;
    });

    // The names a unit goes by elsewhere (the appointment book), as it is now.
    return [e](const QString &id) -> std::optional<UnidadDemo> {
        // Looked up on each call, so edits show at once and a deleted unit gives no value. The
        // workshop routes take a function of this same type to decide on their 404.
        const int i = e->indice(id);
        if (i < 0)
            return std::nullopt;
        const QJsonObject &v = e->vehiculos[i];
        QStringList titulo{v.value("brand").toObject().value("nombre").toString(),
                           v.value("model").toObject().value("nombre").toString(),
                           QString::number(v.value("year").toInt()),
                           v.value("trim").toObject().value("nombre").toString()};
        // Drops empty parts, such as a missing trim, which would otherwise leave stray spaces in
        // the title.
        titulo.removeAll(QString());
        return UnidadDemo{id, v.value("ref").toString(), titulo.join(QLatin1Char(' '))};
    };
}

} // namespace

} // namespace inventario_demo

// Each call seeds a separate inventory. The returned lookup is the way for other demo parts to see
// this one's units.
BuscarUnidadDemo registrarVehiculosDemo(ServidorPrueba &s)
{
    return inventario_demo::registrarInventario(s);
}
