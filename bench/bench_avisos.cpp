// Memory of the workshop's window with 10,000 open orders past their promise
// date: resident size after sign-in, and after the notices tab is shown and
// scrolled to its end. The goal is an absolute one: under 200 MB.

#include "Medicion.h"
#include "AlmacenTaller.h"
#include "MemoriaProceso.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QFile>
#include <QQuickItem>

#include <cstdio>

using namespace Varteko;


// Fills the workshop's store before the window exists, then reads memory at three moments and the
// peak once. Exits with 0 when the goal is met, and with 1 when it is missed or the window does
// not open.
int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    prepararHogarDePrueba();
    constexpr int kOrdenes = 10'000;
    VentanaPrueba v(VentanaPrueba::Cuenta::Taller, VentanaPrueba::MuestraTaller::Sin);
    const QString ruta = Sesion::directorioTaller(QStringLiteral("taller-demo")) + QStringLiteral("/Taller.store");
    // The store goes together with its two side files, so that orders of an earlier run do not add
    // to the 10,000.
    for (const char *fin : {"", "-wal", "-shm"})
        QFile::remove(ruta + QLatin1String(fin));
    {
        // The block ends the store's handle before the window is opened below.
        auto a = AlmacenTaller::abrir(ruta);
        a->transaccion([&] {
            for (int i = 0; i < kOrdenes; ++i) {
                Orden o = Orden::nueva(0, TipoServicio::reparacion, QDateTime::currentDateTimeUtc().addDays(-10));
                o.clienteNombre = QStringLiteral("Cliente %1").arg(i);
                o.marca = QStringLiteral("Nissan");
                o.modelo = QStringLiteral("Versa");
                // Due dates are distinct and past: order 0 was due a day ago, order 9,999 another
                // 9,999 seconds earlier.
                o.fechaPromesa = QDateTime::currentDateTimeUtc().addDays(-1).addSecs(-i);
                a->crearOrden(o);
            }
        });
    }
    if (!v.abrir() || !v.esperarItem(QStringLiteral("filaOrden0"), 60'000)) {
        std::printf("La ventana no abrió: %s\n", qPrintable(v.ultimoError));
        return 1;
    }
    const double alEntrar = memoria("VmRSS:");
    v.clic(QStringLiteral("pestanaAvisos"));
    QQuickItem *lista = v.esperarItem(QStringLiteral("listaAvisos"), 60'000);
    int pendientes = 0;
    // The condition also keeps the last count read. A missing counter or a text that is no number
    // gives 0 and the wait goes on; if it runs out, the 0 fails the goal below.
    VentanaPrueba::esperar(
        [&] {
            QQuickItem *c = v.buscar(QStringLiteral("contadorPendientes"));
            QQuickItem *n = c ? VentanaPrueba::buscarEn(c, QStringLiteral("valorContador")) : nullptr;
            pendientes = n ? n->property("text").toInt() : 0;
            return pendientes > 0;
        },
        120'000);
    const double conAvisos = memoria("VmRSS:");
    if (lista) {
        QMetaObject::invokeMethod(lista, "positionViewAtEnd");
        // A condition that never holds makes the wait last its full length, before memory is read
        // again.
        VentanaPrueba::esperar([] { return false; }, 500);
    }
    const double alFinal = memoria("VmRSS:");
    // The kernel's high-water mark covers the whole process, filling the store included.
    const double pico = memoria("VmHWM:");
    std::printf("Ventana del taller, %d órdenes vencidas (%d pendientes en Avisos), memoria residente en MiB\n",
                kOrdenes, pendientes);
    std::printf("  tras entrar: %.1f · con Avisos a la vista: %.1f · tras ir al final: %.1f · pico: %.1f\n", alEntrar,
                conAvisos, alFinal, pico);
    // Without the count, a notices tab that stayed empty could pass for a light one.
    const bool cumple = pico < 200.0 && pendientes > 0;
    std::printf("Meta (pico < 200 MB): %s\n", cumple ? "cumplida" : "NO cumplida");
    return cumple ? 0 : 1;
}
