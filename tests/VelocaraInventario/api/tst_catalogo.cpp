/*
 * Runs the catalogue repository against a scripted server and checks both directions: the request
 * that was recorded and the value or APIError that came back. Each server test builds its own
 * BancoDePruebas, sets the reply first, then creates a CatalogRepositoryImpl on the bench's client
 * and waits for the call before it reads the recorded requests. The helpers at the top turn the
 * four levels (marcas, modelos, anios, versiones) into data, so that one test body covers them
 * all. The remaining tests decode a ResolucionAnuncio directly or check labels, subtitles,
 * identity and hashing without a server.
 */
#include "ApoyoPruebas.h"
#include "CatalogRepository.h"
#include "ComprobacionesApi.h"

#include <QGuiApplication>
#include <QSet>

namespace tst_catalogo {

namespace {
// What a level's list looks like, one "id|name|subtitle" line per element.
QStringList listar(CatalogRepository &repo, const QString &nivel, const QString &id)
{
    // An unknown `nivel` falls through to versiones, as it does in errorAlListar and rutaDe, so
    // the three helpers agree on any level name. `id` is ignored for marcas, the top level.
    QStringList r;
    if (nivel == QLatin1String("marcas")) {
        for (const auto &m : esperar(repo.obtenerMarcas()))
            r << m.id + u'|' + m.nombre;
    } else if (nivel == QLatin1String("modelos")) {
        for (const auto &m : esperar(repo.obtenerModelos(id)))
            r << m.id + u'|' + m.nombre;
    } else if (nivel == QLatin1String("anios")) {
        for (const auto &a : esperar(repo.obtenerAnios(id)))
            r << a.id + u'|' + QString::number(a.anio);
    } else {
        // A version without a subtitle prints "-", which keeps an absent subtitle apart from an
        // empty one: "ver-sense|Sense|-".
        for (const auto &v : esperar(repo.obtenerVersiones(id)))
            r << v.id + u'|' + v.nombre + u'|' + v.subtitulo().value_or(QStringLiteral("-"));
    }
    return r;
}

APIError errorAlListar(CatalogRepository &repo, const QString &nivel, const QString &id)
{
    if (nivel == QLatin1String("marcas"))
        return esperarAPIError(repo.obtenerMarcas());
    if (nivel == QLatin1String("modelos"))
        return esperarAPIError(repo.obtenerModelos(id));
    if (nivel == QLatin1String("anios"))
        return esperarAPIError(repo.obtenerAnios(id));
    return esperarAPIError(repo.obtenerVersiones(id));
}

// `idCodificado` goes into the path exactly as given; nothing is percent-encoded here, so a caller
// must pass the id in the form the path should have. The ids used in this file need no encoding.
QString rutaDe(const QString &nivel, const QString &idCodificado)
{
    if (nivel == QLatin1String("marcas"))
        return QStringLiteral("/v1/catalogos/marcas");
    if (nivel == QLatin1String("modelos"))
        return QStringLiteral("/v1/catalogos/marcas/%1/modelos").arg(idCodificado);
    if (nivel == QLatin1String("anios"))
        return QStringLiteral("/v1/catalogos/modelos/%1/anios").arg(idCodificado);
    return QStringLiteral("/v1/catalogos/anios/%1/versiones").arg(idCodificado);
}

// Test tables hold optional texts as QVariant, where an empty QVariant() stands for an absent
// value. One that holds an empty string is not null, so it stays a present value;
// subtituloDeVersion relies on this difference.
std::optional<QString> opcional(const QVariant &v)
{
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

// The smallest reply that still decodes: both groups must be there, and so must the two lists
// inside alternativas, even if empty. Tests add single members to it with cambios_json::con, which
// returns a changed copy.
const QByteArray kResolucionMinima = R"({"alternativas": {"marcas": [], "versiones": []}, "derivados": {}})";
} // namespace

// Qt Test runs the private slots: one named with the suffix _data fills the table, and the slot of
// the same name without it runs once per row. The order of the << values must follow the order of
// the addColumn calls, and each QFETCH must name a column with the column's exact type.
class TestCatalogo : public QObject
{
    Q_OBJECT
private slots:
    void listaCadaNivel_data()
    {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("esperado");

        QTest::newRow("marcas en el orden del servidor")
            << "marcas" << QString()
            << QByteArray(R"([{"id":"mar-nissan","nombre":"Nissan"},{"id":"mar-chevrolet","nombre":"Chevrolet"}])")
            << QStringList{"mar-nissan|Nissan", "mar-chevrolet|Chevrolet"};
        // The unknown member "extra" in the second element must be ignored, not refused.
        QTest::newRow("modelos de una marca")
            << "modelos" << "mar-nissan"
            << QByteArray(R"([{"id":"mod-versa","nombre":"Versa"},{"id":"mod-march","nombre":"March","extra":1}])")
            << QStringList{"mod-versa|Versa", "mod-march|March"};
        QTest::newRow("años de un modelo")
            << "anios" << "mod-versa"
            << QByteArray(R"([{"id":"anio-versa-2021","anio":2021},{"id":"anio-versa-2019","anio":2019}])")
            << QStringList{"anio-versa-2021|2021", "anio-versa-2019|2019"};
        // Covers both ways of lacking a value, null and a missing key. Advance has engine "1.6"
        // and "CVT" and gives "1.6L · CVT"; Sense has null for both and gives no subtitle;
        // Exclusive omits the engine, so only the translated label remains.
        QTest::newRow("versiones con y sin datos técnicos")
            << "versiones" << "anio-versa-2021"
            << QByteArray(R"([{"id":"ver-advance","nombre":"Advance","motorDescripcion":"1.6","transmisionSugerida":"CVT"},
                              {"id":"ver-sense","nombre":"Sense","motorDescripcion":null,"transmisionSugerida":null},
                              {"id":"ver-exclusive","nombre":"Exclusive","transmisionSugerida":"AUTOMATICA"}])")
            << QStringList{"ver-advance|Advance|1.6L · CVT", "ver-sense|Sense|-", "ver-exclusive|Exclusive|Automática"};
        QTest::newRow("lista vacía") << "versiones" << "anio-sin-versiones" << QByteArray("[]") << QStringList{};
    }
    void listaCadaNivel()
    {
        QFETCH(QString, nivel);
        QFETCH(QString, id);
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, esperado);

