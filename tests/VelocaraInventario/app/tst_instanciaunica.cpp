#include "ApoyoPruebas.h"
#include "AtajosCoordinator.h"
#include "InstanciaUnica.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <QProcess>

#include <sys/resource.h>
#include <sys/stat.h>

#include <cstdio>
#include <memory>
#include <vector>

namespace {
// What a raw peer got back, and whether the instance closed on it.
struct Respuesta
{
    QByteArray datos;
    bool cerrada = false;
};

// Sends bytes as a foreign peer would, then waits for the running instance
// to close the connection (or for `esperaMs`).
Respuesta enviarCrudo(const QString &ruta, const QByteArray &datos, bool cerrarAlEnviar = false,
                      int esperaMs = 3000)
{
    Respuesta r;
    QLocalSocket socket;
    QObject::connect(&socket, &QLocalSocket::readyRead, &socket, [&] { r.datos += socket.readAll(); });
    socket.connectToServer(ruta);
    if (!socket.waitForConnected(1000))
        return {};
    socket.write(datos);
    socket.flush();
    if (cerrarAlEnviar) {
        socket.disconnectFromServer();
        QTest::qWait(200); // the instance reads what was sent before the close
        r.cerrada = true;
        return r;
    }
    r.cerrada = QTest::qWaitFor([&socket] { return socket.state() == QLocalSocket::UnconnectedState; }, esperaMs);
    return r;
}
constexpr const char *kPrimariaLimitada = "VELOCARA_PRIMARIA_LIMITADA";
constexpr rlim_t kDescriptoresDelHijo = 64;

// The child process of the flood test: the running instance under a small
// limit of open files. Prints "listo" once it listens and every URL it takes.
int primariaLimitada(int argc, char **argv)
{
    const rlimit limite{kDescriptoresDelHijo, kDescriptoresDelHijo};
    if (setrlimit(RLIMIT_NOFILE, &limite) != 0)
        return 3;
    QCoreApplication app(argc, argv);
    InstanciaUnica instancia(QStringLiteral("prueba-inundacion"), qEnvironmentVariable(kPrimariaLimitada));
    if (!instancia.iniciar())
        return 4;
    QObject::connect(&instancia, &InstanciaUnica::urlRecibida, &app, [&app](const QString &url) {
        std::printf("url %s\n", qPrintable(url));
        std::fflush(stdout);
        if (url.endsWith(QLatin1String("/fin")))
            app.quit();
    });
    std::puts("listo");
    std::fflush(stdout);
    return app.exec();
}
} // namespace

class TestInstanciaUnica : public QObject
{
    Q_OBJECT
private slots:
    void init()
    {
        QVERIFY(m_carpeta.isValid());
    }

