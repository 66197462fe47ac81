/*
 * Runs SocioRepository against the test server held by a BancoDePruebas, covering partner sign-in
 * and the calls made with a bearer token. Most tests register a canned reply for a method and
 * path, build the repository on the bank's client, wait for the coroutine, and then check the
 * decoded value, the error or the recorded request. The reply has to be registered before the
 * call, and the request is read back after it. Calls that share the same checks are rows of a
 * table that carry the call itself as a LlamadaSocio, so one test body serves many endpoints.
 */
#include "ApoyoPruebas.h"
#include "CambiosJson.h"
#include "SocioRepository.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <functional>
#include "TiposPrueba.h"

namespace tst_sociorepository {

using LlamadaSocio = std::function<QCoro::Task<void>(SocioRepository &)>;
} // namespace tst_sociorepository
// The macro specializes a Qt template and so must stand at global scope, which is why the
// namespace is closed above and reopened below. Without it, QTest::addColumn and QFETCH could not
// carry a LlamadaSocio through the test tables.
Q_DECLARE_METATYPE(tst_sociorepository::LlamadaSocio)
namespace tst_sociorepository {

namespace {
// Shared by the calls and by comprobarBearer, so the Authorization check compares with the same
// token the call was given.
const QString kToken = QStringLiteral("tok-socio-9f2");

// The folder macro is joined to "/datos/" at compile time, so it must expand to a string literal.
// For example, fixture("panel_socio.json") reads datos/panel_socio.json under that folder.
QByteArray fixture(const char *nombre)
{
    return cambios_json::leerArchivo(QStringLiteral(VELOCARA_CARPETA_PRUEBA "/datos/") + QLatin1String(nombre));
}

// Amounts are written as text so that 15000.50 reaches Decimal without passing through a double in
// the test. The parse result is dereferenced unchecked, so the text must be a valid decimal.
Decimal pesos(const char *texto)
{
    return *Decimal::desdeTexto(QString::fromLatin1(texto));
}

// Comparing the whole key list catches an extra member as well as a missing one. The result is
// sorted, so expected lists must be in alphabetical order, such as fecha before monto.
QStringList claves(const QJsonObject &o)
{
    QStringList k = o.keys();
    k.sort();
    return k;
}

// A partner request carries the bearer token and never the key pair.
void comprobarBearer(const PeticionGrabada &p)
{
    // A QCOMPARE that fails in this helper returns from the helper only. The test is marked as
    // failed, but the caller goes on with its next check.
    QCOMPARE(p.header("Authorization"), "Bearer " + kToken.toUtf8());
    QVERIFY(!p.tieneHeader("X-API-Key"));
    QVERIFY(!p.tieneHeader("X-Secret-Key"));
    // This holds for requests without a body too, because peticionExacta calls the helper for its
    // GET and DELETE rows as well.
    QCOMPARE(p.header("Content-Type"), "application/json");
}
} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table for
// the slot of the same name. Q_OBJECT inside a .cpp file also needs the .moc include at the end.
class TestSocioRepository : public QObject
{
    Q_OBJECT
private slots:
    // --- Sign-in ----------------------------------------------------------------------

    void entrarSinAppleEnviaTresMiembros()
    {
        BancoDePruebas banco;
        banco.perfil.reset(); // signing in needs no active profile
        banco.servidor.cuando("POST", "/v1/socio/login",
                              RespuestaPrueba::json(R"({"token":"t-1","nombre":"Ernesto Salas","email":"ernesto@correo.mx"})"));
        SocioRepository repo(*banco.cliente);
        const auto sesion =
            esperar(repo.entrar(QStringLiteral("Ernesto@Correo.mx"), QStringLiteral("clave secreta"), std::nullopt));
        // The session is built from the reply, not from what was typed: the call sends a capital E
        // in the address and the session has the server's lower-case one.
        QCOMPARE(sesion.token, "t-1");
        QCOMPARE(sesion.nombre, "Ernesto Salas");
        QCOMPARE(sesion.email, "ernesto@correo.mx");

        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, "POST");
        QCOMPARE(p.header("Content-Type"), "application/json");
        QVERIFY(!p.tieneHeader("Authorization"));
        QVERIFY(!p.tieneHeader("X-API-Key"));
        QVERIFY(!p.tieneHeader("X-Secret-Key"));
        // Both sides are parsed JSON, so member order does not matter but an extra member fails.
        // With std::nullopt as credential, neither appleToken nor appleNonce may appear, not even
        // as null. The address must leave as typed, without a change of case.
        QCOMPARE(p.json(), codec::leerDocumento(R"({"email":"Ernesto@Correo.mx","password":"clave secreta","app":true})"));
    }