        BancoDePruebas banco;
        const QString ruta = rutaDe(nivel, id);
        banco.servidor.cuando("GET", ruta, RespuestaPrueba::json(respuesta));
        CatalogRepositoryImpl repo(banco.cliente.get());

        // Order counts here: QStringList compares element by element, so a repository that sorted
        // the list by name would fail the first row, where Nissan comes before Chevrolet.
        QCOMPARE(listar(repo, nivel, id), esperado);

        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, ruta);
        QCOMPARE(p.query, QString());
        QCOMPARE(p.cuerpo, QByteArray());
        // The content type is expected even though this GET has an empty body.
        verificarClaves(p, true);
    }

    // An id of only dots would be folded into the level above by the URL
    // rules; nothing is sent.
    void unIdDeSoloPuntosNoSeEnvia_data()
    {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QString>("id");
        QTest::newRow("dos puntos") << "versiones" << "..";
        QTest::newRow("un punto") << "modelos" << ".";
    }
    void unIdDeSoloPuntosNoSeEnvia()
    {
        QFETCH(QString, nivel);
        QFETCH(QString, id);
        BancoDePruebas banco;
        // Any path gets a valid empty list, so a request that left under a folded path, such as
        // /v1/catalogos/versiones from /v1/catalogos/anios/../versiones, would look like a success
        // and fail the test instead of being mistaken for a missing route.
        banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("[]"); });
        CatalogRepositoryImpl repo(banco.cliente.get());

        QCOMPARE(errorAlListar(repo, nivel, id).tipo(), APIError::Tipo::InvalidURL);
        QCOMPARE(banco.servidor.peticiones().size(), 0);
    }

    void rechazaUnaListaMalFormada_data()
    {
        QTest::addColumn<QString>("nivel");
        QTest::addColumn<QByteArray>("respuesta");

        // One bad element spoils the whole list; the valid Nissan entry is not returned on its
        // own.
        QTest::newRow("un elemento sin id") << "marcas"
                                            << QByteArray(R"([{"id":"m1","nombre":"Nissan"},{"nombre":"Kia"}])");
        QTest::newRow("nombre null") << "modelos" << QByteArray(R"([{"id":"mod-1","nombre":null}])");
        QTest::newRow("año como texto") << "anios" << QByteArray(R"([{"id":"a1","anio":"2019"}])");
        // Years must be whole numbers: 2019.5 is refused, not cut to 2019, and the text "2019" in
        // the row above is not converted.
        QTest::newRow("año con fracción") << "anios" << QByteArray(R"([{"id":"a1","anio":2019.5}])");
        QTest::newRow("año ausente") << "anios" << QByteArray(R"([{"id":"a1"}])");
        QTest::newRow("motor como número") << "versiones"
                                           << QByteArray(R"([{"id":"v1","nombre":"Sense","motorDescripcion":1.6}])");
        QTest::newRow("objeto en vez de lista") << "marcas" << QByteArray(R"({"data":[]})");
    }
    void rechazaUnaListaMalFormada()
    {
        QFETCH(QString, nivel);
        QFETCH(QByteArray, respuesta);

        BancoDePruebas banco;
        banco.servidor.cuando("GET", rutaDe(nivel, QStringLiteral("x")), RespuestaPrueba::json(respuesta));
        CatalogRepositoryImpl repo(banco.cliente.get());

        QCOMPARE(errorAlListar(repo, nivel, QStringLiteral("x")).tipo(), APIError::Tipo::DecodingError);
    }

    void erroresDelClienteLleganSinCambio_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("descripcion");

        // The server's own message becomes the description. A 404 has no type of its own here and
        // is reported as BadRequest.
        QTest::newRow("404 con mensaje") << 404 << QByteArray(R"({"message":"Marca no encontrada"})") << true
                                         << int(APIError::Tipo::BadRequest) << "Marca no encontrada";
        QTest::newRow("500") << 500 << QByteArray() << true << int(APIError::Tipo::ServerError)
                             << "Error del servidor (500).";
        QTest::newRow("401 sin cuerpo") << 401 << QByteArray() << true << int(APIError::Tipo::NoAutorizado)
                                        << "Las credenciales de este perfil ya no son válidas.";
        // The reply set up here is a valid 200, so the Offline error can only come from the
        // connection monitor.
        QTest::newRow("sin conexión") << 200 << QByteArray("[]") << false << int(APIError::Tipo::Offline)
                                      << "Sin conexión a internet.";
    }
    void erroresDelClienteLleganSinCambio()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, enLinea);
        QFETCH(int, tipo);
        QFETCH(QString, descripcion);

        BancoDePruebas banco;
        banco.monitor.setIsOnline(enLinea);
        banco.servidor.cuando("GET", rutaDe(QStringLiteral("modelos"), QStringLiteral("mar-kia")),
                              RespuestaPrueba::json(cuerpo, status));
        CatalogRepositoryImpl repo(banco.cliente.get());

        const APIError e = esperarAPIError(repo.obtenerModelos(QStringLiteral("mar-kia")));
        QCOMPARE(int(e.tipo()), tipo);
        QCOMPARE(e.descripcion(), descripcion);
        // Offline must be noticed before anything is sent, hence zero requests. Online failures
        // must be sent once and not retried, even for the 500.
        QCOMPARE(banco.servidor.peticiones().size(), enLinea ? 1 : 0);
    }

    void completarFichaEnviaSoloLoPresente_data()
    {
        QTest::addColumn<QVariant>("versionId");
        QTest::addColumn<QVariant>("modeloId");
        QTest::addColumn<QByteArray>("cuerpo");

        QTest::newRow("solo versión") << QVariant(QStringLiteral("ver-advance")) << QVariant()
                                      << QByteArray(R"({"versionId":"ver-advance"})");
        QTest::newRow("versión y modelo") << QVariant(QStringLiteral("ver-advance"))
                                          << QVariant(QStringLiteral("mod-versa"))
                                          << QByteArray(R"({"versionId":"ver-advance","modeloId":"mod-versa"})");
        QTest::newRow("solo modelo") << QVariant() << QVariant(QStringLiteral("mod-versa"))
                                     << QByteArray(R"({"modeloId":"mod-versa"})");
        QTest::newRow("ninguno") << QVariant() << QVariant() << QByteArray("{}");
    }
    void completarFichaEnviaSoloLoPresente()
    {
        QFETCH(QVariant, versionId);
        QFETCH(QVariant, modeloId);
        QFETCH(QByteArray, cuerpo);

        BancoDePruebas banco;
        banco.servidor.cuando(
            "POST", QStringLiteral("/v1/catalogos/completar-ficha"),
            RespuestaPrueba::json(R"({"alternativas":{"marcas":[],"versiones":[]},
                                      "derivados":{"motor":"1.6","cilindros":4,"transmision":"CVT","puertas":4}})"));
        CatalogRepositoryImpl repo(banco.cliente.get());

        const ResolucionAnuncio r = esperar(repo.completarFicha(opcional(versionId), opcional(modeloId)));
        QCOMPARE(r.derivados.motor, std::optional<QString>(QStringLiteral("1.6")));
        QCOMPARE(r.derivados.cilindros, std::optional<int>(4));
        QCOMPARE(r.derivados.transmision, std::optional<QString>(QStringLiteral("CVT")));
        QCOMPARE(r.derivados.puertas, std::optional<int>(4));
        QVERIFY(!r.derivados.precioLista);

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/catalogos/completar-ficha"));
        QCOMPARE(p.query, QString());
        verificarClaves(p, true);
        QCOMPARE(jsonCanonico(p.cuerpo), jsonCanonico(cuerpo));
        // Looks at the raw bytes: an absent id must be left out, not sent as null. This works
        // because no id in the table contains that word.
        QVERIFY(!p.cuerpo.contains("null"));
    }

    void resolverAnuncioEnviaTextoYAnio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QVariant>("anio");
        QTest::addColumn<QByteArray>("cuerpo");

        QTest::newRow("sin año") << "Vendo Nisan Versa Advance, $185,000" << QVariant()
                                 << QByteArray(R"({"texto":"Vendo Nisan Versa Advance, $185,000"})");
        QTest::newRow("con año") << "Versa 2019 único dueño" << QVariant(qint64(2019))
                                 << QByteArray(R"({"texto":"Versa 2019 único dueño","anio":2019})");
        // The text holds a real line break and tab, while the expected JSON holds the escapes \n
        // and \t; the doubled backslashes put them there through the C++ literal.
        QTest::newRow("comillas y saltos") << "Aveo \"LT\"\nfactura original\ttodo pagado" << QVariant()
                                           << QByteArray("{\"texto\":\"Aveo \\\"LT\\\"\\nfactura original\\ttodo pagado\"}");
    }
    void resolverAnuncioEnviaTextoYAnio()
    {
        QFETCH(QString, texto);
        QFETCH(QVariant, anio);
        QFETCH(QByteArray, cuerpo);

        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"),
                              RespuestaPrueba::json(kResolucionMinima));
        CatalogRepositoryImpl repo(banco.cliente.get());

        // Null has to be tested first, since toLongLong() gives 0 for an empty QVariant and the
        // request would then carry the year 0.
        const std::optional<qint64> anioOpcional = anio.isNull() ? std::nullopt : std::optional(anio.toLongLong());
        esperar(repo.resolverAnuncio(texto, anioOpcional));

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/catalogos/resolver-anuncio"));
        verificarClaves(p, true);
        QCOMPARE(jsonCanonico(p.cuerpo), jsonCanonico(cuerpo));
        if (anioOpcional) {
            // A whole number on the wire, not text and not "2019.0".
            QVERIFY(p.cuerpo.contains("\"anio\":2019"));
            // The check above would also accept 2019.0, because it matches the start of that text.
            QVERIFY(!p.cuerpo.contains("2019.0"));
        }
    }

    void decodificaUnaResolucionCompleta()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/catalogos/resolver-anuncio"),
                              RespuestaPrueba::json(fixture(QStringLiteral("resolucion_anuncio.json"))));
        CatalogRepositoryImpl repo(banco.cliente.get());

        const ResolucionAnuncio r =
            esperar(repo.resolverAnuncio(QStringLiteral("Nisan Versa 2019"), std::nullopt));

        QCOMPARE(r.marca, std::optional(ResolucionAnuncio::Ref{"mar-nissan", "Nissan"}));
        QCOMPARE(r.modelo, std::optional(ResolucionAnuncio::Ref{"mod-versa", "Versa"}));
        QCOMPARE(r.anio, std::optional(ResolucionAnuncio::AnioRef{"anio-versa-2019", 2019}));
        // No version was matched, yet the reply still offers two alternatives and keeps a name in
        // versionLibre. The three are independent, and the decoder must not fill one from another.
        QVERIFY(!r.version);
        QVERIFY(r.alternativas.marcas.isEmpty());
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(r.alternativas.versiones,
                 (QList<ResolucionAnuncio::Alternativa>{{"ver-sense", "Sense"}, {"ver-advance", "Advance"}}));
        QCOMPARE(r.versionLibre, std::optional<QString>(QStringLiteral("Advance Plus")));

        const auto &d = r.derivados;
        QCOMPARE(d.motor, std::optional<QString>(QStringLiteral("1.6")));
        QCOMPARE(d.cilindros, std::optional<int>(4));
        QCOMPARE(d.transmision, std::optional<QString>(QStringLiteral("CVT")));
        QCOMPARE(d.combustible, std::optional<QString>(QStringLiteral("GASOLINA")));
        QCOMPARE(d.carroceria, std::optional<QString>(QStringLiteral("Sedán")));
        QCOMPARE(d.puertas, std::optional<int>(4));
        QCOMPARE(d.pasajeros, std::optional<int>(5));
        QCOMPARE(d.color, std::optional<QString>(QStringLiteral("Blanco perla")));
        QCOMPARE(d.rendimiento, std::optional<QString>(QStringLiteral("17 km/l")));
        QCOMPARE(d.kilometraje, std::optional<qint64>(68000));
        // QVERIFY leaves the test when it fails, so the optionals are known to hold a value before
        // they are dereferenced below. The same guard precedes the use of correcciones.
        QVERIFY(d.precioLista && d.precioOferta);
        QCOMPARE(d.precioLista->valor.aTexto(), QStringLiteral("185000.00"));
        QCOMPARE(d.precioOferta->valor.aTexto(), QStringLiteral("179999.50"));
        QCOMPARE(d.tipoFactura, std::optional<QString>(QStringLiteral("Original")));

        QVERIFY(r.correcciones && r.correcciones->size() == 1);
        QCOMPARE(r.correcciones->first().corregido, QStringLiteral("Nissan"));
        QCOMPARE(r.correcciones->first().id(), QStringLiteral("marca-Nisan"));
        QCOMPARE(r.advertencias,
                 std::optional(QList<QString>{"No se encontró la versión exacta; elige una de las alternativas."}));
    }

    void unaResolucionMinimaNoTraeNada_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("solo los dos grupos") << kResolucionMinima;
        // The inner call adds one null list and the outer call adds the second; neither key exists
        // in the base reply, and con inserts a missing final key.
        QTest::newRow("listas en null") << cambios_json::con(cambios_json::con(kResolucionMinima, "correcciones", "null"),
                                                      "advertencias", "null");
        QTest::newRow("coincidencias en null") << cambios_json::con(cambios_json::con(kResolucionMinima, "marca", "null"),
                                                             "anio", "null");
    }
    void unaResolucionMinimaNoTraeNada()
    {
        QFETCH(QByteArray, respuesta);
        const auto r = codec::decodificar<ResolucionAnuncio>(respuesta);
        QVERIFY(!r.marca && !r.modelo && !r.anio && !r.version && !r.versionLibre);
        QVERIFY(r.alternativas.marcas.isEmpty() && r.alternativas.versiones.isEmpty());
        QCOMPARE(r.derivados, ResolucionAnuncio::Derivados{});
        // Null and missing both give an empty optional, not a list with no elements, unlike the
        // two lists in alternativas, which are present and empty.
        QVERIFY(!r.correcciones);
        QVERIFY(!r.advertencias);
    }

    void rechazaUnaResolucionMalFormada_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        // Every row changes one member of this full, decodable reply, so a failure can come only
        // from that member.
        const QByteArray c = fixture(QStringLiteral("resolucion_anuncio.json"));
        QTest::newRow("sin alternativas aunque nombre todo") << cambios_json::con(c, "alternativas", nullptr);
        QTest::newRow("sin derivados") << cambios_json::con(c, "derivados", nullptr);
        // Null is refused for a required group, while it counts as absent for an optional match
        // such as marca.
        QTest::newRow("derivados null") << cambios_json::con(c, "derivados", "null");
        QTest::newRow("alternativas sin versiones") << cambios_json::con(c, "alternativas/versiones", nullptr);
        QTest::newRow("alternativas sin marcas") << cambios_json::con(c, "alternativas/marcas", nullptr);
        QTest::newRow("marca sin nombre") << cambios_json::con(c, "marca/nombre", nullptr);
        QTest::newRow("año como texto") << cambios_json::con(c, "anio/anio", "\"2019\"");
        QTest::newRow("cilindros como texto") << cambios_json::con(c, "derivados/cilindros", "\"4\"");
        QTest::newRow("puertas con fracción") << cambios_json::con(c, "derivados/puertas", "4.5");
        // Mileage must be whole, unlike the derived prices, which accept decimals in
        // preciosDerivadosAceptanFracciones.
        QTest::newRow("kilometraje con fracción") << cambios_json::con(c, "derivados/kilometraje", "68000.5");
        QTest::newRow("precio de lista como texto") << cambios_json::con(c, "derivados/precioLista", "\"185000\"");
        QTest::newRow("corrección sin corregido")
            << cambios_json::con(c, "correcciones", R"([{"campo":"marca","escrito":"Nisan"}])");
        QTest::newRow("advertencia que no es texto") << cambios_json::con(c, "advertencias", R"(["ok", 3])");
        QTest::newRow("una versión alternativa sin id")
            << cambios_json::con(c, "alternativas/versiones", R"([{"id":"v1","nombre":"Sense"},{"nombre":"Advance"}])");
    }
    void rechazaUnaResolucionMalFormada()
    {
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/catalogos/completar-ficha"), RespuestaPrueba::json(respuesta));
        CatalogRepositoryImpl repo(banco.cliente.get());

        const APIError e = esperarAPIError(repo.completarFicha(QStringLiteral("ver-advance"), std::nullopt));
        QCOMPARE(e.tipo(), APIError::Tipo::DecodingError);
    }

    void preciosDerivadosAceptanFracciones()
    {
        // derivados is empty in the base reply, but it exists, so the path can pass through it and
        // insert the price.
        const auto r = codec::decodificar<ResolucionAnuncio>(
            cambios_json::con(cambios_json::con(kResolucionMinima, "derivados/precioLista", "249900.75"), "derivados/precioOferta",
                       "0.5"));
        QCOMPARE(r.derivados.precioLista->valor, *Decimal::desdeTexto(QStringLiteral("249900.75")));
        // 0.5 on the wire and 0.50 in the text must be equal: Decimal compares by value, not by
        // number of digits.
        QCOMPARE(r.derivados.precioOferta->valor, *Decimal::desdeTexto(QStringLiteral("0.50")));
    }

    void correccionesSeIdentificanPorCampoYEscrito()
    {
        // The members are campo, escrito and corregido, in that order. a and b differ only in the
        // corrected text and share an id; c differs in the field, so its id must be another one.
        const ResolucionAnuncio::Correccion a{"marca", "Nisan", "Nissan"};
        const ResolucionAnuncio::Correccion b{"marca", "Nisan", "NISSAN"};
        const ResolucionAnuncio::Correccion c{"modelo", "Nisan", "Nissan"};
        QCOMPARE(a.id(), QStringLiteral("marca-Nisan"));
        QCOMPARE(a.id(), b.id());
        QVERIFY(a.id() != c.id());
    }

    void etiquetaDeTransmision_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("etiqueta");
        QTest::newRow("automática") << "AUTOMATICA" << "Automática";
        QTest::newRow("manual") << "MANUAL" << "Manual";
        QTest::newRow("cvt") << "CVT" << "CVT";
        QTest::newRow("doble embrague") << "DOBLE_EMBRAGUE" << "Doble embrague";
        // A code that is not in the table comes back unchanged. The match is exact: case and
        // surrounding spaces count, as the next rows show.
        QTest::newRow("código fuera de la tabla") << "SECUENCIAL" << "SECUENCIAL";
        QTest::newRow("minúsculas no coinciden") << "automatica" << "automatica";
        QTest::newRow("con espacios no coincide") << " MANUAL" << " MANUAL";
        QTest::newRow("vacío") << "" << "";
    }
    void etiquetaDeTransmision()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, etiqueta);
        QCOMPARE(etiquetaTransmision(codigo), etiqueta);
    }

    void subtituloDeVersion_data()
    {
        QTest::addColumn<QVariant>("motor");
        QTest::addColumn<QVariant>("transmision");
        QTest::addColumn<QVariant>("subtitulo");
        const auto t = [](const char *s) { return QVariant(QString::fromUtf8(s)); };
        // The engine gets the suffix L and the transmission its label; the separator appears only
        // if both are present: "2.0" and "AUTOMATICA" give "2.0L · Automática", the engine "1.6"
        // alone gives "1.6L".
        QTest::newRow("motor y transmisión") << t("2.0") << t("AUTOMATICA") << t("2.0L · Automática");
        QTest::newRow("solo motor") << t("1.6") << QVariant() << t("1.6L");
        QTest::newRow("solo transmisión") << QVariant() << t("CVT") << t("CVT");
        QTest::newRow("ninguno") << QVariant() << QVariant() << QVariant();
        // Presence decides, not content: an empty engine text still gets its suffix, so the result
        // is "L".
        QTest::newRow("motor vacío cuenta") << t("") << QVariant() << t("L");
        QTest::newRow("código desconocido") << t("1.5") << t("SECUENCIAL") << t("1.5L · SECUENCIAL");
        QTest::newRow("código en minúsculas") << QVariant() << t("automatica") << t("automatica");
    }
    void subtituloDeVersion()
    {
        QFETCH(QVariant, motor);
        QFETCH(QVariant, transmision);
        QFETCH(QVariant, subtitulo);
        VersionCatalogo v{"ver-1", "Advance", opcional(motor), opcional(transmision)};
        QCOMPARE(v.subtitulo(), opcional(subtitulo));
    }

    void versionesSeComparanPorTodosSusCampos()
    {
        const VersionCatalogo a{"ver-1", "Advance", QStringLiteral("1.6"), QStringLiteral("CVT")};
        VersionCatalogo otroMotor = a;
        otroMotor.motorDescripcion = QStringLiteral("1.8");
        VersionCatalogo sinMotor = a;
        sinMotor.motorDescripcion.reset();
        VersionCatalogo motorVacio = a;
        // Assigning QString() gives the optional a value, an empty text, whereas reset() takes the
        // value away. The two must remain different versions.
        motorVacio.motorDescripcion = QString();

        QVERIFY(a != otroMotor);
        QVERIFY(a != sinMotor);
        QVERIFY(sinMotor != motorVacio);
        QCOMPARE(a, VersionCatalogo(a));
        // QSet relies on this: equal versions must have equal hashes, or a duplicate could be
        // stored twice.
        QCOMPARE(qHash(a), qHash(VersionCatalogo(a)));

        // Five entries go in and four remain, because the copy of a is a duplicate. The version
        // without an engine and the one with an empty engine each keep a place.
        const QSet<VersionCatalogo> conjunto{a, VersionCatalogo(a), otroMotor, sinMotor, motorVacio};
        QCOMPARE(conjunto.size(), 4);
        QVERIFY(conjunto.contains(sinMotor));

        // The same id with another year is a different element: of three entries, the repeated
        // 2019 collapses and two remain.
        const QSet<AnioCatalogo> anios{{"a1", 2019}, {"a1", 2019}, {"a1", 2020}};
        QCOMPARE(anios.size(), 2);
    }
};

VELOCARA_TEST_MAIN(TestCatalogo)

} // namespace tst_catalogo

#include "tst_catalogo.moc"
