/*
 * Checks how a device token becomes hex text, is kept in an ini file and is sent to one of two
 * endpoints, chosen by the type of the active account. Each test builds its own Entorno, so
 * accounts, settings and recorded requests start empty; it then stores a token and an account,
 * runs a registration or removal, and reads what the server recorded. The last two tests put an
 * Aplicacion on top, joined by conectarRegistroPush, so that requests follow from account changes
 * instead of direct calls. Where no request is expected, the test waits before it counts, since a
 * late one would otherwise go unnoticed.
 */
#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "KeychainManager.h"
#include "PushRegistrar.h"

#include <QGuiApplication>
#include <QJsonObject>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tst_pushregistrar {

namespace {
// The zero byte and 0xff show up a conversion that drops the padding or treats bytes as signed:
// four bytes must give exactly eight digits.
const QByteArray kToken = QByteArray::fromHex("00a1ff10");
const QString kTokenHex = QStringLiteral("00a1ff10");

// Builds an account with a fresh random id, so two calls with equal arguments still give two
// accounts. A tipo of nullopt means an account without a type.
Perfil cuenta(const QString &nombre, std::optional<QString> tipo, const QString &clave, const QString &secreto)
{
    Perfil p;
    p.id = QUuid::createUuid();
    p.nombre = nombre;
    p.apiKey = clave;
    p.apiSecret = secreto;
    // From here on the type has to be read from p, since tipo has been moved from. An empty
    // optional equals no string, so an account without a type gets no empresaId below.
    p.tipoCuenta = std::move(tipo);
    if (p.tipoCuenta == QStringLiteral("TALLER"))
        p.empresaId = QStringLiteral("t-1");
    return p;
}

// Accounts in memory, the recording server answering both registrations and
// the removal, and a settings file of its own.
struct Entorno
{
    // Declared first because the paths of repo and ajustes are built from it. Members are
    // destroyed in reverse order, so the folder is removed after the objects that use it.
    QTemporaryDir carpeta;
    BancoDePruebas banco;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    QString ajustes = carpeta.path() + QStringLiteral("/config/Velocara/VelocaraInventario.ini");
    // Takes banco, repo and ajustes, so it has to stay declared after all three.
    PushRegistrar push{*banco.cliente, repo, ajustes};

    Entorno()
    {
        // The active account is looked up at each call, not once here, so requests follow a later
        // change of account. The lambda holds this, so an Entorno has to stay where it was built.
        banco.cliente->setCredentialsProvider([this] { return repo.activeProfile(); });
        banco.servidor.cuando("POST", QStringLiteral("/v1/push/dispositivos"), RespuestaPrueba::json(R"({"ok":true})"));
        banco.servidor.cuando("POST", QStringLiteral("/v1/socio/dispositivos"), RespuestaPrueba::json("{}"));
        // A pattern is needed because the token is the last segment of the path, as in
        // /v1/socio/dispositivos/00a1ff10.
        banco.servidor.cuandoPatron("DELETE", QStringLiteral("/v1/socio/dispositivos/*"),
                                    [](const PeticionGrabada &) { return RespuestaPrueba::json("{}"); });
    }
    // Puts the text in the file without going through guardarToken, which would also start a
    // registration and upset the request counts.
    void guardarTexto(const QString &texto)
    {
        // The local QSettings writes its changes out when it is destroyed, so the value is in
        // place once this returns.
        QSettings s(ajustes, QSettings::IniFormat);
        s.setValue(QStringLiteral("pushTokenHex"), texto);
    }
    QString tokenEnArchivo() const
    {
        // A missing key and a stored empty text both come back as an empty string here.
        return QSettings(ajustes, QSettings::IniFormat).value(QStringLiteral("pushTokenHex")).toString();
    }
    const QList<PeticionGrabada> &peticiones() const { return banco.servidor.peticiones(); }
};

// Compared as a whole object, so an extra or missing field in the body fails the test too.
const QJsonObject kCuerpo{{"token", "00a1ff10"}, {"entorno", "production"}};
} // namespace

