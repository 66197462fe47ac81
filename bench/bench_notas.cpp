// Memory of the workshop's window with an order whose three notes (reported
// fault, diagnosis, work done) are 1 MB each, beside the same order with short
// notes: resident size after sign-in and with the order's detail shown. Each
// case runs in a process of its own (this program started again), so that
// neither inherits the other's heap. The goal: the large notes cost less than
// 30 MiB more at the peak.

#include "Medicion.h"
#include "AlmacenTaller.h"
#include "MemoriaProceso.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QFile>
#include <QProcess>

#include <cstdio>

using namespace Varteko;

namespace {

// One case: prints "entrar detalle pico" in MiB, or nothing on failure.
int medirCaso(qsizetype largo)
{
    prepararHogarDePrueba();
    VentanaPrueba v(VentanaPrueba::Cuenta::Taller, VentanaPrueba::MuestraTaller::Sin);
    const QString ruta = Sesion::directorioTaller(QStringLiteral("taller-demo")) + QStringLiteral("/Taller.store");
    for (const char *fin : {"", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(fin));
    {
        auto a = AlmacenTaller::abrir(ruta);
        Orden o = Orden::nueva(0, TipoServicio::reparacion, QDateTime::currentDateTimeUtc());
        o.clienteNombre = QStringLiteral("Cliente");
        o.marca = QStringLiteral("Nissan");
        o.modelo = QStringLiteral("Versa");
        const QString nota(largo, QLatin1Char('n'));
        o.fallaReportada = nota;
        o.diagnostico = nota;
        o.trabajosRealizados = nota;
        a->crearOrden(o);
    }
    if (!v.abrir() || !v.esperarItem(QStringLiteral("filaOrden0"), 60'000))
        return 1;
    const double alEntrar = memoria("VmRSS:");
    if (!v.clic(QStringLiteral("filaOrden0")) || !v.esperarItem(QStringLiteral("ordenDetalleView"), 60'000))
        return 1;
    VentanaPrueba::esperar([] { return false; }, 500); // the page settles
    std::printf("%.1f %.1f %.1f\n", alEntrar, memoria("VmRSS:"), memoria("VmHWM:"));
    return 0;
}
} // namespace

int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    if (argc > 2 && qstrcmp(argv[1], "--caso") == 0)
        return medirCaso(QByteArray(argv[2]).toLongLong());

    struct Caso
    {
        const char *nombre;
        qsizetype largo;
        double entrar = 0, detalle = 0, pico = 0;
    } casos[] = {{"notas cortas (línea base)", 40}, {"tres notas de 1 MB", 1024 * 1024}};
    for (Caso &c : casos) {
        QProcess p;
        p.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--caso"), QString::number(c.largo)});
        if (!p.waitForFinished(180'000) || p.exitCode() != 0) {
            std::printf("El caso «%s» no se pudo medir.\n", c.nombre);
            return 1;
        }
        const QList<QByteArray> cifras = p.readAllStandardOutput().trimmed().split('\n').last().split(' ');
        if (cifras.size() != 3)
            return 1;
        c.entrar = cifras[0].toDouble();
        c.detalle = cifras[1].toDouble();
        c.pico = cifras[2].toDouble();
    }
    std::printf("Ventana del taller con una orden abierta, memoria residente en MiB\n");
    for (const Caso &c : casos)
        std::printf("  %-28s tras entrar: %.1f · con el detalle: %.1f · pico: %.1f\n", c.nombre, c.entrar, c.detalle,
                    c.pico);
    const double extra = casos[1].pico - casos[0].pico;
    const bool cumple = extra < 30.0;
    std::printf("Diferencia en el pico: %.1f MiB. Meta (< 30 MiB): %s\n", extra, cumple ? "cumplida" : "NO cumplida");
    return cumple ? 0 : 1;
}
