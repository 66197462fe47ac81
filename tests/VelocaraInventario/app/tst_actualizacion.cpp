/*
 * Runs ActualizacionApp through a whole update: reading the manifest, offering the build,
 * downloading the package, checking it and handing it to the install script. Banco joins a local
 * HTTP server, a temporary folder and a fake platform; a case publishes replies, calls comprobar()
 * and then actualizar(), and judges the result by the updater's state, the requests the server
 * recorded and the calls the platform recorded. Order matters: the replies must be registered
 * before the call that requests them, and actualizar() takes no arguments, so it works from the
 * version an earlier check found. A finished update shows as terminaciones reaching 1, while a
 * failed one leaves an error text and no work folder. The last case drives the same states through
 * the real QML prompt, panel and alert.
 */
#include "ActualizacionApp.h"
#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "KeychainManager.h"

#include <QGuiApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

namespace tst_actualizacion {

namespace {
// The system as the updater sees it, recorded.
struct PlataformaFalsa : PlataformaActualizacion
{
    // The defaults describe a copy that can update itself: not from a store, replaceable, with a
    // script that starts. A case changes the one field it is about before calling the updater, so
    // a new default here would alter the other cases too.
    bool tienda = false;
    // The manifests are judged against this number: 58 is newer, 57 is the same and 12 is older.
    qint64 build = 57;
    bool actualizable = true;
    bool lanzaBien = true;
    // The space is deliberate test data: the path has to reach the script's argument list as a
    // single entry.
    QString programa = QStringLiteral("/opt/velocara inventario");
    // Empty until Banco fills it in. A fake used without Banco suits only cases that end before a
    // work folder is needed.
    QString temporal;
    QList<QPair<QString, QStringList>> lanzados;
    QList<QUrl> abiertas;
    int terminaciones = 0;

    bool esInstalacionDeTienda() const override { return tienda; }
    qint64 buildActual() const override { return build; }
    QString carpetaPrograma() const override { return programa; }
    bool puedeActualizarse() const override { return actualizable; }
    QString carpetaTemporal() const override { return temporal; }
    // A fixed number, so the script's first argument can be compared with the literal "4242".
    qint64 idProceso() const override { return 4242; }
    bool lanzarScript(const QString &script, const QStringList &argumentos) override
    {
        // The call is recorded before the result is returned, so a launch that fails still counts
        // as one attempt in lanzados.
        lanzados.append({script, argumentos});
        return lanzaBien;
    }
    void abrirDescarga(const QUrl &url) override { abiertas.append(url); }
    // Just counts. The test process goes on, which lets a case wait for the count to reach 1 and
    // then inspect what was left on disk.
    void terminar() override { ++terminaciones; }
};

// One updater with its surroundings. act is declared last and therefore destroyed first, while the
// server and the temporary folder still exist; keep that order when adding members.
struct Banco
{
    ServidorPrueba servidor;
    QTemporaryDir temporal;
    // Not an owner: the updater receives the object itself, so this pointer is good for as long as
    // act keeps its platform.
    PlataformaFalsa *plataforma = nullptr;
    std::unique_ptr<ActualizacionApp> act;

    Banco()
    {
        // A port of 0 means the server is not listening. Without it the cases would fail for
        // unrelated reasons, so the whole run stops here.
        if (servidor.escuchar() == 0)
            qFatal("No se pudo abrir el servidor de pruebas");
        auto falsa = std::make_unique<PlataformaFalsa>();
        // Taken before the std::move below, which leaves falsa empty. The folder is also set
        // first, so the updater is built on a complete platform.
        plataforma = falsa.get();
        plataforma->temporal = temporal.path();
        act = std::make_unique<ActualizacionApp>(servidor.base(), std::move(falsa));
    }

    QString urlZip(const QString &ruta = QStringLiteral("/descargas/v58.zip")) const { return servidor.base() + ruta; }

    // A manifest for `build` whose Linux package is served at /descargas/v58.zip.
    void publicar(qint64 build, const QJsonObject &extraLinux = {})
    {
        // The extra keys go in after "url" and insert() replaces an existing key, so a caller can
        // add "sha256" or "bytes" and can also put another "url" in place of the default one.
        QJsonObject paquete{{"url", urlZip()}};
        for (auto it = extraLinux.begin(); it != extraLinux.end(); ++it)
            paquete.insert(it.key(), it.value());
        // "ios" and "mac" matter on Linux too: a manifest that lacks one of them, or has it with
        // the wrong type, is refused whole, as the manifest table shows.
        const QJsonObject manifiesto{{"build", build},
                                     {"ios", "https://apps.example/velocara"},
                                     {"mac", "https://descargas.example/velocara-mac.zip"},
                                     {"linux", paquete}};
        // Publishing again in the same case relies on the latest reply for a path replacing the
        // earlier one, as when 58 is followed by 57.
        servidor.cuando("GET", QStringLiteral("/app/version.json"),
                        RespuestaPrueba::json(QJsonDocument(manifiesto).toJson(QJsonDocument::Compact)));
    }

    // Serves the body at the path urlZip() has by default. That path says v58 whatever build is
    // published, so a manifest for 59 downloads from here as well.
    void servirZip(const QByteArray &cuerpo, int status = 200, int demoraMs = 0)
    {
        RespuestaPrueba r;
        r.status = status;
        r.cuerpo = cuerpo;
        r.tipo = "application/zip";
        r.demoraMs = demoraMs;
        servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), r);
    }

    // Waits for the check to finish and hands back its version, or an empty optional when there is
    // nothing newer to offer.
    std::optional<VersionPublicada> comprobar(bool avisar = true) { return esperar(act->comprobar(avisar)); }

    // Lists what the updater has left in the temporary folder. The pattern has no final dash, so a
    // folder with the bare name and no suffix would be seen too; an empty list is how the cases
    // prove the cleanup.
    QStringList carpetasDeTrabajo() const
    {
        return QDir(temporal.path()).entryList({QStringLiteral("actualizacion-velocara*")},
                                               QDir::Dirs | QDir::NoDotAndDotDot);
    }
};

// Repeatable content that starts 7, 138, 18 and repeats every 251 bytes. As 4096 leaves a
// remainder of 80 when divided by 251, a lost or doubled block of that size shifts the pattern and
// shows up in a comparison.
QByteArray bytesDePrueba(qint64 n)
{
    QByteArray b(n, '\0');
    for (qint64 i = 0; i < n; ++i)
        b[i] = char((i * 131 + 7) % 251);
    return b;
}

// Gives 64 lowercase hex digits, the form toHex() produces.
QString sha256(const QByteArray &b)
{
    return QString::fromLatin1(QCryptographicHash::hash(b, QCryptographicHash::Sha256).toHex());
}

