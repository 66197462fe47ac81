/*
 * Checks which root screen Aplicacion chooses for the active account, and that the QML window
 * follows it. The tests without a window fill an in-memory repository, create the application and
 * read its root, identity and workshop configuration directly. The two with a window load
 * Main.qml, which needs the application set as the current instance beforehand, and then cause the
 * change from outside: one releases a withheld secret store, the other signs in against the
 * recording server. Both fail on any warning, whether it comes through Qt's message log or from
 * the QML engine.
 */
#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "KeychainManager.h"

#include <QCoroSignal>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
// Lets the test tables carry the root as a column. The macro specialises a global template, so it
// has to stand outside the namespace below.
Q_DECLARE_METATYPE(Aplicacion::Raiz)

namespace tst_raiz {

namespace {
// An empresa of nullopt and one with empty text are different cases here, which is why it is an
// optional and not a plain string.
Perfil perfil(const QString &nombre, std::optional<QString> tipo, std::optional<QString> empresa,
              const QString &secreto = QStringLiteral("s"))
{
    Perfil p;
    p.id = QUuid::createUuid();
    p.nombre = nombre;
    p.apiKey = QStringLiteral("k");
    p.apiSecret = secreto;
    p.empresaId = std::move(empresa);
    p.tipoCuenta = std::move(tipo);
    return p;
}

// The application's long-lived objects over an in-memory store and the recording server.
struct Entorno
{
    QTemporaryDir carpeta;
    BancoDePruebas banco;
    ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                  carpeta.path() + QStringLiteral("/c.json"))};
    // Declared last so that it is destroyed first, while the repository, monitor and client it was
    // given still exist.
    std::unique_ptr<Aplicacion> app;

    Entorno()
    {
        banco.cliente->setCredentialsProvider([this] { return repo.activeProfile(); });
    }
    // Accounts that should decide the first root have to be saved before this call. Calling it
    // again would destroy the earlier application and leave its reference dangling.
    Aplicacion &crear()
    {
        app = std::make_unique<Aplicacion>(repo, banco.monitor, *banco.cliente);
        Aplicacion::establecerInstancia(app.get());
        return *app;
    }
};
// A secret store that answers only when told (a locked keyring waiting for
// the user to unlock it): then, that it holds no accounts.
class AlmacenRetenido : public AlmacenSecretos
{
public:
    // The timer is not owned and has to outlive the store.
    AlmacenRetenido(QTimer *soltar) : m_soltar(soltar) { }
    QCoro::Task<LecturaSecreto> leer(QString) override
    {
        // Suspends the read until the next timeout. One fired before the read began would not
        // count, so the timer is started only once the application is waiting.
        co_await qCoro(m_soltar, &QTimer::timeout);
        LecturaSecreto r;
        r.resultado = LecturaSecreto::Resultado::NoEncontrado;
        co_return r;
    }
    QCoro::Task<std::optional<QString>> escribir(QString, QByteArray) override { co_return std::nullopt; }
    QCoro::Task<bool> borrar(QString) override { co_return true; }

private:
    QTimer *m_soltar;
};

// Loads the program's window (Main.qml) over the application made current,
// with every warning its engine reports added to `avisos`; the window, or
// nullptr when it did not load as one window.
QQuickWindow *cargarVentana(QQmlApplicationEngine &motor, QStringList &avisos)
{
    // Connected before load(), so warnings raised while loading are caught as well. The lambda
    // keeps a reference to avisos, so the list has to outlive the engine.
    QObject::connect(&motor, &QQmlApplicationEngine::warnings, &motor, [&avisos](const QList<QQmlError> &w) {
        for (const auto &a : w)
            avisos << a.toString();
    });
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
    motor.load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
    const QList<QObject *> raices = motor.rootObjects();
    // A failed load leaves no root object, and a root that is not a window casts to nullptr, so
    // one check by the caller covers both.
    return raices.size() == 1 ? qobject_cast<QQuickWindow *>(raices.first()) : nullptr;
}
} // namespace

