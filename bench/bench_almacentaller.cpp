// The stock tab at the size of a well-stocked workshop: 5,000 articles and
// 20,000 stock movements. Loading the tab's lists (every article by name, the
// low-stock ones apart, the stock value) and one search, through the tab's
// model over the store, beside bare SQLite queries of the same rows; and one
// article's detail with its movements beside its bare query.

#include "AlmacenTaller.h"
#include "AlmacenViewModel.h"
#include "Medicion.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {
constexpr int kArticulos = 5'000;
constexpr int kMovimientosPorArticulo = 4;

void llenar(Varteko::AlmacenTaller &a)
{
    using namespace Varteko;
    const QStringList nombres{QStringLiteral("Aceite"), QStringLiteral("Filtro"), QStringLiteral("Balata"),
                              QStringLiteral("Bujía"), QStringLiteral("Anticongelante")};
    a.transaccion([&] {
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < kArticulos; ++i) {
            ArticuloAlmacen art;
            art.nombre = nombres.at(i % nombres.size()) + QStringLiteral(" %1").arg(i);
            art.codigo = QStringLiteral("COD-%1").arg(i, 5, 10, QLatin1Char('0'));
            art.unidad = QStringLiteral("pza");
            art.existencia = Cantidad::unidades(i % 17);
            art.minimo = Cantidad::unidades(3);
            art.costoUnitario = Dinero::centavos(8050 + i);
            art.precioVenta = Dinero::centavos(15000 + i);
            a.guardar(art);
            for (int m = 0; m < kMovimientosPorArticulo; ++m) {
                MovimientoAlmacen mov;
                mov.fecha = ahora.addSecs(-(i * kMovimientosPorArticulo + m) * 60);
                mov.cantidad = Cantidad::unidades(m % 2 ? -1 : 2);
                mov.costoUnitario = art.costoUnitario;
                mov.precioUnitario = art.precioVenta;
                mov.nota = m % 2 ? QStringLiteral("Orden #%1").arg(1000 + i) : QStringLiteral("Entrada manual");
                mov.articuloId = art.id;
                a.guardar(mov);
            }
        }
    });
}

// The tab's rows straight from SQLite: every article by name, each value read
// as the list uses it, the low ones counted and the value at cost summed.
qint64 articulosCrudo(QSqlDatabase &db, const QString &filtro)
{
    qint64 s = 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (filtro.isEmpty()) {
        q.exec(QStringLiteral("SELECT id, nombre, codigo, unidad, existencia, minimo, costoUnitario, precioVenta"
                              " FROM articulo ORDER BY nombre, id"));
    } else {
        q.prepare(QStringLiteral("SELECT id, nombre, codigo, unidad, existencia, minimo, costoUnitario, precioVenta"
                                 " FROM articulo WHERE lower(nombre) LIKE ? OR lower(codigo) LIKE ? ORDER BY nombre, id"));
        const QString patron = QLatin1Char('%') + filtro + QLatin1Char('%');
        q.addBindValue(patron);
        q.addBindValue(patron);
        q.exec();
    }
    while (q.next()) {
        const qint64 existencia = q.value(4).toLongLong();
        s += q.value(0).toLongLong() + q.value(1).toString().size() + q.value(2).toString().size()
             + q.value(3).toString().size() + q.value(7).toLongLong();
        if (existencia <= q.value(5).toLongLong())
            ++s;
        if (existencia > 0)
            s += (existencia * q.value(6).toLongLong() + 500) / 1000;
    }
    return s;
}

qint64 movimientosCrudo(QSqlDatabase &db, qint64 articuloId)
{
    qint64 s = 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, fecha, cantidad, nota FROM movimiento WHERE articulo_id = ? ORDER BY fecha DESC, id"));
    q.addBindValue(articuloId);
    q.exec();
    while (q.next())
        s += q.value(0).toLongLong() + q.value(1).toLongLong() + q.value(2).toLongLong() + q.value(3).toString().size();
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
    auto almacen = Varteko::AlmacenTaller::abrir(ruta);
    llenar(*almacen);
    const qint64 unArticulo = almacen->articulos().at(kArticulos / 2).id;

    qint64 testigo = 0;
    const Cifras carga = medir(9, [&] {
        Varteko::AlmacenViewModel vm;
        vm.setEspacio(almacen.get());
        return qint64(vm.todos()->rowCount() + vm.porSurtir()->rowCount() + vm.valorInventario().size());
    }, testigo);
    Varteko::AlmacenViewModel vm;
    vm.setEspacio(almacen.get());
    int vuelta = 0;
    const Cifras busqueda = medir(9, [&] {
        vm.setBusqueda(vuelta++ % 2 ? QStringLiteral("filtro 12") : QStringLiteral("cod-0031"));
        return qint64(vm.todos()->rowCount());
    }, testigo);
    const Cifras detalle = medir(9, [&] {
        Varteko::ArticuloDetalleViewModel d;
        d.setEspacio(almacen.get());
        d.setArticuloId(unArticulo);
        return qint64(d.movimientos().size());
    }, testigo);

    Cifras cargaCruda{}, busquedaCruda{}, detalleCrudo{};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(ruta);
        db.open();
        cargaCruda = medir(9, [&] { return articulosCrudo(db, {}); }, testigo);
        vuelta = 0;
        busquedaCruda = medir(9, [&] {
            return articulosCrudo(db, vuelta++ % 2 ? QStringLiteral("filtro 12") : QStringLiteral("cod-0031"));
        }, testigo);
        detalleCrudo = medir(9, [&] { return movimientosCrudo(db, unArticulo); }, testigo);
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crudo"));

    std::printf("Almacén, %d artículos y %d movimientos (ms: mínimo / mediana / máximo)\n", kArticulos,
                kArticulos * kMovimientosPorArticulo);
    std::printf("  cargar la pestaña (modelo):     %8.2f %8.2f %8.2f\n", carga.min, carga.mediana, carga.max);
    std::printf("  SELECT crudo de lo mismo:       %8.2f %8.2f %8.2f\n", cargaCruda.min, cargaCruda.mediana, cargaCruda.max);
    std::printf("  una búsqueda (modelo):          %8.2f %8.2f %8.2f\n", busqueda.min, busqueda.mediana, busqueda.max);
    std::printf("  SELECT ... LIKE crudo:          %8.2f %8.2f %8.2f\n", busquedaCruda.min, busquedaCruda.mediana, busquedaCruda.max);
    std::printf("  detalle de un artículo (modelo):%8.2f %8.2f %8.2f\n", detalle.min, detalle.mediana, detalle.max);
    std::printf("  SELECT crudo de sus movimientos:%8.2f %8.2f %8.2f\n", detalleCrudo.min, detalleCrudo.mediana, detalleCrudo.max);
    std::printf("  razón carga modelo / crudo (medianas): %.2f\n", carga.mediana / cargaCruda.mediana);
    std::printf("(testigo %lld)\n", static_cast<long long>(testigo));
    return 0;
}