// Manifest replies and whether they offer a build to a running build 57.
struct CasoManifiesto
{
    const char *nombre;
    int status;
    const char *cuerpo;
    // True when the reply decodes and its build is above 57. The same value is expected of the
    // returned version, of disponible() and of the prompt.
    bool hay;
};
// A valid "linux" entry for rows that test something else. Adjacent literals are joined, so a
// row's text ending in a comma, then this, then "}" makes one object:
// {"build":58,"ios":"i","mac":"m","linux":{...}}.
#define PAQUETE R"("linux":{"url":"https://descargas.example/v.zip"})"
// The first two rows are accepted, the second showing that unknown keys do no harm. The others are
// refused one reason at a time: a build that is not newer or not a whole number, a missing or
// mistyped field, a package address without https, a malformed sum, a size of zero, a status other
// than 200 (203 included) or a body that is not an object.
const CasoManifiesto kCasosManifiesto[] = {
    {"más nueva", 200, R"({"build":58,"ios":"i","mac":"m",)" PAQUETE "}", true},
    {"claves de más", 200, R"({"build":58,"ios":"i","mac":"m","notas":[1],)" PAQUETE "}", true},
    {"igual", 200, R"({"build":57,"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"más vieja", 200, R"({"build":12,"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"sin build", 200, R"({"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"build en texto", 200, R"({"build":"58","ios":"i","mac":"m",)" PAQUETE "}", false},
    {"build fraccionario", 200, R"({"build":58.5,"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"build nulo", 200, R"({"build":null,"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"sin ios", 200, R"({"build":58,"mac":"m",)" PAQUETE "}", false},
    {"mac numérico", 200, R"({"build":58,"ios":"i","mac":3,)" PAQUETE "}", false},
    {"sin linux", 200, R"({"build":58,"ios":"i","mac":"m"})", false},
    {"linux nulo", 200, R"({"build":58,"ios":"i","mac":"m","linux":null})", false},
    {"linux en texto", 200, R"({"build":58,"ios":"i","mac":"m","linux":"https://d.example/v.zip"})", false},
    {"linux sin url", 200, R"({"build":58,"ios":"i","mac":"m","linux":{}})", false},
    {"linux por http", 200, R"({"build":58,"ios":"i","mac":"m","linux":{"url":"http://d.example/v.zip"}})", false},
    {"linux por ftp", 200, R"({"build":58,"ios":"i","mac":"m","linux":{"url":"ftp://d.example/v.zip"}})", false},
    {"sha256 mal formado", 200,
     R"({"build":58,"ios":"i","mac":"m","linux":{"url":"https://d.example/v.zip","sha256":"abc"}})", false},
    {"bytes cero", 200, R"({"build":58,"ios":"i","mac":"m","linux":{"url":"https://d.example/v.zip","bytes":0}})",
     false},
    {"estado 203", 203, R"({"build":58,"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"estado 500", 500, R"({"build":58,"ios":"i","mac":"m",)" PAQUETE "}", false},
    {"no es JSON", 200, "<html>", false},
    {"arreglo", 200, "[]", false},
};
#undef PAQUETE

// The permission bits of everyone but the owner. Masking a file's permissions with this must give
// nothing, as with mode 0700: the work folder holds a script that is about to run.
const QFileDevice::Permissions kAjenos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
    | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
// Ends an error text when the download is also opened for the user. The leading space joins it to
// the sentence before, and its presence should agree with what the fake platform recorded in
// abiertas.
const QString kSufijoManual = QStringLiteral(" Se abrirá la descarga para que la instales a mano.");
} // namespace

// Qt Test runs each private slot as a case, and a slot whose name ends in _data supplies the rows
// for its namesake. The class has no fields, so a case builds what it needs and passes nothing on
// to the next.
class TestActualizacion : public QObject
{
    Q_OBJECT
private slots:
    // Reads the recorded request back. The check must be a single plain GET that asks caches for a
    // fresh copy, with no query and none of the headers that carry credentials or describe a body.
    void elManifiestoSePideSinCredencialesNiCache()
    {
        Banco b;
        b.publicar(58);
        QVERIFY(b.comprobar());
        QCOMPARE(b.servidor.peticiones().size(), 1);
        const PeticionGrabada p = b.servidor.ultima();
        QCOMPARE(p.metodo, "GET");
        QCOMPARE(p.ruta, "/app/version.json");
        QCOMPARE(p.query, QString());
        QCOMPARE(p.header("Cache-Control"), "no-cache");
        for (const QByteArray &ajeno : {"X-API-Key", "X-Secret-Key", "Authorization", "Content-Type"})
            QVERIFY2(!p.tieneHeader(ajeno), ajeno.constData());
    }

    void laRespuestaDecideSiHayVersion_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("hay");
        // The row name appears in the test output, so a failure points at one manifest. status and
        // cuerpo feed the server, and hay is the expected answer.
        for (const CasoManifiesto &c : kCasosManifiesto)
            QTest::newRow(c.nombre) << c.status << QByteArray(c.cuerpo) << c.hay;
    }
    void laRespuestaDecideSiHayVersion()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, hay);
        Banco b;
        b.servidor.cuando("GET", QStringLiteral("/app/version.json"), RespuestaPrueba::json(cuerpo, status));
        // Attached before the check, because a spy counts just the signals emitted after it is
        // created.
        QSignalSpy avisos(b.act.get(), &ActualizacionApp::mostrarAvisoChanged);
        const auto version = b.comprobar();
        QCOMPARE(version.has_value(), hay);
        QCOMPARE(b.act->disponible().has_value(), hay);
        QCOMPARE(b.act->mostrarAviso(), hay);
        // One change when the prompt opens and none when the reply is refused: the signal must not
        // fire for a value that stays false.
        QCOMPARE(avisos.size(), hay ? 1 : 0);
        QVERIFY(!b.act->hayError()); // a check never shows an error
        if (hay) {
            QCOMPARE(version->build, 58);
            QCOMPARE(version->paqueteLinux->url, "https://descargas.example/v.zip");
        }
    }

    // Separates two ways of finding nothing. A valid manifest for 57 clears the version held but
    // leaves an open prompt open; a manifest that does not decode also returns nothing, yet the 58
    // found earlier stays in disponible().
    void unaVersionQueYaNoEsNuevaSeOlvidaSinCerrarElAviso()
    {
        Banco b;
        b.publicar(58);
        QVERIFY(b.comprobar());
        QVERIFY(b.act->mostrarAviso());
        b.publicar(57);
        QVERIFY(!b.comprobar());
        QVERIFY(!b.act->disponible());
        QVERIFY(b.act->mostrarAviso()); // left as it was
        // A manifest that does not decode changes nothing.
        b.publicar(58);
        QVERIFY(b.comprobar());
        // Valid JSON but without the required fields, so it counts as undecodable and not as a
        // manifest with an older build.
        b.servidor.cuando("GET", QStringLiteral("/app/version.json"), RespuestaPrueba::json("{}"));
        QVERIFY(!b.comprobar());
        QCOMPARE(b.act->disponible()->build, 58);
    }

    // Both ways in, the check and the install without asking, must stop before the network when
    // the copy comes from a store. Build 58 is published, so a request would have found something.
    void unaCopiaDeTiendaNoPreguntaNada()
    {
        Banco b;
        b.plataforma->tienda = true;
        b.publicar(58);
        QVERIFY(!b.comprobar());
        esperar(b.act->instalarSinPreguntar());
        QCOMPARE(b.servidor.peticiones().size(), 0);
        QVERIFY(!b.act->disponible());
        // The task is already finished when returned, so the decision is taken without waiting for
        // anything.
        QVERIFY(b.act->comprobar(true).isReady());
    }

    // Base addresses that must be turned down as they stand: plain http to another host, no
    // scheme, nothing at all, and an https address whose host contains a space.
    void elManifiestoSoloSeLeePorConexionSegura_data()
    {
        QTest::addColumn<QString>("base");
        QTest::newRow("http externo") << "http://api.velocara.example";
        QTest::newRow("sin esquema") << "api.velocara.example";
        QTest::newRow("vacía") << "";
        QTest::newRow("con espacios") << "https://api velocara.example";
    }
    void elManifiestoSoloSeLeePorConexionSegura()
    {
        QFETCH(QString, base);
        // The fake keeps its defaults and so is not a store copy. The early answer therefore comes
        // from the address and not from the store rule.
        ActualizacionApp act(base, std::make_unique<PlataformaFalsa>());
        auto tarea = act.comprobar(true);
        QVERIFY(tarea.isReady()); // decided without touching the network
        // The task is moved into esperar(), so tarea must not be used after this line.
        QVERIFY(!esperar(std::move(tarea)));
        QVERIFY(!act.disponible());
    }

    // A check that runs out of time is as quiet as one that finds nothing: no version, no prompt
    // and no error.
    void sinRespuestaElManifiestoSeDejaAlVencerElPlazo()
    {
        Banco b;
        RespuestaPrueba colgada;
        colgada.colgar = true;
        b.servidor.cuando("GET", QStringLiteral("/app/version.json"), colgada);
        // A short limit, set before the check starts, so the case ends in a fraction of a second.
        b.act->setLimiteManifiestoMs(300);
        QVERIFY(!b.comprobar());
        QVERIFY(!b.act->mostrarAviso());
        QVERIFY(!b.act->hayError());
    }

    // The manifest follows the client's redirect policy: never to another
    // origin (here: plain http on another port of this machine).
    void elManifiestoNoSigueUnaRedireccionAOtroOrigen()
    {
        Banco b;
        ServidorPrueba otro;
        otro.escuchar();
        // The other server holds a manifest that would be accepted. If the redirect were followed
        // the check would return 58, so a refusal here cannot be mistaken for a bad manifest.
        otro.cuando("GET", QStringLiteral("/app/version.json"),
                    RespuestaPrueba::json(QJsonDocument(QJsonObject{{"build", 58},
                                                                    {"ios", "i"},
                                                                    {"mac", "m"},
                                                                    {"linux", QJsonObject{{"url", b.urlZip()}}}})
                                              .toJson(QJsonDocument::Compact)));
        b.servidor.cuando("GET", QStringLiteral("/app/version.json"),
                          RespuestaPrueba::json("", 302).conHeader("Location",
                                                                   (otro.base() + "/app/version.json").toUtf8()));
        QVERIFY(!b.comprobar());
        // The stronger half of the proof: the other origin was not even contacted.
        QVERIFY(otro.peticiones().isEmpty());
        QVERIFY(!b.act->mostrarAviso());
    }

    // A manifest that never ends is cut at its size limit.
    void unManifiestoSinFinSeCorta()
    {
        Banco b;
        // A minute is far more than the case needs, so what ends the check is the size limit and
        // not the deadline.
        b.act->setLimiteManifiestoMs(60000);
        b.servidor.cuando("GET", QStringLiteral("/app/version.json"), RespuestaPrueba::interminable());
        QVERIFY(!b.comprobar());
        // A loose bound on purpose: the server may have handed the socket more than the client
        // read before closing. It is enough to show that reading stopped.
        QVERIFY(b.servidor.bytesEnviados() < 64 * 1024 * 1024);
        QVERIFY(!b.act->mostrarAviso());
    }

    // A package that trickles past the whole limit, or that stops moving, is
    // a download that took too long (not a cancelled one).
    void unaDescargaLentaODetenidaTardoDemasiado_data()
    {
        QTest::addColumn<bool>("goteo");
        QTest::newRow("goteo") << true;
        QTest::newRow("sin tráfico") << false;
    }
    void unaDescargaLentaODetenidaTardoDemasiado()
    {
        QFETCH(bool, goteo);
        Banco b;
        b.publicar(58);
        if (goteo) {
            // The first limit covers the whole download, the second the time without traffic. Here
            // the whole limit is 600 ms and the idle one a minute, so data that keeps trickling in
            // can run into just the first.
            b.act->setLimitesTiempoDescarga(std::chrono::milliseconds(600), std::chrono::milliseconds(60000));
            RespuestaPrueba r = RespuestaPrueba::goteo(bytesDePrueba(1000001), 20);
            r.tipo = "application/zip";
            b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), r);
        } else {
            // The reverse: a minute in all and 300 ms without traffic, so a reply that does not
            // come trips the idle limit.
            b.act->setLimitesTiempoDescarga(std::chrono::milliseconds(60000), std::chrono::milliseconds(300));
            RespuestaPrueba colgada;
            colgada.colgar = true;
            b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), colgada);
        }
        b.comprobar();
        b.act->actualizar();
        QVERIFY(b.act->instalando());
        // QTRY_VERIFY keeps the event loop running and gives up after five seconds by default. The
        // short limits must stay well below that, and the one-minute limits cannot be reached
        // within it.
        QTRY_VERIFY(!b.act->instalando());
        QCOMPARE(b.act->errorActualizacion(), "No se pudo actualizar sola: La descarga tardó demasiado." + kSufijoManual);
        QCOMPARE(b.plataforma->terminaciones, 0);
        QCOMPARE(b.carpetasDeTrabajo(), QStringList());
    }

    // A package without end stops at the size limit.
    void unPaqueteSinFinSeCortaPorTamano()
    {
        Banco b;
        b.publicar(58);
        // 2 MiB, or 2097152 bytes. The manifest gives no "bytes", so this cap is the one thing
        // that can stop an endless body.
        b.act->setLimiteDescarga(2 * 1024 * 1024);
        b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), RespuestaPrueba::interminable("application/zip"));
        b.comprobar();
        b.act->actualizar();
        QTRY_VERIFY(!b.act->instalando());
        // No manual suffix: a package larger than it should be is not offered for installing by
        // hand either.
        QCOMPARE(b.act->errorActualizacion(),
                 QStringLiteral("No se pudo actualizar sola: La descarga es más grande que la versión publicada."));
        QCOMPARE(b.carpetasDeTrabajo(), QStringList());
    }

    // "Cancelar" stops the download: nothing is installed, nothing reported,
    // and the work folder goes.
    void cancelarDetieneLaDescarga()
    {
        Banco b;
        b.publicar(58);
        RespuestaPrueba colgada;
        colgada.colgar = true;
        b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), colgada);
        b.comprobar();
        b.act->actualizar();
        // Waits until the request has reached the server, so the cancel meets a download under way
        // and not one that has yet to start.
        QTRY_COMPARE(b.servidor.cuantas("GET", QStringLiteral("/descargas/v58.zip")), 1);
        QCOMPARE(b.carpetasDeTrabajo().size(), 1);
        b.act->cancelarInstalacion();
        QTRY_VERIFY(!b.act->instalando());
        // Cancelling is the user's choice and not a failure, so there is no error text and no
        // download opened in its place, unlike a timeout.
        QVERIFY(!b.act->hayError());
        QCOMPARE(b.plataforma->terminaciones, 0);
        QVERIFY(b.plataforma->lanzados.isEmpty());
        QVERIFY(b.plataforma->abiertas.isEmpty());
        QCOMPARE(b.carpetasDeTrabajo(), QStringList());
    }

    // Turning down silences one build number. 58 is turned down, found again and kept quiet; 59 is
    // another number, so it opens the prompt once more.
    void ahoraNoCallaEseBuildEnEstaEjecucion()
    {
        Banco b;
        b.publicar(58);
        b.comprobar();
        QVERIFY(b.act->mostrarAviso());
        b.act->ahoraNo();
        QVERIFY(!b.act->mostrarAviso());
        QCOMPARE(b.act->descartada(), 58);

        QVERIFY(b.comprobar()); // found again, not offered again
        QVERIFY(!b.act->mostrarAviso());
        QCOMPARE(b.act->disponible()->build, 58);

        b.publicar(59);
        b.comprobar();
        QVERIFY(b.act->mostrarAviso());
        QCOMPARE(b.act->disponible()->build, 59);

        // A check that does not prompt finds the version but leaves the prompt closed.
        b.act->cerrarAviso();
        QCOMPARE(b.act->descartada(), 58); // closing is not turning down
        // Returns build 59, which was not turned down, so the prompt stays closed because of the
        // false argument alone.
        QVERIFY(b.comprobar(false));
        QVERIFY(!b.act->mostrarAviso());
    }

    void elMensajeDelAvisoLlevaElBuildSinSeparadores()
    {
        Banco b;
        // Before a check has found anything the message is still complete, with 0 as the build.
        QCOMPARE(b.act->mensajeAviso(), "Ya está disponible la compilación 0 de velocara. Se descargará para que la abras.");
        // Seven digits, so a number formatted with thousands separators would read differently
        // from 1234567.
        b.publicar(1234567);
        b.comprobar();
        QCOMPARE(b.act->mensajeAviso(),
                 "Ya está disponible la compilación 1234567 de velocara. Se descargará para que la abras.");
    }

    // The whole text must be one integer with an optional sign, or the result is 0. "58a" gives 0
    // and not 58, and " 5" gives 0 because spaces are not skipped.
    void elBuildSeLeeComoEnteroDecimal_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<qint64>("build");
        QTest::newRow("entero") << "58" << qint64(58);
        QTest::newRow("con más") << "+7" << qint64(7);
        QTest::newRow("negativo") << "-3" << qint64(-3);
        QTest::newRow("con punto") << "1.4" << qint64(0);
        QTest::newRow("con espacio") << " 5" << qint64(0);
        QTest::newRow("vacío") << "" << qint64(0);
        QTest::newRow("letras") << "58a" << qint64(0);
        // Twenty digits are more than a qint64 holds (its top is 9223372036854775807), so the
        // overflow gives 0 like other unreadable text.
        QTest::newRow("desborda") << "99999999999999999999" << qint64(0);
    }
    void elBuildSeLeeComoEnteroDecimal()
    {
        QFETCH(QString, texto);
        QFETCH(qint64, build);
        QCOMPARE(ActualizacionApp::buildDesdeTexto(texto), build);
    }

    // The complete successful path. It waits for the request to terminate, which comes after the
    // launch, and then checks the folder, the script, its arguments and the downloaded bytes while
    // they are still on disk.
    void actualizarDescargaEnUnaCarpetaPrivadaYLanzaElScript()
    {
        Banco b;
        const QByteArray zip = bytesDePrueba(1000001);
        // Both optional checks are published and both hold. The sum is in capitals while a
        // computed one is lowercase, so the comparison must ignore case.
        b.publicar(58, {{"sha256", sha256(zip).toUpper()}, {"bytes", zip.size()}});
        b.servirZip(zip);
        b.comprobar();
        QSignalSpy instalando(b.act.get(), &ActualizacionApp::instalandoChanged);
        // -1.0 stands for no download under way; the value reaches 1.0 when the file is complete.
        QCOMPARE(b.act->progreso(), -1.0);
        b.act->actualizar();
        QVERIFY(!b.act->mostrarAviso());
        QVERIFY(b.act->instalando());
        QTRY_COMPARE(b.plataforma->terminaciones, 1);

        QVERIFY(b.act->instalando()); // the panel is the last thing shown
        QCOMPARE(b.act->progreso(), 1.0);
        // A single change, to true. Were instalando to drop before the program ends, the panel
        // would vanish while the script was starting.
        QCOMPARE(instalando.size(), 1);
        QVERIFY(!b.act->hayError());
        QVERIFY(b.plataforma->abiertas.isEmpty());
        QCOMPARE(b.servidor.ultima().ruta, "/descargas/v58.zip");
        // The package request goes without the API key, as the manifest request does.
        QVERIFY(!b.servidor.ultima().tieneHeader("X-API-Key"));

        QCOMPARE(b.plataforma->lanzados.size(), 1);
        const auto [script, argumentos] = b.plataforma->lanzados.first();
        const QFileInfo carpeta(QFileInfo(script).absolutePath());
        // The script's folder must sit directly inside the platform's temporary folder.
        QCOMPARE(carpeta.absolutePath(), QFileInfo(b.temporal.path()).absoluteFilePath());
        QVERIFY(carpeta.fileName().startsWith(QLatin1String("actualizacion-velocara-")));
        // Longer than the prefix, so the name carries a suffix of its own and can differ between
        // installations.
        QVERIFY(carpeta.fileName().size() > int(strlen("actualizacion-velocara-")));
        QCOMPARE(carpeta.permissions() & kAjenos, QFileDevice::Permissions());
        QCOMPARE(QFileInfo(script).fileName(), "actualizar.sh");
        QCOMPARE(QFileInfo(script).permissions() & kAjenos, QFileDevice::Permissions());
        // The owner must be able to execute it, while the check above leaves nothing to group or
        // others.
        QVERIFY(QFileInfo(script).permissions() & QFileDevice::ExeOwner);
        QFile textoEscrito(script);
        QVERIFY(textoEscrito.open(QIODevice::ReadOnly));
        QCOMPARE(textoEscrito.readAll(), ActualizacionApp::textoScript());
        QVERIFY(ActualizacionApp::textoScript().startsWith("#!/bin/bash\n"));

        const QString rutaZip = QDir(carpeta.absoluteFilePath()).filePath(QStringLiteral("nueva.zip"));
        // The order is a contract with the script: process id, path of the zip, program folder.
        // The folder with a space arrives as one entry, without quotes or escapes added.
        QCOMPARE(argumentos, (QStringList{QStringLiteral("4242"), rutaZip, QStringLiteral("/opt/velocara inventario")}));
        QFile descargado(rutaZip);
        QVERIFY(descargado.open(QIODevice::ReadOnly));
        QCOMPARE(descargado.readAll(), zip);
        // Nothing remains under the partial name, so by the time the script is launched the
        // download exists just as nueva.zip.
        QVERIFY(!QFile::exists(rutaZip + QStringLiteral(".parcial")));
    }

    // Each row gives a download that must be refused, with its reason and whether manual
    // installing is offered. An incomplete file is offered by hand, since another attempt may
    // work; one that is too large or has another sum is not, since it is not what was published.
    void unaDescargaQueNoEsLaPublicadaNoSeInstala_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("tamano");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<qint64>("limite");
        QTest::addColumn<QString>("motivo");
        QTest::addColumn<bool>("ofreceManual");

        const qint64 sinLimite = ActualizacionApp::kLimiteDescarga;
        const QString incompleta = QStringLiteral("La descarga no llegó completa.");
        const QString grande = QStringLiteral("La descarga es más grande que la versión publicada.");
        const QString alterada = QStringLiteral("La descarga no coincide con la versión publicada.");
        // The minimum is exclusive: 1000000 bytes are refused here, and 1000001 pass in
        // unMillonYUnBytesSeAceptan.
        QTest::newRow("exactamente un millón") << 200 << qint64(1000000) << QJsonObject{} << sinLimite << incompleta
                                               << true;
        // The body is large enough, so the status alone causes the refusal; the 404 row works the
        // same way.
        QTest::newRow("parcial 206") << 206 << qint64(2000000) << QJsonObject{} << sinLimite << incompleta << true;
        QTest::newRow("no encontrada") << 404 << qint64(2000000) << QJsonObject{} << sinLimite << incompleta << true;
        // One byte short of the published 1000002. The next row is one byte over 1000001 and gets
        // the other message, so the size must match exactly.
        QTest::newRow("más corta que lo publicado")
            << 200 << qint64(1000001) << QJsonObject{{"bytes", 1000002}} << sinLimite << incompleta << true;
        QTest::newRow("más larga que lo publicado")
            << 200 << qint64(1000002) << QJsonObject{{"bytes", 1000001}} << sinLimite << grande << false;
        // No size is published, so 1600000 bytes meet the cap of 1500000 set for this row.
        QTest::newRow("sobre el tope") << 200 << qint64(1600000) << QJsonObject{} << qint64(1500000) << grande
                                       << false;
        // Sixty-four hex digits are a well-formed sum, unlike "abc" in the manifest table. The
        // manifest is accepted and the mismatch appears after the download.
        QTest::newRow("suma distinta")
            << 200 << qint64(1000001) << QJsonObject{{"sha256", QString(64, QLatin1Char('0'))}} << sinLimite
            << alterada << false;
    }
    void unaDescargaQueNoEsLaPublicadaNoSeInstala()
    {
        QFETCH(int, status);
        QFETCH(qint64, tamano);
        QFETCH(QJsonObject, extra);
        QFETCH(qint64, limite);
        QFETCH(QString, motivo);
        QFETCH(bool, ofreceManual);
        Banco b;
        b.publicar(58, extra);
        b.servirZip(bytesDePrueba(tamano), status);
        b.act->setLimiteDescarga(limite);
        b.comprobar();
        b.act->actualizar();
        QTRY_VERIFY(!b.act->instalando());

        QCOMPARE(b.act->errorActualizacion(),
                 QStringLiteral("No se pudo actualizar sola: ") + motivo + (ofreceManual ? kSufijoManual : QString()));
        // The text and the action must agree: the address is opened exactly in the rows whose
        // message announces it.
        QCOMPARE(b.plataforma->abiertas, ofreceManual ? QList<QUrl>{QUrl(b.urlZip())} : QList<QUrl>{});
        QVERIFY(b.plataforma->lanzados.isEmpty());
        QCOMPARE(b.plataforma->terminaciones, 0);
        QCOMPARE(b.carpetasDeTrabajo(), QStringList()); // nothing is left behind

        // Closing the alert also empties the text, so an old reason cannot show up under a later
        // failure.
        b.act->cerrarError();
        QVERIFY(!b.act->hayError());
        QCOMPARE(b.act->errorActualizacion(), QString());
    }

    // The other side of the one-million boundary, with no sum or size published: one byte more is
    // enough for the update to finish.
    void unMillonYUnBytesSeAceptan()
    {
        Banco b;
        b.publicar(58);
        b.servirZip(bytesDePrueba(1000001));
        b.comprobar();
        b.act->actualizar();
        QTRY_COMPARE(b.plataforma->terminaciones, 1);
        QVERIFY(!b.act->hayError());
    }

    void soloSeDescargaPorConexionSegura_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::newRow("http externo") << "http://descargas.example/v58.zip";
        QTest::newRow("ftp") << "ftp://descargas.example/v58.zip";
        // The address has a host, so it is refused for its scheme and not for an empty host.
        QTest::newRow("archivo local") << "file://localhost/tmp/v58.zip";
    }
    void soloSeDescargaPorConexionSegura()
    {
        QFETCH(QString, direccion);
        Banco b;
        const PaqueteLinux paquete{direccion, std::nullopt, std::nullopt};
        // Calls instalar() directly, because a manifest with such an address would not decode. The
        // installer must check the address itself and not rely on the manifest having been checked
        // before.
        esperar(b.act->instalar(paquete));
        QCOMPARE(b.act->errorActualizacion(), "No se pudo actualizar sola: La dirección de la descarga no es segura.");
        QVERIFY(!b.act->instalando());
        QVERIFY(b.plataforma->abiertas.isEmpty());
        QVERIFY(b.plataforma->lanzados.isEmpty());
        // Refused before a connection is made, and not opened for the user either.
        QCOMPARE(b.servidor.peticiones().size(), 0);
    }

    // The first address is acceptable and the second is not, so the rule has to be applied again
    // to the target of a redirect. The message is the one for an address that is refused outright.
    void unaRedireccionAHttpSeRechaza()
    {
        Banco b;
        b.publicar(58);
        RespuestaPrueba r;
        r.status = 302;
        r.conHeader("Location", "http://descargas.example/v58.zip");
        b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), r);
        b.comprobar();
        b.act->actualizar();
        QTRY_VERIFY(!b.act->instalando());
        QCOMPARE(b.act->errorActualizacion(), "No se pudo actualizar sola: La dirección de la descarga no es segura.");
        QVERIFY(b.plataforma->abiertas.isEmpty());
        QVERIFY(b.plataforma->lanzados.isEmpty());
    }

    // Redirects as such are allowed for the package: this one leads to an acceptable address on
    // the same server, and the download carries on from there.
    void unaRedireccionSeguraSeSigue()
    {
        Banco b;
        b.publicar(58);
        RespuestaPrueba r;
        r.status = 302;
        r.conHeader("Location", (b.servidor.base() + QStringLiteral("/cdn/v58.zip")).toUtf8());
        b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), r);
        RespuestaPrueba zip;
        // Above the one-million minimum, so the size check does not get in the way of what is
        // tested.
        zip.cuerpo = bytesDePrueba(1200000);
        zip.tipo = "application/zip";
        b.servidor.cuando("GET", QStringLiteral("/cdn/v58.zip"), zip);
        b.comprobar();
        b.act->actualizar();
        QTRY_COMPARE(b.plataforma->terminaciones, 1);
        QCOMPARE(b.servidor.ultima().ruta, "/cdn/v58.zip");
    }

    void unaCopiaQueNoSePuedeReemplazarOfreceLaDescarga()
    {
        Banco b;
        b.plataforma->actualizable = false;
        b.publicar(58);
        b.comprobar();
        QVERIFY(b.act->mostrarAviso()); // still offered
        QSignalSpy instalando(b.act.get(), &ActualizacionApp::instalandoChanged);
        b.act->actualizar();
        // Compared without waiting: the refusal is decided inside actualizar(), before a download
        // starts. That is also why instalando does not change and the zip is not requested.
        QCOMPARE(b.act->errorActualizacion(),
                 "Esta copia de la app no se puede actualizar sola. Instálala en una carpeta tuya, ábrela desde ahí y "
                 "vuelve a intentar. Se abrirá la descarga para que la instales a mano.");
        QCOMPARE(b.plataforma->abiertas, QList<QUrl>{QUrl(b.urlZip())});
        QCOMPARE(instalando.size(), 0);
        QCOMPARE(b.servidor.cuantas("GET", QStringLiteral("/descargas/v58.zip")), 0);
    }

    // The failure comes at the last step, with the package already downloaded and checked. The app
    // must stay open, since nothing would replace it, and the work folder must go.
    void siElScriptNoArrancaSeAvisaYSeOfreceLaDescarga()
    {
        Banco b;
        b.plataforma->lanzaBien = false;
        b.publicar(58);
        b.servirZip(bytesDePrueba(1000001));
        b.comprobar();
        b.act->actualizar();
        QTRY_VERIFY(!b.act->instalando());
        QCOMPARE(b.act->errorActualizacion(),
                 "No se pudo actualizar sola: No se pudo iniciar la instalación." + kSufijoManual);
        QCOMPARE(b.plataforma->lanzados.size(), 1);
        QCOMPARE(b.plataforma->terminaciones, 0);
        QCOMPARE(b.plataforma->abiertas, QList<QUrl>{QUrl(b.urlZip())});
        QCOMPARE(b.carpetasDeTrabajo(), QStringList());
    }

    void unaDescargaCaidaDaLaDescripcionDelTransporte()
    {
        Banco b;
        // Nobody listens on port 1 of this machine.
        b.publicar(58, {{"url", QStringLiteral("http://127.0.0.1:1/v58.zip")}});
        b.comprobar();
        b.act->actualizar();
        QTRY_VERIFY(!b.act->instalando());
        QCOMPARE(b.plataforma->abiertas, QList<QUrl>{QUrl(QStringLiteral("http://127.0.0.1:1/v58.zip"))});
        QCOMPARE(b.act->errorActualizacion(),
                 "No se pudo actualizar sola: No se pudo conectar con el servidor." + kSufijoManual);
    }

    void mientrasDescargaNoSeVuelveAPreguntarNiAInstalar()
    {
        Banco b;
        b.publicar(58);
        // The 600 ms delay keeps the download in flight while the check and the second
        // actualizar() below take place.
        b.servirZip(bytesDePrueba(1000001), 200, /*demoraMs=*/600);
        b.comprobar();
        b.act->actualizar();
        QVERIFY(b.act->instalando());
        QVERIFY(b.comprobar()); // a return to the foreground during the download
        QVERIFY(!b.act->mostrarAviso());
        b.act->actualizar();
        QTRY_COMPARE(b.plataforma->terminaciones, 1);
        // Waits for all pending work before counting. A second download started by mistake would
        // otherwise arrive after the comparison and go unnoticed.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(b.servidor.cuantas("GET", QStringLiteral("/descargas/v58.zip")), 1);
        QCOMPARE(b.plataforma->lanzados.size(), 1);
    }

    // Acting on a notice is consent in itself: build 58 was turned down, yet
    // instalarSinPreguntar() installs it without opening the prompt. The earlier answer silences
    // the prompt and does not block the build.
    void unAvisoTocadoInstalaSinPreguntarAunqueSeHayaDescartado()
    {
        Banco b;
        b.publicar(58);
        b.servirZip(bytesDePrueba(1000001));
        b.comprobar();
        b.act->ahoraNo();
        esperar(b.act->instalarSinPreguntar());
        QVERIFY(!b.act->mostrarAviso());
        QTRY_COMPARE(b.plataforma->terminaciones, 1);
        QCOMPARE(b.plataforma->lanzados.size(), 1);
    }

    void unAvisoTocadoSinVersionNuevaNoHaceNada()
    {
        Banco b;
        b.publicar(57);
        esperar(b.act->instalarSinPreguntar());
        // The one request is the manifest, fetched by instalarSinPreguntar() itself as no check
        // came before. Build 57 is not newer, so no download follows.
        QCOMPARE(b.servidor.peticiones().size(), 1);
        QVERIFY(!b.act->instalando());
        QVERIFY(b.plataforma->lanzados.isEmpty());
    }

    void seCompruebaAlEmpezarYEnCadaRegresoAlPrimerPlano()
    {
        // The window is not shown. The case emits its visibility signals and those of the
        // application by hand, so the order of events does not depend on the desktop.
        QWindow ventana;
        Banco b;
        b.publicar(57);
        // Counts manifest requests, which is how a check shows from outside. Build 57 keeps each
        // check from opening a prompt.
        const auto manifiestos = [&b] { return b.servidor.cuantas("GET", QStringLiteral("/app/version.json")); };
        b.act->empezar(&ventana);
        QTRY_COMPARE(manifiestos(), 1);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive); // the window's first activation
        // A request that must not happen cannot be waited for, so the case lets all work finish
        // and then compares the count.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(manifiestos(), 1);
        // Another window taking the keyboard (Alt+Tab) and back is no return.
        for (int vuelta = 1; vuelta <= 3; ++vuelta) {
            emit qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
            emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        }
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(manifiestos(), 1);
        // The window back from minimised or hidden is.
        const QWindow::Visibility salidas[] = {QWindow::Minimized, QWindow::Hidden, QWindow::Minimized};
        // Each round leaves the window out of sight and brings it back, adding one check: the
        // counts go 2, 3, 4 after the one made at the start.
        for (int vuelta = 1; vuelta <= 3; ++vuelta) {
            emit ventana.visibilityChanged(salidas[vuelta - 1]);
            emit ventana.visibilityChanged(QWindow::Windowed);
            QTRY_COMPARE(manifiestos(), 1 + vuelta);
        }
        // The application as a whole being hidden and coming back counts as a return too, and
        // makes the fifth check.
        emit qGuiApp->applicationStateChanged(Qt::ApplicationHidden);
        emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(manifiestos(), 5);
        b.act->empezar(&ventana); // starting twice does not double the checks
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(manifiestos(), 5);
    }

    void laCarpetaDeTrabajoEsNuevaPrivadaYNoSigueEnlaces()
    {
        QTemporaryDir temporal;
        QTemporaryDir ajena;
        // A marker in a folder that is not the updater's. If clearing old work folders followed a
        // link into it, this file would be gone at the end.
        QFile dentro(ajena.filePath(QStringLiteral("no-tocar")));
        QVERIFY(dentro.open(QIODevice::WriteOnly));
        dentro.close();
        // Someone else's link with the work folders' name must neither be used nor followed.
        QVERIFY(QFile::link(ajena.path(), temporal.filePath(QStringLiteral("actualizacion-velocara-trampa"))));
        // One link has the prefix plus a suffix and the other the bare name, so both forms of a
        // name already taken are covered.
        QVERIFY(QFile::link(ajena.path(), temporal.filePath(QStringLiteral("actualizacion-velocara"))));

        const QString primera = ActualizacionApp::crearCarpetaDeTrabajo(temporal.path());
        QVERIFY(!primera.isEmpty());
        // Leaves a file in the first folder, so clearing it has to work on a folder that is not
        // empty. The temporary QFile closes at the end of the statement.
        QFile(QDir(primera).filePath(QStringLiteral("actualizacion.log"))).open(QIODevice::WriteOnly);
        // The second call does two jobs: it makes a fresh folder with another name and removes the
        // one from the first call.
        const QString segunda = ActualizacionApp::crearCarpetaDeTrabajo(temporal.path());
        QVERIFY(!segunda.isEmpty());
        QVERIFY(primera != segunda);
        for (const QString &c : {primera, segunda}) {
            const QFileInfo info(c);
            QCOMPARE(info.absolutePath(), QFileInfo(temporal.path()).absoluteFilePath());
            QVERIFY(info.fileName().startsWith(QLatin1String("actualizacion-velocara-")));
            QVERIFY(!info.isSymLink());
        }
        // Private to the owner, writable and empty, so nothing in it was put there by someone else
        // before the download.
        QCOMPARE(QFileInfo(segunda).permissions() & kAjenos, QFileDevice::Permissions());
        QVERIFY(QFileInfo(segunda).permissions() & QFileDevice::WriteOwner);
        QVERIFY(QDir(segunda).isEmpty());
        QVERIFY(!QFileInfo::exists(primera)); // an earlier installation's folder is cleared
        QVERIFY(QFileInfo::exists(ajena.filePath(QStringLiteral("no-tocar"))));
    }

    void soloUnaCarpetaDeProgramaEscribibleSePuedeReemplazar()
    {
        QTemporaryDir raiz;
        const QString programa = raiz.filePath(QStringLiteral("velocara inventario"));
        QVERIFY(QDir().mkpath(programa));
        // Being writable is not enough. The BUILD file marks an installed program, and without it
        // a folder that holds something else could be replaced.
        QVERIFY(!ActualizacionApp::puedeActualizarse(programa)); // no BUILD: not an installed program folder
        QFile build(QDir(programa).filePath(QStringLiteral("BUILD")));
        QVERIFY(build.open(QIODevice::WriteOnly));
        build.write("57\n");
        build.close();
        QVERIFY(ActualizacionApp::puedeActualizarse(programa));
        // A relative path depends on the current directory, so it is refused even though its name
        // matches the folder just accepted.
        QVERIFY(!ActualizacionApp::puedeActualizarse(QStringLiteral("velocara inventario"))); // relative
        QVERIFY(QFile::link(programa, raiz.filePath(QStringLiteral("enlace"))));
        // The link leads to the very folder accepted above, so the refusal is due to the link
        // itself.
        QVERIFY(!ActualizacionApp::puedeActualizarse(raiz.filePath(QStringLiteral("enlace"))));
    }

    void esDireccionSegura_data()
    {
        QTest::addColumn<QString>("direccion");
        QTest::addColumn<bool>("segura");
        QTest::newRow("https") << "https://descargas.example/v.zip" << true;
        // QUrl lowercases the scheme as it parses, so capitals make no difference.
        QTest::newRow("HTTPS") << "HTTPS://descargas.example/v.zip" << true;
        QTest::newRow("http loopback") << "http://127.0.0.1:8080/v.zip" << true;
        QTest::newRow("http localhost") << "http://localhost/v.zip" << true;
        QTest::newRow("http ipv6 loopback") << "http://[::1]/v.zip" << true;
        QTest::newRow("http externo") << "http://descargas.example/v.zip" << false;
        QTest::newRow("http red local") << "http://192.168.0.10/v.zip" << false;
        QTest::newRow("https sin host") << "https:///v.zip" << false;
        QTest::newRow("archivo") << "file:///tmp/v.zip" << false;
    }
    void esDireccionSegura()
    {
        QFETCH(QString, direccion);
        QFETCH(bool, segura);
        QCOMPARE(ActualizacionApp::esDireccionSegura(QUrl(direccion)), segura);
    }

    // The prompt, the download panel and the failure alert in a real window.
    void laVentanaMuestraAvisoPanelYError()
    {
        // Set before any QML is loaded, so that a binding error or another warning fails the case
        // instead of just being printed.
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        QTemporaryDir carpeta;
        BancoDePruebas red;
        // Credentials are kept in memory and the companion file in a temporary folder, so the case
        // does not touch the user's own keychain.
        ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                      carpeta.filePath(QStringLiteral("c.json")))};
        Aplicacion aplicacion(repo, red.monitor, *red.cliente);
        // The application instance is put in place before the engine loads the VelocaraInventario
        // module.
        Aplicacion::establecerInstancia(&aplicacion);
        Banco b;
        // With a launch that fails, the first download ends in the alert, which is the third thing
        // this case needs to see.
        b.plataforma->lanzaBien = false;

        // Declared after the bench and before raiz: the window is destroyed first, then the
        // engine, and last the updater that the QML refers to.
        QQmlEngine motor;
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent componente(&motor);
        componente.setData(R"(
            import QtQuick
            import QtQuick.Controls
            import VelocaraInventario
            ApplicationWindow {
                id: w
                width: 900; height: 640; visible: true
                required property ActualizacionApp prueba
                AvisosActualizacion { anchors.fill: parent; act: w.prueba }
            })",
                           QUrl(QStringLiteral("qrc:/prueba/Ventana.qml")));
        // "prueba" is a required property, so it must be given at creation; setting it afterwards
        // would make the creation fail.
        std::unique_ptr<QObject> raiz(componente.createWithInitialProperties({{"prueba", QVariant::fromValue(b.act.get())}}));
        QVERIFY2(raiz, qPrintable(componente.errorString()));
        auto *ventana = qobject_cast<QQuickWindow *>(raiz.get());
        QVERIFY(QTest::qWaitForWindowExposed(ventana));
        // Finds an object by its objectName. The result is null when there is none, so the three
        // popups are checked before use.
        const auto buscar = [&raiz](const char *nombre) { return raiz->findChild<QObject *>(QLatin1String(nombre)); };
        QObject *aviso = buscar("avisoVersionNueva");
        QObject *panel = buscar("panelDescarga");
        QObject *error = buscar("errorActualizacion");
        QVERIFY(aviso && panel && error);
        QVERIFY(!aviso->property("visible").toBool());

        b.publicar(58);
        // A delay of 400 ms keeps the download going long enough for the panel to be seen before
        // the alert takes its place.
        b.servirZip(bytesDePrueba(1000001), 200, /*demoraMs=*/400);
        b.comprobar();
        // "opened" turns true once the popup is fully open, while "visible" is already true during
        // its transition. Waiting for it avoids acting on a prompt that is still moving.
        QTRY_VERIFY(aviso->property("opened").toBool());
        QCOMPARE(aviso->property("title").toString(), "Hay una versión nueva");
        QCOMPARE(buscar("mensajeVersionNueva")->property("text").toString(),
                 "Ya está disponible la compilación 58 de velocara. Se descargará para que la abras.");

        // "Ahora no" closes it and remembers the build.
        QMetaObject::invokeMethod(buscar("botonAhoraNo"), "clicked");
        QTRY_VERIFY(!aviso->property("visible").toBool());
        QCOMPARE(b.act->descartada(), 58);

        // "Actualizar" from a new prompt: the panel covers the window while it downloads.
        b.publicar(59);
        b.comprobar();
        QTRY_VERIFY(aviso->property("opened").toBool());
        QMetaObject::invokeMethod(buscar("botonActualizar"), "clicked");
        QTRY_VERIFY(panel->property("visible").toBool());
        QVERIFY(!aviso->property("visible").toBool());
        // Nothing but Escape closes it (which cancels the download, below).
        QCOMPARE(panel->property("closePolicy").toInt(), 0x10); // Popup.CloseOnEscape

        // The script cannot start: the alert shows the text as it is.
        QTRY_VERIFY(error->property("opened").toBool());
        QVERIFY(!panel->property("visible").toBool());
        QCOMPARE(error->property("title").toString(), "No se pudo actualizar");
        QCOMPARE(buscar("mensajeErrorActualizacion")->property("text").toString(),
                 "No se pudo actualizar sola: No se pudo iniciar la instalación." + kSufijoManual);
        QMetaObject::invokeMethod(buscar("botonEntendido"), "clicked");
        QTRY_VERIFY(!b.act->hayError());
        QTRY_VERIFY(!error->property("visible").toBool());

        // A download that does not move: the panel's "Cancelar", clicked, closes it.
        RespuestaPrueba colgada;
        colgada.colgar = true;
        b.servidor.cuando("GET", QStringLiteral("/descargas/v58.zip"), colgada);
        // Called directly, without a new check: the failed attempt did not clear build 59 from
        // disponible().
        b.act->actualizar();
        QTRY_VERIFY(panel->property("opened").toBool());
        auto *cancelar = qobject_cast<QQuickItem *>(buscar("botonCancelarDescarga"));
        QVERIFY(cancelar && cancelar->isVisible());
        // A mouse event needs window coordinates, so the button's centre is mapped to the scene. A
        // real click also proves that nothing lies over the button, which invoking "clicked" would
        // not.
        const QPointF centro = cancelar->mapToScene(QPointF(cancelar->width() / 2, cancelar->height() / 2));
        QTest::mouseClick(ventana, Qt::LeftButton, {}, centro.toPoint());
        QTRY_VERIFY(!panel->property("visible").toBool());
        QVERIFY(!b.act->instalando());
        QVERIFY(!error->property("visible").toBool());
        QCOMPARE(b.plataforma->terminaciones, 0);

        // By keyboard: the panel takes the focus as it opens, and Escape
        // cancels the download as "Cancelar" does.
        b.act->actualizar();
        QTRY_VERIFY(panel->property("opened").toBool());
        auto *panelItem = panel->property("contentItem").value<QQuickItem *>();
        QVERIFY(panelItem && ventana->activeFocusItem());
        // The focus may rest on the popup's own item, which is the parent of contentItem, or on
        // something inside the content. Without it Escape would not reach the panel.
        QVERIFY(ventana->activeFocusItem() == panelItem->parentItem() || panelItem->isAncestorOf(ventana->activeFocusItem()));
        QTest::keyClick(ventana, Qt::Key_Escape);
        QTRY_VERIFY(!panel->property("visible").toBool());
        // Closing the panel with Escape must also end the download behind it. The lines below
        // check that it counts as a cancel: no error, no alert, no termination and no work folder
        // left.
        QTRY_VERIFY(!b.act->instalando());
        QVERIFY(!b.act->hayError());
        QVERIFY(!error->property("visible").toBool());
        QCOMPARE(b.plataforma->terminaciones, 0);
        QVERIFY(b.carpetasDeTrabajo().isEmpty());
    }
};

VELOCARA_TEST_MAIN(TestActualizacion)

} // namespace tst_actualizacion

#include "tst_actualizacion.moc"
