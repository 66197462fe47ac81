// The partner's money tab in the real window, with the demo server's year of
// sales (about 560 account movements) and the page's unsaved-input tracker:
// the time from the user's last key or click to the window at rest for
// - a payment noted and saved ("Anotar un pago recibido", Enter), which
//   reloads the panel;
// - that payment removed (its row's menu, "Quitar", "Quitar pago"), which
//   reloads it again;
// - "Mis autos" shown, then its "Vendidos" list;
// - a sold car's commission saved from its page, over the sold list (which
//   the reload refreshes), then back to the list and to "En venta".
// After each reload it also counts the movement rows that are no longer the
// same items (rebuilt instead of kept).
//
// Baseline: "Actualizar" on the same tab, the same reload of the same panel
// with nothing changed, taking turns with the payment round by round.
//
//   build/bench/bench_pagosocio [rounds]   (default 5)

#include "ApoyoPruebas.h"
#include "Medicion.h"
#include "VentanaPrueba.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QQuickWindow>

#include <cstdio>
#include <vector>

namespace {
constexpr int kEspera = 600'000;

int peticiones(const VentanaPrueba &v, const QByteArray &metodo, const QString &ruta)
{
    int n = 0;
    for (const PeticionGrabada &p : v.demo.peticiones())
        n += p.metodo == metodo && p.ruta.startsWith(ruta);
    return n;
}

// The rows of `antes` still named the same but no longer the same item.
int reconstruidas(const QHash<QString, QPointer<QQuickItem>> &antes, const QHash<QString, QPointer<QQuickItem>> &despues)
{
    int n = 0;
    for (auto it = despues.cbegin(); it != despues.cend(); ++it) {
        const auto previa = antes.constFind(it.key());
        n += previa != antes.cend() && previa.value() != it.value();
    }
    return n;
}

QList<QQuickItem *> autos(const VentanaPrueba &v)
{
    QList<QQuickItem *> filas;
    VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
        return i->objectName().startsWith(QLatin1String("auto_")) && i->isVisible(); }, filas);
    return filas;
}

int autosVisibles(const VentanaPrueba &v)
{
    return int(autos(v).size());
}

bool falla(const VentanaPrueba &v, const char *paso)
{
    std::printf("Falló: %s (%s)\n", paso, qPrintable(v.ultimoError));
    return false;
}

// ms from `accion` to the window at rest with `listo` true.
double tiempo(VentanaPrueba &v, const std::function<void()> &accion, const std::function<bool()> &listo)
{
    QElapsedTimer reloj;
    reloj.start();
    accion();
    if (!VentanaPrueba::esperar(listo, kEspera) || !v.esperarInactiva(kEspera))
        return -1;
    return double(reloj.nsecsElapsed()) / 1e6;
}

void linea(const char *nombre, const std::vector<double> &ms)
{
    const Cifras c = cifrasDe(ms);
    std::printf("%-34s min %9.1f  mediana %9.1f  max %9.1f ms\n", nombre, c.min, c.mediana, c.max);
}
} // namespace