class TestPushRegistrar : public QObject
{
    Q_OBJECT
private slots:
    void cadaByteSonDosDigitosHexEnMinusculas_data()
    {
        QTest::addColumn<QByteArray>("token");
        QTest::addColumn<QString>("texto");
        QTest::newRow("cero a la izquierda") << QByteArray::fromHex("0f") << "0f";
        QTest::newRow("255") << QByteArray::fromHex("ff") << "ff";
        QTest::newRow("mezcla") << QByteArray::fromHex("00a1ff10") << "00a1ff10";
        QByteArray largo;
        // The bytes run 0, 8, 16 up to 248, so half of them are above 127, where a signed char is
        // negative.
        for (int i = 0; i < 32; ++i)
            largo.append(char(i * 8));
        QTest::newRow("32 bytes") << largo << QString::fromLatin1(largo.toHex());
    }
    void cadaByteSonDosDigitosHexEnMinusculas()
    {
        QFETCH(QByteArray, token);
        QFETCH(QString, texto);
        QCOMPARE(PushRegistrar::textoHex(token), texto);
        QCOMPARE(PushRegistrar::textoHex(token).size(), token.size() * 2);
    }

    // guardarToken does two things: the text is already in the file when it returns, while the
    // request it starts ends later and is announced by registroTerminado. A second token replaces
    // the first and is sent although the account is the same.
    void unTokenNuevoSeGuardaYSeRegistraParaLaCuentaActiva()
    {
        Entorno e;
        const Perfil agencia = cuenta(QStringLiteral("Agencia"), QStringLiteral("AGENCIA"), "k", "s");
        e.repo.save(agencia);
        QSignalSpy terminados(&e.push, &PushRegistrar::registroTerminado);
        e.push.guardarToken(kToken);
        QCOMPARE(e.tokenEnArchivo(), kTokenHex);
        QVERIFY(terminados.wait());
        QCOMPARE(e.peticiones().size(), 1);
        QCOMPARE(e.peticiones().first().json().toObject(), kCuerpo);

        const QByteArray otro = QByteArray::fromHex("beef");
        e.push.guardarToken(otro);
        QCOMPARE(e.tokenEnArchivo(), "beef");
        QCOMPARE(e.push.tokenGuardado(), std::optional<QString>("beef"));
        // wait() needs a new emission, so the signal of the first registration cannot satisfy it.
        QVERIFY(terminados.wait());
        QCOMPARE(e.peticiones().size(), 2);
        QCOMPARE(e.peticiones().last().json().toObject().value("token").toString(), "beef");
    }

    // Only the exact text SOCIO selects the partner endpoint. Lower case, or no type at all, goes
    // to the general one.
    void elCaminoDependeDelTipoDeCuenta_data()
    {
        QTest::addColumn<std::optional<QString>>("tipo");
        QTest::addColumn<bool>("comoSocio");
        const auto T = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
        QTest::newRow("agencia") << T("AGENCIA") << false;
        QTest::newRow("taller") << T("TALLER") << false;
        QTest::newRow("sin tipo") << std::optional<QString>() << false;
        QTest::newRow("socio en minúsculas") << T("socio") << false;
        QTest::newRow("socio") << T("SOCIO") << true;
    }
    void elCaminoDependeDelTipoDeCuenta()
    {
        QFETCH(std::optional<QString>, tipo);
        QFETCH(bool, comoSocio);
        Entorno e;
        e.guardarTexto(kTokenHex);
        e.repo.save(cuenta(QStringLiteral("Cuenta"), tipo, QStringLiteral("clave-1"), QStringLiteral("secreto-1")));
        esperar(e.push.registrar());

        QCOMPARE(e.peticiones().size(), 1);
        const PeticionGrabada &p = e.peticiones().first();
        QCOMPARE(p.metodo, "POST");
        QCOMPARE(p.ruta, comoSocio ? "/v1/socio/dispositivos" : "/v1/push/dispositivos");
        QCOMPARE(p.json().toObject(), kCuerpo);
        QCOMPARE(p.header("Content-Type"), "application/json");
        // The two ways of signing exclude each other: a partner sends its secret as a bearer token
        // and no key pair, any other account sends the pair and no Authorization header.
        if (comoSocio) {
            QCOMPARE(p.header("Authorization"), "Bearer secreto-1");
            QVERIFY(!p.tieneHeader("X-API-Key"));
            QVERIFY(!p.tieneHeader("X-Secret-Key"));
        } else {
            QCOMPARE(p.header("X-API-Key"), "clave-1");
            QCOMPARE(p.header("X-Secret-Key"), "secreto-1");
            QVERIFY(!p.tieneHeader("Authorization"));
        }
    }

