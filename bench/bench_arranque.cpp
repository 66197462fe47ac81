// Start-up time: from process start to the first frame of the sign-in screen,
// beside the same measure for a bare Qt Quick window with one label.
//
//   build/bench/bench_arranque [--veces N] [--app RUTA]
//
// Both are measured from the outside: the process is started with QProcess and
// timed until it prints "primer-cuadro". The application does so when started
// with VELOCARA_MEDIR_ARRANQUE=1; the baseline is this same program started
// with --ventana-simple. Both run offscreen with Qt Quick's software renderer,
// with a fresh HOME each time and no session bus, and they alternate so that a
// busy moment of the machine hits both.
// The application talks to a demo server run by this program.

#include "demo/ServidorDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <vector>

namespace {

constexpr auto kMarca = "primer-cuadro";
constexpr int kLimiteMs = 30000;

// The baseline: one window with one label, the size of the application's;
// announces its first frame and quits.
int ventanaSimple(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.loadData(QByteArrayLiteral("import QtQuick\n"
                                      "Window {\n"
                                      "    width: 1100; height: 760; visible: true\n"
                                      "    Text { anchors.centerIn: parent; text: \"Velocara Inventario\" }\n"
                                      "}\n"));
    auto *ventana = engine.rootObjects().isEmpty() ? nullptr
                                                   : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!ventana)
        return 1;
    QObject::connect(
        ventana, &QQuickWindow::frameSwapped, &app,
        [] {
            std::fputs("primer-cuadro\n", stdout);
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
    return app.exec();
}

struct Medida
{
    double minimo = 0;
    double mediana = 0;
    double maximo = 0;
};

Medida resumir(std::vector<double> tiempos)
{
    std::sort(tiempos.begin(), tiempos.end());
    const size_t n = tiempos.size();
    const double mediana = n % 2 ? tiempos[n / 2] : (tiempos[n / 2 - 1] + tiempos[n / 2]) / 2.0;
    return {tiempos.front(), mediana, tiempos.back()};
}

// Starts one process and returns the milliseconds until it printed the mark,
// or nothing when it ended (or timed out) without printing it.
std::optional<double> medirUna(const QString &programa, const QStringList &argumentos, const QString &servidor)
{
    QTemporaryDir casa;
    if (!casa.isValid())
        return std::nullopt;
    QDir(casa.path()).mkpath(QStringLiteral("run"));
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
    entorno.insert(QStringLiteral("VELOCARA_MEDIR_ARRANQUE"), QStringLiteral("1"));
    entorno.insert(QStringLiteral("API_URL"), servidor);

    QProcess proceso;
    proceso.setProcessEnvironment(entorno);
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    proceso.setStandardErrorFile(QProcess::nullDevice());

    QEventLoop bucle;
    QElapsedTimer reloj;
    std::optional<double> resultado;
    QByteArray salida;
    QObject::connect(&proceso, &QProcess::readyReadStandardOutput, &bucle, [&] {
        salida += proceso.readAllStandardOutput();
        if (!resultado && salida.contains(kMarca)) {
            resultado = reloj.nsecsElapsed() / 1e6;
            bucle.quit();
        }
    });
    QObject::connect(&proceso, &QProcess::finished, &bucle, &QEventLoop::quit);
    QObject::connect(&proceso, &QProcess::errorOccurred, &bucle, &QEventLoop::quit);
    QTimer::singleShot(kLimiteMs, &bucle, &QEventLoop::quit);

    reloj.start();
    proceso.start(programa, argumentos);
    bucle.exec();

    if (proceso.state() != QProcess::NotRunning && !proceso.waitForFinished(5000)) {
        proceso.kill();
        proceso.waitForFinished(2000);
    }
    return resultado;
}

void imprimirFila(QTextStream &out, const QString &nombre, const Medida &m)
{
    out << qSetFieldWidth(24) << Qt::left << nombre << qSetFieldWidth(10) << Qt::right
        << QString::number(m.minimo, 'f', 1) << QString::number(m.mediana, 'f', 1)
        << QString::number(m.maximo, 'f', 1) << qSetFieldWidth(0) << Qt::left << '\n';
}

int medir(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    int veces = 10;
    QString aplicacion =
        QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("../velocarainventario"));
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--veces") && i + 1 < args.size()) {
            bool ok = false;
            veces = args[++i].toInt(&ok);
            if (!ok || veces < 1) {
                err << "--veces espera un número entero positivo\n";
                return 2;
            }
        } else if (args[i] == QLatin1String("--app") && i + 1 < args.size()) {
            aplicacion = args[++i];
        } else {
            err << "Uso: " << QFileInfo(args[0]).fileName() << " [--veces N] [--app RUTA]\n";
            return 2;
        }
    }
    if (!QFileInfo(aplicacion).isExecutable()) {
        err << "No se encontró la aplicación en " << aplicacion << '\n';
        return 1;
    }

    ServidorDemo demo;
    if (demo.escuchar() == 0) {
        err << "No se pudo abrir el puerto del servidor de demostración\n";
        return 1;
    }

    const QString yo = QCoreApplication::applicationFilePath();
    const QStringList simple{QStringLiteral("--ventana-simple")};

    // One run of each first, not counted: it brings the files into the page cache.
    if (!medirUna(yo, simple, demo.base()) || !medirUna(aplicacion, {}, demo.base())) {
        err << "Un proceso terminó sin mostrar su primer cuadro\n";
        return 1;
    }

    std::vector<double> base;
    std::vector<double> velocara;
    for (int i = 0; i < veces; ++i) {
        const auto b = medirUna(yo, simple, demo.base());
        const auto v = medirUna(aplicacion, {}, demo.base());
        if (!b || !v) {
            err << "Un proceso terminó sin mostrar su primer cuadro\n";
            return 1;
        }
        base.push_back(*b);
        velocara.push_back(*v);
    }

    const Medida mb = resumir(base);
    const Medida mv = resumir(velocara);
    out << "Arranque hasta el primer cuadro (offscreen), " << veces << " veces, en ms\n";
    out << qSetFieldWidth(24) << Qt::left << "" << qSetFieldWidth(10) << Qt::right << "mín" << "mediana"
        << "máx" << qSetFieldWidth(0) << Qt::left << '\n';
    imprimirFila(out, QStringLiteral("ventana simple de Qt"), mb);
    imprimirFila(out, QStringLiteral("Velocara Inventario"), mv);
    out << "proporción de medianas (Velocara / simple): " << QString::number(mv.mediana / mb.mediana, 'f', 2)
        << '\n';
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--ventana-simple") == 0)
            return ventanaSimple(argc, argv);
    return medir(argc, argv);
}
