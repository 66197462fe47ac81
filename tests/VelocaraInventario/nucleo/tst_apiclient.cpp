/*
 * Drives the API client against a local test server and checks both ends of the exchange: the
 * request the server recorded, and the record or error the caller received. The cases that send
 * requests build a fresh BancoDePruebas, which joins server, client, network monitor and active
 * profile, so keys, limits and recorded requests start anew. A reply has to be registered on the
 * server before the request starts, because esperar and its failing variants wait for the outcome.
 * Cases in which a request must be refused also check that the server recorded nothing, since the
 * error alone would not show when it was raised.
 */
#include "APIClient.h"
#include "ApoyoPruebas.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include "TiposPrueba.h"

namespace tst_apiclient {

namespace {
// The record that replies are decoded into. A text and a date give the table of replies two
// different ways to break it: a value of the wrong JSON type and a date the codec does not read.
struct Eco
{
    QString nombre;
    QDateTime cuando;
    // The codec learns the fields from this list, because the language offers no way to enumerate
    // members. A member left out of it would be neither read nor written.
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("nombre", &Eco::nombre), codec::campo("cuando", &Eco::cuando)};
    }
};

// The body that requests send. The amount is a double on purpose: it can hold NaN, which
// cuerpoNoCodificableNoSeEnvia needs to make the encoding fail.
struct Cuerpo
{
    QString nota;
    double monto = 0;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("nota", &Cuerpo::nota), codec::campo("monto", &Cuerpo::monto)};
    }
};

// A valid reply of 53 bytes. The length matters to the drip and size cases: at one byte every 50
// ms it takes about 2.6 seconds, and 200 spaces more make it 253 bytes.
const QByteArray kEco = R"({"nombre":"Aveo","cuando":"2026-05-04T10:00:00.000Z"})";

// Lets a table row choose which entry point of the client it exercises, so that one test body can
// compare how the five treat the same status.
enum class Operacion { Clave, Bearer, Publica, Borrar, Parchar };

// Brings five calls with different results under one Task<void>. A decoded value is dropped and
// only an exception gets out, which is what the table tests inspect. Client and path are taken by
// reference, so both must live until the coroutine ends; the callers pass the path as a temporary
// within the same expression that waits for the task.
QCoro::Task<void> ejecutar(APIClient &c, Operacion op, const QString &ruta)
{
    switch (op) {
    case Operacion::Clave: co_await c.request<Eco>(ruta); break;
    case Operacion::Bearer: co_await c.requestBearer<Eco>(ruta, QStringLiteral("tok")); break;
    case Operacion::Publica: co_await c.postPublic<Eco>(ruta, Cuerpo{}); break;
    case Operacion::Borrar: co_await c.deleteRequest(ruta); break;
    case Operacion::Parchar: co_await c.patch(ruta); break;
    }
}
} // namespace

} // namespace tst_apiclient
// Needed before the enum can be a column type for addColumn and QFETCH. The macro specialises a Qt
// template and has to stand in the global namespace, which is why the namespace is closed before
// it and opened again after.
Q_DECLARE_METATYPE(tst_apiclient::Operacion)
namespace tst_apiclient {

// Qt Test runs the private slots as cases. A slot whose name ends in _data fills a table first,
// and the slot without that ending then runs once per row; the names given to QFETCH must match
// the columns.
class TestAPIClient : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the full shape of a request made with keys: method, headers, their relative order, and
    // body.
    void peticionConClaveLlevaSusEncabezadosEnOrden()
    {
        BancoDePruebas b;
        // Answering 201 instead of 200 also shows that a created status is decoded like a plain
        // success.
        b.servidor.cuando("POST", QStringLiteral("/v1/eco"), RespuestaPrueba::json(kEco, 201));
        const Eco eco = esperar(b.cliente->request<Eco>(QStringLiteral("/v1/eco"), "POST",
                                                                  Cuerpo{QStringLiteral("hola"), 12.5}));
        QCOMPARE(eco.nombre, "Aveo");
        // The expected value is built in UTC because the reply's date ends in Z.
        QCOMPARE(eco.cuando, QDateTime(QDate(2026, 5, 4), QTime(10, 0), Qt::UTC));

        const PeticionGrabada p = b.servidor.ultima();
        QCOMPARE(p.metodo, "POST");
        QCOMPARE(p.header("Content-Type"), "application/json");
        QCOMPARE(p.header("X-API-Key"), "clave-123");
        QCOMPARE(p.header("X-Secret-Key"), "secreto-456");
        // The values compared above have already shown that these headers arrived, so the
        // positions compared here belong to real headers.
        QVERIFY(p.posicionHeader("Content-Type") < p.posicionHeader("X-API-Key"));
        QVERIFY(p.posicionHeader("X-API-Key") < p.posicionHeader("X-Secret-Key"));
        QVERIFY(!p.tieneHeader("Authorization"));
        // Compared as a JSON object, so neither the order of the keys nor the spacing of the text
        // matters.
        QCOMPARE(p.json().toObject(), (QJsonObject{{"nota", "hola"}, {"monto", 12.5}}));
    }