    void laSegundaEntregaSusUrlsALaPrimera()
    {
        InstanciaUnica primera(QStringLiteral("prueba-entrega"), m_carpeta.path());
        InstanciaUnica segunda(QStringLiteral("prueba-entrega"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        QVERIFY(primera.esPrimaria());
        QVERIFY(!segunda.iniciar());
        QVERIFY(!segunda.esPrimaria());

        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        QSignalSpy mostrar(&primera, &InstanciaUnica::mostrarPedido);
        // The text travels as given: letter case and non-ASCII are the receiver's to judge.
        const QStringList enviadas{QStringLiteral("velocarainventario://PORVIN"),
                                   QStringLiteral("velocarainventario://manual/?marca=Peugeot&versión=1"),
                                   QStringLiteral("velocarainventario://porvin")};
        QVERIFY(segunda.entregar(enviadas));
        QCOMPARE(urls.size(), 3);
        for (int i = 0; i < 3; ++i)
            QCOMPARE(urls.at(i).at(0).toString(), enviadas.at(i));
        QCOMPARE(mostrar.size(), 0);

        // A launch without a URL only asks the running window to show itself.
        QVERIFY(segunda.entregar({}));
        QCOMPARE(mostrar.size(), 1);
        QCOMPARE(urls.size(), 3);
    }

    // The running instance's own URLs and those of later launches reach the
    // home navigation path, judged there on their text.
    void lasUrlsLleganAlCaminoDeNavegacion()
    {
        InstanciaUnica primera(QStringLiteral("prueba-camino"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        AtajosCoordinator atajos;
        const QStringList argumentos{QStringLiteral("/usr/bin/velocarainventario"),
                                     QStringLiteral("--reverse"), QStringLiteral("velocarainventario://manual"),
                                     QStringLiteral("https://porvin")};
        QCOMPARE(InstanciaUnica::urlsDeArgumentos(argumentos),
                 (QStringList{"velocarainventario://manual", "https://porvin"}));
        dirigirUrls(primera, atajos, InstanciaUnica::urlsDeArgumentos(argumentos));
        QCOMPARE(atajos.path(), QList<AtajoDestino>{AtajoDestino::manual()});

        InstanciaUnica segunda(QStringLiteral("prueba-camino"), m_carpeta.path());
        QVERIFY(!segunda.iniciar());
        QVERIFY(segunda.entregar({QStringLiteral("velocarainventario://porvin"),
                                  QStringLiteral("velocarainventario://PORVIN")}));
        QCOMPARE(atajos.path(), (QList<AtajoDestino>{AtajoDestino::manual(), AtajoDestino::porVin()}));
    }

    void unTextoQueNoViajaSeDejaFuera()
    {
        InstanciaUnica primera(QStringLiteral("prueba-fuera"), m_carpeta.path());
        InstanciaUnica segunda(QStringLiteral("prueba-fuera"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        const QString larga = QStringLiteral("velocarainventario://porvin?") + QString(5000, u'a');
        QVERIFY(segunda.entregar({larga, QStringLiteral("velocarainventario://por\nvin"),
                                  QStringLiteral("velocarainventario://manual")}));
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls.first().first().toString(), "velocarainventario://manual");
    }

    // A folder where no lock can be made does not keep the program from starting.
    void sinCarpetaUsableSeArrancaSolo()
    {
        InstanciaUnica sola(QStringLiteral("prueba-sola"), m_carpeta.filePath(QStringLiteral("no/existe")));
        QVERIFY(sola.iniciar());
        QVERIFY(sola.esPrimaria());
    }

    void sinInstanciaQueEscucheNoSeEntregaNada()
    {
        InstanciaUnica sola(QStringLiteral("prueba-nadie"), m_carpeta.path());
        QVERIFY(!sola.entregar({QStringLiteral("velocarainventario://porvin")}, 300));
    }

    void elSocketSoloLoAbreElUsuario()
    {
        InstanciaUnica primera(QStringLiteral("prueba-permisos"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        struct stat datos{};
        QCOMPARE(::lstat(QFile::encodeName(primera.rutaSocket()).constData(), &datos), 0);
        QVERIFY(S_ISSOCK(datos.st_mode));
        QCOMPARE(datos.st_mode & 0077, 0u);
        QCOMPARE(datos.st_uid, ::geteuid());
    }

    void nombresDistintosNoSeEstorban()
    {
        InstanciaUnica uno(QStringLiteral("prueba-uno"), m_carpeta.path());
        InstanciaUnica dos(QStringLiteral("prueba-dos"), m_carpeta.path());
        QVERIFY(uno.iniciar());
        QVERIFY(dos.iniciar());
        QSignalSpy aUno(&uno, &InstanciaUnica::urlRecibida);
        QSignalSpy aDos(&dos, &InstanciaUnica::urlRecibida);
        InstanciaUnica otraDeDos(QStringLiteral("prueba-dos"), m_carpeta.path());
        QVERIFY(!otraDeDos.iniciar());
        QVERIFY(otraDeDos.entregar({QStringLiteral("velocarainventario://poranuncio")}));
        QCOMPARE(aDos.size(), 1);
        QCOMPARE(aUno.size(), 0);
    }

    // When the running instance ends, the next launch takes its place, even
    // over a socket file left behind.
    void alTerminarLaPrimeraOtraTomaSuLugar()
    {
        const QString nombre = QStringLiteral("prueba-relevo");
        {
            InstanciaUnica primera(nombre, m_carpeta.path());
            QVERIFY(primera.iniciar());
        }
        QFile sobrante(m_carpeta.filePath(nombre));
        QVERIFY(sobrante.open(QIODevice::WriteOnly));
        sobrante.close();

        InstanciaUnica relevo(nombre, m_carpeta.path());
        QVERIFY(relevo.iniciar());
        QSignalSpy urls(&relevo, &InstanciaUnica::urlRecibida);
        InstanciaUnica tercera(nombre, m_carpeta.path());
        QVERIFY(!tercera.iniciar());
        QVERIFY(tercera.entregar({QStringLiteral("velocarainventario://porvin")}));
        QCOMPARE(urls.size(), 1);
    }

    // Only one well-formed short line is taken; anything else gets no answer,
    // is closed, and leaves the running instance as it was.
    void losMensajesMalFormadosSeIgnoran_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::addColumn<bool>("cerrarAlEnviar");
        const QByteArray url = "velocarainventario://porvin";
        QTest::newRow("demasiado largo") << "abrir " + url + "?" + QByteArray(5000, 'a') + "\n" << false;
        QTest::newRow("largo sin fin de línea") << QByteArray(5000, 'a') << false;
        QTest::newRow("cortado antes del fin de línea") << "abrir " + url << true;
        QTest::newRow("dos líneas") << "abrir " + url + "\nabrir velocarainventario://manual\n" << false;
        QTest::newRow("algo tras el fin de línea") << "abrir " + url + "\nx" << false;
        QTest::newRow("palabra desconocida") << QByteArray("borrar todo\n") << false;
        QTest::newRow("abrir sin url") << QByteArray("abrir \n") << false;
        QTest::newRow("abrir sin espacio") << "abrir" + url + "\n" << false;
        QTest::newRow("mostrar con más") << QByteArray("mostrar ya\n") << false;
        QTest::newRow("mayúsculas") << "ABRIR " + url + "\n" << false;
        QTest::newRow("línea vacía") << QByteArray("\n") << false;
        QTest::newRow("UTF-8 inválido") << "abrir " + url + "\xff\xfe\n" << false;
        QTest::newRow("tabulador") << QByteArray("abrir velocarainventario://por\tvin\n") << false;
        QTest::newRow("retorno de carro") << "abrir " + url + "\r\n" << false;
        QTest::newRow("NUL") << QByteArray("abrir velocarainventario://por\0vin\n", 36) << false;
    }
    void losMensajesMalFormadosSeIgnoran()
    {
        QFETCH(QByteArray, datos);
        QFETCH(bool, cerrarAlEnviar);
        InstanciaUnica primera(QStringLiteral("prueba-basura"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        QSignalSpy mostrar(&primera, &InstanciaUnica::mostrarPedido);

        const Respuesta r = enviarCrudo(primera.rutaSocket(), datos, cerrarAlEnviar);
        QVERIFY(r.cerrada);
        QCOMPARE(r.datos, QByteArray());
        QCOMPARE(urls.size(), 0);
        QCOMPARE(mostrar.size(), 0);

        // Still listening, and still taking good messages.
        InstanciaUnica segunda(QStringLiteral("prueba-basura"), m_carpeta.path());
        QVERIFY(segunda.entregar({QStringLiteral("velocarainventario://manual")}));
        QCOMPARE(urls.size(), 1);
    }

    void elLimiteEsDeUnMensajeCorto()
    {
        InstanciaUnica primera(QStringLiteral("prueba-limite"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        const QByteArray inicio = "abrir velocarainventario://porvin?q=";
        const QByteArray justo = inicio + QByteArray(InstanciaUnica::kMaximoBytes - inicio.size() - 1, 'a') + "\n";
        QCOMPARE(justo.size(), InstanciaUnica::kMaximoBytes);
        QCOMPARE(enviarCrudo(primera.rutaSocket(), justo).datos, QByteArray("ok\n"));
        QCOMPARE(urls.size(), 1);
        QCOMPARE(urls.first().first().toString().size(), InstanciaUnica::kMaximoBytes - 7);

        const QByteArray largo = inicio + QByteArray(InstanciaUnica::kMaximoBytes - inicio.size(), 'a') + "\n";
        const Respuesta r = enviarCrudo(primera.rutaSocket(), largo);
        QVERIFY(r.cerrada);
        QCOMPARE(r.datos, QByteArray());
        QCOMPARE(urls.size(), 1);
    }

    // A peer that connects and goes quiet does not hold the instance.
    void unPeerCalladoSeCierra()
    {
        InstanciaUnica primera(QStringLiteral("prueba-callado"), m_carpeta.path());
        primera.setPlazoLecturaMs(200);
        QVERIFY(primera.iniciar());
        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        const Respuesta r = enviarCrudo(primera.rutaSocket(), "abrir velocarainventario://porvin", false, 3000);
        QVERIFY(r.cerrada);
        QCOMPARE(urls.size(), 0);
    }

    // Beyond its limit of peers the instance drops the oldest, so a new
    // launch always gets through.
    void losParesTienenUnLimite()
    {
        InstanciaUnica primera(QStringLiteral("prueba-limite"), m_carpeta.path(), nullptr, 3);
        QVERIFY(primera.iniciar());
        std::vector<std::unique_ptr<QLocalSocket>> callados;
        for (int i = 0; i < 12; ++i) {
            callados.push_back(std::make_unique<QLocalSocket>());
            callados.back()->connectToServer(primera.rutaSocket());
            QVERIFY(callados.back()->waitForConnected(2000));
        }
        QTRY_COMPARE(primera.paresActivos(), 3);
        // The first ones were closed by the instance to make room.
        QTRY_VERIFY(callados.front()->state() == QLocalSocket::UnconnectedState);

        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        InstanciaUnica segunda(QStringLiteral("prueba-limite"), m_carpeta.path());
        QVERIFY(segunda.entregar({QStringLiteral("velocarainventario://manual")}));
        QCOMPARE(urls.size(), 1);
        QVERIFY(primera.paresActivos() <= 3);
    }

    // A socket file removed from under the running instance is made again.
    void sinSuSocketVuelveAEscuchar()
    {
        InstanciaUnica primera(QStringLiteral("prueba-reescucha"), m_carpeta.path());
        QVERIFY(primera.iniciar());
        QVERIFY(QFile::remove(primera.rutaSocket()));
        QSignalSpy urls(&primera, &InstanciaUnica::urlRecibida);
        InstanciaUnica segunda(QStringLiteral("prueba-reescucha"), m_carpeta.path());
        // A later launch retries while it waits, and finds the instance again.
        QVERIFY(segunda.entregar({QStringLiteral("velocarainventario://porvin")}, 10000));
        QCOMPARE(urls.size(), 1);
    }

    // Hundreds of idle connections against an instance that may open only a
    // few files: it keeps listening, and a later launch still hands its URL over.
    void unaInundacionNoCierraElSocket()
    {
        rlimit propio{};
        QVERIFY(getrlimit(RLIMIT_NOFILE, &propio) == 0);
        const rlim_t necesarios = 400;
        if (propio.rlim_cur < necesarios && propio.rlim_max >= necesarios) {
            propio.rlim_cur = necesarios;
            QVERIFY(setrlimit(RLIMIT_NOFILE, &propio) == 0);
        }
        if (propio.rlim_cur < necesarios)
            QSKIP("Este proceso no puede abrir suficientes archivos para la prueba.");

        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kPrimariaLimitada), m_carpeta.path());
        hijo.setProcessEnvironment(entorno);
        hijo.setProcessChannelMode(QProcess::SeparateChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {});
        QByteArray salida;
        QVERIFY(QTest::qWaitFor([&] {
            salida += hijo.readAllStandardOutput();
            return salida.contains("listo\n") || hijo.state() == QProcess::NotRunning;
        }, 30000));
        QVERIFY2(salida.contains("listo\n"), hijo.readAllStandardError().constData());
        const QString ruta = QDir(m_carpeta.path()).filePath(QStringLiteral("prueba-inundacion"));

        // More connections than the child can hold files, plus a full backlog.
        std::vector<std::unique_ptr<QLocalSocket>> callados;
        int conectados = 0;
        for (int intento = 0; conectados < 150 && intento < 3000; ++intento) {
            auto socket = std::make_unique<QLocalSocket>();
            socket->connectToServer(ruta);
            if (socket->waitForConnected(1000)) {
                ++conectados;
                callados.push_back(std::move(socket));
            } else {
                QTest::qWait(5); // the backlog is full: let the child accept
            }
        }
        QCOMPARE(conectados, 150);

        InstanciaUnica tardia(QStringLiteral("prueba-inundacion"), m_carpeta.path());
        QVERIFY(tardia.entregar({QStringLiteral("velocarainventario://manual")}, 10000));
        // The child ends as soon as it takes this one, maybe before its answer leaves.
        tardia.entregar({QStringLiteral("velocarainventario://fin")}, 10000);
        QVERIFY(hijo.state() == QProcess::NotRunning || hijo.waitForFinished(30000));
        salida += hijo.readAllStandardOutput();
        QVERIFY2(salida.contains("url velocarainventario://manual\nurl velocarainventario://fin\n"),
                 salida.constData());
        QCOMPARE(hijo.exitCode(), 0);
    }

    void elNombreDependeDeLaAplicacionYDelUsuario()
    {
        const QString nombre = InstanciaUnica::nombrePorDefecto();
        QCOMPARE(nombre, QStringLiteral("mx.velocara.inventario.") + QString::number(::geteuid()));
        // The runtime folder of the test's private home: only its user can enter it.
        const QString carpeta = InstanciaUnica::carpetaPorDefecto();
        QCOMPARE(carpeta, qEnvironmentVariable("XDG_RUNTIME_DIR"));
        QCOMPARE(QFile::permissions(carpeta) & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup
                                                | QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                 QFile::Permissions());
    }

private:
    QTemporaryDir m_carpeta;
};

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsSet(kPrimariaLimitada))
        return primariaLimitada(argc, argv);
    prepararHogarDePrueba();
    QGuiApplication app(argc, argv);
    TestInstanciaUnica prueba;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&prueba, argc, argv);
}
#include "tst_instanciaunica.moc"