int main(int argc, char **argv)
{
    sinPantallaSalvoQueSePida();
    QGuiApplication app(argc, argv);
    prepararHogarDePrueba();
    const int rondas = argc > 1 ? std::max(1, atoi(argv[1])) : 5;

    VentanaPrueba v(VentanaPrueba::Cuenta::Socio);
    if (!v.abrir() || !v.clic(v.esperarItem(QStringLiteral("pestanaDinero"), kEspera))
        || !v.esperarItem(QStringLiteral("botonAnotarPago"), kEspera) || !v.esperarInactiva(kEspera))
        return falla(v, "abrir Mi dinero") ? 0 : 1;
    std::printf("Mi dinero del socio: %lld movimientos, %d rondas\n\n", qlonglong(v.filasEnVista(QStringLiteral("movimiento_")).size()), rondas);

    std::vector<double> pago, quitar, actualizar, misAutos, vendidos, cuenta, enVenta;
    int rehechasPago = 0, rehechasQuitar = 0, rehechasActualizar = 0;
    for (int ronda = 0; ronda < rondas; ++ronda) {
        // The baseline: the same reload with nothing changed.
        auto antes = v.filasEnVista(QStringLiteral("movimiento_"));
        const int cargas = peticiones(v, "GET", QStringLiteral("/v1/socio/panel"));
        actualizar.push_back(tiempo(v, [&] { v.clic(QStringLiteral("botonActualizarSocio")); },
                                    [&] { return peticiones(v, "GET", QStringLiteral("/v1/socio/panel")) > cargas; }));
        rehechasActualizar += reconstruidas(antes, v.filasEnVista(QStringLiteral("movimiento_")));

        // A payment.
        if (!v.clic(QStringLiteral("botonAnotarPago")))
            return falla(v, "Anotar un pago recibido") ? 0 : 1;
        QQuickItem *monto = v.esperarItem(QStringLiteral("montoPagoEntrada"), kEspera);
        if (!monto || !VentanaPrueba::esperar([&] { return monto->hasActiveFocus(); }, kEspera))
            return falla(v, "la cantidad del pago") ? 0 : 1;
        v.escribir(QStringLiteral("$2,500"));
        antes = v.filasEnVista(QStringLiteral("movimiento_"));
        const int pagos = peticiones(v, "POST", QStringLiteral("/v1/socio/pagos"));
        pago.push_back(tiempo(v, [&] { v.tecla(Qt::Key_Return); }, [&] {
            return peticiones(v, "POST", QStringLiteral("/v1/socio/pagos")) > pagos && !v.buscar(QStringLiteral("montoPagoEntrada"))
                && v.filasEnVista(QStringLiteral("movimiento_")).size() == antes.size() + 1;
        }));
        auto despues = v.filasEnVista(QStringLiteral("movimiento_"));
        rehechasPago += reconstruidas(antes, despues);
        QString nuevo;
        for (auto it = despues.cbegin(); it != despues.cend(); ++it) {
            if (!antes.contains(it.key()))
                nuevo = it.key();
        }

        // Its removal.
        QQuickItem *fila = v.buscar(nuevo);
        if (!fila || !v.desplazarHasta(fila) || !v.clic(fila, Qt::RightButton)
            || !v.clic(v.esperarItem(QStringLiteral("accion_quitar"), kEspera)))
            return falla(v, "el menú del pago") ? 0 : 1;
        QQuickItem *si = v.esperarItem(QStringLiteral("botonQuitarPago"), kEspera);
        if (!si)
            return falla(v, "Quitar pago") ? 0 : 1;
        antes = v.filasEnVista(QStringLiteral("movimiento_"));
        quitar.push_back(tiempo(v, [&] { v.clic(si); }, [&] { return !v.buscar(nuevo); }));
        rehechasQuitar += reconstruidas(antes, v.filasEnVista(QStringLiteral("movimiento_")));

        // "Mis autos", its sold cars and back.
        misAutos.push_back(tiempo(v, [&] { v.clic(QStringLiteral("pestanaAutos")); },
                                  [&] { return v.buscar(QStringLiteral("vendidos")) && autosVisibles(v) > 0; }));
        const int enVentaN = autosVisibles(v);
        vendidos.push_back(tiempo(v, [&] { v.clic(QStringLiteral("vendidos")); },
                                  [&] { return autosVisibles(v) > enVentaN; }));
        QQuickItem *vendido = nullptr;
        for (QQuickItem *f : autos(v)) {
            if (!vendido || f->mapToScene(QPointF(0, 0)).y() < vendido->mapToScene(QPointF(0, 0)).y())
                vendido = f;
        }
        if (!vendido || !v.clic(vendido) || !v.esperarItem(QStringLiteral("socioUnidadView"), kEspera)
            || !v.esperarInactiva(kEspera))
            return falla(v, "abrir un auto vendido") ? 0 : 1;
        QQuickItem *comision = v.esperarItem(QStringLiteral("comision"), kEspera);
        if (!comision || !v.clic(comision))
            return falla(v, "la comisión") ? 0 : 1;
        v.tecla(Qt::Key_A, Qt::ControlModifier);
        v.escribir(QString::number(90000 + ronda));
        const int guardadas = peticiones(v, "PUT", QStringLiteral("/v1/socio/unidades/"));
        const int recargas = peticiones(v, "GET", QStringLiteral("/v1/socio/panel"));
        cuenta.push_back(tiempo(v, [&] { v.clic(QStringLiteral("botonGuardarCuenta")); }, [&] {
            return peticiones(v, "PUT", QStringLiteral("/v1/socio/unidades/")) > guardadas
                && peticiones(v, "GET", QStringLiteral("/v1/socio/panel")) > recargas;
        }));
        v.tecla(Qt::Key_Escape);
        if (!VentanaPrueba::esperar([&] { return !v.buscar(QStringLiteral("socioUnidadView")); }, kEspera)
            || !v.esperarInactiva(kEspera))
            return falla(v, "volver a Vendidos") ? 0 : 1;
        enVenta.push_back(tiempo(v, [&] { v.clic(QStringLiteral("enVenta")); },
                                 [&] { return autosVisibles(v) == enVentaN; }));
        if (!v.clic(QStringLiteral("pestanaDinero")) || !v.esperarItem(QStringLiteral("botonAnotarPago"), kEspera)
            || !v.esperarInactiva(kEspera))
            return falla(v, "volver a Mi dinero") ? 0 : 1;
    }
    for (const auto *serie : {&pago, &quitar, &actualizar, &misAutos, &vendidos, &cuenta, &enVenta}) {
        for (double ms : *serie) {
            if (ms < 0) {
                std::printf("Un paso no terminó en %d s.\n", kEspera / 1000);
                return 1;
            }
        }
    }
    linea("Pago guardado (Enter)", pago);
    linea("Quitar pago", quitar);
    linea("Actualizar sin cambios (base)", actualizar);
    linea("Mostrar Mis autos", misAutos);
    linea("Vendidos", vendidos);
    linea("Cuenta de un vendido guardada", cuenta);
    linea("En venta", enVenta);
    std::printf("\nFilas de movimientos rehechas por ronda: pago %.1f, quitar %.1f, actualizar %.1f\n",
                double(rehechasPago) / rondas, double(rehechasQuitar) / rondas, double(rehechasActualizar) / rondas);
    std::vector<double> razon;
    for (size_t i = 0; i < pago.size(); ++i)
        razon.push_back(pago[i] / actualizar[i]);
    const Cifras r = cifrasDe(razon);
    std::printf("Pago / actualizar: min %.2f  mediana %.2f  max %.2f\n", r.min, r.mediana, r.max);
    return 0;
}
