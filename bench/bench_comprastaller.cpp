// The purchases tab of a well-stocked workshop: 5,000 stock articles with
// 20,000 stock movements, one purchase per article (every state, 40
// suppliers, some for orders). Loading the tab (every purchase with its
// supplier and destination, filtered to "Todas") and one search through its
// screen model, beside a bare SQLite SELECT of the same rows (joined by hand
// in SQL) and the same search done with LIKE.

#include "AlmacenTaller.h"
#include "ComprasViewModel.h"
#include "Medicion.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

using namespace Varteko;

namespace {
constexpr int kArticulos = 5'000;
constexpr int kMovimientosPorArticulo = 4;

void llenar(AlmacenTaller &a)
{
    a.transaccion([&] {
        QList<qint64> proveedores, ordenes;
        for (int i = 0; i < 40; ++i) {
            Proveedor p{0, QStringLiteral("Refaccionaria %1").arg(i), QStringLiteral("Contacto %1").arg(i),
                        QStringLiteral("614555%1").arg(i, 4, 10, QLatin1Char('0')), {}};
            a.guardar(p);
            proveedores.append(p.id);
        }
        for (int i = 0; i < 200; ++i) {
            Orden o = Orden::nueva(0, TipoServicio::reparacion, QDateTime::currentDateTimeUtc().addSecs(-i * 3600));
            o.marca = QStringLiteral("Nissan");
            o.modelo = QStringLiteral("Versa");
            o.anio = QStringLiteral("2019");
            ordenes.append(a.crearOrden(o).id);
        }
        const QStringList estados{QStringLiteral("Por pedir"), QStringLiteral("Pedida"), QStringLiteral("Recibida"),
                                  QStringLiteral("Instalada"), QStringLiteral("Cancelada")};
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < kArticulos; ++i) {
            ArticuloAlmacen art;
            art.nombre = QStringLiteral("Artículo %1").arg(i);
            art.codigo = QStringLiteral("COD-%1").arg(i);
            art.unidad = QStringLiteral("pza");
            art.existencia = Cantidad::unidades(10);
            art.costoUnitario = Dinero::pesos(100 + i % 50);
            a.guardar(art);
            for (int m = 0; m < kMovimientosPorArticulo; ++m) {
                MovimientoAlmacen mov;
                mov.fecha = ahora.addSecs(-(i * 10 + m) * 60);
                mov.cantidad = Cantidad::unidades(m % 2 ? -1 : 3);
                mov.costoUnitario = art.costoUnitario;
                mov.nota = QStringLiteral("Movimiento %1").arg(m);
                mov.articuloId = art.id;
                a.guardar(mov);
            }
            Compra c;
            c.descripcion = art.nombre;
            c.numeroParte = art.codigo;
            c.cantidad = Cantidad::unidades(1 + i % 7);
            c.costoUnitario = art.costoUnitario;
            c.estadoRaw = estados.at(i % estados.size());
            c.fechaSolicitud = ahora.addSecs(-i * 90);
            c.proveedorId = proveedores.at(i % proveedores.size());
            if (i % 4 == 0)
                c.ordenId = ordenes.at(i % ordenes.size());
            else
                c.articuloId = art.id;
            a.guardar(c);
        }
    });
}

const QString kSelectCrudo = QStringLiteral(
    "SELECT c.id, c.descripcion, c.numeroParte, c.cantidad, c.costoUnitario, c.estadoRaw, c.fechaSolicitud,"
    " c.articulo_id, p.nombre, o.folio, o.marca, o.modelo, o.anio"
    " FROM compra c LEFT JOIN proveedor p ON p.id = c.proveedor_id LEFT JOIN orden o ON o.id = c.orden_id");

// The rows the tab shows, read bare: the texts a row needs, summed as the cost.
qint64 recorrer(QSqlQuery &q)
{
    qint64 suma = 0;
    while (q.next()) {
        const QString destino = q.value(9).isNull()
                                    ? (q.value(7).isNull() ? QStringLiteral("Sin asignar") : QStringLiteral("Almacén"))
                                    : QLatin1Char('#') + q.value(9).toString() + QStringLiteral(" · ")
                                          + q.value(10).toString() + QLatin1Char(' ') + q.value(11).toString()
                                          + QLatin1Char(' ') + q.value(12).toString();
        suma += destino.size() + q.value(8).toString().size() + q.value(1).toString().size();
        if (q.value(5).toString() != QLatin1String("Cancelada"))
            suma += q.value(3).toLongLong() * q.value(4).toLongLong() / 1000;
    }
    return suma;
}

qint64 crudo(const QString &ruta, const QString &busqueda)
{
    qint64 suma = 0;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("crudo"));
        db.setDatabaseName(ruta);
        db.open();
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (busqueda.isEmpty()) {
            q.exec(kSelectCrudo + QStringLiteral(" ORDER BY c.fechaSolicitud DESC, c.id DESC"));
        } else {
            q.prepare(kSelectCrudo
                      + QStringLiteral(" WHERE c.descripcion LIKE ?1 OR c.numeroParte LIKE ?1 OR p.nombre LIKE ?1"
                                       " ORDER BY c.fechaSolicitud DESC, c.id DESC"));
            q.addBindValue(QLatin1Char('%') + busqueda + QLatin1Char('%'));
            q.exec();
        }
        suma = recorrer(q);
    }
    QSqlDatabase::removeDatabase(QStringLiteral("crudo"));
    return suma;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
    auto almacen = AlmacenTaller::abrir(ruta);
    llenar(*almacen);

    qint64 testigo = 0;
    const Cifras carga = medir(7, [&] {
        ComprasViewModel vm;
        vm.setFiltro(3); // "Todas"
        vm.setEspacio(almacen.get());
        return qint64(vm.filas()->rowCount()) + vm.total().enCentavos();
    }, testigo);
    ComprasViewModel vm;
    vm.setFiltro(3);
    vm.setEspacio(almacen.get());
    int n = 0;
    const Cifras busqueda = medir(7, [&] {
        // A different text each time, so that every run filters again.
        vm.setBusqueda(QStringLiteral("Artículo 4%1").arg(n++ % 10));
        return qint64(vm.filas()->rowCount());
    }, testigo);
    const Cifras cargaCruda = medir(7, [&] { return crudo(ruta, {}); }, testigo);
    int m = 0;
    const Cifras busquedaCruda = medir(7, [&] { return crudo(ruta, QStringLiteral("Artículo 4%1").arg(m++ % 10)); },
                                       testigo);

    std::printf("Pestaña de compras: %d artículos, %d movimientos, %d compras (ms: mínimo / mediana / máximo)\n",
                kArticulos, kArticulos * kMovimientosPorArticulo, kArticulos);
    std::printf("  cargar (modelo de pantalla):   %8.1f %8.1f %8.1f\n", carga.min, carga.mediana, carga.max);
    std::printf("  SELECT crudo de lo mismo:      %8.1f %8.1f %8.1f\n", cargaCruda.min, cargaCruda.mediana,
                cargaCruda.max);
    std::printf("  buscar (modelo de pantalla):   %8.1f %8.1f %8.1f\n", busqueda.min, busqueda.mediana, busqueda.max);
    std::printf("  SELECT … LIKE de lo mismo:     %8.1f %8.1f %8.1f\n", busquedaCruda.min, busquedaCruda.mediana,
                busquedaCruda.max);
    std::printf("  razón carga modelo / crudo (medianas): %.2f\n", carga.mediana / cargaCruda.mediana);
    std::printf("(testigo %lld)\n", static_cast<long long>(testigo));
    return 0;
}