    // The profile is changed between two requests of one client. Credentials copied when the
    // client was built, or kept from the first request, would show up as the old secret in the
    // second.
    void lasCredencialesSonLasDelPerfilActivoEnCadaPeticion()
    {
        BancoDePruebas b;
        b.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json(kEco); });
        esperar(b.cliente->request<Eco>(QStringLiteral("/v1/eco")));
        b.perfil->apiKey = QString(); // an empty key is still sent
        b.perfil->apiSecret = QStringLiteral("otro");
        esperar(b.cliente->request<Eco>(QStringLiteral("/v1/eco"), "PUT"));
        const PeticionGrabada p = b.servidor.ultima();
        // Presence is checked apart from the value, because an empty value by itself would not
        // prove that the header was sent.
        QVERIFY(p.tieneHeader("X-API-Key"));
        QCOMPARE(p.header("X-API-Key"), QByteArray());
        QCOMPARE(p.header("X-Secret-Key"), "otro");
    }

    // Maps status and body to an outcome for each kind of call. In rows with exito true the last
    // two columns are fillers: the test returns before it compares them.
    void estadosDeRespuesta_data()
    {
        QTest::addColumn<Operacion>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("exito");
        QTest::addColumn<APIError::Tipo>("tipo");
        QTest::addColumn<QString>("descripcion");
        using T = APIError::Tipo;
        const auto C = Operacion::Clave;
        QTest::newRow("200") << C << 200 << kEco << true << T::Unknown << "";
        QTest::newRow("201") << C << 201 << kEco << true << T::Unknown << "";
        // For a call that must return a record, success means 200 or 201 here. A 204 has nothing
        // to decode and a 202 is refused even with a valid body; both are Unknown, not decoding
        // errors.
        QTest::newRow("204 a petición con registro") << C << 204 << QByteArray() << false << T::Unknown
                                                      << "Ocurrió un error inesperado.";
        QTest::newRow("202") << C << 202 << kEco << false << T::Unknown << "Ocurrió un error inesperado.";
        // From here to the date row the status is fine and the body is not: empty, null, wrong
        // type, missing field, date without a time. They share one kind and one text.
        QTest::newRow("200 vacío") << C << 200 << QByteArray() << false << T::DecodingError
                                   << "No se pudo interpretar la respuesta del servidor.";
        QTest::newRow("200 null") << C << 200 << QByteArray("null") << false << T::DecodingError
                                  << "No se pudo interpretar la respuesta del servidor.";
        QTest::newRow("tipo equivocado") << C << 200 << QByteArray(R"({"nombre":5,"cuando":"2026-05-04T10:00:00Z"})")
                                         << false << T::DecodingError
                                         << "No se pudo interpretar la respuesta del servidor.";
        QTest::newRow("falta un campo") << C << 200 << QByteArray(R"({"cuando":"2026-05-04T10:00:00Z"})") << false
                                        << T::DecodingError << "No se pudo interpretar la respuesta del servidor.";
        QTest::newRow("fecha sin hora") << C << 200 << QByteArray(R"({"nombre":"x","cuando":"2026-05-04"})") << false
                                        << T::DecodingError << "No se pudo interpretar la respuesta del servidor.";
        // With keys, a 401 whose body has a message becomes BadRequest with that message. Without
        // a readable one, as in the next two rows, it is NoAutorizado with the fixed text.
        QTest::newRow("401 con mensaje") << C << 401 << QByteArray(R"({"message":"Clave revocada"})") << false
                                         << T::BadRequest << "Clave revocada";
        QTest::newRow("401 vacío") << C << 401 << QByteArray("{}") << false << T::NoAutorizado
                                   << "Las credenciales de este perfil ya no son válidas.";
        QTest::newRow("401 no JSON") << C << 401 << QByteArray("nope") << false << T::NoAutorizado
                                     << "Las credenciales de este perfil ya no son válidas.";
        // The text comes from "message" first and from "error" when "message" is absent, as here,
        // or null, as in the VIN row.
        QTest::newRow("403 solo error") << C << 403 << QByteArray(R"({"error":"Prohibido"})") << false
                                        << T::BadRequest << "Prohibido";
        QTest::newRow("404 HTML") << C << 404 << QByteArray("<html>no</html>") << false << T::BadRequest
                                  << "Error en la petición (404).";
        QTest::newRow("422 message null") << C << 422 << QByteArray(R"({"message":null,"error":"VIN repetido"})")
                                          << false << T::BadRequest << "VIN repetido";
        // A message of another type does not fall back to "error": the 7 leads to the generic text
        // with the status, although "error" holds a usable string.
        QTest::newRow("422 message numérico") << C << 422 << QByteArray(R"({"message":7,"error":"x"})") << false
                                              << T::BadRequest << "Error en la petición (422).";
        // An empty message is still a message, so the description is empty and not the generic
        // text.
        QTest::newRow("422 message vacío") << C << 422 << QByteArray(R"({"message":""})") << false << T::BadRequest
                                           << "";
        // For calls that return a record, a 5xx hides the server's message behind a fixed text
        // with the status.
        QTest::newRow("500 con mensaje") << C << 500 << QByteArray(R"({"message":"x"})") << false << T::ServerError
                                         << "Error del servidor (500).";
        // This redirect status comes without a Location, so there is nowhere to go and it ends as
        // an unexpected status.
        QTest::newRow("300 sin seguir") << C << 300 << QByteArray() << false << T::Unknown
                                        << "Ocurrió un error inesperado.";
        // With a bearer token a 401 is NoAutorizado even when the body has a message, unlike the
        // call with keys. The next row shows that a 403 does use the message.
        QTest::newRow("bearer 401 con mensaje") << Operacion::Bearer << 401 << QByteArray(R"({"message":"x"})")
                                                << false << T::NoAutorizado
                                                << "Las credenciales de este perfil ya no son válidas.";
        QTest::newRow("bearer 403 con mensaje") << Operacion::Bearer << 403 << QByteArray(R"({"message":"Vencida"})")
                                                << false << T::BadRequest << "Vencida";
        // In a public call a 401 speaks of what the user typed and not of stored credentials, so
        // the server's message must reach the caller.
        QTest::newRow("pública 401 con mensaje") << Operacion::Publica << 401
                                                 << QByteArray(R"({"message":"Contraseña incorrecta"})") << false
                                                 << T::BadRequest << "Contraseña incorrecta";
        // Calls without a result take 204 and 299 alike, and the body "x" of the next row is not
        // decoded.
        QTest::newRow("borrar 204") << Operacion::Borrar << 204 << QByteArray() << true << T::Unknown << "";
        QTest::newRow("borrar 299") << Operacion::Borrar << 299 << QByteArray("x") << true << T::Unknown << "";
        // Deleting and patching do not use the ServerError kind here: a 500 is BadRequest with the
        // generic text, where a call returning a record would give ServerError.
        QTest::newRow("borrar 500 sin cuerpo") << Operacion::Borrar << 500 << QByteArray() << false << T::BadRequest
                                               << "Error en la petición (500).";
        QTest::newRow("parchar 401") << Operacion::Parchar << 401 << QByteArray(R"({"message":"No"})") << false
                                     << T::BadRequest << "No";
        QTest::newRow("parchar 404 vacío") << Operacion::Parchar << 404 << QByteArray() << false << T::BadRequest
                                           << "Error en la petición (404).";
    }
    // Sends one request per row through ejecutar and compares the exception with the table.
    void estadosDeRespuesta()
    {
        QFETCH(Operacion, op);
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, exito);
        QFETCH(APIError::Tipo, tipo);
        QFETCH(QString, descripcion);
        BancoDePruebas b;
        // The helper is used for HTML and empty bodies too; the table decides what bytes go out.
        RespuestaPrueba r = RespuestaPrueba::json(cuerpo, status);
        b.servidor.porDefecto([r](const PeticionGrabada &) { return r; });
        // An empty pointer means that the task finished without an exception, so one call serves
        // the rows that succeed and those that fail.
        std::exception_ptr falla = esperarFalla(ejecutar(*b.cliente, op, QStringLiteral("/v1/cosa")));
        // Exactly one request: a failing status must not make the client try again by itself.
        QCOMPARE(b.servidor.peticiones().size(), 1);
        if (exito) {
            QVERIFY(!falla);
            return;
        }
        QVERIFY(falla);
        // An exception_ptr shows nothing of its content, so it is thrown again to reach the kind
        // and the text. Another exception type, such as a codec error left unwrapped, ends in the
        // last branch.
        try {
            std::rethrow_exception(falla);
        } catch (const APIError &e) {
            QCOMPARE(e.tipo(), tipo);
            QCOMPARE(e.descripcion(), descripcion);
        } catch (...) {
            QFAIL("no fue APIError");
        }
    }

    // Neither call has a body, so neither may announce a content type, but both still need the
    // profile's keys.
    void borrarYParcharNoLlevanCuerpoNiTipo()
    {
        BancoDePruebas b;
        b.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json({}, 204); });
        esperar(b.cliente->deleteRequest(QStringLiteral("/v1/notificaciones/n1")));
        esperar(b.cliente->patch(QStringLiteral("/v1/notificaciones/leidas")));
        QCOMPARE(b.servidor.peticiones().size(), 2);
        for (const PeticionGrabada &p : b.servidor.peticiones()) {
            QVERIFY(!p.tieneHeader("Content-Type"));
            QVERIFY(p.cuerpo.isEmpty());
            QCOMPARE(p.header("X-API-Key"), "clave-123");
        }
        QCOMPARE(b.servidor.peticiones()[0].metodo, "DELETE");
        QCOMPARE(b.servidor.peticiones()[1].metodo, "PATCH");
    }

    // The profile is removed first. A call that asked for it would fail with SinPerfilActivo, so
    // getting a reply at all shows that these two work without one.
    void bearerYPublicaNoUsanElPerfil()
    {
        BancoDePruebas b;
        b.perfil.reset();
        b.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json(kEco); });
        // An empty token is not refused: the header goes out with the scheme name alone.
        esperar(b.cliente->requestBearer<Eco>(QStringLiteral("/v1/socio/panel"), QString()));
        PeticionGrabada p = b.servidor.ultima();
        // The server trims the trailing space of "Bearer " as HTTP allows.
        QCOMPARE(p.header("Authorization").trimmed(), "Bearer");
        // The content type is sent even though this call was given no body.
        QCOMPARE(p.header("Content-Type"), "application/json");
        QVERIFY(!p.tieneHeader("X-API-Key"));

        esperar(b.cliente->postPublic<Eco>(QStringLiteral("/v1/auth/login"), Cuerpo{}));
        p = b.servidor.ultima();
        QCOMPARE(p.metodo, "POST");
        QVERIFY(!p.tieneHeader("Authorization"));
        QVERIFY(!p.tieneHeader("X-API-Key"));
        QVERIFY(!p.tieneHeader("X-Secret-Key"));
    }

    // Rows with two faults at once fix the order of the checks: being offline wins over a missing
    // profile, and a missing profile wins over a bad address.
    void fallasAntesDeEnviar_data()
    {
        QTest::addColumn<Operacion>("op");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<bool>("conPerfil");
        QTest::addColumn<QString>("base");
        QTest::addColumn<APIError::Tipo>("tipo");
        using T = APIError::Tipo;
        // A marker and not an address: the server of a row exists only once the row runs, so the
        // test swaps the marker for the real base then.
        const QString local = QStringLiteral("LOCAL");
        for (auto op : {Operacion::Clave, Operacion::Bearer, Operacion::Publica, Operacion::Borrar, Operacion::Parchar})
            QTest::addRow("sin conexión y sin perfil %d", int(op)) << op << false << false << local << T::Offline;
        // The bearer and public calls are left out, because they do not need a profile.
        for (auto op : {Operacion::Clave, Operacion::Borrar, Operacion::Parchar})
            QTest::addRow("sin perfil %d", int(op)) << op << true << false << local << T::SinPerfilActivo;
        QTest::newRow("sin perfil gana a dirección mala") << Operacion::Clave << true << false
                                                          << QStringLiteral("no es url") << T::SinPerfilActivo;
        // The bracket of the IPv6 address is not closed, so no valid URL can be built from this
        // base.
        QTest::newRow("dirección mala") << Operacion::Clave << true << true << QStringLiteral("http://[::1") << T::InvalidURL;
        QTest::newRow("base vacía") << Operacion::Publica << true << true << QString() << T::InvalidURL;
        QTest::newRow("http a otro equipo con claves") << Operacion::Clave << true << true
                                                       << QStringLiteral("http://servidor.ejemplo") << T::ConexionInsegura;
        // A private network address counts as another machine, and the public call is covered as
        // well: it carries no keys, but its body may hold a password.
        QTest::newRow("http a otro equipo con contraseña") << Operacion::Publica << true << true
                                                           << QStringLiteral("http://10.0.0.1") << T::ConexionInsegura;
    }
    void fallasAntesDeEnviar()
    {
        QFETCH(Operacion, op);
        QFETCH(bool, enLinea);
        QFETCH(bool, conPerfil);
        QFETCH(QString, base);
        QFETCH(APIError::Tipo, tipo);
        BancoDePruebas b;
        b.monitor.setIsOnline(enLinea);
        if (!conPerfil)
            b.perfil.reset();
        // The base address is given at construction, so the row needs a client of its own and not
        // the one in the bench.
        APIClient cliente(&b.monitor, base == QLatin1String("LOCAL") ? b.servidor.base() : base);
        // The lambda keeps a reference to the bench. That holds because the bench is declared
        // first and therefore destroyed after this client.
        cliente.setCredentialsProvider([&b] { return b.perfil; });
        const APIError e = esperarAPIError(ejecutar(cliente, op, QStringLiteral("/v1/x")));
        QCOMPARE(e.tipo(), tipo);
        QVERIFY(b.servidor.peticiones().isEmpty());
    }

    // A credential holding CR or LF would start a header of its own: the
    // request is refused before anything is sent.
    void credencialesConSaltosNoSeEnvian_data()
    {
        // A row fills either the key and the secret or the token; an empty token tells the test to
        // use the call with keys.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("secreto");
        QTest::addColumn<QString>("token");
        // Sent as it stands, this value would end the key header after "k" and put X-Inyectado on
        // a line of its own. The other rows try LF alone and CR alone.
        QTest::newRow("clave con CR LF") << "k\r\nX-Inyectado: 1" << "s" << "";
        QTest::newRow("secreto con LF") << "k" << "s\nX-Inyectado: 1" << "";
        QTest::newRow("token con CR") << "" << "" << "t\rX-Inyectado: 1";
    }
    void credencialesConSaltosNoSeEnvian()
    {
        QFETCH(QString, clave);
        QFETCH(QString, secreto);
        QFETCH(QString, token);
        BancoDePruebas b;
        b.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json(kEco); });
        b.perfil->apiKey = clave;
        b.perfil->apiSecret = secreto;
        const APIError e = token.isEmpty()
            ? esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/x")))
            : esperarAPIError(b.cliente->requestBearer<Eco>(QStringLiteral("/v1/socio/panel"), token));
        // Refused credentials share the kind of a rejected login, so callers handle both alike.
        QCOMPARE(e.tipo(), APIError::Tipo::NoAutorizado);
        QVERIFY(b.servidor.peticiones().isEmpty());
    }

    // The body is encoded before anything is sent, and the codec's own exception reaches the
    // caller without being turned into an APIError.
    void cuerpoNoCodificableNoSeEnvia()
    {
        BancoDePruebas b;
        const auto falla = esperarFalla(b.cliente->request<Eco>(
            QStringLiteral("/v1/x"), "POST", Cuerpo{QString(), std::numeric_limits<double>::quiet_NaN()}));
        QVERIFY(falla);
        QVERIFY_THROWS_EXCEPTION(codec::Error, std::rethrow_exception(falla));
        QVERIFY(b.servidor.peticiones().isEmpty());
    }

    // An identifier placed in a path must stay one segment of it. In the first row each slash
    // becomes %2F, so the ".." pieces are plain text inside the segment and cannot climb to
    // /admin.
    void unIdentificadorNoCambiaElDestino_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("barra") << "a/../../admin" << "/v1/notificaciones/a%2F..%2F..%2Fadmin";
        // With "?" as %3F and "=" as %3D, the text stays in the path and the query remains empty.
        QTest::newRow("interrogación") << "n1?todo=1" << "/v1/notificaciones/n1%3Ftodo%3D1";
        QTest::newRow("almohadilla y espacio") << "x #y" << "/v1/notificaciones/x%20%23y";
    }
    void unIdentificadorNoCambiaElDestino()
    {
        QFETCH(QString, id);
        QFETCH(QString, ruta);
        BancoDePruebas b;
        b.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json({}, 204); });
        esperar(b.cliente->deleteRequest(QStringLiteral("/v1/notificaciones/") + segmento(id)));
        // The recorded path is compared in its encoded form; a decoded one would show the slashes
        // again and hide the difference.
        QCOMPARE(b.servidor.ultima().ruta, ruta);
        QVERIFY(b.servidor.ultima().query.isEmpty());
    }

    // Percent-encoding cannot help here: a dot is an unreserved character and %2E means the same,
    // so ".." would still stand for the parent folder. Such a segment has to be refused.
    void unSegmentoDePuntosSeRechaza()
    {
        BancoDePruebas b;
        for (const QString id : {QStringLiteral(".."), QStringLiteral(".")}) {
            const APIError e = esperarAPIError(b.cliente->deleteRequest(QStringLiteral("/v1/notificaciones/") + segmento(id)));
            QCOMPARE(e.tipo(), APIError::Tipo::InvalidURL);
        }
        QVERIFY(b.servidor.peticiones().isEmpty());
    }

    // The limit covers the wait for the whole answer, and the client must stay usable after it
    // runs out.
    void limiteDeTiempoDeTodaLaPeticion()
    {
        BancoDePruebas b;
        b.cliente->setLimiteTotal(std::chrono::milliseconds(300));
        // The server holds the reply until the test lets it go: only the
        // client's limit can end this request.
        RespuestaPrueba retenida = RespuestaPrueba::json(kEco);
        retenida.retenida = true;
        b.servidor.cuando("GET", QStringLiteral("/v1/lento"), retenida);
        // Connected before the request starts, so that a reply sent early would be counted.
        QSignalSpy enviadas(&b.servidor, &ServidorPrueba::respuestaEnviada);
        const APIError e = esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/lento")));
        QCOMPARE(e.tipo(), APIError::Tipo::NetworkError);
        QCOMPARE(e.descripcion(), "El servidor tardó demasiado en responder.");
        QCOMPARE(b.servidor.retenidas(), 1); // the reply never left the server
        QCOMPARE(enviadas.size(), 0);
        // Lets the late reply go after its request has ended; it must not disturb the next one,
        // which still runs under the 300 ms limit.
        b.servidor.soltarRetenidas();
        // The client keeps working afterwards.
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::json(kEco));
        QCOMPARE(esperar(b.cliente->request<Eco>(QStringLiteral("/v1/eco"))).nombre, "Aveo");
    }

    // A reply that never ends is cut at the size limit as it arrives, and
    // nothing of it is kept.
    void unaRespuestaSinFinSeCortaPorTamano()
    {
        BancoDePruebas b;
        b.cliente->setLimiteRespuesta(1024 * 1024);
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::interminable());
        const APIError e = esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/eco")));
        // Timeouts and oversized replies share this kind, so the text is what shows which limit
        // ended the request.
        QCOMPARE(e.tipo(), APIError::Tipo::NetworkError);
        QCOMPARE(e.descripcion(), "La respuesta del servidor es demasiado grande.");
    }

    // The reply is 53 bytes of JSON and 200 spaces, 253 in all: over the limit of 100 and under
    // the later one of 1000. Spaces after a document are valid JSON, so the same reply then
    // decodes, which also shows that a new limit applies to the next request.
    void unTamanoDeclaradoDemasiadoGrandeSeCorta()
    {
        BancoDePruebas b;
        b.cliente->setLimiteRespuesta(100);
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::json(kEco + QByteArray(200, ' ')));
        const APIError e = esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/eco")));
        QCOMPARE(e.descripcion(), "La respuesta del servidor es demasiado grande.");
        b.cliente->setLimiteRespuesta(1000);
        QCOMPARE(esperar(b.cliente->request<Eco>(QStringLiteral("/v1/eco"))).nombre, "Aveo");
    }

    // A body of a declared length arrives in one buffer of that length, never
    // grown piece by piece (which holds its old and new storage at once).
    void unCuerpoDeLargoDeclaradoOcupaSuLargo()
    {
        BancoDePruebas b;
        // 11 bytes, 3 MiB of "a" and 2 more bytes: 3145741 in total. It lacks "cuando" and would
        // not decode as Eco, so the test works below request, with prepararConClave and enviar,
        // which hand back the raw body.
        const QByteArray cuerpo = "{\"nombre\":\"" + QByteArray(3 * 1024 * 1024, 'a') + "\"}";
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::json(cuerpo));
        const QNetworkRequest peticion = b.cliente->prepararConClave(QStringLiteral("/v1/eco"), "GET", true);
        const RespuestaHttp r = esperar(b.cliente->enviar(peticion, "GET", std::nullopt));
        QCOMPARE(r.status, 200);
        QCOMPARE(r.cuerpo, cuerpo);
        // A buffer grown in steps usually ends with spare capacity; equality shows that the
        // storage was reserved once at the declared length.
        QCOMPARE(r.cuerpo.capacity(), cuerpo.size());
    }

    // A transfer that stops moving (inactivity) or that trickles past the
    // whole-request limit is a timeout, never "canceled".
    void unaTransferenciaDetenidaOLentaEsTiempoAgotado_data()
    {
        // Chooses which of the two limits the row lowers, so that the other one cannot be what
        // ends the request.
        QTest::addColumn<bool>("goteo");
        QTest::newRow("sin tráfico") << false;
        QTest::newRow("un byte cada 50 ms") << true;
    }
    void unaTransferenciaDetenidaOLentaEsTiempoAgotado()
    {
        QFETCH(bool, goteo);
        BancoDePruebas b;
        if (goteo) {
            // At 50 ms a byte the 53 bytes need about 2650 ms. Data keeps moving, so it is the 600
            // ms limit on the whole request that runs out.
            b.cliente->setLimiteTotal(std::chrono::milliseconds(600));
            b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::goteo(kEco, 50, true));
        } else {
            // The reply hangs without traffic, so the short inactivity limit ends it.
            b.cliente->setLimiteInactividad(std::chrono::milliseconds(300));
            RespuestaPrueba colgada;
            colgada.colgar = true;
            b.servidor.cuando("GET", QStringLiteral("/v1/eco"), colgada);
        }
        const APIError e = esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/eco")));
        QCOMPARE(e.tipo(), APIError::Tipo::NetworkError);
        QCOMPARE(e.descripcion(), "El servidor tardó demasiado en responder.");
    }

    // A slow reply that keeps moving is not cut by the inactivity limit.
    void unaRespuestaLentaPeroConTraficoLlega()
    {
        BancoDePruebas b;
        // The 53 bytes at 10 ms each take about 530 ms, longer than this limit, but the pauses are
        // far shorter. A limit that did not restart with each arrival would cut the reply.
        b.cliente->setLimiteInactividad(std::chrono::milliseconds(400));
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::goteo(kEco, 10));
        QCOMPARE(esperar(b.cliente->request<Eco>(QStringLiteral("/v1/eco"))).nombre, "Aveo");
    }

    void servidorInalcanzableEsErrorDeRed()
    {
        BancoDePruebas b;
        quint16 puerto;
        {
            // Listens only to obtain a port number. The server is destroyed at the end of the
            // block, so the port was free a moment ago and nobody answers on it.
            ServidorPrueba cerrado;
            puerto = cerrado.escuchar();
        }
        APIClient cliente(&b.monitor, QStringLiteral("http://127.0.0.1:%1").arg(puerto));
        cliente.setCredentialsProvider([&b] { return b.perfil; });
        const APIError e = esperarAPIError(cliente.request<Eco>(QStringLiteral("/v1/eco")));
        QCOMPARE(e.tipo(), APIError::Tipo::NetworkError);
        // The text must differ from the timeout text, because the kind is the same.
        QCOMPARE(e.descripcion(), "No se pudo conectar con el servidor.");
    }

    // A 307 keeps the method, so following it would repeat the request, keys included, at the
    // other server. The case demands an error and no request there, and leaves the kind of error
    // open.
    void lasClavesNoSiguenUnaRedireccionAOtroSitio()
    {
        BancoDePruebas b;
        ServidorPrueba otro;
        otro.escuchar();
        otro.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json(kEco); });
        RespuestaPrueba r = RespuestaPrueba::json({}, 307);
        r.conHeader("Location", (otro.base() + QStringLiteral("/v1/eco")).toUtf8());
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), r);
        const auto falla = esperarFalla(b.cliente->request<Eco>(QStringLiteral("/v1/eco")));
        QVERIFY(falla);
        QVERIFY(otro.peticiones().isEmpty());
    }

    // A redirect within the same server is followed with every header of the
    // request (Qt alone drops Content-Type); a loop of them ends in an error.
    void unaRedireccionPropiaConservaLosEncabezados_data()
    {
        QTest::addColumn<int>("codigo");
        // An empty value stands for the absolute address, which can be built only once the row's
        // server exists.
        QTest::addColumn<QString>("ubicacion");
        QTest::newRow("301 relativa") << 301 << QStringLiteral("/v1/eco");
        QTest::newRow("302 absoluta") << 302 << QString();
        QTest::newRow("307") << 307 << QStringLiteral("/v1/eco");
        // A relative reference without a slash is resolved against the folder of the old path:
        // "eco" from /v1/viejo gives /v1/eco.
        QTest::newRow("308") << 308 << QStringLiteral("eco");
    }
    void unaRedireccionPropiaConservaLosEncabezados()
    {
        QFETCH(int, codigo);
        QFETCH(QString, ubicacion);
        BancoDePruebas b;
        RespuestaPrueba r = RespuestaPrueba::json({}, codigo);
        r.conHeader("Location", (ubicacion.isEmpty() ? b.servidor.base() + QStringLiteral("/v1/eco") : ubicacion).toUtf8());
        b.servidor.cuando("GET", QStringLiteral("/v1/viejo"), r);
        b.servidor.cuando("GET", QStringLiteral("/v1/eco"), RespuestaPrueba::json(kEco));
        QCOMPARE(esperar(b.cliente->request<Eco>(QStringLiteral("/v1/viejo"))).nombre, "Aveo");
        // One request for the old address and one for the new: the redirect was really followed.
        QCOMPARE(b.servidor.peticiones().size(), 2);
        const PeticionGrabada &seguida = b.servidor.peticiones().at(1);
        QCOMPARE(seguida.ruta, QStringLiteral("/v1/eco"));
        QCOMPARE(seguida.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(seguida.header("X-API-Key"), b.servidor.peticiones().at(0).header("X-API-Key"));

        // This address redirects to itself, so only a limit in the client can end the chain.
        RespuestaPrueba vuelta = RespuestaPrueba::json({}, 307);
        vuelta.conHeader("Location", "/v1/vuelta");
        b.servidor.cuando("GET", QStringLiteral("/v1/vuelta"), vuelta);
        const APIError e = esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/vuelta")));
        QCOMPARE(e.tipo(), APIError::Tipo::NetworkError);
    }

    void sinPermisoDeCacheSiempreSePreguntaAlServidor()
    {
        BancoDePruebas b;
        int n = 0;
        // The second answer is a failure on purpose. A reply taken from the cache would look like
        // a success, so the error shows that the server was asked again.
        b.servidor.cuando("GET", QStringLiteral("/v1/lista"), [&n](const PeticionGrabada &) {
            return ++n == 1 ? RespuestaPrueba::json(kEco) : RespuestaPrueba::json({}, 500);
        });
        QCOMPARE(esperar(b.cliente->request<Eco>(QStringLiteral("/v1/lista"))).nombre, "Aveo");
        // A reply without cache headers is never served again from the cache.
        const APIError e = esperarAPIError(b.cliente->request<Eco>(QStringLiteral("/v1/lista")));
        QCOMPARE(e.tipo(), APIError::Tipo::ServerError);
        QCOMPARE(n, 2);
    }

    // Setters usually stay silent when the value is the same. Here a repeated report must be
    // announced too: two reports of false give two signals.
    void elMonitorAnunciaCadaReporteAunqueNoCambie()
    {
        NetworkMonitor monitor(false);
        QVERIFY(monitor.isOnline()); // online until the first report
        QSignalSpy avisos(&monitor, &NetworkMonitor::isOnlineChanged);
        monitor.setIsOnline(false);
        monitor.setIsOnline(false);
        QCOMPARE(avisos.size(), 2);
    }

    // The reply's name joins the key that asked and a running count, so it tells both whose answer
    // it is and whether the server was reached. "clave-123-1" twice means the second came from the
    // cache; "clave-999-2" means the new account caused a second request.
    void elCacheNoPasaDeUnaCuentaAOtra()
    {
        BancoDePruebas b;
        int n = 0;
        b.servidor.cuando("GET", QStringLiteral("/v1/marca"), [&n](const PeticionGrabada &p) {
            RespuestaPrueba r = RespuestaPrueba::json(
                QStringLiteral(R"({"nombre":"%1-%2","cuando":"2026-05-04T10:00:00Z"})")
                    .arg(QString::fromUtf8(p.header("X-API-Key")))
                    .arg(++n)
                    .toUtf8());
            // Makes the reply reusable for ten minutes, so it is still fresh when the account
            // changes and age cannot explain the new request.
            r.conHeader("Cache-Control", "max-age=600");
            return r;
        });
        const QString ruta = QStringLiteral("/v1/marca");
        QCOMPARE(esperar(b.cliente->request<Eco>(ruta)).nombre, "clave-123-1");
        // The same account may be answered from the cache…
        QCOMPARE(esperar(b.cliente->request<Eco>(ruta)).nombre, "clave-123-1");
        QCOMPARE(n, 1);
        // …another account never.
        Perfil otra = perfilDePrueba(QStringLiteral("Otra agencia"));
        // The new profile differs in its id and in its key, so the case does not depend on which
        // of them separates the caches.
        otra.id = QUuid::createUuid();
        otra.apiKey = QStringLiteral("clave-999");
        b.perfil = otra;
        QCOMPARE(esperar(b.cliente->request<Eco>(ruta)).nombre, "clave-999-2");
    }

    // A server error after an earlier answer of the same address is that
    // error: never the cached answer passed off as a success.
    void unErrorDelServidorNoDevuelveLoGuardado_data()
    {
        QTest::addColumn<QByteArray>("cacheControl");
        QTest::addColumn<QByteArray>("cuerpoError");
        // Pause between the good reply and the failing one; 1100 ms is just past the one second of
        // max-age=1.
        QTest::addColumn<int>("esperaMs");
        QTest::newRow("sin encabezados de caché") << QByteArray() << QByteArray("{}") << 0;
        QTest::newRow("caducado al llegar, error sin cuerpo") << QByteArray("max-age=0") << QByteArray() << 0;
        // Kept while fresh, then expired by the time the server fails.
        QTest::newRow("caducó después, error sin cuerpo") << QByteArray("max-age=1") << QByteArray() << 1100;
    }
    void unErrorDelServidorNoDevuelveLoGuardado()
    {
        QFETCH(QByteArray, cacheControl);
        QFETCH(QByteArray, cuerpoError);
        QFETCH(int, esperaMs);
        BancoDePruebas b;
        const QString ruta = QStringLiteral("/v1/marca");
        // The name marks the stored answer, so it would be recognised if it came back in place of
        // the error.
        RespuestaPrueba bien = RespuestaPrueba::json(R"({"nombre":"guardado","cuando":"2026-05-04T10:00:00Z"})");
        if (!cacheControl.isEmpty())
            bien.conHeader("Cache-Control", cacheControl);
        b.servidor.cuando("GET", ruta, bien);
        QCOMPARE(esperar(b.cliente->request<Eco>(ruta)).nombre, "guardado");
        QTest::qWait(esperaMs);

        // Replaces the answer registered for the same method and path, so the next request meets
        // the failure.
        b.servidor.cuando("GET", ruta, RespuestaPrueba::json(cuerpoError, 503));
        const APIError e = esperarAPIError(b.cliente->request<Eco>(ruta));
        QCOMPARE(e.tipo(), APIError::Tipo::ServerError);
        QCOMPARE(e.descripcion(), QStringLiteral("Error del servidor (503)."));
        // Both requests reached the server, so the 503 is its real answer and not one made up by
        // the client.
        QCOMPARE(b.servidor.cuantas("GET", ruta), 2);
    }
};

// Stands inside the namespace because it names the class without a qualifier. The moc file comes
// after it, since the generated code needs the complete class.
VELOCARA_TEST_MAIN(TestAPIClient)

} // namespace tst_apiclient

#include "tst_apiclient.moc"
