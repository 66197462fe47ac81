// The purchases tab at 1,000, 10,000 and 20,000 purchases: one stock article
// with four movements per purchase, every state, 40 suppliers, some for one
// of 200 orders. Loading the tab (every purchase with its supplier and
// destination, filtered to "Todas", with the total) through its screen model,
// beside the same rows joined in SQL and read with the sqlite3 C API on a
// connection opened before any timing.

#include "AlmacenTaller.h"
#include "ComprasViewModel.h"
#include "MedicionTaller.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

using namespace Varteko;

namespace {
constexpr int kMovimientosPorArticulo = 4;

// Fills the store with one article, four movements and one purchase for each step up to
// kArticulos. Values come from the index by remainders, so apart from dates counted back from the
// current time, two runs write the same data.
void llenar(AlmacenTaller &a, int kArticulos)
{
    a.transaccion([&] {
        QList<qint64> proveedores, ordenes;
        for (int i = 0; i < 40; ++i) {
            Proveedor p{0, QStringLiteral("Refaccionaria %1").arg(i), QStringLiteral("Contacto %1").arg(i),
                        QStringLiteral("614555%1").arg(i, 4, 10, QLatin1Char('0')), {}};
            // The supplier starts with id 0 and its id is read only after the save, because the
            // purchases below point to suppliers through this list.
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
        // Read once, so every movement and purchase date is an offset from the same instant.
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
                // Article 2, movement 3 falls 2 * 10 + 3 = 23 minutes before the common instant,
                // so no two movements share a date.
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
            // Purchase 8 gets state 8 % 5 = 3, "Instalada", and supplier 8. As 40 is a multiple of
            // 5, all purchases of one supplier share one state.
            c.estadoRaw = estados.at(i % estados.size());
            c.fechaSolicitud = ahora.addSecs(-i * 90);
            c.proveedorId = proveedores.at(i % proveedores.size());
            // One purchase in four goes to an order and the rest to their own article, never both.
            // Only multiples of 4 reach the order list, so 50 of its 200 entries are used.
            if (i % 4 == 0)
                c.ordenId = ordenes.at(i % ordenes.size());
            else
                c.articuloId = art.id;
            a.guardar(c);
        }
    });
}

// The tab's rows with the sqlite3 C API: every purchase, newest request
// first, with its supplier's name and destination text; the total cost of
// those not cancelled.
long long crudo(banco::Crudo &db)
{
    struct Fila
    {
        long long id;
        QString descripcion, numeroParte, estado, proveedor, destino;
        long long cantidad, costo;
    };
    std::vector<Fila> filas;
    long long total = 0;
    // The left joins keep purchases without an order, three in four here, which an inner join
    // would drop. The id settles ties between equal request dates.
    db.consultar(
        "SELECT c.id, c.descripcion, c.numeroParte, c.cantidad, c.costoUnitario, c.estadoRaw, c.articulo_id,"
        " p.nombre, o.folio, o.marca, o.modelo, o.anio"
        " FROM compra c LEFT JOIN proveedor p ON p.id = c.proveedor_id LEFT JOIN orden o ON o.id = c.orden_id"
        " ORDER BY c.fechaSolicitud DESC, c.id DESC",
        [&](sqlite3_stmt *s) {
            QString destino;
            // A null folio means the join found no order. An order takes precedence over an
            // article when the destination is chosen.
            if (sqlite3_column_type(s, 8) != SQLITE_NULL) {
                QStringList v;
                // Empty or null columns are left out so the join adds no stray spaces, giving for
                // example "Nissan Versa 2019" after the folio.
                for (int i : {9, 10, 11})
                    if (sqlite3_column_bytes(s, i) > 0)
                        v.append(banco::texto(s, i));
                destino = QLatin1Char('#') + QString::number(sqlite3_column_int64(s, 8)) + QStringLiteral(" · ")
                          + v.join(QLatin1Char(' '));
            } else {
                destino = sqlite3_column_type(s, 6) == SQLITE_NULL ? QStringLiteral("Sin asignar")
                                                                   : QStringLiteral("Almacén");
            }
            // The values follow the member order of Fila, not the column order of the query: state
            // is column 5, while quantity and cost are columns 3 and 4.
            Fila f{sqlite3_column_int64(s, 0), banco::texto(s, 1), banco::texto(s, 2), banco::texto(s, 5),
                   banco::texto(s, 7), destino, sqlite3_column_int64(s, 3), sqlite3_column_int64(s, 4)};
            // Cancelled purchases add nothing to the total but still count as rows. The sum must
            // come before the move of f below.
            if (!banco::textoEs(s, 5, "Cancelada"))
                total += banco::linea(f.cantidad, f.costo);
            filas.push_back(std::move(f));
        });
    // Row count plus total, the same figure that the pestana lambda in main returns, so the two
    // can be compared directly.
    return (long long)filas.size() + total;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kRondas = 9;
    long long testigo = 0;
    bool todo = true;
    std::printf("Pestaña de compras: A = modelo de la pestaña, B = API C de sqlite3 (conexión abierta antes de medir),\n"
                "alternadas en %d rondas; ms mínimo / mediana / máximo, razón A/B por ronda.\n", kRondas);
    for (const int n : {1'000, 10'000, 20'000}) {
        // Each size gets its own empty folder. Declared before the store and the raw connection,
        // it is destroyed after both.
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
        auto almacen = AlmacenTaller::abrir(ruta);
        llenar(*almacen, n);
        banco::Crudo base(ruta);
        std::printf("%d compras (una por artículo, %d movimientos)\n", n, n * kMovimientosPorArticulo);
        // Builds a new view model on every call, so each round pays for a whole load. A missing
        // total counts as 0.
        const auto pestana = [&] {
            ComprasViewModel vm;
            vm.setFiltro(3); // "Todas"
            vm.setEspacio(almacen.get());
            return (long long)vm.filas()->rowCount() + (vm.total() ? vm.total()->enCentavos() : 0);
        };
        // The two sides must agree (rows and total) before they are timed.
        if (pestana() != crudo(base)) {
            std::printf("  ¡A y B no dan lo mismo!\n");
            return 1;
        }
        const auto carga = banco::alternar(kRondas, pestana, [&] { return crudo(base); }, testigo);
        // The report stands to the left of && so that it is still printed after an earlier size
        // has missed the goal.
        todo = banco::informar("cargar la pestaña", carga, 1.5) && todo;
    }
    std::printf("Meta (carga ≤ 1.5× en cada tamaño): %s\n(testigo %lld)\n", todo ? "cumplida" : "NO cumplida",
                testigo);
    return 0;
}
