// The order upload at the size of a busy workshop: 10,000 orders with a
// purchase and a labour line each. Building every upload body and its SHA-256
// fingerprint through the module, beside a bare QJsonDocument::toJson +
// QCryptographicHash of the same bytes; then a whole run over a store whose
// orders the server already has (it must send nothing), and the cost of
// remembering one accepted fingerprint in a map of that size.

#include "AlmacenTaller.h"
#include "Medicion.h"
#include "Servidor.h"
#include "ServidorPrueba.h"
#include "Sesion.h"
#include "SincronizadorOrdenes.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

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

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("VelocaraBench"));
    QCoreApplication::setApplicationName(QStringLiteral("SubidaOrdenes"));
    constexpr int kOrdenes = 10'000;
    QTemporaryDir dir;
    qint64 testigo = 0;

    // 1. Bodies and fingerprints, in memory.
    std::vector<Orden> ordenes;
    std::vector<QList<Cargo>> cargos;
    for (int i = 0; i < kOrdenes; ++i) {
        ordenes.push_back(ordenDePrueba(i));
        cargos.push_back(cargosDePrueba(i));
    }
    const QString nombre = QStringLiteral("Taller Centro");
    const Cifras modulo = medir(7, [&] {
        qint64 s = 0;
        for (int i = 0; i < kOrdenes; ++i)
            s += SO::huella(SO::cuerpoOrden(ordenes[size_t(i)], cargos[size_t(i)], nombre)).at(0).unicode();
        return s;
    }, testigo);
    // The reference: documents already built, only written out and hashed.
    std::vector<QJsonDocument> documentos;
    qint64 bytes = 0;
    for (int i = 0; i < kOrdenes; ++i) {
        const QByteArray cuerpo = SO::cuerpoOrden(ordenes[size_t(i)], cargos[size_t(i)], nombre);
        bytes += cuerpo.size();
        documentos.push_back(QJsonDocument::fromJson(cuerpo));
    }
    const Cifras crudo = medir(7, [&] {
        qint64 s = 0;
        for (const QJsonDocument &d : documentos)
            s += QCryptographicHash::hash(d.toJson(QJsonDocument::Compact), QCryptographicHash::Sha256).at(0);
        return s;
    }, testigo);

    // 2. A whole run over a store whose every order the server already holds.
    Sesion::establecerCarpetaBase(dir.path());
    Sesion::shared().iniciar(TallerCuenta{QStringLiteral("bench"), nombre}, std::nullopt);
    auto almacen = Sesion::contenedor(*Sesion::shared().taller());
    llenar(*almacen, kOrdenes);
    ServidorPrueba servidor;
    servidor.escuchar();
    Servidor::shared().setUrlBase(servidor.base());
    Servidor::shared().setCredenciales(Credenciales{QStringLiteral("clave"), QStringLiteral("secreto")});
    const SO::Destino destino = *SO::destinoActual(almacen.get(), nombre);
    QList<qint64> ids;
    for (const Orden &o : almacen->ordenes())
        ids.append(o.id);
    almacen->asignarClavesOrdenes(ids);
    QJsonObject huellas;
    for (const Orden &o : almacen->ordenes())
        huellas.insert(o.claveApp, SO::huella(SO::cuerpoOrden(o, CuentaOrden::de(*almacen, o.id).cargos(), nombre)));
    destino.registro.setValor(QStringLiteral("sincronizacion.ordenes.huellas"), huellas);
    const Cifras corrida = medir(5, [&] {
        QCoro::waitFor(SO::sincronizar(destino));
        return qint64(servidor.peticiones().size());
    }, testigo);
    const qint64 enviadas = qint64(servidor.peticiones().size());

    // 3. Remembering one accepted fingerprint rewrites the map whole.
    const Cifras registro = medir(7, [&] {
        destino.registro.setValor(QStringLiteral("sincronizacion.ordenes.huellas"), huellas);
        return qint64(1);
    }, testigo);

    std::printf("Subida de órdenes, %d órdenes, %.0f bytes por cuerpo (ms: mínimo / mediana / máximo)\n", kOrdenes,
                double(bytes) / kOrdenes);
    std::printf("  cuerpo + huella (módulo):          %8.1f %8.1f %8.1f  (%.2f µs por orden)\n", modulo.min,
                modulo.mediana, modulo.max, modulo.mediana * 1000.0 / kOrdenes);
    std::printf("  QJsonDocument::toJson + SHA-256:   %8.1f %8.1f %8.1f  (%.2f µs por orden)\n", crudo.min,
                crudo.mediana, crudo.max, crudo.mediana * 1000.0 / kOrdenes);
    std::printf("  razón módulo / crudo (medianas): %.2f\n", modulo.mediana / crudo.mediana);
    std::printf("  corrida sin cambios (almacén):     %8.1f %8.1f %8.1f  (%.2f µs por orden; peticiones: %lld)\n",
                corrida.min, corrida.mediana, corrida.max, corrida.mediana * 1000.0 / kOrdenes,
                static_cast<long long>(enviadas));
    std::printf("  guardar el mapa de %d huellas:  %8.1f %8.1f %8.1f\n", kOrdenes, registro.min, registro.mediana,
                registro.max);
    std::printf("(testigo %lld)\n", static_cast<long long>(testigo));
    return enviadas == 0 ? 0 : 1;
}
