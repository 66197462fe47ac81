// How a chosen photo file is read: only regular files and pipes, never more
// than the cap, and a reading that can be given up. What a file holds never
// ends the program, and a reading that never ends does not keep it from
// ending.

#include "ApoyoPruebas.h"
#include "FotosDePrueba.h"
#include "LecturaAcotada.h"
#include "fotos/CompresionFotos.h"

#include <QBuffer>
#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QTimer>

#include <cstdio>
#include <fcntl.h>
#include <future>
#include <sys/stat.h>
#include <unistd.h>

namespace tst_lecturafotos {

namespace {

using lectura::Falla;
using namespace fotos_prueba;

// Set in the child process of `salirConUnaLecturaQueNoTermina`: the pipe it reads.
constexpr const char *kHijoTuberia = "VELOCARA_LECTURA_HIJO_TUBERIA";

QString u(const char *t)
{
    return QString::fromUtf8(t);
}

bool escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write(datos) == datos.size();
}

// A file of `tamano` bytes that takes no room on disk (a hole).
bool archivoHueco(const QString &ruta, qint64 tamano)
{
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.resize(tamano);
}

// The child: reads a pipe no one writes and a link to /dev/zero, and quits
// while the reading goes on, as Ctrl+Q does. Prints "leyendo" once it reads.
int hijoQueSale(QCoreApplication &app)
{
    const QString tuberia = qEnvironmentVariable(kHijoTuberia);
    const QList<QUrl> archivos{QUrl::fromLocalFile(tuberia),
                               QUrl::fromLocalFile(tuberia + QStringLiteral(".cero.jpg"))};
    auto leer = [&]() -> QCoro::Task<void> {
        co_await compresion::leerArchivosEnSegundoPlano(archivos, [&](int hechas, int) {
            if (hechas == 0) {
                std::puts("leyendo");
                std::fflush(stdout);
                QTimer::singleShot(0, &app, &QCoreApplication::quit);
            }
        });
    };
    QTimer::singleShot(0, &app, [&] { leer(); });
    return app.exec();
}

} // namespace

class TestLecturaFotos : public QObject
{
    Q_OBJECT
private slots:
    // What is read and what is refused before a byte of it is read.
    void soloArchivosComunesYHastaElTope_data()
    {
        QTest::addColumn<QString>("cual");
        QTest::addColumn<int>("falla");
        QTest::addColumn<int>("bytes");
        QTest::newRow("un archivo común") << u("comun") << int(Falla::ninguna) << 100;
        QTest::newRow("justo en el tope") << u("tope") << int(Falla::ninguna) << 1000;
        QTest::newRow("un byte más que el tope") << u("pasado") << int(Falla::demasiadoGrande) << 0;
        QTest::newRow("un enlace a /dev/zero") << u("cero") << int(Falla::noEsArchivo) << 0;
        QTest::newRow("un enlace a /dev/null") << u("nulo") << int(Falla::noEsArchivo) << 0;
        QTest::newRow("una carpeta") << u("carpeta") << int(Falla::noEsArchivo) << 0;
        QTest::newRow("uno que no está") << u("falta") << int(Falla::noEsArchivo) << 0;
        QTest::newRow("sin permiso de lectura") << u("cerrado") << int(Falla::ilegible) << 0;
    }
    void soloArchivosComunesYHastaElTope()
    {
        QFETCH(QString, cual);
        QFETCH(int, falla);
        QFETCH(int, bytes);
        QTemporaryDir dir;
        const QString ruta = dir.filePath(cual + u(".jpg"));
        if (cual == u("comun"))
            QVERIFY(escribir(ruta, QByteArray(100, 'a')));
        else if (cual == u("tope"))
            QVERIFY(escribir(ruta, QByteArray(1000, 'b')));
        else if (cual == u("pasado"))
            QVERIFY(escribir(ruta, QByteArray(1001, 'c')));
        else if (cual == u("cero"))
            QVERIFY(QFile::link(u("/dev/zero"), ruta));
        else if (cual == u("nulo"))
            QVERIFY(QFile::link(u("/dev/null"), ruta));
        else if (cual == u("carpeta"))
            QVERIFY(QDir().mkpath(ruta));
        else if (cual == u("cerrado")) {
            if (::geteuid() == 0)
                QSKIP("Quien corre la prueba lo lee todo.");
            QVERIFY(escribir(ruta, QByteArray(10, 'd')));
            QVERIFY(QFile::setPermissions(ruta, QFileDevice::WriteOwner));
        }
        const lectura::Bytes leido = lectura::leer(ruta, {}, 1000);
        QCOMPARE(int(leido.falla), falla);
        QCOMPARE(int(leido.datos.size()), bytes);
    }

