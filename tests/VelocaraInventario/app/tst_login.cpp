/*
 * Drives the sign-in view model through staff, partner and Apple sign-ins, against scripted server
 * replies and a secret store that can be told to fail. A typical case builds an Escenario,
 * registers the replies, fills in the form and waits for the sign-in, then looks at the requests
 * sent, the error shown and the profiles stored. Staff login is tried first and partner login
 * follows only after certain refusals, so many cases script both routes. Replies have to be
 * registered before the sign-in starts. Some cases destroy the view model with a request in
 * flight, to check what outlives the screen.
 */
#include "AlmacenSecretos.h"
#include "ApoyoPruebas.h"
#include "EnviosEnCamino.h"
#include "KeychainManager.h"
#include "LoginViewModel.h"
#include "ProfilesRepository.h"
#include "ProfilesViewModel.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tst_login {

namespace {
// The unknown field "extra" must not upset the decoding. The reply carries no e-mail, so the one
// in the stored profile has to come from the form.
const QByteArray kStaff = R"({"apiKey":"k1","apiSecret":"s1","empresa":{"id":"emp-9","nombre":"Autos del Norte"},
                             "usuario":{"nombre":"Ana","tipoCuenta":"AGENCIA"},"extra":true})";
const QByteArray kSesionSocio = R"({"token":"tok-socio","nombre":"Luis","email":"Luis@Correo.MX"})";

// A profile store over an in-memory secret store.
struct Almacen
{
    // The manager takes ownership through the unique_ptr below; this plain pointer stays so that a
    // test can set fallar later, and must not be deleted. secretos and carpeta have to be declared
    // before repo, whose initializer uses both.
    AlmacenQueFalla *secretos = new AlmacenQueFalla;
    QTemporaryDir carpeta;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::unique_ptr<AlmacenSecretos>(secretos),
                                                                  carpeta.path() + QStringLiteral("/credenciales.json"))};
};

// The sign-in screen state over the recording server.
struct Escenario
{
    // The order of the members matters: auth and vm are built on the client in banco, and cuentas
    // on the repository in almacen. Destruction runs the other way, so vm goes before what it
    // uses.
    BancoDePruebas banco;
    Almacen almacen;
    AuthRepositoryImpl auth{*banco.cliente};
    ProfilesViewModel cuentas{almacen.repo};
    // Held by pointer so that a test can destroy the view model alone, as closing the screen does,
    // while accounts and server live on.
    std::unique_ptr<LoginViewModel> vm =
        std::make_unique<LoginViewModel>(auth, cuentas, SocioRepository(*banco.cliente));

    // Drops the bench's own profile so that a case starts with nobody signed in; the first test
    // checks that its login request carries no X-API-Key.
    Escenario() { banco.perfil.reset(); }
    void credenciales(const QString &email, const QString &password)
    {
        vm->setEmail(email);
        vm->setPassword(password);
    }
};
} // namespace

class TestLogin : public QObject
{
    Q_OBJECT
private slots:
    void unEmpleadoEntraYQuedaActivo()
    {
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"), RespuestaPrueba::json(kStaff));
        e.credenciales(QStringLiteral("  Ana@Agencia.MX \n"), QStringLiteral(" clave "));
        QVERIFY(esperar(e.vm->iniciarSesion()));

        const PeticionGrabada p = e.banco.servidor.ultima();
        QCOMPARE(p.ruta, "/v1/auth/login");
        QCOMPARE(p.json().toObject(), (QJsonObject{{"email", "Ana@Agencia.MX"}, {"password", " clave "}}));
        QVERIFY(!p.tieneHeader("X-API-Key"));

        const auto perfiles = e.almacen.repo.loadAll();
        QCOMPARE(perfiles.size(), 1);
        const Perfil &perfil = perfiles.first();
        QCOMPARE(perfil.nombre, "Autos del Norte");
        QCOMPARE(perfil.apiKey, "k1");
        QCOMPARE(perfil.apiSecret, "s1");
        QCOMPARE(perfil.empresaId, std::optional<QString>(QStringLiteral("emp-9")));
        QCOMPARE(perfil.correo, std::optional<QString>(QStringLiteral("ana@agencia.mx")));
        QCOMPARE(perfil.tipoCuenta, std::optional<QString>(QStringLiteral("AGENCIA")));
        QCOMPARE(e.almacen.repo.activeProfile()->id, perfil.id);
        QVERIFY(!e.vm->iniciandoSesion());
        QCOMPARE(e.vm->error(), QString());

        // Signing in again as staff adds a second profile, which becomes active.
        QVERIFY(esperar(e.vm->iniciarSesion()));
        const auto dos = e.almacen.repo.loadAll();
        QCOMPARE(dos.size(), 2);
        // A staff profile gets a new id on every sign-in, even with the same credentials and
        // reply. Partner profiles behave differently and keep theirs.
        QVERIFY(dos[0].id != dos[1].id);
        QCOMPARE(e.almacen.repo.activeProfile()->id, dos[1].id);
    }