class TestRaiz : public QObject
{
    Q_OBJECT
private slots:
    // A workshop account needs an empresaId to be present, though it may be empty: TALLER with ""
    // gives Taller, TALLER with none gives Inicio. Types are compared with their case, so taller
    // counts as any other text.
    void laRaizSigueAlTipoDeCuenta_data()
    {
        QTest::addColumn<std::optional<QString>>("tipo");
        QTest::addColumn<std::optional<QString>>("empresa");
        QTest::addColumn<Aplicacion::Raiz>("raiz");
        using R = Aplicacion::Raiz;
        const auto T = [](const char *s) { return std::optional<QString>(QString::fromLatin1(s)); };
        QTest::newRow("taller con empresa") << T("TALLER") << T("t-1") << R::Taller;
        QTest::newRow("taller con empresa vacía") << T("TALLER") << T("") << R::Taller;
        QTest::newRow("taller sin empresa") << T("TALLER") << std::optional<QString>() << R::Inicio;
        QTest::newRow("taller en minúsculas") << T("taller") << T("t-1") << R::Inicio;
        QTest::newRow("socio") << T("SOCIO") << std::optional<QString>() << R::Socio;
        QTest::newRow("agencia") << T("AGENCIA") << T("e") << R::Inicio;
        QTest::newRow("sin tipo") << std::optional<QString>() << std::optional<QString>() << R::Inicio;
    }
    void laRaizSigueAlTipoDeCuenta()
    {
        QFETCH(std::optional<QString>, tipo);
        QFETCH(std::optional<QString>, empresa);
        QFETCH(Aplicacion::Raiz, raiz);
        Entorno e;
        const Perfil p = perfil(QStringLiteral("Cuenta"), tipo, empresa);
        e.repo.save(p);
        Aplicacion &app = e.crear();
        QCOMPARE(app.raiz(), raiz);
        QCOMPARE(app.nombreCuenta(), "Cuenta");
        // The configuration exists exactly when the root is Taller, so code for the other roots
        // cannot dereference it.
        QCOMPARE(app.configuracionTaller().has_value(), raiz == Aplicacion::Raiz::Taller);
        if (raiz == Aplicacion::Raiz::Taller) {
            QCOMPARE(app.configuracionTaller()->tallerId, *empresa);
            QCOMPARE(app.configuracionTaller()->baseURL, e.banco.servidor.base());
        }
    }

    // The in-memory store answers at once, so the root is already Login after construction and not
    // Cargando.
    void sinCuentasSeVeElInicioDeSesion()
    {
        Entorno e;
        QCOMPARE(e.crear().raiz(), Aplicacion::Raiz::Login);
        QVERIFY(!e.app->configuracionTaller());
    }

    // Two workshops share the same root value, so the identity is what tells them apart. It also
    // has to change when the same partner gets a new token.
    void laIdentidadCambiaConElTallerOElTokenDelSocio()
    {
        Entorno e;
        const Perfil t1 = perfil(QStringLiteral("Taller 1"), QStringLiteral("TALLER"), QStringLiteral("a"));
        const Perfil t2 = perfil(QStringLiteral("Taller 2"), QStringLiteral("TALLER"), QStringLiteral("b"));
        Perfil socio = perfil(QStringLiteral("Socio"), QStringLiteral("SOCIO"), std::nullopt, QStringLiteral("tok-1"));
        for (const Perfil &p : {t1, t2, socio})
            e.repo.save(p);
        Aplicacion &app = e.crear();
        const QString primera = app.identidadRaiz();
        QSignalSpy cambios(&app, &Aplicacion::raizChanged);
        app.perfiles()->activar(textoUuid(t2.id));
        QVERIFY(app.identidadRaiz() != primera);
        // Emitted once although raiz() is Taller before and after: the signal stands for a change
        // of identity too.
        QCOMPARE(cambios.size(), 1);

        app.perfiles()->activar(textoUuid(socio.id));
        const QString conToken1 = app.identidadRaiz();
        QVERIFY(!conToken1.contains(QStringLiteral("tok-1"))); // the token itself never reaches QML
        socio.apiSecret = QStringLiteral("tok-2");
        // Saved under the same id, so this replaces the partner's secret and adds no account;
        // recargar() then makes the application read it.
        e.repo.save(socio);
        app.perfiles()->recargar();
        QVERIFY(app.identidadRaiz() != conToken1);
    }

