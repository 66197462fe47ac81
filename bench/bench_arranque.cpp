// Start-up time: from process start to the first frame that shows the sign-in
// screen, beside two bare Qt Quick programs that link nothing of the
// application (bench/arranque): a window with one label, and the floor, a
// window showing the same sign-in controls with nothing behind them.
//
//   build/bench/bench_arranque [--veces N] [--app RUTA]
//
// All are measured from the outside: the process is started with QProcess and
// timed until it prints "primer-cuadro". The application does so when started
// with VELOCARA_MEDIR_ARRANQUE=1, on the first frame drawn with its root
// screen in place. All run offscreen with Qt Quick's software renderer, with a
// fresh HOME each time and no session bus, and they take turns so that a busy
// moment of the machine hits each.
// The application talks to a demo server run by this program.

#include "demo/ServidorDemo.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

constexpr auto kMarca = "primer-cuadro";
constexpr int kLimiteMs = 30000;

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

    const QDir aqui(QCoreApplication::applicationDirPath());
    const QString simple = aqui.absoluteFilePath(QStringLiteral("arranque_ventana_simple"));
    const QString piso = aqui.absoluteFilePath(QStringLiteral("arranque_piso_login"));
    for (const QString &programa : {simple, piso}) {
        if (!QFileInfo(programa).isExecutable()) {
            err << "No se encontró " << programa << '\n';
            return 1;
        }
    }
    const QStringList programas{simple, piso, aplicacion};

    // One run of each first, not counted: it brings the files into the page cache.
    for (const QString &programa : programas) {
        if (!medirUna(programa, {}, demo.base())) {
            err << "Un proceso terminó sin mostrar su primer cuadro: " << programa << '\n';
            return 1;
        }
    }

    std::vector<std::vector<double>> tiempos(programas.size());
    for (int i = 0; i < veces; ++i) {
        for (qsizetype p = 0; p < programas.size(); ++p) {
            const auto t = medirUna(programas[p], {}, demo.base());
            if (!t) {
                err << "Un proceso terminó sin mostrar su primer cuadro: " << programas[p] << '\n';
                return 1;
            }
            tiempos[p].push_back(*t);
        }
    }

    const Medida ms = resumir(tiempos[0]);
    const Medida mp = resumir(tiempos[1]);
    const Medida mv = resumir(tiempos[2]);
    out << "Arranque hasta el primer cuadro (offscreen), " << veces << " veces, en ms\n";
    out << qSetFieldWidth(24) << Qt::left << "" << qSetFieldWidth(10) << Qt::right << "mín" << "mediana"
        << "máx" << qSetFieldWidth(0) << Qt::left << '\n';
    imprimirFila(out, QStringLiteral("ventana simple de Qt"), ms);
    imprimirFila(out, QStringLiteral("piso: controles de login"), mp);
    imprimirFila(out, QStringLiteral("Velocara Inventario"), mv);
    out << "proporción de medianas (Velocara / ventana simple): " << QString::number(mv.mediana / ms.mediana, 'f', 2)
        << '\n';
    out << "proporción de medianas (Velocara / piso): " << QString::number(mv.mediana / mp.mediana, 'f', 2)
        << " (meta: 1.15 o menos)\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return medir(argc, argv);
}
