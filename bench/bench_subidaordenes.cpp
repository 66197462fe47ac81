// The order upload at the size of a busy workshop: 10,000 orders with a
// purchase and a labour line each. Building every upload body and its SHA-256
// fingerprint through the module, beside QJsonDocument::toJson +
// QCryptographicHash of the same documents; the first upload of the whole
// store to a local test server (time, and the longest the event loop stalled);
// then runs over the store whose orders the server already has (none sent);
// then the time of one replacement of the bookkeeping file that holds them.
// Each figure is given as minimum / median / maximum of its rounds; a goal is
// judged on the median.

#include "AlmacenTaller.h"
#include "MedicionTaller.h"
#include "Servidor.h"
#include "ServidorPrueba.h"
#include "Sesion.h"
#include "SincronizadorOrdenes.h"
#include "TallerPrueba.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <vector>

using namespace Varteko;
namespace SO = Varteko::SincronizadorOrdenes;

namespace {
Orden ordenDePrueba(int i)
{
    Orden o = Orden::nueva(1000 + i, i % 3 == 0 ? TipoServicio::garantiaTavri : TipoServicio::reparacion,
                           QDateTime::currentDateTimeUtc().addSecs(-i * 600));
    o.clienteNombre = QStringLiteral("Cliente %1 López").arg(i);
    o.clienteTelefono = QStringLiteral("614 123 %1").arg(i % 10000, 4, 10, QLatin1Char('0'));
    o.marca = QStringLiteral("Nissan");
    o.modelo = QStringLiteral("Versa");
    o.anio = QStringLiteral("2019");
    o.vin = QStringLiteral("3n1ab7ap5hy%1").arg(i, 6, 10, QLatin1Char('0'));
    o.fallaReportada = QStringLiteral("Ruido al frenar en la rueda delantera izquierda");
    o.diagnostico = QStringLiteral("Balatas gastadas");
    o.presupuesto = Dinero::pesos(2500);
    o.kmRecepcion = 45000 + i;
    o.fechaPromesa = o.fechaRecepcion.addDays(2);
    return o;
}

QList<Cargo> cargosDePrueba(int i)
{
    return {{QUuid(), QStringLiteral("Balatas"), QStringLiteral("2 × $850.50"), Dinero::centavos(170100),
             Dinero::centavos(120000), Pagador::cliente},
            {QUuid(), QStringLiteral("Mano de obra: Cambio"), QStringLiteral("1.5 h × $450.00"),
             Dinero::centavos(67500 + i), Dinero::centavos(18000), i % 3 == 0 ? Pagador::tavri : Pagador::cliente}};
}

void llenar(AlmacenTaller &a, int ordenes)
{
    a.transaccion([&] {
        for (int i = 0; i < ordenes; ++i) {
            Orden o = a.crearOrden(ordenDePrueba(i));
            Compra c;
            c.descripcion = QStringLiteral("Balatas");
            c.cantidad = Cantidad::unidades(2);
            c.precioUnitario = Dinero::centavos(85050);
            c.fechaSolicitud = o.fechaRecepcion;
            c.ordenId = o.id;
            a.guardar(c);
            TrabajoManoObra mo;
            mo.fecha = o.fechaRecepcion;
            mo.descripcion = QStringLiteral("Cambio");
            mo.horas = Cantidad::milesimas(1500);
            mo.tarifaHora = Dinero::pesos(450);
            mo.ordenId = o.id;
            a.guardar(mo);
        }
    });
}
} // namespace

