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
// screen in place. On the same line each program gives its peak resident
// memory at that moment (VmHWM, in KiB), the memory the user pays for the
// sign-in screen. All run offscreen with Qt Quick's software renderer, with a
// fresh HOME each time and no session bus, and they take turns, each round
// starting with the next one, so that a busy moment of the machine hits each;
// the ratios to the floor are taken round by round.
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
// The goals against the floor.
constexpr double kMetaTiempo = 1.15;
constexpr double kMetaMemoria = 1.2;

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

struct Arranque
{
    double ms = 0;
    double memoriaMiB = 0;
};

// The peak memory the program gives after the mark ("primer-cuadro 48620").
double memoriaDeLaMarca(const QByteArray &salida)
{
    const qsizetype desde = salida.indexOf(kMarca) + qsizetype(qstrlen(kMarca));
    const qsizetype fin = salida.indexOf('\n', desde);
    return salida.mid(desde, fin < 0 ? -1 : fin - desde).trimmed().toDouble() / 1024.0;
}

// Starts one process and returns the milliseconds until it printed the mark
// and its peak memory then, or nothing when it ended (or timed out) without
// printing it.
std::optional<Arranque> medirUna(const QString &programa, const QStringList &argumentos, const QString &servidor)
{
    QTemporaryDir casa;
    if (!casa.isValid())
        return std::nullopt;
    // The session's runtime folder is a memory file system on a desktop
    // (/run/user/<uid>); where /dev/shm is one too, it stands in for it, so
    // that what a program keeps there (the application's instance lock) costs
    // what it costs the user.
    QTemporaryDir memoria(QStringLiteral("/dev/shm/bench_arranque-XXXXXX"));
    const QString run = memoria.isValid() ? memoria.path() : casa.filePath(QStringLiteral("run"));
    QDir().mkpath(run);
    QFile::setPermissions(run, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    for (const char *nombre : {"DISPLAY", "WAYLAND_DISPLAY", "DBUS_SESSION_BUS_ADDRESS", "XDG_CONFIG_HOME",
                               "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        entorno.remove(QString::fromLatin1(nombre));
    entorno.insert(QStringLiteral("HOME"), casa.path());
    entorno.insert(QStringLiteral("XDG_RUNTIME_DIR"), run);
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
    std::optional<double> ms;
    QByteArray salida;
    QObject::connect(&proceso, &QProcess::readyReadStandardOutput, &bucle, [&] {
        salida += proceso.readAllStandardOutput();
        if (!ms && salida.contains(kMarca))
            ms = reloj.nsecsElapsed() / 1e6;
        // The memory figure ends the line.
        if (ms && salida.indexOf('\n', salida.indexOf(kMarca)) >= 0)
            bucle.quit();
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
    if (!ms)
        return std::nullopt;
    return Arranque{*ms, memoriaDeLaMarca(salida)};
}

void imprimirFila(QTextStream &out, const QString &nombre, const Medida &m, int decimales = 1)
{
    out << qSetFieldWidth(28) << Qt::left << nombre << qSetFieldWidth(10) << Qt::right
        << QString::number(m.minimo, 'f', decimales) << QString::number(m.mediana, 'f', decimales)
        << QString::number(m.maximo, 'f', decimales) << qSetFieldWidth(0) << Qt::left << '\n';
}

void imprimirEncabezado(QTextStream &out, const QString &titulo)
{
    out << titulo << '\n'
        << qSetFieldWidth(28) << Qt::left << "" << qSetFieldWidth(10) << Qt::right << "mín" << "mediana" << "máx"
        << qSetFieldWidth(0) << Qt::left << '\n';
}

// Round by round, the application's figure over the floor's.
std::vector<double> proporciones(const std::vector<double> &app, const std::vector<double> &piso)
{
    std::vector<double> r;
    for (size_t i = 0; i < app.size(); ++i)
        r.push_back(app[i] / piso[i]);
    return r;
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
    std::vector<std::vector<double>> memorias(programas.size());
    // Each round starts with the next program, so none always runs right
    // after the same other one (and on the files it left in the cache).
    for (int i = 0; i < veces; ++i) {
        for (qsizetype k = 0; k < programas.size(); ++k) {
            const qsizetype p = (i + k) % programas.size();
            const auto a = medirUna(programas[p], {}, demo.base());
            if (!a) {
                err << "Un proceso terminó sin mostrar su primer cuadro: " << programas[p] << '\n';
                return 1;
            }
            tiempos[p].push_back(a->ms);
            memorias[p].push_back(a->memoriaMiB);
        }
    }
    if (*std::min_element(memorias[2].begin(), memorias[2].end()) <= 0) {
        err << "La aplicación no dio su memoria junto a la marca\n";
        return 1;
    }

    const Medida ms = resumir(tiempos[0]);
    const Medida mv = resumir(tiempos[2]);
    imprimirEncabezado(out, QStringLiteral("Arranque hasta el primer cuadro (offscreen), %1 veces, en ms").arg(veces));
    imprimirFila(out, QStringLiteral("ventana simple de Qt"), ms);
    imprimirFila(out, QStringLiteral("piso: controles de login"), resumir(tiempos[1]));
    imprimirFila(out, QStringLiteral("Velocara Inventario"), mv);
    imprimirFila(out, QStringLiteral("Velocara / piso, por vuelta"), resumir(proporciones(tiempos[2], tiempos[1])), 2);
    out << "proporción de medianas (Velocara / ventana simple): " << QString::number(mv.mediana / ms.mediana, 'f', 2)
        << '\n';
    out << "meta: mediana de Velocara / piso de " << QString::number(kMetaTiempo, 'f', 2) << " o menos\n\n";

    imprimirEncabezado(out, QStringLiteral("Memoria residente máxima (VmHWM) en el primer cuadro, en MiB"));
    imprimirFila(out, QStringLiteral("ventana simple de Qt"), resumir(memorias[0]));
    imprimirFila(out, QStringLiteral("piso: controles de login"), resumir(memorias[1]));
    imprimirFila(out, QStringLiteral("Velocara Inventario"), resumir(memorias[2]));
    imprimirFila(out, QStringLiteral("Velocara / piso, por vuelta"), resumir(proporciones(memorias[2], memorias[1])),
                 2);
    out << "meta: mediana de Velocara / piso de " << QString::number(kMetaMemoria, 'f', 2) << " o menos\n";
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    return medir(argc, argv);
}