    void cerrarLaSesionDelTallerPasaALaSiguienteCuenta()
    {
        Entorno e;
        const Perfil agencia = perfil(QStringLiteral("Agencia"), QStringLiteral("AGENCIA"), QStringLiteral("e"));
        const Perfil taller = perfil(QStringLiteral("Taller"), QStringLiteral("TALLER"), QStringLiteral("t"));
        e.repo.save(agencia);
        e.repo.save(taller);
        e.repo.setActiveProfile(taller.id);
        Aplicacion &app = e.crear();
        QList<QUuid> avisados;
        app.alCerrarSesion = [&avisados](const Perfil &p) { avisados.append(p.id); };
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Taller);
        app.cerrarSesionTaller();
        // The callback runs once and gets the account that was closed, not the one that takes its
        // place.
        QCOMPARE(avisados, QList<QUuid>{taller.id});
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Inicio);
        QCOMPARE(app.nombreCuenta(), "Agencia");
        // The last account goes, so there is no next one to pass to and the root falls back to
        // Login.
        app.perfiles()->cerrarSesion(textoUuid(agencia.id));
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Login);
    }

    // The real window offscreen: signing in against the server changes the root.
    // While a locked keyring keeps the accounts from being read, the window
    // says what it waits for instead of staying blank; once read, sign-in.
    void llaveroBloqueadoLoDice()
    {
        // The pattern matches any message with text, so every logged warning fails the test.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        QTemporaryDir carpeta;
        BancoDePruebas banco;
        // Declared before repo, whose store keeps a pointer to it.
        QTimer soltar;
        soltar.setSingleShot(true);
        ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenRetenido>(&soltar),
                                                                      carpeta.path() + QStringLiteral("/c.json"))};
        banco.cliente->setCredentialsProvider([&repo] { return repo.activeProfile(); });
        Aplicacion app(repo, banco.monitor, *banco.cliente);
        Aplicacion::establecerInstancia(&app);
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Cargando);
        QStringList avisosQml;
        {
            // The inner block destroys the engine and its window while the application is still
            // the current instance, so no binding is left to run without it.
            QQmlApplicationEngine motor;
            QQuickWindow *ventana = cargarVentana(motor, avisosQml);
            QVERIFY(ventana);
            QVERIFY(QTest::qWaitForWindowExposed(ventana));
            auto *espera = ventana->findChild<QQuickItem *>(QStringLiteral("esperandoLlavero"));
            QVERIFY(espera);
            QTRY_VERIFY(espera->isVisible());
            QStringList textos;
            for (QQuickItem *hijo : espera->childItems())
                textos << hijo->property("text").toString();
            QVERIFY2(textos.contains(QStringLiteral("Abriendo el llavero del sistema…")), qPrintable(textos.join('|')));
            QCOMPARE(app.raiz(), Aplicacion::Raiz::Cargando);

            // Fires on the next turn of the event loop, which QTRY_VERIFY runs. The held read then
            // reports no accounts and the sign-in screen appears.
            soltar.start(0);
            QTRY_VERIFY(ventana->findChild<QQuickItem *>(QStringLiteral("loginView")));
            QVERIFY(!espera->isVisible());
        }
        // The application lives on the stack, so the current instance is cleared before it goes
        // out of scope.
        Aplicacion::establecerInstancia(nullptr);
        // Checked after the engine is gone, so warnings raised during its destruction count too.
        QVERIFY2(avisosQml.isEmpty(), qPrintable(avisosQml.join(QLatin1Char('\n'))));
    }

    void laVentanaEntraYCambiaDeRaiz()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        Entorno e;
        // The answer names both a company and a user, so the test can tell which of them becomes
        // the account's name.
        e.banco.servidor.cuando("POST", QStringLiteral("/v1/auth/login"),
                                RespuestaPrueba::json(R"({"apiKey":"k","apiSecret":"s",
                                    "empresa":{"id":"e1","nombre":"Autos Demo Chihuahua"},
                                    "usuario":{"nombre":"Ana","tipoCuenta":"AGENCIA"}})"));
        e.crear();
        QStringList avisosQml;
        QQmlApplicationEngine motor;
        QQuickWindow *ventana = cargarVentana(motor, avisosQml);
        QVERIFY(ventana);
        QCOMPARE(ventana->minimumWidth(), 900);
        QCOMPARE(ventana->minimumHeight(), 640);
        QVERIFY(QTest::qWaitForWindowExposed(ventana));

        auto *login = ventana->findChild<QQuickItem *>(QStringLiteral("loginView"));
        QVERIFY(login);
        auto *boton = ventana->findChild<QQuickItem *>(QStringLiteral("botonEntrar"));
        QVERIFY(boton);
        // With both fields empty the button has to be disabled; it becomes enabled further down,
        // once the view model has an email and a password.
        QVERIFY(!boton->isEnabled());
        guardarCaptura(ventana, QStringLiteral("login.png"));

        auto *vm = login->property("vm").value<LoginViewModel *>();
        QVERIFY(vm);
        vm->setEmail(QStringLiteral("ana@demo.mx"));
        vm->setPassword(QStringLiteral("demo"));
        QTRY_VERIFY(boton->isEnabled());
        // Raises the signal directly, without a mouse event, so it would also go through on a
        // disabled button. That is why the enabled state is awaited first.
        QMetaObject::invokeMethod(boton, "clicked");

        QTRY_VERIFY(ventana->findChild<QQuickItem *>(QStringLiteral("homeView")));
        QCOMPARE(e.app->raiz(), Aplicacion::Raiz::Inicio);
        auto *nombre = ventana->findChild<QQuickItem *>(QStringLiteral("nombreCuenta"));
        QVERIFY(nombre);
        // The account is called after the company, Autos Demo Chihuahua, and not after the user,
        // Ana.
        QCOMPARE(nombre->property("text").toString(), "Autos Demo Chihuahua");
        QCOMPARE(e.repo.loadAll().size(), 1);
        guardarCaptura(ventana, QStringLiteral("raiz.png"));
        QVERIFY2(avisosQml.isEmpty(), qPrintable(avisosQml.join(QLatin1Char('\n'))));
    }

};

VELOCARA_TEST_MAIN(TestRaiz)

} // namespace tst_raiz

#include "tst_raiz.moc"