// The longest the event loop went without turning while `trabajo` ran: a
// 1 ms timer notes the gap between its ticks.
template<typename F>
double mayorPausa(F trabajo)
{
    QElapsedTimer reloj;
    reloj.start();
    qint64 ultimo = 0, mayor = 0;
    QTimer pulso;
    pulso.setInterval(1);
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        const qint64 t = reloj.elapsed();
        mayor = std::max(mayor, t - ultimo);
        ultimo = t;
    });
    pulso.start();
    trabajo();
    mayor = std::max(mayor, reloj.elapsed() - ultimo);
    return double(mayor);
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VelocaraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("SubidaOrdenes"));
    constexpr int kOrdenes = 10'000;
    QTemporaryDir dir;
    long long testigo = 0;
    bool todo = true;

    // 1. Bodies and fingerprints, in memory, beside QJsonDocument::toJson + SHA-256 of the same documents.
    std::vector<Orden> ordenes;
    std::vector<QList<Cargo>> cargos;
    for (int i = 0; i < kOrdenes; ++i) {
        ordenes.push_back(ordenDePrueba(i));
        cargos.push_back(cargosDePrueba(i));
    }
    const QString nombre = QStringLiteral("Taller Centro");
    std::vector<QJsonDocument> documentos;
    qint64 bytes = 0;
    for (int i = 0; i < kOrdenes; ++i) {
        const QByteArray cuerpo = SO::cuerpoOrden(ordenes[size_t(i)], cargos[size_t(i)], nombre);
        bytes += cuerpo.size();
        documentos.push_back(QJsonDocument::fromJson(cuerpo));
    }
    std::printf("Subida de órdenes, %d órdenes, %.0f bytes por cuerpo\n", kOrdenes, double(bytes) / kOrdenes);
    std::printf("A = módulo, B = QJsonDocument::toJson + SHA-256 de los mismos documentos ya hechos; 9 rondas alternadas\n");
    const auto cuerpos = banco::alternar(
        9,
        [&] {
            long long s = 0;
            for (int i = 0; i < kOrdenes; ++i)
                s += SO::huella(SO::cuerpoOrden(ordenes[size_t(i)], cargos[size_t(i)], nombre)).at(0).unicode();
            return s;
        },
        [&] {
            long long s = 0;
            for (const QJsonDocument &d : documentos)
                s += QCryptographicHash::hash(d.toJson(QJsonDocument::Compact), QCryptographicHash::Sha256).at(0);
            return s;
        },
        testigo);
    banco::informarSinMeta("cuerpo + huella", cuerpos);

    // 2. The first upload of a store of 10,000 orders to a local test server:
    // every round a new workshop with its own fresh store and no bookkeeping,
    // so that each round gives keys to and sends every order.
    Sesion::establecerCarpetaBase(dir.path());
    Servidor::shared().setCredenciales(Credenciales{QStringLiteral("clave"), QStringLiteral("secreto")});
    std::unique_ptr<ServidorPrueba> servidor;
    std::unique_ptr<TallerFalso> taller;
    constexpr int kRondasPrimera = 5;
    std::vector<double> tiempos, pausasPrimera;
    bool todasEnviadas = true;
    std::unique_ptr<AlmacenTaller> almacen;
    for (int r = 0; r < kRondasPrimera; ++r) {
        almacen.reset();
        Sesion::shared().iniciar(TallerCuenta{QStringLiteral("bench%1").arg(r), nombre}, std::nullopt);
        almacen = Sesion::contenedor(*Sesion::shared().taller());
        llenar(*almacen, kOrdenes);
        // A test server of its own too: every round is received by an empty one.
        servidor.reset();
        taller = std::make_unique<TallerFalso>();
        servidor = std::make_unique<ServidorPrueba>();
        taller->instalar(*servidor);
        servidor->escuchar();
        Servidor::shared().setUrlBase(servidor->base());
        const SO::Destino destino = *SO::destinoActual(almacen.get(), nombre);
        QElapsedTimer reloj;
        reloj.start();
        pausasPrimera.push_back(mayorPausa([&] { QCoro::waitFor(SO::sincronizar(destino)); }));
        tiempos.push_back(double(reloj.nsecsElapsed()) / 1e9);
        todasEnviadas = todasEnviadas && servidor->peticiones().size() == kOrdenes;
    }
    const banco::Tres primera = banco::tres(tiempos), pausaPrimera = banco::tres(pausasPrimera);
    const bool primeraCumple = primera.mediana < 10.0 && pausaPrimera.mediana <= 50.0 && todasEnviadas;
    std::printf("Primera subida (%d rondas, tienda nueva en cada una): %.2f / %.2f / %.2f s (meta < 10 s), "
                "mayor pausa del bucle de eventos %.0f / %.0f / %.0f ms (meta ≤ 50 ms), %s: %s\n",
                kRondasPrimera, primera.min, primera.mediana, primera.max, pausaPrimera.min, pausaPrimera.mediana,
                pausaPrimera.max, todasEnviadas ? "todas las órdenes enviadas en cada ronda" : "FALTARON órdenes",
                primeraCumple ? "cumple" : "NO cumple");
    todo = todo && primeraCumple;

    // 3. Runs over the last store, every order already accepted: nothing is sent.
    const SO::Destino destino = *SO::destinoActual(almacen.get(), nombre);
    QElapsedTimer reloj;
    servidor->limpiar();
    std::vector<double> tasas, pausas;
    for (int i = 0; i < 7; ++i) {
        reloj.restart();
        pausas.push_back(mayorPausa([&] { QCoro::waitFor(SO::sincronizar(destino)); }));
        tasas.push_back(kOrdenes / (double(reloj.nsecsElapsed()) / 1e9));
    }
    const banco::Tres tasa = banco::tres(tasas), pausa = banco::tres(pausas);
    const bool saltoCumple = tasa.mediana >= 50'000 && servidor->peticiones().isEmpty();
    std::printf("Corrida sin cambios (7 rondas): %.0f / %.0f / %.0f órdenes por segundo (meta ≥ 50,000), "
                "mayor pausa %.0f / %.0f / %.0f ms, peticiones %lld: %s\n",
                tasa.min, tasa.mediana, tasa.max, pausa.min, pausa.mediana, pausa.max,
                static_cast<long long>(servidor->peticiones().size()), saltoCumple ? "cumple" : "NO cumple");
    todo = todo && saltoCumple;

    // 4. One replacement of the bookkeeping file as the upload writes it while
    // it runs (every accepted fingerprint so far, on its writer thread): with
    // the 10,000 of the last store, the worst a batch costs. A hard stop may
    // repeat what was accepted in the last second plus during this write.
    const QJsonObject registro = destino.registro.valores();
    std::vector<double> escrituras;
    for (int i = 0; i < 7; ++i) {
        reloj.restart();
        destino.registro.setValores(registro);
        escrituras.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    const banco::Tres escritura = banco::tres(escrituras);
    std::printf("Reemplazo del registro con %lld huellas (7 rondas): %.1f / %.1f / %.1f ms (sin meta)\n",
                static_cast<long long>(registro.value(QStringLiteral("sincronizacion.ordenes.huellas")).toObject().size()),
                escritura.min, escritura.mediana, escritura.max);
    std::printf("Meta: %s\n(testigo %lld)\n", todo ? "cumplida" : "NO cumplida", testigo);
    return todo ? 0 : 1;
}
