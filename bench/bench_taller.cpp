// The workshop store at the size of a busy workshop: 10,000 orders with their
// purchases, labour and payments. Listing every order with its totals through
// the module's store and list model, beside a bare SQLite SELECT of the same
// rows summed by hand; and opening a store of that size.

#include "AlmacenTaller.h"
#include "Medicion.h"
#include "ModeloOrdenes.h"

#include <QCoreApplication>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

using namespace Varteko;

namespace {
void llenar(AlmacenTaller &a, int ordenes)
{
    a.transaccion([&] {
        Tecnico t{0, QStringLiteral("Luis"), {}, Dinero::pesos(120), true};
        a.guardar(t);
        for (int i = 0; i < ordenes; ++i) {
            Orden o = Orden::nueva(0, i % 3 == 0 ? TipoServicio::garantiaTavri : TipoServicio::reparacion,
                                   QDateTime::currentDateTimeUtc().addSecs(-i * 600));
            o.clienteNombre = QStringLiteral("Cliente %1").arg(i);
            o.marca = QStringLiteral("Nissan");
            o.modelo = QStringLiteral("Versa");
            o.anio = QStringLiteral("2019");
            o.tecnicoId = t.id;
            o = a.crearOrden(o);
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
            Pago p;
            p.fecha = o.fechaRecepcion;
            p.monto = Dinero::pesos(500);
            p.ordenId = o.id;
            a.guardar(p);
        }
    });
}

// The same listing straight from SQLite: the order rows and their lines, summed by hand.
qint64 listarCrudo(const QString &ruta)
{
    qint64 suma = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(ruta);
        db.open();
        QHash<qint64, qint64> total;
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.exec(QStringLiteral("SELECT orden_id, cantidad, precioUnitario, estadoRaw, pagadorRaw FROM compra"));
        while (q.next())
            if (q.value(3).toString() != QLatin1String("Cancelada") && q.value(4).toString() == QLatin1String("Cliente"))
                total[q.value(0).toLongLong()] += (q.value(1).toLongLong() * q.value(2).toLongLong() + 500) / 1000;
        q.exec(QStringLiteral("SELECT orden_id, horas, tarifaHora, pagadorRaw FROM trabajo"));
        while (q.next())
            if (q.value(3).toString() == QLatin1String("Cliente"))
                total[q.value(0).toLongLong()] += (q.value(1).toLongLong() * q.value(2).toLongLong() + 500) / 1000;
        q.exec(QStringLiteral("SELECT orden_id, monto, pagadorRaw FROM pago"));
        QHash<qint64, qint64> pagado;
        while (q.next())
            pagado[q.value(0).toLongLong()] += q.value(1).toLongLong();
        q.exec(QStringLiteral("SELECT id, folio, fechaRecepcion, tipoRaw, estadoRaw, fechaEstado, estadoReclamoRaw,"
                              " fechaEstadoReclamo, clienteNombre, clienteTelefono, marca, modelo, anio, placas, vin,"
                              " fechaPromesa, tecnico_id FROM orden ORDER BY fechaRecepcion DESC, id DESC"));
        // Each value read as the type a list uses (texts, numbers, dates as milliseconds).
        while (q.next()) {
            const qint64 id = q.value(0).toLongLong();
            suma += q.value(1).toLongLong() + q.value(2).toLongLong() + q.value(5).toLongLong()
                + q.value(7).toLongLong() + q.value(15).toLongLong() + q.value(16).toLongLong();
            for (int c : {3, 4, 6, 8, 9, 10, 11, 12, 13, 14})
                suma += q.value(c).toString().size();
            suma += total.value(id) + pagado.value(id);
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
    return suma;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kOrdenes = 10'000;
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
    {
        auto a = AlmacenTaller::abrir(ruta);
        llenar(*a, kOrdenes);
    }
    qint64 testigo = 0;
    const Cifras abrir = medir(7, [&] { return qint64(AlmacenTaller::abrir(ruta)->contarOrdenes()); }, testigo);
    auto almacen = AlmacenTaller::abrir(ruta);
    const Cifras modelo = medir(7, [&] {
        ModeloOrdenes m;
        m.cargar(*almacen);
        qint64 s = 0;
        for (int i = 0; i < m.rowCount(); ++i)
            s += m.data(m.index(i), ModeloOrdenes::TotalCentavosRol).toLongLong();
        return s;
    }, testigo);
    const Cifras crudo = medir(7, [&] { return listarCrudo(ruta); }, testigo);
    std::printf("Taller, %d órdenes (ms: mínimo / mediana / máximo)\n", kOrdenes);
    std::printf("  abrir el almacén:            %8.1f %8.1f %8.1f\n", abrir.min, abrir.mediana, abrir.max);
    std::printf("  listar con totales (modelo): %8.1f %8.1f %8.1f\n", modelo.min, modelo.mediana, modelo.max);
    std::printf("  SELECT crudo de lo mismo:    %8.1f %8.1f %8.1f\n", crudo.min, crudo.mediana, crudo.max);
    std::printf("  razón modelo / crudo (medianas): %.2f (meta ≤ 1.5)\n", modelo.mediana / crudo.mediana);
    std::printf("(testigo %lld)\n", static_cast<long long>(testigo));
    return 0;
}
