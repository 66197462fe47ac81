// The real program, started as the user starts it (offscreen, in a fresh
// home, with API_URL at the demo server), reaches its first frame and exits
// cleanly, printing no QML warning on the way, and without having loaded the
// libraries of features the sign-in screen does not use.

#include "ApoyoPruebas.h"
#include "demo/ServidorDemo.h"

#include <QDir>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace tst_primercuadro {

class TestPrimerCuadro : public QObject
{
    Q_OBJECT

private slots:
    void elProgramaLlegaASuPrimerCuadro()
    {
        ServidorDemo demo;
        QVERIFY(demo.escuchar());
        QTemporaryDir casa;
        QVERIFY(casa.isValid());
        QVERIFY(QDir(casa.path()).mkpath(QStringLiteral("run")));
        QFile::setPermissions(casa.filePath(QStringLiteral("run")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        for (const char *nombre : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME",
                                   "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
            entorno.remove(QString::fromLatin1(nombre));
        entorno.insert(QStringLiteral("HOME"), casa.path());
        entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), casa.filePath(QStringLiteral("run")));
        entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        entorno.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        // The program prints "primer-cuadro" after the window's first frame and quits.
        entorno.insert(QStringLiteral("VELOCARA_MEDIR_ARRANQUE"), QStringLiteral("1"));
        entorno.insert(QStringLiteral("API_URL"), demo.base());

        QProcess programa;
        programa.setProcessEnvironment(entorno);
        QSignalSpy terminado(&programa, &QProcess::finished);
        // The program of the build that runs the test (CTest names it), else
        // the one beside the tests' folder.
        const QString ruta = qEnvironmentVariableIsSet("VELOCARA_PROGRAMA")
            ? qEnvironmentVariable("VELOCARA_PROGRAMA")
            : QCoreApplication::applicationDirPath() + QStringLiteral("/../velocarainventario");
        programa.start(ruta, {});
        QVERIFY2(programa.waitForStarted(), qPrintable(programa.errorString()));
        // The demo server answers from this process's event loop while it waits.
        if (!terminado.wait(120000))
            programa.kill();
        const QByteArray salida = programa.readAllStandardOutput();
        const QByteArray errores = programa.readAllStandardError();
        QCOMPARE(programa.exitStatus(), QProcess::NormalExit);
        QCOMPARE(programa.exitCode(), 0);
        QVERIFY2(salida.contains("primer-cuadro"), salida.constData());
        QVERIFY2(!errores.contains("qrc:/"), errores.constData());

        // The camera, printing and PDF libraries, the workshop module with its
        // database libraries wait for the screens that use them; Qt Widgets
        // and Qt Charts are never needed.
        const qsizetype desde = salida.indexOf("bibliotecas ");
        QVERIFY2(desde >= 0, salida.constData());
        const QByteArray cargadas = salida.mid(desde, salida.indexOf('\n', desde) - desde);
        QVERIFY2(cargadas.contains("libvelocara_app.so"), cargadas.constData());
        for (const char *diferida : {"libvelocara_camara.so", "libvelocara_impresion.so", "libQt6Multimedia.so",
                                     "libQt6Pdf.so", "libQt6PrintSupport.so", "libvarteko.so", "libQt6Sql.so",
                                     "libsqlite3.so", "libqsqlite.so", "libQt6Widgets.so", "libQt6Charts.so"})
            QVERIFY2(!cargadas.contains(diferida), diferida);
    }
};

VELOCARA_TEST_MAIN(TestPrimerCuadro)

} // namespace tst_primercuadro

#include "tst_primercuadro.moc"