    // A credential adds appleToken and appleNonce to the three usual members. The whole object is
    // compared, so losing email, password or app on this path would fail as well.
    void entrarVinculaLaIdentidadApple()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("POST", "/v1/socio/login",
                              RespuestaPrueba::json(R"({"token":"t-1","nombre":"Ernesto","email":"e@c.mx"})"));
        SocioRepository repo(*banco.cliente);
        esperar(repo.entrar(QStringLiteral("e@c.mx"), QStringLiteral("x"),
                            SocioRepository::CredencialApple{QStringLiteral("eyJ.id.tok"), QStringLiteral("n0nce")}));
        QCOMPARE(banco.servidor.ultima().json(),
                 codec::leerDocumento(R"({"email":"e@c.mx","password":"x","app":true,)"
                                      R"("appleToken":"eyJ.id.tok","appleNonce":"n0nce"})"));
    }

    // Each row gives a status and a reply together with the error type and text they must produce.
    // Despite the name, the 401 rows cover refused sign-ins rather than incomplete replies.
    void entrarConRespuestaIncompletaFalla_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<APIError::Tipo>("tipo");
        QTest::addColumn<QString>("mensaje");
        // A required member that is absent and one that is null, as in the next row, both end in
        // DecodingError. entrarConApple treats the same gaps as a normal result without a session.
        QTest::newRow("sin nombre") << 200 << QByteArray(R"({"token":"t","email":"e"})")
                                    << APIError::Tipo::DecodingError << "";
        QTest::newRow("token null") << 200 << QByteArray(R"({"token":null,"nombre":"n","email":"e"})")
                                    << APIError::Tipo::DecodingError << "";
        // Sign-in has no early 401 rule: the server's text is kept.
        QTest::newRow("401 con mensaje") << 401 << QByteArray(R"({"message":"Correo o contraseña incorrectos."})")
                                         << APIError::Tipo::BadRequest << "Correo o contraseña incorrectos.";
        // With no text to keep, a 401 falls back to NoAutorizado. The row above has the same
        // status but a message, and becomes BadRequest.
        QTest::newRow("401 sin cuerpo") << 401 << QByteArray() << APIError::Tipo::NoAutorizado << "";
    }
    void entrarConRespuestaIncompletaFalla()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(APIError::Tipo, tipo);
        QFETCH(QString, mensaje);
        BancoDePruebas banco;
        banco.servidor.cuando("POST", "/v1/socio/login", RespuestaPrueba::json(respuesta, status));
        SocioRepository repo(*banco.cliente);
        const APIError e = esperarAPIError(repo.entrar(QStringLiteral("e@c.mx"), QStringLiteral("x"), std::nullopt));
        QCOMPARE(e.tipo(), tipo);
        // The text is compared in every row, so errors without a server message must report an
        // empty string. The estados test is looser and compares it for BadRequest only.
        QCOMPARE(e.mensaje(), mensaje);
    }

    void entrarConApple_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("conSesion");
        QTest::newRow("vinculada") << QByteArray(R"({"token":"t-2","nombre":"Ernesto","email":"e@c.mx"})") << true;
        // From here on, at least one of the three members is missing or null in a 200 reply. Such
        // a reply means that there is no session, so the call must return an empty optional
        // instead of throwing.
        QTest::newRow("sin token") << QByteArray(R"({"nombre":"Ernesto","email":"e@c.mx"})") << false;
        QTest::newRow("nombre null") << QByteArray(R"({"token":"t-2","nombre":null,"email":"e@c.mx"})") << false;
        QTest::newRow("sin correo") << QByteArray(R"({"token":"t-2","nombre":"Ernesto"})") << false;
        QTest::newRow("todo null") << QByteArray(R"({"token":null,"nombre":null,"email":null})") << false;
        QTest::newRow("objeto vacío") << QByteArray("{}") << false;
    }
    void entrarConApple()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, conSesion);
        BancoDePruebas banco;
        banco.perfil.reset();
        banco.servidor.cuando("POST", "/v1/socio/login-apple", RespuestaPrueba::json(respuesta));
        SocioRepository repo(*banco.cliente);
        const auto sesion = esperar(repo.entrarConApple(QStringLiteral("eyJ.id.tok"), QStringLiteral("n0nce")));
        // This check has to come first. On a mismatch QCOMPARE leaves the test, so the accesses
        // through sesion below are not reached with an empty optional.
        QCOMPARE(sesion.has_value(), conSesion);
        if (conSesion) {
            QCOMPARE(sesion->token, "t-2");
            QCOMPARE(sesion->nombre, "Ernesto");
            QCOMPARE(sesion->email, "e@c.mx");
        }
        // The request is checked for both outcomes, since what is sent does not depend on the
        // reply.
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, "POST");
        QCOMPARE(p.ruta, "/v1/socio/login-apple");
        QVERIFY(!p.tieneHeader("Authorization"));
        QVERIFY(!p.tieneHeader("X-API-Key"));
        // The member names differ from those of the ordinary sign-in: here the pair travels as
        // identityToken and nonce, there as appleToken and appleNonce.
        QCOMPARE(p.json(), codec::leerDocumento(R"({"identityToken":"eyJ.id.tok","nonce":"n0nce"})"));
    }

    // A member of the wrong type is an error even though missing members are not. This reply also
    // lacks nombre and email, which alone would give an empty optional, but the numeric token must
    // still end in DecodingError.
    void entrarConAppleRespuestaInvalida()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("POST", "/v1/socio/login-apple", RespuestaPrueba::json(R"({"token":5})"));
        SocioRepository repo(*banco.cliente);
        QCOMPARE(esperarAPIError(repo.entrarConApple(QStringLiteral("a"), QStringLiteral("b"))).tipo(),
                 APIError::Tipo::DecodingError);
    }

    // --- Bearer calls -------------------------------------------------------------------

    void peticionExacta_data()
    {
        // The repository is a parameter because it is created later, in the test body. The lambdas
        // capture nothing, so a suspended coroutine does not depend on a lambda object that may
        // already be gone.
        QTest::addColumn<LlamadaSocio>("llamada");
        QTest::addColumn<QByteArray>("metodo");
        // Written percent-encoded, as it must appear in the recorded request. peticionExacta uses
        // it both to register the reply and to compare the path.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QByteArray>("cuerpo"); // JSON expected; empty: no body at all
        QTest::addColumn<QByteArray>("respuesta");

        // Enough for the writes, whose result the test does not look at. The panel and avisos rows
        // need a complete fixture, because those calls decode the reply and would fail on this
        // object.
        const QByteArray ok = R"({"ok":true})";
        // Without a start date the query must be empty, so desde is left out rather than sent
        // without a value.
        QTest::newRow("panel de siempre")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> { co_await r.obtenerPanel(kToken, std::nullopt); })
            << QByteArray("GET") << "/v1/socio/panel" << "" << QByteArray() << fixture("panel_socio.json");
        QTest::newRow("panel desde una fecha")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.obtenerPanel(kToken, QStringLiteral("2025-01-01"));
               })
            << QByteArray("GET") << "/v1/socio/panel" << "desde=2025-01-01" << QByteArray()
            << fixture("panel_socio.json");
        QTest::newRow("panel con fecha que se codifica")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   // The & and = must become %26 and %3D. Left as they are, the server would see
                   // desde=2025-01-01 and a second parameter x=1.
                   co_await r.obtenerPanel(kToken, QStringLiteral("2025-01-01&x=1"));
               })
            << QByteArray("GET") << "/v1/socio/panel" << "desde=2025-01-01%26x%3D1" << QByteArray()
            << fixture("panel_socio.json");
        QTest::newRow("avisos")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> { co_await r.obtenerAvisos(kToken); })
            << QByteArray("GET") << "/v1/socio/avisos" << "" << QByteArray() << fixture("avisos_socio.json");
        // A POST with no arguments must send no bytes at all, not an empty JSON object.
        QTest::newRow("avisos leídos")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> { co_await r.marcarAvisosLeidos(kToken); })
            << QByteArray("POST") << "/v1/socio/avisos/leidos" << "" << QByteArray() << ok;
        QTest::newRow("pago sin nota")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   // 10:30:15.250 in UTC-6: whole seconds, in UTC.
                   const QDateTime fecha(QDate(2025, 3, 14), QTime(10, 30, 15, 250), Qt::OffsetFromUTC, -6 * 3600);
                   // 10:30:15.250 at six hours behind UTC becomes 16:30:15Z, with the 250
                   // milliseconds dropped. The empty note leaves nota out of the body instead of
                   // sending an empty string.
                   co_await r.registrarPago(kToken, pesos("15000.50"), fecha, QString());
               })
            << QByteArray("POST") << "/v1/socio/pagos" << ""
            << QByteArray(R"({"monto":15000.5,"fecha":"2025-03-14T16:30:15Z"})") << ok;
        QTest::newRow("pago con nota")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   // Single-digit parts must be padded: 9:05:07 travels as 09:05:07. The time is
                   // already in UTC, so the hour does not move.
                   const QDateTime fecha(QDate(2025, 3, 1), QTime(9, 5, 7), QTimeZone::utc());
                   co_await r.registrarPago(kToken, pesos("150000"), fecha, QStringLiteral("Transferencia BBVA"));
               })
            << QByteArray("POST") << "/v1/socio/pagos" << ""
            << QByteArray(R"({"monto":150000,"fecha":"2025-03-01T09:05:07Z","nota":"Transferencia BBVA"})") << ok;
        QTest::newRow("eliminar pago")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> { co_await r.eliminarPago(kToken, QStringLiteral("pago-12")); })
            << QByteArray("DELETE") << "/v1/socio/pagos/pago-12" << "" << QByteArray() << ok;
        // The slash becomes %2F and the space %20, which keeps the id within one path segment. A
        // raw "../" could be resolved as a step up and make the DELETE point at another path.
        QTest::newRow("eliminar pago con id que se codifica")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> { co_await r.eliminarPago(kToken, QStringLiteral("../x y")); })
            << QByteArray("DELETE") << "/v1/socio/pagos/..%2Fx%20y" << "" << QByteArray() << ok;
        // An absent amount travels as an explicit null and its member stays in the body. This
        // differs from the note of a payment, which is omitted when empty.
        QTest::newRow("cuenta sin valores")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.guardarCuenta(kToken, QStringLiteral("veh-001"), std::nullopt, std::nullopt);
               })
            << QByteArray("PUT") << "/v1/socio/unidades/veh-001/cuenta" << ""
            << QByteArray(R"({"costoReal":null,"comision":null})") << ok;
        QTest::newRow("cuenta solo con comisión")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.guardarCuenta(kToken, QStringLiteral("veh-001"), std::nullopt, pesos("7350"));
               })
            << QByteArray("PUT") << "/v1/socio/unidades/veh-001/cuenta" << ""
            << QByteArray(R"({"costoReal":null,"comision":7350})") << ok;
        QTest::newRow("cuenta completa")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   // Zero is a value of its own and must arrive as 0, not as null. The id also
                   // shows that encoding applies in the middle of a path: veh/7 becomes veh%2F7
                   // and the /cuenta after it stays a separator.
                   co_await r.guardarCuenta(kToken, QStringLiteral("veh/7"), pesos("198000.75"), pesos("0"));
               })
            << QByteArray("PUT") << "/v1/socio/unidades/veh%2F7/cuenta" << ""
            << QByteArray(R"({"costoReal":198000.75,"comision":0})") << ok;
        // The offer follows the same rule as the account amounts: with no offer, precioOferta is
        // sent as null.
        QTest::newRow("precio sin oferta")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.guardarPrecio(kToken, QStringLiteral("veh-001"), pesos("289900"), std::nullopt);
               })
            << QByteArray("PUT") << "/v1/socio/unidades/veh-001/precio" << ""
            << QByteArray(R"({"precioLista":289900,"precioOferta":null})") << ok;
        QTest::newRow("precio con oferta")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.guardarPrecio(kToken, QStringLiteral("veh-001"), pesos("289900"), pesos("279900.50"));
               })
            << QByteArray("PUT") << "/v1/socio/unidades/veh-001/precio" << ""
            << QByteArray(R"({"precioLista":289900,"precioOferta":279900.5})") << ok;
        // The caller passes just the device token. The repository itself adds entorno, and its
        // value must be "production" in the test build too.
        QTest::newRow("registrar dispositivo")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.registrarDispositivo(kToken, QStringLiteral("a1b2c3d4e5f6"));
               })
            << QByteArray("POST") << "/v1/socio/dispositivos" << ""
            << QByteArray(R"({"token":"a1b2c3d4e5f6","entorno":"production"})") << ok;
        QTest::newRow("eliminar dispositivo")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.eliminarDispositivo(kToken, QStringLiteral("a1b2c3d4e5f6"));
               })
            << QByteArray("DELETE") << "/v1/socio/dispositivos/a1b2c3d4e5f6" << "" << QByteArray() << ok;
        // Besides the slash, the question mark must be encoded as %3F. Otherwise the path would
        // end at "cd" and the rest would be taken as the query.
        QTest::newRow("eliminar dispositivo con token que se codifica")
            << LlamadaSocio([](SocioRepository &r) -> QCoro::Task<void> {
                   co_await r.eliminarDispositivo(kToken, QStringLiteral("ab/cd?e"));
               })
            << QByteArray("DELETE") << "/v1/socio/dispositivos/ab%2Fcd%3Fe" << "" << QByteArray() << ok;
    }
    void peticionExacta()
    {
        QFETCH(LlamadaSocio, llamada);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QString, query);
        QFETCH(QByteArray, cuerpo);
        QFETCH(QByteArray, respuesta);

        BancoDePruebas banco;
        banco.perfil.reset(); // partner calls need no active profile
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(respuesta));
        SocioRepository repo(*banco.cliente);
        // The failure is caught as an exception_ptr, where null means success, so that a failing
        // row can print the error's description. The repository is a local that outlives the wait,
        // as the coroutine holds a reference to it.
        const std::exception_ptr falla = esperarFalla(llamada(repo));
        QVERIFY2(!falla, qPrintable(describirError(falla, QStringLiteral("?"))));

        // One call must cause a single request. This catches a repeated send, which looking at the
        // last request would miss.
        QCOMPARE(banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = banco.servidor.ultima();
        QCOMPARE(p.metodo, metodo);
        QCOMPARE(p.ruta, ruta);
        QCOMPARE(p.query, query);
        comprobarBearer(p);
        // An empty expected body is checked on the raw bytes, since there is no JSON to parse. If
        // something was sent, it is shown as the failure message.
        if (cuerpo.isEmpty()) {
            QVERIFY2(p.cuerpo.isEmpty(), p.cuerpo.constData());
        } else {
            QCOMPARE(p.json(), codec::leerDocumento(cuerpo));
        }
    }

    void pagoYCuentaViajanComoNumeros()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("POST", "/v1/socio/pagos", RespuestaPrueba::json("{}"));
        banco.servidor.cuando("PUT", "/v1/socio/unidades/u1/cuenta", RespuestaPrueba::json("{}"));
        SocioRepository repo(*banco.cliente);
        // The current time changes with each run, so this test checks that fecha is present and
        // leaves its format to the peticionExacta rows.
        esperar(repo.registrarPago(kToken, pesos("1234.56"), QDateTime::currentDateTimeUtc(), QString()));
        const QJsonObject pago = banco.servidor.ultima().json().toObject();
        QCOMPARE(claves(pago), (QStringList{"fecha", "monto"}));
        // Rejects an amount sent as quoted text, which isDouble reports as false.
        QVERIFY(pago.value("monto").isDouble());
        QCOMPARE(pago.value("monto").toDouble(), 1234.56);
        // Looks at the raw bytes because the parsed value cannot tell 1234.56 from 1.23456e3. It
        // also requires compact JSON, with no space after the colon.
        QVERIFY(banco.servidor.ultima().cuerpo.contains("\"monto\":1234.56"));

        esperar(repo.guardarCuenta(kToken, QStringLiteral("u1"), pesos("250000"), std::nullopt));
        const QJsonObject cuenta = banco.servidor.ultima().json().toObject();
        // Both members must be there although just one amount was given. The absent comision is
        // checked for null below.
        QCOMPARE(claves(cuenta), (QStringList{"comision", "costoReal"}));
        QVERIFY(cuenta.value("comision").isNull());
        QVERIFY(cuenta.value("costoReal").isDouble());
    }

    void decodificaElPanel()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", "/v1/socio/panel", RespuestaPrueba::json(fixture("panel_socio.json")));
        SocioRepository repo(*banco.cliente);
        const PanelSocio panel = esperar(repo.obtenerPanel(kToken, std::nullopt));
        QCOMPARE(panel.socio.nombre, "Ernesto Salas");
        // Checked before indexing, so a short list ends the test here instead of being read out of
        // range.
        QCOMPARE(panel.unidades.size(), 2);
        QCOMPARE(panel.unidades[0].id, "veh-001");
        // The balance is compared as a Decimal made from text, so a difference in the cents cannot
        // hide behind a floating-point tolerance.
        QCOMPARE(Decimal(panel.cuenta.saldo), pesos("79299.25"));
        QCOMPARE(panel.cuenta.movimientos[1].id, "pago-12");
    }

    void decodificaLosAvisos()
    {
        BancoDePruebas banco;
        banco.servidor.cuando("GET", "/v1/socio/avisos", RespuestaPrueba::json(fixture("avisos_socio.json")));
        SocioRepository repo(*banco.cliente);
        const AvisosSocio avisos = esperar(repo.obtenerAvisos(kToken));
        // The count agrees with the fixture's two notices: the first has no leidoEn and the second
        // has one.
        QCOMPARE(avisos.sinLeer, 1);
        QCOMPARE(avisos.avisos.size(), 2);
        QCOMPARE(avisos.avisos[0].tipo, "venta");
        QCOMPARE(avisos.avisos[0].vehiculoId, QStringLiteral("veh-007"));
        QVERIFY(!avisos.avisos[0].leidoEn);
        QCOMPARE(avisos.avisos[1].leidoEn, QDateTime(QDate(2025, 3, 10), QTime(18, 0), QTimeZone::utc()));
    }

    // Rows pair a call with a status and a reply. The four calls differ in how they treat a
    // success: precio ignores the body, leidos needs JSON of some kind, and panel and avisos need
    // the complete structure.
    void estados_data()
    {
        QTest::addColumn<LlamadaSocio>("llamada");
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("exito");
        QTest::addColumn<APIError::Tipo>("tipo");
        QTest::addColumn<QString>("mensaje");

        const LlamadaSocio leidos = [](SocioRepository &r) -> QCoro::Task<void> { co_await r.marcarAvisosLeidos(kToken); };
        const LlamadaSocio precio = [](SocioRepository &r) -> QCoro::Task<void> {
            co_await r.guardarPrecio(kToken, QStringLiteral("veh-001"), pesos("289900"), std::nullopt);
        };
        const LlamadaSocio panel = [](SocioRepository &r) -> QCoro::Task<void> { co_await r.obtenerPanel(kToken, std::nullopt); };
        const LlamadaSocio avisos = [](SocioRepository &r) -> QCoro::Task<void> { co_await r.obtenerAvisos(kToken); };
        const QString rLeidos = QStringLiteral("/v1/socio/avisos/leidos");
        const QString rPrecio = QStringLiteral("/v1/socio/unidades/veh-001/precio");
        const QString rPanel = QStringLiteral("/v1/socio/panel");
        const QString rAvisos = QStringLiteral("/v1/socio/avisos");
        const auto ninguno = APIError::Tipo::Unknown; // not read when the call succeeds

        QTest::newRow("200 con objeto vacío") << leidos << QByteArray("POST") << rLeidos << 200 << QByteArray("{}")
                                              << true << ninguno << "";
        QTest::newRow("201 con cualquier JSON") << precio << QByteArray("PUT") << rPrecio << 201 << QByteArray("null")
                                                << true << ninguno << "";
        // An empty body is no valid JSON, so this call fails even with status 200. The 204 row
        // below has the same empty body but must give Unknown, so the two failures stay distinct.
        QTest::newRow("200 sin cuerpo") << leidos << QByteArray("POST") << rLeidos << 200 << QByteArray() << false
                                        << APIError::Tipo::DecodingError << "";
        // Prices and payments take any 2xx, with or without a body (the reply is not used).
        QTest::newRow("precio 200 que no es JSON") << precio << QByteArray("PUT") << rPrecio << 200 << QByteArray("OK")
                                                   << true << ninguno << "";
        QTest::newRow("204") << leidos << QByteArray("POST") << rLeidos << 204 << QByteArray() << false
                             << APIError::Tipo::Unknown << "";
        QTest::newRow("precio 202") << precio << QByteArray("PUT") << rPrecio << 202 << QByteArray("{}") << true
                                    << ninguno << "";
        QTest::newRow("precio 204 sin cuerpo") << precio << QByteArray("PUT") << rPrecio << 204 << QByteArray()
                                               << true << ninguno << "";
        // With a bearer token, a 401 is NoAutorizado whatever the body says, and the server's text
        // is not used. Sign-in does the opposite and turns a 401 with a message into BadRequest.
        QTest::newRow("401 aunque traiga mensaje") << panel << QByteArray("GET") << rPanel << 401
                                                   << QByteArray(R"({"message":"Token vencido"})") << false
                                                   << APIError::Tipo::NoAutorizado << "";
        QTest::newRow("401 en una escritura") << precio << QByteArray("PUT") << rPrecio << 401
                                              << QByteArray(R"({"error":"unauthorized"})") << false
                                              << APIError::Tipo::NoAutorizado << "";
        QTest::newRow("403 con mensaje") << precio << QByteArray("PUT") << rPrecio << 403
                                         << QByteArray(R"({"message":"Esta unidad ya no es tuya."})") << false
                                         << APIError::Tipo::BadRequest << "Esta unidad ya no es tuya.";
        // A 403 depends on its body: with a message, as in the row above, it is BadRequest
        // carrying that text, and without one it is NoAutorizado.
        QTest::newRow("403 sin mensaje") << panel << QByteArray("GET") << rPanel << 403 << QByteArray("{}") << false
                                         << APIError::Tipo::NoAutorizado << "";
        // The text may come from an error member as well as from message. The 401 row with error
        // above shows that this does not apply to that status.
        QTest::newRow("404 con error") << precio << QByteArray("PUT") << rPrecio << 404
                                       << QByteArray(R"({"error":"Unidad no encontrada"})") << false
                                       << APIError::Tipo::BadRequest << "Unidad no encontrada";
        // With no text from the server, the message is built from the status, here 400.
        QTest::newRow("400 sin texto") << precio << QByteArray("PUT") << rPrecio << 400 << QByteArray() << false
                                       << APIError::Tipo::BadRequest << "Error en la petición (400).";
        QTest::newRow("503") << panel << QByteArray("GET") << rPanel << 503 << QByteArray() << false
                             << APIError::Tipo::ServerError << "";
        // The reply is the good fixture minus one member, so the failure can only come from the
        // missing porMes.
        QTest::newRow("panel sin porMes") << panel << QByteArray("GET") << rPanel << 200
                                          << cambios_json::sin(fixture("panel_socio.json"), "porMes") << false
                                          << APIError::Tipo::DecodingError << "";
        // The replacement is a piece of JSON, so the inner quotes turn the amount into text. The
        // digits are unchanged, yet a quoted amount must be refused.
        QTest::newRow("panel con dinero en texto")
            << panel << QByteArray("GET") << rPanel << 200
            << cambios_json::con(fixture("panel_socio.json"), "cuenta/saldo", "\"79299.25\"") << false
            << APIError::Tipo::DecodingError << "";
        // The path avisos/1/createdAt points to the second notice. One unreadable date must fail
        // the whole reply rather than drop that notice and return the other.
        QTest::newRow("un aviso malo") << avisos << QByteArray("GET") << rAvisos << 200
                                       << cambios_json::con(fixture("avisos_socio.json"), "avisos/1/createdAt",
                                                            "\"10/03/2025\"")
                                       << false << APIError::Tipo::DecodingError << "";
    }
    void estados()
    {
        QFETCH(LlamadaSocio, llamada);
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(int, status);
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, exito);
        QFETCH(APIError::Tipo, tipo);
        QFETCH(QString, mensaje);

        BancoDePruebas banco;
        banco.servidor.cuando(metodo, ruta, RespuestaPrueba::json(respuesta, status));
        SocioRepository repo(*banco.cliente);
        if (exito) {
            const std::exception_ptr falla = esperarFalla(llamada(repo));
            QVERIFY2(!falla, qPrintable(describirError(falla, QStringLiteral("?"))));
        } else {
            const APIError e = esperarAPIError(llamada(repo));
            QCOMPARE(e.tipo(), tipo);
            // The text is compared just for BadRequest and the status just for ServerError. An
            // expected mensaje in a row of another type would go unchecked.
            if (tipo == APIError::Tipo::BadRequest)
                QCOMPARE(e.mensaje(), mensaje);
            if (tipo == APIError::Tipo::ServerError)
                QCOMPARE(e.status(), status);
        }
        // Applies to successes and failures alike: neither a 401 nor a 503 may lead to a second
        // attempt.
        QCOMPARE(banco.servidor.cuantas(metodo, ruta), 1);
    }

    void sinConexionNoSeEnviaNada()
    {
        BancoDePruebas banco;
        // Must be set before the calls. No reply is registered, because no request should reach
        // the server.
        banco.monitor.setIsOnline(false);
        SocioRepository repo(*banco.cliente);
        // One bearer call and one sign-in are tried, since the online check has to cover both ways
        // of sending.
        QCOMPARE(esperarAPIError(repo.eliminarDispositivo(kToken, QStringLiteral("abc"))).tipo(),
                 APIError::Tipo::Offline);
        QCOMPARE(esperarAPIError(repo.entrar(QStringLiteral("e"), QStringLiteral("p"), std::nullopt)).tipo(),
                 APIError::Tipo::Offline);
        QVERIFY(banco.servidor.peticiones().isEmpty());
    }
};

VELOCARA_TEST_MAIN(TestSocioRepository)

} // namespace tst_sociorepository

#include "tst_sociorepository.moc"
