/*
 * Runs VehiclesRepositoryImpl against a test server that returns canned replies and records what
 * it receives, so both the request sent and the handling of the reply can be checked. A typical
 * test registers a reply for a method and path, waits for one repository call, then reads back the
 * last recorded request. The data-driven tests keep their cases in a _data function whose columns
 * the test fetches by name. The creation and update bodies are also checked directly through the
 * codec, with no server involved. Shared helpers check the credential headers, extract the
 * multipart boundary and build a sample creation request.
 */
#include "ApoyoPruebas.h"
#include "Muestras.h"
#include "VehiclesRepository.h"

#include <QGuiApplication>
#include <QRegularExpression>

#include <functional>

namespace tst_vehiclesrepository {

namespace {
using Operacion = std::function<QCoro::Task<void>(VehiclesRepository &)>;

// Checks the two key headers and that no Authorization header is sent. Requests without a body
// still carry the JSON Content-Type, so conJson is true by default, and deleting a vehicle is the
// case that passes false. The Qt macros return from this helper only: a failure is recorded, but
// the calling test goes on to its next line.
void verificarFirmada(const PeticionGrabada &p, bool conJson = true)
{
    QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
    QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto-456"));
    if (conJson)
        QCOMPARE(p.header("Content-Type"), QByteArray("application/json"));
    else
        QVERIFY(!p.tieneHeader("Content-Type"));
    QVERIFY(!p.tieneHeader("Authorization"));
}

// The boundary of a recorded multipart request.
QByteArray boundaryDe(const PeticionGrabada &p)
{
    // A request that is not multipart gives an empty result instead of a failure, so callers have
    // to check for emptiness before they rely on the value.
    const QByteArray tipo = p.header("Content-Type");
    const QByteArray prefijo = "multipart/form-data; boundary=";
    return tipo.startsWith(prefijo) ? tipo.mid(prefijo.size()) : QByteArray();
}

// Fills the request used by creaUnVehiculo, whose expected JSON must be kept in step with these
// values. Members such as customTrim, buyDate and photos are left unset on purpose of the
// comparison: the expected body has no keys for them, which shows that unset members are omitted.
CrearVehiculoRequest solicitudCompleta()
{
    CrearVehiculoRequest r;
    r.brandIds = {QStringLiteral("mar-nissan")};
    r.modelIds = {QStringLiteral("mod-versa")};
    r.yearIds = {QStringLiteral("anio-versa-2021")};
    r.trimIds = QList<QString>{QStringLiteral("ver-versa-advance")};
    // Parsing text can fail, so desdeTexto gives an optional that is dereferenced here; that is
    // valid only because the literal is a well-formed number. The amount must reach the body as
    // the JSON number 289900.5, not as text.
    r.listPrice = codec::Monto(*Decimal::desdeTexto(QStringLiteral("289900.5")));
    r.newPrice = codec::Monto(Decimal::desdeEntero(279900));
    r.kms = 38500;
    r.engine = QStringLiteral("1.6L");
    r.cylinders = 4;
    r.doors = 4;
    r.passengers = 5;
    r.transmission = QStringLiteral("Automática");
    r.fuelType = QStringLiteral("Gasolina");
    r.bodyType = QStringLiteral("Sedán");
    // Two spaces, which the expected body repeats unchanged: the repository neither trims a blank
    // text nor turns it into an absent member.
    r.exteriorColor = QStringLiteral("  ");
    r.rendimiento = QStringLiteral("17 km/l");
    r.vin = QStringLiteral("3N1CN8AE5ML812345");
    r.tipoFactura = QStringLiteral("ORIGINAL");
    r.piso = QStringLiteral("CONSIGNA");
    r.description = QStringLiteral("Nissan Versa Advance 2021, único dueño.");
    return r;
}
} // namespace

} // namespace tst_vehiclesrepository
// The macro specializes a Qt template and has to be used at global scope, which is why the
// namespace is closed before it and reopened after it. Without it, Operacion could not be the type
// of a test data column.
Q_DECLARE_METATYPE(tst_vehiclesrepository::Operacion)
namespace tst_vehiclesrepository {

class TestVehiclesRepository : public QObject
{
    Q_OBJECT

private slots:
    // Follows a creation from end to end: the sample reply is decoded into VehiculoCreado, then
    // the recorded request is compared with the values from solicitudCompleta.
    void creaUnVehiculo()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/api/vehicles"), RespuestaPrueba::json(leerMuestra("vehiculo_creado.json"), 201));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        const VehiculoCreado c = esperar(repo.crearVehiculo(solicitudCompleta()));
        QCOMPARE(c.id, "veh-037");
        QCOMPARE(c.ref, "VC-0037");
        QCOMPARE(c.warnings, QList<QString>({"Sin fotos todavía", "Precio por debajo del mercado"}));
        QCOMPARE(c.qr->token, "tk_37");
        QVERIFY(!c.qr->programadoEn);

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, "/api/vehicles");
        verificarFirmada(p);
        // The expected text is broken over lines for reading, so it is compared as JSON and not
        // byte by byte. The last argument prints the body that was really sent when the comparison
        // fails.
        QVERIFY2(mismoJson(p.cuerpo, R"({"brandIds":["mar-nissan"],"modelIds":["mod-versa"],"yearIds":["anio-versa-2021"],
            "trimIds":["ver-versa-advance"],"listPrice":289900.5,"newPrice":279900,"kms":38500,"engine":"1.6L",
            "cylinders":4,"doors":4,"passengers":5,"transmission":"Automática","fuelType":"Gasolina","bodyType":"Sedán",
            "exteriorColor":"  ","rendimiento":"17 km/l","vin":"3N1CN8AE5ML812345","tipoFactura":"ORIGINAL",
            "piso":"CONSIGNA","description":"Nissan Versa Advance 2021, único dueño."})"),
                 p.cuerpo.constData());
    }

    // Each row pairs an expected body with a case number, and the test builds the request for that
    // number. A new row therefore needs a matching branch in cuerpoDeCreacion, or it will be
    // tested with a default request.
    void cuerpoDeCreacion_data()
    {
        QTest::addColumn<QByteArray>("esperado");
        QTest::addColumn<int>("caso");
        // Case 0 leaves the request untouched. The three required lists appear as [] even when
        // nothing was added to them, while the optional members that were not set leave no key at
        // all.
        QTest::newRow("listas vacías siempre se escriben")
            << QByteArray(R"({"brandIds":[],"modelIds":[],"yearIds":[]})") << 0;
        QTest::newRow("todos los miembros")
            << leerMuestra("crear_vehiculo_todos.json")
            << 1;
    }
    void cuerpoDeCreacion()
    {
        QFETCH(QByteArray, esperado);
        QFETCH(int, caso);
        CrearVehiculoRequest r;
        if (caso == 1) {
            r.brandIds = {QStringLiteral("b")};
            r.modelIds = {QStringLiteral("m")};
            r.yearIds = {QStringLiteral("y")};
            // Present but empty, which is a different state from case 0, where trimIds is never
            // assigned. The round trip at the end only passes if decoding keeps the two states
            // apart.
            r.trimIds = QList<QString>{};
            r.customTrim = QString(QLatin1String(""));
            r.listPrice = codec::Monto(*Decimal::desdeTexto(QStringLiteral("0.5")));
            r.newPrice = codec::Monto(Decimal::desdeEntero(-1));
            r.taxesIncluded = false;
            // This doesn't fit in 32 bits, so the member and the codec must both carry mileage as
            // a 64-bit integer for the value to survive the round trip.
            r.kms = 9007199254740991LL;
            r.buyDate = QStringLiteral("2025-12-01");
            r.engine = QStringLiteral("e");
            r.cylinders = 0;
            r.doors = 2;
            r.passengers = 2;
            r.transmission = QStringLiteral("t");
            r.fuelType = QStringLiteral("f");
            r.bodyType = QStringLiteral("b");
            r.exteriorColor = QStringLiteral("c");
            r.rendimiento = QStringLiteral("r");
            r.vin = QStringLiteral("v");
            r.tipoFactura = QStringLiteral("t");
            r.piso = QStringLiteral("p");
            r.description = QStringLiteral("d");
            r.availability = QStringLiteral("in stock");
            r.url = QStringLiteral("https://x.mx");
            r.publishToMeta = true;
            r.publishToMercadoLibre = false;
            r.mercadoLibreCategoryId = QStringLiteral("MLM1744");
            r.photos = QList<FotoExterna>{{QStringLiteral("https://x.mx/1.jpg")}, {QString(QLatin1String(""))}};
        }
        // Only the codec is exercised here, so a failure points to the field mapping and not to
        // the client or the server.
        const QByteArray cuerpo = codec::codificar(r);
        QVERIFY2(mismoJson(cuerpo, esperado), cuerpo.constData());
        QCOMPARE(codec::decodificar<CrearVehiculoRequest>(cuerpo), r); // it also reads back by the same keys
    }

    void creacionLeeSoloLasListasRequeridas()
    {
        // yearIds is left out, and decoding throws although the other two lists are present. An
        // empty list satisfies the requirement; an absent one does not.
        QVERIFY_THROWS_EXCEPTION(codec::Error,
                                 codec::decodificar<CrearVehiculoRequest>(R"({"brandIds":[],"modelIds":[]})"));
        // With the three lists present, everything else may be left out. An explicit null for vin
        // reads the same as an absent key.
        const auto r = codec::decodificar<CrearVehiculoRequest>(R"({"brandIds":[],"modelIds":[],"yearIds":[],"vin":null})");
        QVERIFY(!r.vin);
    }

    // Only id and ref are required in the reply. The optional warnings and qr may be absent or
    // null, but once present they must be well formed: a single bad element, such as the 2 in
    // ["a",2], rejects the whole reply.
    void respuestaDeCreacion_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("valida");
        QTest::newRow("solo id y ref") << QByteArray(R"({"id":"veh-1","ref":"VC-1"})") << true;
        QTest::newRow("advertencias null") << QByteArray(R"({"id":"veh-1","ref":"VC-1","warnings":null,"qr":null})") << true;
        QTest::newRow("sin ref") << QByteArray(R"({"id":"veh-1"})") << false;
        QTest::newRow("advertencia no textual") << QByteArray(R"({"id":"veh-1","ref":"VC-1","warnings":["a",2]})") << false;
        QTest::newRow("qr sin token") << QByteArray(R"({"id":"veh-1","ref":"VC-1","qr":{"url":"u"}})") << false;
        // programadoEn needs more than a calendar day. A date without a time makes the whole reply
        // undecodable instead of leaving that one member unset.
        QTest::newRow("qr con fecha mala") << QByteArray(R"({"id":"veh-1","ref":"VC-1","qr":{"token":"t","url":"u","programadoEn":"2026-02-20"}})") << false;
    }
    void respuestaDeCreacion()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, valida);
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/api/vehicles"), RespuestaPrueba::json(cuerpo, 201));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        if (valida) {
            // A default request is enough because only the reply is under test. The valid rows
            // share ref VC-1 and carry neither warnings nor qr, so a row with real content in
            // either would need different checks below.
            const VehiculoCreado c = esperar(repo.crearVehiculo({}));
            QCOMPARE(c.ref, "VC-1");
            QVERIFY(!c.warnings);
            QVERIFY(!c.qr);
        } else {
            // The server answers 201 in these rows as well. A successful status does not save a
            // malformed reply: the caller gets a decoding error even though the request was
            // accepted.
            QCOMPARE(esperarAPIError(repo.crearVehiculo({})).tipo(), APIError::Tipo::DecodingError);
        }
    }

    void decodificaUnVin()
    {
        BancoDePruebas banco;
        // The default handler answers whatever path is requested, so the checks on the recorded
        // method and path further down are what prove that the right endpoint was called.
        banco.servidor.porDefecto([](const PeticionGrabada &) {
            return RespuestaPrueba::json(R"({"marca":"Nissan","modelo":"Versa","anioCandidatos":[2021,2051],
                "bodyClass":"Sedan/Saloon","vehicleType":"PASSENGER CAR","fuente":"multiple_fuentes",
                "coincidenciasVelocara":3,"coincidenciasFuentes":2,
                "detalles":{"motorLitros":1.6,"cilindros":4,"transmision":"CVT","trim":"Advance","combustible":"Gasolina",
                            "traccion":"FWD","puertas":4}})");
        });
        VehiclesRepositoryImpl repo(banco.cliente.get());
        const VinDecodificado v = esperar(repo.decodificarVIN(QStringLiteral("3N1CN8AE5ML812345")));
        QCOMPARE(v.marca, QStringLiteral("Nissan"));
        // A VIN can yield more than one candidate year, and the list keeps the order of the reply:
        // 2021, then 2051.
        QCOMPARE(v.anioCandidatos, QList<int>({2021, 2051}));
        QCOMPARE(v.fuente, QStringLiteral("multiple_fuentes"));
        QCOMPARE(v.coincidenciasFuentes, 2);
        QCOMPARE(v.detalles->motorLitros, 1.6);
        QCOMPARE(v.detalles->traccion, QStringLiteral("FWD"));
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.ruta, "/v1/vin/decodificar/3N1CN8AE5ML812345");
        verificarFirmada(p);
    }

    void vinViajaComoUnSoloSegmento_data()
    {
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QString>("ruta");
        // The VIN goes into the path exactly as typed. Each outer space becomes %20 and the
        // letters stay in lower case, so any cleaning up has to be done by the caller before this
        // call.
        QTest::newRow("sin recortar ni cambiar mayúsculas") << " 3n1 " << "/v1/vin/decodificar/%203n1%20";
    }
    void vinViajaComoUnSoloSegmento()
    {
        QFETCH(QString, vin);
        QFETCH(QString, ruta);
        BancoDePruebas banco;
        banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json(R"({"anioCandidatos":[]})"); });
        VehiclesRepositoryImpl repo(banco.cliente.get());
        esperar(repo.decodificarVIN(vin));
        QCOMPARE(banco.servidor.ultima().ruta, ruta);
        // The text must stay inside the path; nothing of it may end up as a query parameter.
        QVERIFY(banco.servidor.ultima().query.isEmpty());
    }

    // anioCandidatos is the only member the reply must have, and it may be empty but not null. The
    // other members are optional, yet a number sent as text is refused and not converted, even
    // when it sits inside detalles.
    void respuestaDelVin_data()
    {
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("valida");
        QTest::newRow("solo años") << QByteArray(R"({"anioCandidatos":[2019]})") << true;
        QTest::newRow("años vacíos") << QByteArray(R"({"anioCandidatos":[]})") << true;
        // An empty object counts as present, unlike the null of the next row. The test relies on
        // this difference when it checks whether detalles has a value.
        QTest::newRow("detalles vacíos") << QByteArray(R"({"anioCandidatos":[],"detalles":{}})") << true;
        QTest::newRow("detalles null") << QByteArray(R"({"anioCandidatos":[],"detalles":null,"fuente":null})") << true;
        // fuente is kept as free text, so a source name the application doesn't know must not
        // break the decoding.
        QTest::newRow("fuente desconocida") << QByteArray(R"({"anioCandidatos":[],"fuente":"vindecoder_pro"})") << true;
        QTest::newRow("sin años") << QByteArray(R"({"marca":"Nissan"})") << false;
        QTest::newRow("años null") << QByteArray(R"({"anioCandidatos":null})") << false;
        QTest::newRow("año como texto") << QByteArray(R"({"anioCandidatos":["2019"]})") << false;
        QTest::newRow("coincidencias como texto") << QByteArray(R"({"anioCandidatos":[],"coincidenciasVelocara":"3"})") << false;
        QTest::newRow("fuentes como texto") << QByteArray(R"({"anioCandidatos":[],"coincidenciasFuentes":"2"})") << false;
        QTest::newRow("litros como texto") << QByteArray(R"({"anioCandidatos":[],"detalles":{"motorLitros":"1.6"}})") << false;
    }
    void respuestaDelVin()
    {
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, valida);
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/vin/decodificar/ABC"), RespuestaPrueba::json(cuerpo));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        if (valida) {
            const VinDecodificado v = esperar(repo.decodificarVIN(QStringLiteral("ABC")));
            // Decoding the same bytes directly must give an equal value, which shows that the
            // repository passes the decoded reply on without altering it.
            QCOMPARE(v, codec::decodificar<VinDecodificado>(cuerpo));
            QVERIFY(!v.marca);
            // The expectation is read from the raw bytes of the row: only the exact text
            // "detalles":{} counts as present. A valid row with a space after the colon, or with
            // content inside the object, would need another way to state what is expected.
            QCOMPARE(v.detalles.has_value(), cuerpo.contains("\"detalles\":{}"));
            if (v.detalles)
                QCOMPARE(*v.detalles, DetallesVin{});
        } else {
            QCOMPARE(esperarAPIError(repo.decodificarVIN(QStringLiteral("ABC"))).tipo(), APIError::Tipo::DecodingError);
        }
    }

    // The server's search may return VINs that merely resemble the one asked for, so the
    // repository has to pick the match itself. It takes the first entry whose full VIN is equal
    // when case is ignored, or none.
    void buscaDuplicadoPorVin_data()
    {
        QTest::addColumn<QString>("vin");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("encontrado"); // empty: none
        QTest::newRow("difiere en mayúsculas") << "3n1cn8ae5ml812345"
                                               << QByteArray(R"([{"id":"veh-7","vin":"3N1CN8AE5ML812345"}])") << "veh-7";
        // Looking for ABC skips ABCD, because containing the text is not enough, and stops at
        // "abc". The result is b, although c matches even in case.
        QTest::newRow("el primero que coincide") << "ABC"
                                                 << QByteArray(R"([{"id":"a","vin":"ABCD"},{"id":"b","vin":"abc"},{"id":"c","vin":"ABC"}])")
                                                 << "b";
        QTest::newRow("sin vin nunca coincide") << "ABC" << QByteArray(R"([{"id":"a"},{"id":"b","vin":null}])") << "";
        // A full page of near matches must give no result. Prefixes, suffixes, an inner space and
        // Ç in place of C all count as different, so the comparison ignores case but not accents.
        QTest::newRow("cinco parecidos") << "ABC"
                                         << QByteArray(R"([{"id":"1","vin":"ABC1"},{"id":"2","vin":"ABC2"},{"id":"3","vin":"XABC"},
                                                          {"id":"4","vin":"AB C"},{"id":"5","vin":"ABÇ"}])")
                                         << "";
        QTest::newRow("página vacía") << "ABC" << QByteArray("[]") << "";
    }
    void buscaDuplicadoPorVin()
    {
        QFETCH(QString, vin);
        QFETCH(QByteArray, data);
        QFETCH(QString, encontrado);
        BancoDePruebas banco;
        // The pagination announces 9 results over 2 pages whatever the row holds. That gives the
        // repository a reason to ask for more, so the later check for a single request really
        // proves that it does not.
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                              RespuestaPrueba::json(R"({"data":)" + data
                                                    + R"(,"pagination":{"page":1,"pageSize":5,"total":9,"totalPages":2}})"));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        const std::optional<VehiculoResumen> r = esperar(repo.buscarPorVIN(vin));
        QCOMPARE(r.has_value(), !encontrado.isEmpty());
        if (r)
            QCOMPARE(r->id, encontrado);
        QCOMPARE(banco.servidor.peticiones().size(), 1); // later pages are never asked for
        const PeticionGrabada p = banco.servidor.ultima();
        // The VIN is sent in the case it was typed, since case is ignored only when the results
        // are compared. The order of the parameters is part of the check too.
        QCOMPARE(p.query, QStringLiteral("search=") + QUrl::toPercentEncoding(vin) + QStringLiteral("&pageSize=5"));
        verificarFirmada(p);
    }

    // A VIN containing & and = must stay one search value. Encoded, "a&page=2 b" becomes
    // a%26page%3D2%20b; without the encoding the server would read a separate page parameter and a
    // shorter search text.
    void vinDeLaBusquedaNoAgregaParametros()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                              RespuestaPrueba::json(pagina({R"({"id":"veh-1","vin":"A&page=2 B"})"})));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        const auto r = esperar(repo.buscarPorVIN(QStringLiteral("a&page=2 b")));
        QCOMPARE(r->vin, QStringLiteral("A&page=2 B")); // as the server sent it
        QCOMPARE(banco.servidor.ultima().query, "search=a%26page%3D2%20b&pageSize=5");
    }

    // Each row gives the photos, the planos and the exact multipart body they must produce. The
    // boundary changes with every upload, so the expected bytes hold a mark that the test replaces
    // with the recorded boundary.
    void subeFotosEnUnaSolaPeticion_data()
    {
        QTest::addColumn<QList<QByteArray>>("fotos");
        QTest::addColumn<QStringList>("planos"); // "~" stands for an absent entry
        QTest::addColumn<QByteArray>("cuerpo");  // "{B}" stands for the boundary
        // The length is given explicitly because the data contains a zero byte, where a plain C
        // string would end. The bytes also include a line break followed by two hyphens, which
        // resembles a delimiter, and they must still travel unchanged.
        const QByteArray jpeg1("\xFF\xD8\xFF\xE0\r\n--x\x00\xFF\xD9", 12);
        const QByteArray jpeg2("\xFF\xD8\xFF\xDB\xFF\xD9", 6);
        QTest::newRow("dos fotos sin planos")
            << QList<QByteArray>{jpeg1, jpeg2} << QStringList{}
            << "--{B}\r\nContent-Disposition: form-data; name=\"fotos\"; filename=\"foto0.jpg\"\r\n"
               "Content-Type: image/jpeg\r\n\r\n" + jpeg1 + "\r\n"
               "--{B}\r\nContent-Disposition: form-data; name=\"fotos\"; filename=\"foto1.jpg\"\r\n"
               "Content-Type: image/jpeg\r\n\r\n" + jpeg2 + "\r\n--{B}--\r\n";
        // With nothing to send the request is still made, and its body is only the closing
        // delimiter.
        QTest::newRow("nada") << QList<QByteArray>{} << QStringList{} << QByteArray("--{B}--\r\n");
        // When every entry is absent the planos part is left out entirely, instead of being sent
        // as a lone comma.
        QTest::newRow("planos todos ausentes") << QList<QByteArray>{} << QStringList{"~", "~"}
                                               << QByteArray("--{B}--\r\n");
        // One present entry is enough for the part to be written. The absent ones before it become
        // empty positions, giving ",,CABINA", so the third value stays third.
        QTest::newRow("solo el último plano")
            << QList<QByteArray>{} << QStringList{"~", "~", "CABINA"}
            << QByteArray("--{B}\r\nContent-Disposition: form-data; name=\"planos\"\r\n\r\n,,CABINA\r\n--{B}--\r\n");
        // A single entry that is present but empty still produces the part, with no content. This
        // is what separates an empty plano from an absent one, which would give no part.
        QTest::newRow("un plano vacío")
            << QList<QByteArray>{} << QStringList{""}
            << QByteArray("--{B}\r\nContent-Disposition: form-data; name=\"planos\"\r\n\r\n\r\n--{B}--\r\n");
        // There is one photo and three planos, so the two lists need not have the same length. The
        // photo parts come first and the planos part closes the body.
        QTest::newRow("foto con plano")
            << QList<QByteArray>{jpeg2} << QStringList{"FRENTE_34", "~", "TABLERO"}
            << "--{B}\r\nContent-Disposition: form-data; name=\"fotos\"; filename=\"foto0.jpg\"\r\n"
               "Content-Type: image/jpeg\r\n\r\n" + jpeg2 + "\r\n"
               "--{B}\r\nContent-Disposition: form-data; name=\"planos\"\r\n\r\nFRENTE_34,,TABLERO\r\n--{B}--\r\n";
        // The value is written as raw UTF-8, so ñ takes the two bytes C3 B1, and the part carries
        // no Content-Type of its own.
        QTest::newRow("plano con acento")
            << QList<QByteArray>{} << QStringList{"Cajuela abierta ñ"}
            << QByteArray("--{B}\r\nContent-Disposition: form-data; name=\"planos\"\r\n\r\nCajuela abierta \xC3\xB1\r\n--{B}--\r\n");
    }
    void subeFotosEnUnaSolaPeticion()
    {
        QFETCH(QList<QByteArray>, fotos);
        QFETCH(QStringList, planos);
        QFETCH(QByteArray, cuerpo);
        QList<std::optional<QString>> entradas;
        // A QStringList has no way to hold an absent entry, so the mark is turned into nullopt
        // here, while an empty text stays a present value.
        for (const QString &p : planos)
            entradas.append(p == QLatin1String("~") ? std::nullopt : std::optional<QString>(p));

        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-4/fotos"),
                              RespuestaPrueba::json(R"({"id":"lote-1"})", 201));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        esperar(repo.subirFotos(QStringLiteral("veh-4"), fotos, entradas));

        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(p.ruta, "/v1/inventory/veh-4/fotos");
        const QByteArray boundary = boundaryDe(p);
        // The boundary must be the fixed prefix followed by a UUID in upper-case hexadecimal
        // without braces. A lower-case or braced UUID would fail the match.
        QVERIFY2(QRegularExpression(QStringLiteral(
                     "^VelocaraInventario-[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}$"))
                     .match(QString::fromLatin1(boundary))
                     .hasMatch(),
                 p.header("Content-Type").constData());
        // The prefix with its hyphen has 19 characters and the UUID has 36, which makes 55.
        QCOMPARE(boundary.size(), 55);
        // The replacement works on a copy of the expected body, and the result is compared byte by
        // byte, so the line breaks, the order of the headers and the final delimiter all count.
        QCOMPARE(p.cuerpo, QByteArray(cuerpo).replace("{B}", boundary));
        QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
        QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto-456"));
        // verificarFirmada can't be used for an upload because it expects a JSON or absent
        // Content-Type. This loop covers the remaining risk, a JSON content type sent alongside
        // the multipart one.
        for (const auto &[nombre, valor] : p.headers)
            QVERIFY2(!valor.contains("application/json"), nombre.constData());
    }

    void cadaSubidaTieneSuPropioBoundary()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-4/fotos"), RespuestaPrueba::json(R"({"id":"x"})"));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        esperar(repo.subirFotos(QStringLiteral("veh-4"), {QByteArray("a")}, {}));
        esperar(repo.subirFotos(QStringLiteral("veh-4"), {QByteArray("a")}, {}));
        const QByteArray primero = boundaryDe(banco.servidor.peticiones()[0]);
        const QByteArray segundo = boundaryDe(banco.servidor.peticiones()[1]);
        // Checked before comparing, because boundaryDe returns an empty value for a request that
        // is not multipart, and one empty value would also make the two differ.
        QVERIFY(!primero.isEmpty() && !segundo.isEmpty());
        QVERIFY(primero != segundo);
        // The boundary in the header must be the one that opens the body; otherwise the receiver
        // could not split the parts.
        QVERIFY(banco.servidor.peticiones()[1].cuerpo.startsWith("--" + segundo + "\r\n"));
    }

    // An upload needs a JSON reply with an id. An empty 204 gives Unknown and not a decoding
    // error, and failure statuses are sorted by kind: 413 is BadRequest, 401 is NoAutorizado and
    // 502 is ServerError, whatever the body contains.
    void subidaRevisaLaRespuesta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        // The error kind is stored as an int so that the enum need not be registered as a type for
        // test data; the test converts the actual kind in the same way.
        QTest::addColumn<int>("error");
        QTest::newRow("sin id") << 200 << QByteArray("{}") << int(APIError::Tipo::DecodingError);
        QTest::newRow("sin contenido") << 204 << QByteArray() << int(APIError::Tipo::Unknown);
        QTest::newRow("demasiado grande") << 413 << QByteArray(R"({"error":"Archivo demasiado grande"})")
                                          << int(APIError::Tipo::BadRequest);
        QTest::newRow("credenciales") << 401 << QByteArray("{}") << int(APIError::Tipo::NoAutorizado);
        QTest::newRow("servidor") << 502 << QByteArray("<html>") << int(APIError::Tipo::ServerError);
    }
    void subidaRevisaLaRespuesta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(int, error);
        BancoDePruebas banco;
        banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-4/fotos"), RespuestaPrueba::json(respuesta, status));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        const APIError e = esperarAPIError(repo.subirFotos(QStringLiteral("veh-4"), {QByteArray("a")}, {}));
        QCOMPARE(int(e.tipo()), error);
        // Only this row has a message written by the server, taken from the "error" key of the
        // reply, and it must reach the caller word for word.
        if (status == 413)
            QCOMPARE(e.mensaje(), "Archivo demasiado grande");
    }

    // Covers two conditions that stop an upload before anything is sent: no connection and no
    // active profile. Each has its own error kind, so the caller can tell them apart.
    void subidaSinConexionNoEnviaNada()
    {
        BancoDePruebas banco;
        VehiclesRepositoryImpl repo(banco.cliente.get());
        banco.monitor.setIsOnline(false);
        QCOMPARE(esperarAPIError(repo.subirFotos(QStringLiteral("veh-4"), {QByteArray("a")}, {})).tipo(),
                 APIError::Tipo::Offline);
        // The connection is restored before the profile is removed, so that the absent profile is
        // the only possible cause of the second error.
        banco.monitor.setIsOnline(true);
        banco.perfil.reset();
        QCOMPARE(esperarAPIError(repo.subirFotos(QStringLiteral("veh-4"), {QByteArray("a")}, {})).tipo(),
                 APIError::Tipo::SinPerfilActivo);
        QVERIFY(banco.servidor.peticiones().isEmpty());
    }

    // Each row stores a repository call as a function, together with the request it must produce
    // and a reply it accepts. The test calls the function several times, so a row's lambda has to
    // build its arguments afresh and must not depend on an earlier call.
    void operacionesDeFotosYVenta_data()
    {
        QTest::addColumn<Operacion>("operacion");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("cuerpo"); // empty: no body
        QTest::addColumn<QByteArray>("respuesta");

        const QByteArray id = R"({"id":"ok"})";
        // Without a type the body is still an empty JSON object, whereas changing the background
        // of all the photos sends no body at all.
        QTest::newRow("fondo sin tipo")
            << Operacion([](VehiclesRepository &r) { return r.cambiarFondo("veh-1", "fot-2", std::nullopt); })
            << QByteArray("POST") << "/v1/inventory/veh-1/fotos/fot-2/fondo" << QByteArray("{}") << id;
        QTest::newRow("fondo de cabina")
            << Operacion([](VehiclesRepository &r) { return r.cambiarFondo("veh-1", "fot-2", QStringLiteral("CABINA")); })
            << QByteArray("POST") << "/v1/inventory/veh-1/fotos/fot-2/fondo" << QByteArray(R"({"tipo":"CABINA"})") << id;
        // This reply has a shape of its own, a count under encoladas in place of an id, which is
        // why the table has a column for the reply.
        QTest::newRow("fondo de todas")
            << Operacion([](VehiclesRepository &r) { return r.cambiarFondoTodas("veh-1"); })
            << QByteArray("POST") << "/v1/inventory/veh-1/fotos/fondos" << QByteArray() << QByteArray(R"({"encoladas":7})");
        QTest::newRow("girar")
            << Operacion([](VehiclesRepository &r) { return r.girarFoto("veh-1", "fot-2", 270); })
            << QByteArray("POST") << "/v1/inventory/veh-1/fotos/fot-2/girar" << QByteArray(R"({"grados":270})") << id;
        QTest::newRow("quitar fondo")
            << Operacion([](VehiclesRepository &r) { return r.quitarFondo("veh-1", "fot-2"); })
            << QByteArray("DELETE") << "/v1/inventory/veh-1/fotos/fot-2/fondo" << QByteArray() << id;
        QTest::newRow("eliminar foto")
            << Operacion([](VehiclesRepository &r) { return r.eliminarFoto("veh-1", "fot-2"); })
            << QByteArray("DELETE") << "/v1/inventory/veh-1/fotos/fot-2" << QByteArray() << id;
        QTest::newRow("principal")
            << Operacion([](VehiclesRepository &r) { return r.marcarPrincipal("veh-1", "fot-2"); })
            << QByteArray("PATCH") << "/v1/inventory/veh-1/fotos/fot-2/principal" << QByteArray() << id;
        // The position in the array is the new order, so the ids must be sent in the sequence
        // given and not sorted.
        QTest::newRow("reordenar")
            << Operacion([](VehiclesRepository &r) { return r.reordenarFotos("veh-1", {"fot-3", "fot-1", "fot-2"}); })
            << QByteArray("PATCH") << "/v1/inventory/veh-1/fotos/orden" << QByteArray(R"({"fotoIds":["fot-3","fot-1","fot-2"]})") << id;
        // An empty list is not a shortcut: the request still goes out, with fotoIds written as [].
        QTest::newRow("reordenar nada")
            << Operacion([](VehiclesRepository &r) { return r.reordenarFotos("veh-1", {}); })
            << QByteArray("PATCH") << "/v1/inventory/veh-1/fotos/orden" << QByteArray(R"({"fotoIds":[]})") << id;
        // A sale is an update of the vehicle itself: the seller and the final price travel inside
        // status next to the state VENDIDO. The price is a JSON number, 275000.5.
        QTest::newRow("vendido con vendedor y precio")
            << Operacion([](VehiclesRepository &r) {
                   return r.marcarVendido("veh-1", QStringLiteral("Ana Ruiz"), Decimal::desdeTexto(QStringLiteral("275000.5")));
               })
            << QByteArray("PATCH") << "/v1/inventory/veh-1"
            << QByteArray(R"({"status":{"estado":"VENDIDO","vendidoPor":"Ana Ruiz","precioVentaFinal":275000.5}})") << id;
        // A seller that was not given leaves no key, rather than a null. The next row shows that
        // the same holds for the price, leaving only the state.
        QTest::newRow("vendido sin vendedor")
            << Operacion([](VehiclesRepository &r) { return r.marcarVendido("veh-1", std::nullopt, Decimal::desdeEntero(1)); })
            << QByteArray("PATCH") << "/v1/inventory/veh-1"
            << QByteArray(R"({"status":{"estado":"VENDIDO","precioVentaFinal":1}})") << id;
        QTest::newRow("vendido sin nada")
            << Operacion([](VehiclesRepository &r) { return r.marcarVendido("veh-1", std::nullopt, std::nullopt); })
            << QByteArray("PATCH") << "/v1/inventory/veh-1" << QByteArray(R"({"status":{"estado":"VENDIDO"}})") << id;
        // Setting pricing without any of its amounts writes an empty object, because the group
        // itself is present.
        QTest::newRow("actualizar")
            << Operacion([](VehiclesRepository &r) {
                   ActualizarVehiculoRequest a;
                   a.year = 2021;
                   a.pricing = ActualizarVehiculoRequest::Pricing{};
                   return r.actualizarVehiculo("veh-1", a);
               })
            << QByteArray("PATCH") << "/v1/inventory/veh-1" << QByteArray(R"({"year":2021,"pricing":{}})") << id;
    }
    // Runs each operation four times against the same path, changing the canned reply in between:
    // first a valid one, then one with the wrong members, an empty 204 and a 404. The request is
    // inspected after the first call, while it is still the only one recorded.
    void operacionesDeFotosYVenta()
    {
        QFETCH(Operacion, operacion);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QByteArray, respuesta);
        BancoDePruebas banco;
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(respuesta));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        esperar(operacion(repo));
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, metodo);
        QCOMPARE(p.ruta, ruta);
        QVERIFY(p.query.isEmpty());
        // An empty expectation means that no bytes at all may be sent, which is stricter than
        // accepting {}. Any other expectation is compared as JSON.
        if (cuerpo.isEmpty())
            QVERIFY2(p.cuerpo.isEmpty(), p.cuerpo.constData());
        else
            QVERIFY2(mismoJson(p.cuerpo, cuerpo), p.cuerpo.constData());
        verificarFirmada(p);

        // The reply is still checked although nothing of it is used.
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(R"({"otro":1})"));
        // The reply holds neither id nor encoladas, so it is invalid for every row in the table,
        // whichever of the two shapes the operation expects.
        QCOMPARE(esperarAPIError(operacion(repo)).tipo(), APIError::Tipo::DecodingError);
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(QByteArray(), 204));
        // These operations need a reply to decode, so a 204 is an error here, unlike when a whole
        // vehicle is deleted.
        QCOMPARE(esperarAPIError(operacion(repo)).tipo(), APIError::Tipo::Unknown);
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(R"({"message":"La foto ya no existe"})", 404));
        const APIError e = esperarAPIError(operacion(repo));
        // A 404 is reported as BadRequest and keeps the text from the "message" key; the upload
        // test shows the same for the "error" key.
        QCOMPARE(e.tipo(), APIError::Tipo::BadRequest);
        QCOMPARE(e.mensaje(), "La foto ya no existe");
    }

    // Deleting a vehicle looks only at the status when it succeeds: 200, 202 and 204 all pass,
    // even with a body such as "borrado" that is not JSON. On failure the error column holds the
    // message the caller must receive.
    void eliminaUnVehiculo_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("error"); // empty: succeeds
        QTest::newRow("sin contenido") << 204 << QByteArray() << "";
        QTest::newRow("ok sin JSON") << 200 << QByteArray("borrado") << "";
        QTest::newRow("aceptado") << 202 << QByteArray() << "";
        QTest::newRow("con mensaje") << 409 << QByteArray(R"({"message":"La unidad tiene una venta registrada"})")
                                     << "La unidad tiene una venta registrada";
        QTest::newRow("credenciales") << 403 << QByteArray(R"({"error":"Prohibido"})") << "Prohibido";
        // The body offers no message to extract, so the text is a general one built around the
        // status code, 500 here.
        QTest::newRow("servidor") << 500 << QByteArray("<html>") << "Error en la petición (500).";
    }
    void eliminaUnVehiculo()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, error);
        BancoDePruebas banco;
        banco.servidor.cuando("DELETE", QStringLiteral("/v1/inventory/veh-8"), RespuestaPrueba::json(respuesta, status));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        if (error.isEmpty()) {
            esperar(repo.eliminarVehiculo(QStringLiteral("veh-8")));
        } else {
            const APIError e = esperarAPIError(repo.eliminarVehiculo(QStringLiteral("veh-8")));
            // Every failing row ends as BadRequest, including 403 and 500. This differs from the
            // uploads, where 401 and 502 have kinds of their own, so code that handles errors by
            // kind can't treat the two calls alike.
            QCOMPARE(e.tipo(), APIError::Tipo::BadRequest);
            QCOMPARE(e.mensaje(), error);
        }
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("DELETE"));
        QCOMPARE(p.ruta, "/v1/inventory/veh-8");
        QVERIFY(p.cuerpo.isEmpty());
        // This delete carries the key headers but no Content-Type, while deleting a photo does
        // send the JSON one.
        verificarFirmada(p, /*conJson=*/false);
    }

    // The reply must be a bare JSON array of texts, and the names keep the order in which they
    // were sent. The canned reply for the same path is replaced twice to try the two malformed
    // shapes.
    void vendedores()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                              RespuestaPrueba::json(R"(["Ana Ruiz","Autos del Norte","Luis Ortega"])"));
        VehiclesRepositoryImpl repo(banco.cliente.get());
        QCOMPARE(esperar(repo.obtenerVendedores()), QList<QString>({"Ana Ruiz", "Autos del Norte", "Luis Ortega"}));
        verificarFirmada(banco.servidor.ultima());
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"), RespuestaPrueba::json(R"(["Ana",null])"));
        // One null among the names rejects the whole list; it is neither skipped nor turned into
        // an empty name.
        QCOMPARE(esperarAPIError(repo.obtenerVendedores()).tipo(), APIError::Tipo::DecodingError);
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"), RespuestaPrueba::json(R"({"data":[]})"));
        // A list wrapped in a data object is refused, although the inventory search does use that
        // wrapper.
        QCOMPARE(esperarAPIError(repo.obtenerVendedores()).tipo(), APIError::Tipo::DecodingError);
    }

    // Covers which members an update writes. Only what was set may appear, since the body
    // describes a partial change. The case number selects the branch in cuerpoDeActualizacion that
    // builds the request.
    void cuerpoDeActualizacion_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("nada") << 0 << QByteArray("{}");
        QTest::newRow("marca y estado") << 1 << QByteArray(R"({"marcaId":"mar-nissan","status":{"estado":"VENDIDO"}})");
        // A text that is set but empty is written as "", so it remains distinct from a member that
        // was never set, which has no key.
        QTest::newRow("texto vacío se envía") << 2 << QByteArray(R"({"modeloId":""})");
        // A false is written like any other value, and the amounts are plain numbers: 350000 stays
        // whole and 1500.25 keeps its decimals.
        QTest::newRow("tipos") << 3
                               << QByteArray(R"({"year":2021,"pricing":{"precioLista":350000,"descuento":1500.25},
                                   "equipment":{"birloSeguridad":false,"notasEquipamiento":"Gato incluido"}})");
        // A group that is set with nothing inside is written as {}, whereas case 0, where no group
        // is set, gives an empty body.
        QTest::newRow("los cinco grupos vacíos")
            << 4 << QByteArray(R"({"pricing":{},"technical":{},"classification":{},"status":{},"equipment":{}})");
        // Zero, false and empty text all appear in this body, so the encoder must decide by
        // whether a member is set and not by whether its value looks empty.
        QTest::newRow("todo") << 5
                              << QByteArray(R"({"vin":"3N1","marcaId":"m","modeloId":"mo","versionId":"v","versionLibre":"Advance",
                                  "year":2020,"pricing":{"precioLista":1,"precioVenta":2,"descuento":0},
                                  "technical":{"motor":"1.6L","cilindros":4,"kilometraje":0,"colorExterior":"Rojo",
                                  "colorInterior":"Negro","transmision":"CVT","combustible":"GASOLINA","traccion":"FWD",
                                  "potenciaHp":118,"puertas":4,"pasajeros":5,"rendimientoCombustible":"17 km/l"},
                                  "classification":{"descripcion":"d","categoria":"SEDAN","condicion":"USADO","segmento":"S",
                                  "tipoFactura":"ORIGINAL","piso":"CONSIGNA","asesorConsigna":"Ana"},
                                  "status":{"estado":"DISPONIBLE","vendidoPor":"Luis","precioVentaFinal":99.99},
                                  "equipment":{"birloSeguridad":true,"birloSeguridadUbicacion":"Guantera",
                                  "llantaRefaccion":true,"kitHerramientas":false,"notasEquipamiento":""}})");
    }
    void cuerpoDeActualizacion()
    {
        QFETCH(int, caso);
        QFETCH(QByteArray, esperado);
        using A = ActualizarVehiculoRequest;
        A a;
        // Dereferences the parsed amount without checking it, so it may only be given literals
        // that are valid numbers.
        auto monto = [](const char *t) { return codec::Monto(*Decimal::desdeTexto(QString::fromLatin1(t))); };
        switch (caso) {
        case 1:
            a.marcaId = QStringLiteral("mar-nissan");
            // The values are matched to the members by position: the state, the seller and the
            // final price. The two nullopt entries must leave no trace in the expected body.
            a.status = A::Status{QStringLiteral("VENDIDO"), std::nullopt, std::nullopt};
            break;
        case 2:
            a.modeloId = QString(QLatin1String(""));
            break;
        case 3:
            a.year = 2021;
            a.pricing = A::Pricing{monto("350000"), std::nullopt, monto("1500.25")};
            a.equipment = A::Equipment{false, std::nullopt, std::nullopt, std::nullopt, QStringLiteral("Gato incluido")};
            break;
        case 4:
            a.pricing = A::Pricing{};
            a.technical = A::Technical{};
            a.classification = A::Classification{};
            a.status = A::Status{};
            a.equipment = A::Equipment{};
            break;
        case 5:
            // The whole request is initialized by position. Many neighbouring members are texts,
            // so reordering them in the struct would still compile and put values under the wrong
            // keys; the distinct values used here, such as "m" and "mo", let the JSON comparison
            // reveal it.
            a = A{QStringLiteral("3N1"),
                  QStringLiteral("m"),
                  QStringLiteral("mo"),
                  QStringLiteral("v"),
                  QStringLiteral("Advance"),
                  2020,
                  A::Pricing{monto("1"), monto("2"), monto("0")},
                  A::Technical{QStringLiteral("1.6L"), 4, 0, QStringLiteral("Rojo"), QStringLiteral("Negro"),
                               QStringLiteral("CVT"), QStringLiteral("GASOLINA"), QStringLiteral("FWD"), 118, 4, 5,
                               QStringLiteral("17 km/l")},
                  A::Classification{QStringLiteral("d"), QStringLiteral("SEDAN"), QStringLiteral("USADO"),
                                    QStringLiteral("S"), QStringLiteral("ORIGINAL"), QStringLiteral("CONSIGNA"),
                                    QStringLiteral("Ana")},
                  A::Status{QStringLiteral("DISPONIBLE"), QStringLiteral("Luis"), monto("99.99")},
                  A::Equipment{true, QStringLiteral("Guantera"), true, false, QString(QLatin1String(""))}};
            break;
        // Case 0 arrives here and keeps the request with nothing set. A row with an unhandled
        // number would do the same and be compared as an empty update.
        default:
            break;
        }
        const QByteArray cuerpo = codec::codificar(a);
        QVERIFY2(mismoJson(cuerpo, esperado), cuerpo.constData());
        // Unset members must be left out and never written as null. The search runs over the raw
        // bytes, so no test value in these cases may contain the word null.
        QVERIFY(!cuerpo.contains("null"));
    }
};

VELOCARA_TEST_MAIN(TestVehiclesRepository)

} // namespace tst_vehiclesrepository

#include "tst_vehiclesrepository.moc"