    // A pipe is read as what its writer sends until it closes; one no one
    // writes is waited on only until its reading is given up.
    void unaTuberiaSeEsperaHastaQueSeDeja()
    {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(u("tuberia.png"));
        QVERIFY(::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0);

        auto escrita = std::async(std::launch::async, [ruta] { return lectura::leer(ruta); });
        const int fd = escritorDeTuberia(ruta);
        QVERIFY(fd >= 0);
        const QByteArray datos = pngDeAncho(42);
        QCOMPARE(::write(fd, datos.constData(), size_t(datos.size())), ssize_t(datos.size()));
        ::close(fd);
        const lectura::Bytes leido = escrita.get();
        QCOMPARE(int(leido.falla), int(Falla::ninguna));
        QCOMPARE(leido.datos, datos);

        // Its writer sends nothing: the reader waits, and gives up when told.
        const lectura::Abandono abandono;
        auto sola = std::async(std::launch::async, [ruta, abandono] { return lectura::leer(ruta, abandono); });
        const int callado = escritorDeTuberia(ruta);
        QVERIFY(callado >= 0);
        QCOMPARE(sola.wait_for(std::chrono::milliseconds(0)), std::future_status::timeout);
        abandono.abandonar();
        QCOMPARE(int(sola.get().falla), int(Falla::abandonada));
        ::close(callado);
    }

    // What no file can do: end the program. A device, a file past the cap
    // (a hole: it takes no room) and a file that is no picture are each
    // named, with why, beside the picture that was read.
    void nadaQueTengaUnArchivoTerminaElPrograma()
    {
        QTemporaryDir dir;
        const QString buena = dir.filePath(u("frente.png")), cero = dir.filePath(u("cero.jpg")),
                      enorme = dir.filePath(u("enorme.jpg")), texto = dir.filePath(u("nota.jpg")),
                      nulo = dir.filePath(u("nulo.jpg"));
        QVERIFY(escribir(buena, pngDeAncho(41)));
        QVERIFY(QFile::link(u("/dev/zero"), cero));
        QVERIFY(QFile::link(u("/dev/null"), nulo));
        QVERIFY(archivoHueco(enorme, lectura::kTopeBytes + 1));
        QVERIFY(escribir(texto, "no soy una foto"));
        const QList<QUrl> urls{QUrl::fromLocalFile(buena), QUrl::fromLocalFile(cero), QUrl::fromLocalFile(enorme),
                               QUrl::fromLocalFile(texto), QUrl::fromLocalFile(nulo)};
        const QString aviso = u("No se pudo leer «nota.jpg»: no es una imagen o está dañada. "
                                "No se pudieron leer «cero.jpg» y «nulo.jpg»: no son archivos de imagen. "
                                "No se pudo leer «enorme.jpg»: pasa de 64 MB.");

        const compresion::ArchivosLeidos aqui = compresion::leerArchivos(urls);
        QCOMPARE(aqui.imagenes.size(), 1);
        QCOMPARE(aqui.imagenes.constFirst().width(), 41);
        QCOMPARE(compresion::avisoDe(aqui), aviso);

        std::optional<compresion::ArchivosLeidos> aparte;
        auto tarea = [&]() -> QCoro::Task<void> { aparte = co_await compresion::leerArchivosEnSegundoPlano(urls); };
        tarea();
        QVERIFY(QTest::qWaitFor([&] { return aparte.has_value(); }, 20000));
        QCOMPARE(aparte->imagenes.size(), 1);
        QCOMPARE(compresion::avisoDe(*aparte), aviso);
        QVERIFY(!aparte->abandonada);
    }