    // A null text means that no key is written to the file, an empty one that the key is there
    // with nothing in it. Both have to count as having no token.
    void sinTokenOSinCuentaNoSeEnviaNada_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<bool>("conCuenta");
        QTest::newRow("sin token") << QString() << true;
        QTest::newRow("token vacío") << "" << true;
        QTest::newRow("sin cuenta") << kTokenHex << false;
    }
    void sinTokenOSinCuentaNoSeEnviaNada()
    {
        QFETCH(QString, token);
        QFETCH(bool, conCuenta);
        Entorno e;
        if (!token.isNull())
            e.guardarTexto(token);
        const Perfil socio = cuenta(QStringLiteral("Socio"), QStringLiteral("SOCIO"), "", "tok");
        if (conCuenta)
            e.repo.save(socio);
        QSignalSpy terminados(&e.push, &PushRegistrar::registroTerminado);
        esperar(e.push.registrar());
        // The signal is emitted even when nothing is sent, so code that waits for the end of a
        // registration is not left hanging.
        QCOMPARE(terminados.size(), 1);
        // Gives a request started late the chance to appear before the count.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(e.peticiones().size(), 0);
    }

    // The enviadas column is the number of requests that reach the server: one for every kind of
    // bad answer, which shows that nothing is retried, and none when the monitor says offline.
    void losErroresSeCallanYNoSeReintenta_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<int>("enviadas");
        QTest::newRow("error del servidor") << 500 << QByteArray(R"({"message":"caído"})") << true << 1;
        QTest::newRow("rechazo") << 401 << QByteArray(R"({"message":"no"})") << true << 1;
        QTest::newRow("respuesta ilegible") << 200 << QByteArray("no es json") << true << 1;
        QTest::newRow("null") << 200 << QByteArray("null") << true << 1;
        QTest::newRow("sin red") << 200 << QByteArray(R"({"ok":true})") << false << 0;
    }
    void losErroresSeCallanYNoSeReintenta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, enLinea);
        QFETCH(int, enviadas);
        Entorno e;
        // Answers the same route that the constructor of Entorno already set; the rows depend on
        // this later answer being the one used.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/push/dispositivos"), RespuestaPrueba::json(cuerpo, status));
        e.banco.monitor.setIsOnline(enLinea);
        e.guardarTexto(kTokenHex);
        e.repo.save(cuenta(QStringLiteral("Agencia"), QStringLiteral("AGENCIA"), "k", "s"));
        QSignalSpy terminados(&e.push, &PushRegistrar::registroTerminado);
        // No failure may leave registrar(): the caller sees a normal end, and registroTerminado
        // still comes once.
        QVERIFY(!esperarFalla(e.push.registrar()));
        QCOMPARE(terminados.size(), 1);
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(e.peticiones().size(), enviadas);
    }

    // Start-up asks twice (accounts read, first screen): one registration per
    // account and token; a failed one is sent again on the next call, and
    // another account or token is always sent.
    void unaCuentaYUnTokenSeRegistranUnaVez()
    {
        Entorno e;
        e.guardarTexto(kTokenHex);
        const Perfil agencia = cuenta(QStringLiteral("Agencia"), QStringLiteral("AGENCIA"), "k", "s");
        e.repo.save(agencia);
        const auto registros = [&] {
            int n = 0;
            for (const PeticionGrabada &p : e.peticiones())
                n += p.ruta == QLatin1String("/v1/push/dispositivos");
            return n;
        };
        // Not awaited, so the second call arrives before anyone has waited for the first to end.
        // Between them they must send one request.
        e.push.registrar();
        QVERIFY(!esperarFalla(e.push.registrar()));
        QTRY_COMPARE(registros(), 1);
        // QTRY_COMPARE stops as soon as the count is 1; this wait and the repeated check show that
        // a second request does not follow.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(registros(), 1);

        // Same account, new token: the earlier registration must not hold this one back, so the
        // count goes from 1 to 2.
        e.push.guardarToken(QByteArray::fromHex("0b0c"));
        QTRY_COMPARE(registros(), 2);

        Entorno f;
        f.banco.servidor.cuando("POST", QStringLiteral("/v1/push/dispositivos"),
                                RespuestaPrueba::json(R"({"message":"caído"})", 500));
        f.guardarTexto(kTokenHex);
        f.repo.save(agencia);
        // Each call is awaited, so the second starts after the first has failed with 500. Two
        // requests show that a failure is not remembered as a registration.
        QVERIFY(!esperarFalla(f.push.registrar()));
        QVERIFY(!esperarFalla(f.push.registrar()));
        QCOMPARE(f.peticiones().size(), 2);
    }

    // The partner is never saved in the repository, so the bearer token can come only from the
    // account passed to darDeBaja, not from the active one. The stored token text stays, ready for
    // the next account that registers.
    void laBajaDelSocioLlevaSuTokenYElTokenGuardadoQueda()
    {
        Entorno e;
        e.guardarTexto(kTokenHex);
        const Perfil socio = cuenta(QStringLiteral("Socio"), QStringLiteral("SOCIO"), "", QStringLiteral("tok-socio"));
        QSignalSpy bajas(&e.push, &PushRegistrar::bajaTerminada);
        // True means that a removal was started; its end is announced by bajaTerminada.
        QVERIFY(e.push.darDeBaja(socio));
        QVERIFY(bajas.wait());
        QCOMPARE(e.peticiones().size(), 1);
        const PeticionGrabada &p = e.peticiones().first();
        QCOMPARE(p.metodo, "DELETE");
        QCOMPARE(p.ruta, "/v1/socio/dispositivos/00a1ff10");
        QCOMPARE(p.header("Authorization"), "Bearer tok-socio");
        QVERIFY(!p.tieneHeader("X-API-Key"));
        QVERIFY(p.cuerpo.isEmpty());
        QCOMPARE(e.tokenEnArchivo(), kTokenHex);
    }

    // A removal needs both the exact type SOCIO and a stored token that is not empty. Each row
    // lacks one of the two, so darDeBaja has to return false and send nothing.
    void laBajaEsSoloDeSociosConToken_data()
    {
        QTest::addColumn<std::optional<QString>>("tipo");
        QTest::addColumn<QString>("token");
        const auto T = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
        QTest::newRow("agencia") << T("AGENCIA") << kTokenHex;
        QTest::newRow("taller") << T("TALLER") << kTokenHex;
        QTest::newRow("sin tipo") << std::optional<QString>() << kTokenHex;
        QTest::newRow("socio en minúsculas") << T("socio") << kTokenHex;
        QTest::newRow("socio sin token") << T("SOCIO") << QString();
        QTest::newRow("socio con token vacío") << T("SOCIO") << "";
    }
    void laBajaEsSoloDeSociosConToken()
    {
        QFETCH(std::optional<QString>, tipo);
        QFETCH(QString, token);
        Entorno e;
        if (!token.isNull())
            e.guardarTexto(token);
        QVERIFY(!e.push.darDeBaja(cuenta(QStringLiteral("Cuenta"), tipo, "k", "s")));
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(e.peticiones().size(), 0);
    }

    // The application's wiring: a change of the active account registers once
    // for the new one; a reload that changes nothing registers nothing.
    void cadaCambioDeCuentaRegistraUnaVez()
    {
        Entorno e;
        e.guardarTexto(kTokenHex);
        const Perfil agencia = cuenta(QStringLiteral("Agencia"), QStringLiteral("AGENCIA"), "k-a", "s-a");
        const Perfil socio = cuenta(QStringLiteral("Socio"), QStringLiteral("SOCIO"), "", "tok-socio");
        e.repo.save(agencia);
        e.repo.save(socio);
        // Names the starting account explicitly, so the test does not depend on which one the two
        // saves leave active.
        e.repo.setActiveProfile(agencia.id);
        Aplicacion app(e.repo, e.banco.monitor, *e.banco.cliente);
        conectarRegistroPush(app, e.push);
        QSignalSpy terminados(&e.push, &PushRegistrar::registroTerminado);

        app.perfiles()->recargar();
        // A wait that has to time out: 300 ms without a signal stand for no registration.
        QVERIFY(!terminados.wait(300));
        QCOMPARE(e.peticiones().size(), 0);

        app.perfiles()->activar(textoUuid(socio.id));
        QVERIFY(terminados.wait());
        // The first registration has ended; another 300 ms of silence show that one change of
        // account does not register twice.
        QVERIFY(!terminados.wait(300));
        QCOMPARE(e.peticiones().size(), 1);
        QCOMPARE(e.peticiones().first().ruta, "/v1/socio/dispositivos");
        // The header shows that the request was signed for the account just activated and not for
        // the one left behind.
        QCOMPARE(e.peticiones().first().header("Authorization"), "Bearer tok-socio");

        // The reload above sent nothing, so agencia has not been registered yet and the rule of
        // one registration per account and token does not hold this one back.
        app.perfiles()->activar(textoUuid(agencia.id));
        QVERIFY(terminados.wait());
        QCOMPARE(e.peticiones().size(), 2);
        QCOMPARE(e.peticiones().last().ruta, "/v1/push/dispositivos");
        QCOMPARE(e.peticiones().last().header("X-API-Key"), "k-a");
    }

    // Signing a partner out removes its device with its own token, although
    // the account leaves the store right after; other accounts send no removal.
    void cerrarSesionDaDeBajaAlSocio()
    {
        Entorno e;
        e.guardarTexto(kTokenHex);
        const Perfil agencia = cuenta(QStringLiteral("Agencia"), QStringLiteral("AGENCIA"), "k-a", "s-a");
        const Perfil taller = cuenta(QStringLiteral("Taller"), QStringLiteral("TALLER"), "k-t", "s-t");
        // The partners differ in their secret, so the Authorization header of each removal tells
        // which account it was for.
        const Perfil socio1 = cuenta(QStringLiteral("Socio 1"), QStringLiteral("SOCIO"), "", "tok-1");
        const Perfil socio2 = cuenta(QStringLiteral("Socio 2"), QStringLiteral("SOCIO"), "", "tok-2");
        for (const Perfil &p : {agencia, taller, socio1, socio2})
            e.repo.save(p);
        e.repo.setActiveProfile(socio1.id);
        Aplicacion app(e.repo, e.banco.monitor, *e.banco.cliente);
        conectarRegistroPush(app, e.push);
        QSignalSpy bajas(&e.push, &PushRegistrar::bajaTerminada);

        // Not the active one.
        QVERIFY(esperar(app.perfiles()->quitarCuenta(textoUuid(socio2.id))));
        QVERIFY(bajas.wait());
        // The active one: removal first, then the next account registers.
        QVERIFY(esperar(app.perfiles()->quitarCuenta(textoUuid(socio1.id))));
        QVERIFY(bajas.wait());
        // The agency and the workshop are still stored, so an active account exists and the
        // optional can be dereferenced.
        QVERIFY(!e.repo.activeProfile()->esSocio());

        // The recorded requests also hold registrations, so only the DELETE ones are picked out.
        // Their order has to match the order of signing out: socio2, then socio1.
        QList<QByteArray> borrados;
        for (const PeticionGrabada &p : e.peticiones())
            if (p.metodo == "DELETE") {
                QCOMPARE(p.ruta, "/v1/socio/dispositivos/00a1ff10");
                borrados << p.header("Authorization");
            }
        QCOMPARE(borrados, QList<QByteArray>({"Bearer tok-2", "Bearer tok-1"}));

        // The repository is changed directly, so recargar() is needed for the application to take
        // up the workshop before its session is closed.
        e.repo.setActiveProfile(taller.id);
        app.perfiles()->recargar();
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Taller);
        app.cerrarSesionTaller();
        QVERIFY(esperar(app.perfiles()->quitarCuenta(textoUuid(agencia.id))));
        // One wait covers both sign-outs, workshop and agency. The total stays at the two removals
        // of the partners.
        QVERIFY(!bajas.wait(300));
        QCOMPARE(bajas.size(), 2);
        QCOMPARE(e.repo.loadAll().size(), 0);
        // With every account gone the device token is still stored, so an account added later can
        // be registered with it.
        QCOMPARE(e.tokenEnArchivo(), kTokenHex);
    }
};

VELOCARA_TEST_MAIN(TestPushRegistrar)

} // namespace tst_pushregistrar

#include "tst_pushregistrar.moc"