    void formularioValido_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("valido");
        QTest::newRow("completo") << "a@b.mx" << "x" << true;
        // The e-mail is judged after trimming, so blanks alone count as empty.
        QTest::newRow("correo de espacios") << " \t " << "x" << false;
        // Spaces are valid characters in a password and are sent untouched, so three of them are
        // enough.
        QTest::newRow("contraseña de espacios") << "a@b.mx" << "   " << true;
        QTest::newRow("sin contraseña") << "a@b.mx" << "" << false;
    }
    void formularioValido()
    {
        QFETCH(QString, email);
        QFETCH(QString, password);
        QFETCH(bool, valido);
        Escenario e;
        e.credenciales(email, password);
        QCOMPARE(e.vm->formularioValido(), valido);
    }

    void rechazosDelEmpleado_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        // Tells whether the partner login must be tried after the staff refusal. In these rows a
        // 401 with a message and a 422 lead to it, while a 401 without a body, a 500 and an
        // unreadable 200 end the sign-in there.
        QTest::addColumn<bool>("intentaSocio");
        QTest::addColumn<QString>("error");
        // The partner route refuses too, with "No eres socio", yet the error shown stays the staff
        // one.
        QTest::newRow("401 con mensaje") << 401 << QByteArray(R"({"message":"Contraseña incorrecta"})") << true
                                         << "Contraseña incorrecta";
        QTest::newRow("422 sin mensaje") << 422 << QByteArray() << true << "Error en la petición (422).";
        QTest::newRow("401 vacío") << 401 << QByteArray() << false
                                   << "Las credenciales de este perfil ya no son válidas.";
        QTest::newRow("500") << 500 << QByteArray() << false << "Error del servidor (500).";
        // A 200 is not enough: the reply lacks usuario.nombre, so it cannot be decoded and no
        // half-filled profile may be stored.
        QTest::newRow("sin usuario.nombre") << 200
                                            << QByteArray(R"({"apiKey":"k","apiSecret":"s","empresa":{"id":"e","nombre":"n"},"usuario":{}})")
                                            << false << "No se pudo interpretar la respuesta del servidor.";
    }
    void rechazosDelEmpleado()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, intentaSocio);
        QFETCH(QString, error);
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"), RespuestaPrueba::json(cuerpo, status));
        // Scripted for every row, including those that must not reach it, so an unwanted retry is
        // answered normally and shows up in the count below.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login"),
                                RespuestaPrueba::json(R"({"message":"No eres socio"})", 401));
        e.credenciales(QStringLiteral("a@b.mx"), QStringLiteral("x"));
        QVERIFY(!esperar(e.vm->iniciarSesion()));
        QCOMPARE(e.vm->error(), error);
        QCOMPARE(e.banco.servidor.cuantas("POST", QStringLiteral("/v1/socio/login")), intentaSocio ? 1 : 0);
        QVERIFY(e.almacen.repo.loadAll().isEmpty());
        QCOMPARE(e.vm->email(), "a@b.mx"); // the form keeps what was typed
        QVERIFY(!e.vm->iniciandoSesion());
    }

    void unSocioEntraPorElReintentoYConservaSuPerfil()
    {
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"),
                                RespuestaPrueba::json(R"({"message":"No es empleado"})", 401));
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login"), RespuestaPrueba::json(kSesionSocio));
        e.credenciales(QStringLiteral("luis@correo.mx"), QStringLiteral("pw"));
        QVERIFY(esperar(e.vm->iniciarSesion()));
        QCOMPARE(e.vm->error(), QString());
        // The last request is the partner one, which repeats the typed credentials and adds "app":
        // true.
        const QJsonObject cuerpo = e.banco.servidor.ultima().json().toObject();
        QCOMPARE(cuerpo, (QJsonObject{{"email", "luis@correo.mx"}, {"password", "pw"}, {"app", true}}));

        const auto primero = e.almacen.repo.loadAll();
        QCOMPARE(primero.size(), 1);
        QCOMPARE(primero[0].nombre, "Luis (socio)");
        // A partner has no API key: the session token is kept in apiSecret and apiKey stays empty.
        // tipoCuenta is what marks the profile as a partner's.
        QCOMPARE(primero[0].apiKey, QString());
        QCOMPARE(primero[0].apiSecret, "tok-socio");
        QCOMPARE(primero[0].correo, std::optional<QString>(QStringLiteral("luis@correo.mx")));
        QCOMPARE(primero[0].tipoCuenta, std::optional<QString>(QStringLiteral("SOCIO")));
        QVERIFY(!primero[0].empresaId);

        // A second partner sign-in replaces the token but keeps the identity.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login"),
                                RespuestaPrueba::json(R"({"token":"tok-2","nombre":"Luis","email":"luis@correo.mx"})"));
        // The reply registered last for a route is the one served, so this sign-in receives tok-2.
        QVERIFY(esperar(e.vm->iniciarSesion()));
        const auto despues = e.almacen.repo.loadAll();
        QCOMPARE(despues.size(), 1);
        // The id must survive, because the active profile is remembered by id and a new one would
        // leave a duplicate of the same partner.
        QCOMPARE(despues[0].id, primero[0].id);
        QCOMPARE(despues[0].apiSecret, "tok-2");
    }

    void sinConexionNoSeEnviaNada()
    {
        Escenario e;
        e.banco.monitor.setIsOnline(false);
        e.credenciales(QStringLiteral("a@b.mx"), QStringLiteral("x"));
        QVERIFY(!esperar(e.vm->iniciarSesion()));
        QCOMPARE(e.vm->error(), "Sin conexión a internet.");
        // The request is stopped before it leaves; the error does not come from a server reply.
        QVERIFY(e.banco.servidor.peticiones().isEmpty());
    }

    // With accounts already in the keyring, a write it refuses is not taken
    // as signed in: the stored accounts stay as they were. (An empty keyring
    // that cannot store keeps accounts for this run only; the accounts' own
    // tests cover that.)
    void unaFallaAlGuardarNoSeDaPorEntrada()
    {
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"), RespuestaPrueba::json(kStaff));
        e.credenciales(QStringLiteral("a@b.mx"), QStringLiteral("x"));
        // This first sign-in has to succeed with a working store, so that the keyring is not empty
        // when it starts to refuse.
        QVERIFY(esperar(e.vm->iniciarSesion()));
        const auto antes = e.almacen.repo.loadAll();
        QCOMPARE(antes.size(), 1);

        // From here on writes are refused, although the server still accepts the login.
        e.almacen.secretos->fallar = true;
        e.credenciales(QStringLiteral("b@b.mx"), QStringLiteral("x"));
        QVERIFY(!esperar(e.vm->iniciarSesion()));
        QCOMPARE(e.vm->error(), "No se pudieron guardar las cuentas en el llavero del sistema.");
        // The list is read back through the repository, so this also shows that the refused
        // account did not stay in memory.
        QCOMPARE(e.almacen.repo.loadAll(), antes);
        QCOMPARE(e.almacen.repo.activeProfile()->id, antes[0].id);
    }

    // The sign-in belongs to the accounts, not to its screen: closing the
    // sheet while the server has not answered still stores the account,
    // makes it active and publishes it.
    void unaPantallaCerradaNoPierdeLaCuenta_data()
    {
        QTest::addColumn<bool>("comoSocio");
        QTest::newRow("empleado") << false;
        QTest::newRow("socio por el reintento") << true;
    }
    void unaPantallaCerradaNoPierdeLaCuenta()
    {
        QFETCH(bool, comoSocio);
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"),
                                comoSocio ? RespuestaPrueba::json(R"({"message":"No es empleado"})", 401)
                                          : RespuestaPrueba::json(kStaff));
        // The staff row never reaches this route; it is scripted in both rows to keep the set-up
        // the same.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login"), RespuestaPrueba::json(kSesionSocio));
        e.credenciales(QStringLiteral("luis@correo.mx"), QStringLiteral("x"));
        // The spy watches cuentas, which outlives the view model destroyed below.
        QSignalSpy publicado(&e.cuentas, &ProfilesViewModel::perfilActivoIdChanged);
        // A QPointer turns null when its object is destroyed, which is how the test proves that
        // the screen is really gone and not kept alive by the request.
        QPointer<LoginViewModel> pantalla = e.vm.get();
        pantalla->entrar(); // as the screen's button does
        // The flag is already up when entrar() returns, and no account is stored yet: the reply
        // needs the event loop, which has not run since. That makes this a true moment in flight.
        QVERIFY(pantalla->iniciandoSesion());
        QCOMPARE(e.almacen.repo.loadAll().size(), 0);
        e.vm.reset(); // the sheet closed while the request was in flight
        QVERIFY(!pantalla);

        // Polling runs the event loop, so the reply is handled here, with the view model already
        // destroyed.
        QTRY_VERIFY(e.cuentas.hayPerfilActivo());
        const auto guardados = e.almacen.repo.loadAll();
        QCOMPARE(guardados.size(), 1);
        QCOMPARE(guardados[0].tipoCuenta,
                 std::optional<QString>(comoSocio ? QStringLiteral("SOCIO") : QStringLiteral("AGENCIA")));
        QCOMPARE(e.cuentas.perfilActivo(), guardados[0]);
        QVERIFY(publicado.count() >= 1);
    }

    // A refused sign-in is said by its own screen while it is there; once
    // that screen went, the sign-in is given up: the window makes no notice
    // of it (it has nothing to open again) and no account is stored.
    void unRechazoSoloLoDiceSuPantalla_data()
    {
        QTest::addColumn<bool>("seVa"); // the screen went while the request was in flight
        QTest::newRow("la pantalla sigue") << false;
        QTest::newRow("la pantalla se fue") << true;
    }
    void unRechazoSoloLoDiceSuPantalla()
    {
        QFETCH(bool, seVa);
        Escenario e;
        EnviosEnCamino envios;
        e.vm->ponerEnvios(&envios);
        // The 401 has a body but no message, so no partner retry follows and the error is the
        // fixed text checked below.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"), RespuestaPrueba::json("{}", 401));
        e.credenciales(QStringLiteral("ana@correo.mx"), QStringLiteral("x"));
        QPointer<LoginViewModel> pantalla = e.vm.get();
        pantalla->entrar();
        // The sign-in is listed as in flight as soon as entrar() returns, before the screen may
        // go.
        QVERIFY(envios.enCamino());
        if (seVa)
            e.vm.reset();
        // With the screen gone there is no error or flag left to look at, so the end of the
        // sign-in is taken from envios in both rows.
        QTRY_VERIFY(!envios.enCamino());
        if (!seVa) {
            QCOMPARE(pantalla->error(), QStringLiteral("Las credenciales de este perfil ya no son válidas."));
            QVERIFY(!pantalla->iniciandoSesion());
        }
        // Holds in both rows: a screen that is still there shows the error itself, and one that
        // went leaves nothing behind. If a notice does appear, its text becomes the failure
        // message.
        QVERIFY2(envios.avisos().isEmpty(), qPrintable(envios.avisos().value(0).toMap().value("texto").toString()));
        QCOMPARE(e.almacen.repo.loadAll().size(), 0);
    }

    // A partner retry that succeeded but could not be stored shows why.
    void elSocioSinGuardarMuestraLaRazonDelAlmacen()
    {
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"),
                                RespuestaPrueba::json(R"({"message":"No es empleado"})", 401));
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login"), RespuestaPrueba::json(kSesionSocio));
        // An account is stored first because an empty keyring that cannot store falls back to
        // memory, and the sign-in would then succeed.
        QVERIFY(!esperar(e.almacen.repo.save(perfilDePrueba())));
        e.almacen.secretos->fallar = true;
        e.credenciales(QStringLiteral("luis@correo.mx"), QStringLiteral("pw"));
        QVERIFY(!esperar(e.vm->iniciarSesion()));
        // The staff refusal "No es empleado" must not win here: the partner login was accepted, so
        // the reason that counts is the store's.
        QCOMPARE(e.vm->error(), "No se pudieron guardar las cuentas en el llavero del sistema.");
        QCOMPARE(e.almacen.repo.loadAll(), QList<Perfil>{perfilDePrueba()});
        QVERIFY(!e.vm->iniciandoSesion());
    }

    // Credentials that would end their header and start another are refused
    // as they arrive; nothing is stored.
    void credencialesConSaltosSeRechazan_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("respuesta");
        // In a raw string \r\n stays as written, so these are JSON escapes that become a real CR
        // and LF only when the reply is decoded.
        QTest::newRow("clave con CR LF")
            << "/v1/auth/login"
            << QByteArray(R"({"apiKey":"k\r\nX-Inyectado: 1","apiSecret":"s","empresa":{"id":"e","nombre":"n"},)"
                          R"("usuario":{"nombre":"Ana"}})");
        QTest::newRow("secreto con LF")
            << "/v1/auth/login"
            << QByteArray(R"({"apiKey":"k","apiSecret":"s\nX-Inyectado: 1","empresa":{"id":"e","nombre":"n"},)"
                          R"("usuario":{"nombre":"Ana"}})");
        // The token matters as much as the staff keys, since it is stored as the profile's
        // apiSecret.
        QTest::newRow("token de socio con CR")
            << "/v1/socio/login" << QByteArray(R"({"token":"t\rX-Inyectado: 1","nombre":"Luis","email":"l@c.mx"})");
    }
    void credencialesConSaltosSeRechazan()
    {
        QFETCH(QString, ruta);
        QFETCH(QByteArray, respuesta);
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"),
                                RespuestaPrueba::json(R"({"message":"No es empleado"})", 401));
        // For the staff rows this replaces the refusal registered just above. For the partner row
        // that refusal stays, and its message is what leads the sign-in on to the partner route.
        e.banco.servidor.cuando("POST", ruta, RespuestaPrueba::json(respuesta));
        e.credenciales(QStringLiteral("a@b.mx"), QStringLiteral("x"));
        QVERIFY(!esperar(e.vm->iniciarSesion()));
        // The user sees the error of an unreadable reply, so the decoding treats a line break in a
        // credential like a missing field.
        QCOMPARE(e.vm->error(), "No se pudo interpretar la respuesta del servidor.");
        QVERIFY(e.almacen.repo.loadAll().isEmpty());
    }

    void elNonceDeAppleYSuHuella()
    {
        Escenario e;
        const QString huella = e.vm->configurarSolicitudApple();
        QCOMPARE(e.vm->nonce().size(), 72);
        // SHA-256 gives 32 bytes, written as two hexadecimal digits each: 64 characters, in lower
        // case.
        QCOMPARE(huella.size(), 64);
        QCOMPARE(huella, huella.toLower());
        QCOMPARE(huella, LoginViewModel::sha256Hex(e.vm->nonce()));
        // A known digest of the three bytes of "abc". Hashing the string's UTF-16 data instead
        // would give another value, which the comparison with sha256Hex above could not notice.
        QCOMPARE(LoginViewModel::sha256Hex(QStringLiteral("abc")),
                 "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
        const QString anterior = e.vm->nonce();
        e.vm->configurarSolicitudApple();
        // Each request needs a nonce of its own, so asking again must replace the previous one.
        QVERIFY(e.vm->nonce() != anterior);
    }

    void appleSinVincularDejaLaCredencialPendienteYLuegoSeVincula()
    {
        Escenario e;
        // A null token in a successful reply means that Apple's identity is valid but not yet
        // linked to a partner.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login-apple"),
                                RespuestaPrueba::json(R"({"token":null,"nombre":"Luis"})"));
        e.vm->configurarSolicitudApple();
        // Read after configurarSolicitudApple, which creates it. The server must receive this
        // plain value and not the hash that method returns.
        const QString nonce = e.vm->nonce();
        // An unlinked identity does not count as signed in, so the result is false, with a notice
        // and a pending credential in place of a stored account.
        QVERIFY(!esperar(e.vm->completarApple({ResultadoApple::Tipo::Autorizacion, QByteArray("id-token")})));
        QCOMPARE(e.banco.servidor.ultima().json().toObject(),
                 (QJsonObject{{"identityToken", "id-token"}, {"nonce", nonce}}));
        QVERIFY(e.vm->aviso().startsWith(QStringLiteral("Escribe una sola vez el correo")));
        QVERIFY(e.vm->porVincular());
        QVERIFY(e.almacen.repo.loadAll().isEmpty());

        // Then the partner e-mail and password link the identity.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"),
                                RespuestaPrueba::json(R"({"message":"No"})", 401));
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login"), RespuestaPrueba::json(kSesionSocio));
        e.credenciales(QStringLiteral("luis@correo.mx"), QStringLiteral("pw"));
        QVERIFY(esperar(e.vm->iniciarSesion()));
        const QJsonObject cuerpo = e.banco.servidor.ultima().json().toObject();
        // The pending Apple token and its nonce travel with the ordinary partner login, which is
        // how the server can link the two. They must be the very pair sent before, so the nonce
        // may not be renewed in between.
        QCOMPARE(cuerpo.value(QLatin1String("appleToken")).toString(), "id-token");
        QCOMPARE(cuerpo.value(QLatin1String("appleNonce")).toString(), nonce);
        // Once linked, the credential is dropped, so a later sign-in does not send it again.
        QVERIFY(!e.vm->porVincular());
        QCOMPARE(e.almacen.repo.loadAll().size(), 1);
    }

    void resultadosDeApple_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("conToken");
        QTest::addColumn<QString>("error");
        // Closing Apple's dialog is a choice and not a failure, so no error is shown.
        QTest::newRow("cancelado") << int(ResultadoApple::Tipo::Cancelado) << false << "";
        QTest::newRow("error de la hoja")
            << int(ResultadoApple::Tipo::Error) << false
            << "No se pudo entrar con Apple. Revisa que tu dispositivo tenga una cuenta de Apple iniciada.";
        // Apple reported success but gave no identity token, and without one there is nothing to
        // send to the server.
        QTest::newRow("sin token") << int(ResultadoApple::Tipo::Autorizacion) << false << "No se pudo entrar con Apple.";
    }
    void resultadosDeApple()
    {
        QFETCH(int, tipo);
        QFETCH(bool, conToken);
        QFETCH(QString, error);
        Escenario e;
        // The enum travels through the table as an int, which needs no metatype declaration, and
        // is turned back here.
        ResultadoApple r{ResultadoApple::Tipo(tipo), std::nullopt};
        if (conToken)
            r.identityToken = QByteArray("t");
        QVERIFY(!esperar(e.vm->completarApple(r)));
        QCOMPARE(e.vm->error(), error);
        QCOMPARE(e.vm->aviso(), QString());
        // None of these outcomes may reach the server.
        QVERIFY(e.banco.servidor.peticiones().isEmpty());
    }

    void appleVinculadoEntraDirecto()
    {
        Escenario e;
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/socio/login-apple"), RespuestaPrueba::json(kSesionSocio));
        e.vm->configurarSolicitudApple();
        QVERIFY(esperar(e.vm->completarApple({ResultadoApple::Tipo::Autorizacion, QByteArray("id-token")})));
        // With a session in the first reply no e-mail or password is needed: the partner profile
        // is stored and made active straight away.
        QCOMPARE(e.almacen.repo.activeProfile()->tipoCuenta, std::optional<QString>(QStringLiteral("SOCIO")));
    }
};

VELOCARA_TEST_MAIN(TestLogin)

} // namespace tst_login

#include "tst_login.moc"