    // A reading given up while it waits on a pipe ends at once, nothing of it
    // is taken (not even the file after it, read meanwhile), and the photo
    // threads are free again.
    void unaLecturaAbandonadaTermina()
    {
        QTemporaryDir dir;
        const QString tuberia = dir.filePath(u("a.png")), buena = dir.filePath(u("b.png"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        QVERIFY(escribir(buena, pngDeAncho(43)));
        const lectura::Abandono abandono;
        std::optional<compresion::ArchivosLeidos> leidos;
        QList<int> avances;
        const QList<QUrl> urls{QUrl::fromLocalFile(tuberia), QUrl::fromLocalFile(buena)};
        auto tarea = [&]() -> QCoro::Task<void> {
            leidos = co_await compresion::leerArchivosEnSegundoPlano(
                urls, [&](int hechas, int) { avances.append(hechas); }, abandono);
        };
        tarea();
        QCOMPARE(avances, QList<int>{0});
        // Its reader holds the pipe and waits on it (its writer sends nothing).
        const int fd = escritorDeTuberia(tuberia);
        QVERIFY(fd >= 0);
        auto cerrar = qScopeGuard([fd] { ::close(fd); });
        QVERIFY(!leidos.has_value());
        abandono.abandonar();
        QVERIFY(QTest::qWaitFor([&] { return leidos.has_value(); }, pruebas::kEspera));
        QVERIFY(leidos->abandonada);
        QVERIFY(leidos->imagenes.isEmpty());
        QCOMPARE(avances, QList<int>{0});
        QVERIFY(lectura::hilosFotos()->waitForDone(10000));
        QVERIFY(QThreadPool::globalInstance()->waitForDone(10000));
    }

    // Quitting while a pipe no one writes is being read (and /dev/zero
    // chosen beside it): the program ends, and ends well.
    void salirConUnaLecturaQueNoTermina()
    {
        QTemporaryDir dir;
        const QString tuberia = dir.filePath(u("a.png"));
        QVERIFY(::mkfifo(QFile::encodeName(tuberia).constData(), 0600) == 0);
        QVERIFY(QFile::link(u("/dev/zero"), tuberia + u(".cero.jpg")));
        QProcess hijo;
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QString::fromLatin1(kHijoTuberia), tuberia);
        entorno.insert(u("QT_QPA_PLATFORM"), u("offscreen"));
        hijo.setProcessEnvironment(entorno);
        hijo.start(QCoreApplication::applicationFilePath(), {u("tst_lecturafotos")});
        QVERIFY(hijo.waitForStarted(10000));
        const bool termino = hijo.waitForFinished(30000);
        if (!termino) {
            hijo.kill();
            hijo.waitForFinished(5000);
        }
        const QByteArray salida = hijo.readAllStandardOutput();
        QVERIFY2(salida.contains("leyendo"), salida.constData());
        QVERIFY2(termino, "el programa no terminó mientras leía una tubería");
        QCOMPARE(hijo.exitStatus(), QProcess::NormalExit);
        QCOMPARE(hijo.exitCode(), 0);
    }
};

VELOCARA_REGISTRAR_PRUEBA(TestLecturaFotos, QCoreApplication app(argc, argv);
                          if (qEnvironmentVariableIsSet(kHijoTuberia)) return hijoQueSale(app);)

} // namespace tst_lecturafotos

#include "tst_lecturafotos.moc"
