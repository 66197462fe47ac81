// The stock tab at 1,000, 10,000 and 20,000 articles with four stock
// movements each. Loading the tab's lists (every article by name, the
// low-stock ones apart, the stock value) through the tab's model over the
// store, beside the same rows read with the sqlite3 C API on a connection
// opened before any timing; and one article's detail with its movements.

#include "AlmacenTaller.h"
#include "AlmacenViewModel.h"
#include "MedicionTaller.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <vector>

namespace {
constexpr int kMovimientosPorArticulo = 4;

// Fills the store inside one transaction, so the thousands of saves are not committed one by one.
// All values derive from the index, which makes the data the same on every run except for the
// dates.
void llenar(Varteko::AlmacenTaller &a, int kArticulos)
{
    using namespace Varteko;
    const QStringList nombres{QStringLiteral("Aceite"), QStringLiteral("Filtro"), QStringLiteral("Balata"),
                              QStringLiteral("Bujía"), QStringLiteral("Anticongelante")};
    a.transaccion([&] {
        const QDateTime ahora = QDateTime::currentDateTimeUtc();
        for (int i = 0; i < kArticulos; ++i) {
            ArticuloAlmacen art;
            // The name cycles through five words, so ordering by name differs from the order of
            // insertion: "Aceite 5" is saved after "Anticongelante 4" but sorts before it.
            art.nombre = nombres.at(i % nombres.size()) + QStringLiteral(" %1").arg(i);
            art.codigo = QStringLiteral("COD-%1").arg(i, 5, 10, QLatin1Char('0'));
            art.unidad = QStringLiteral("pza");
            // Stock cycles from 0 to 16 against a minimum of 3, so articles are saved both under
            // and over the limit, and the low-stock list gets a part of them, not all.
            art.existencia = Cantidad::unidades(i % 17);
            art.minimo = Cantidad::unidades(3);
            art.costoUnitario = Dinero::centavos(8050 + i);
            art.precioVenta = Dinero::centavos(15000 + i);
            a.guardar(art);
            for (int m = 0; m < kMovimientosPorArticulo; ++m) {
                MovimientoAlmacen mov;
                // Each movement lies one minute further back than the one before: article 2,
                // movement 1 is (2 * 4 + 1) = 9 minutes before `ahora`. No two movements share a
                // date.
                mov.fecha = ahora.addSecs(-(i * kMovimientosPorArticulo + m) * 60);
                // The four movements alternate +2, -1, +2, -1.
                mov.cantidad = Cantidad::unidades(m % 2 ? -1 : 2);
                mov.costoUnitario = art.costoUnitario;
                mov.precioUnitario = art.precioVenta;
                mov.nota = m % 2 ? QStringLiteral("Orden #%1").arg(1000 + i) : QStringLiteral("Entrada manual");
                // Taken after the article has been saved, so the movement points at the id the
                // article has in the store.
                mov.articuloId = art.id;
                a.guardar(mov);
            }
        }
    });
}

// The tab's rows with the sqlite3 C API: every article by name as a row the
// list holds, the low ones apart, the value at cost summed.
long long articulosCrudo(banco::Crudo &db)
{
    // Holds every selected column as an owned value, because the text pointers sqlite3 returns
    // stop being valid at the next step.
    struct Fila
    {
        long long id;
        QString nombre, codigo, unidad;
        long long existencia, minimo, costo, precio;
    };
    std::vector<Fila> todos;
    // The id breaks ties between equal names, which keeps the order fixed.
    db.consultar("SELECT id, nombre, codigo, unidad, existencia, minimo, costoUnitario, precioVenta"
                 " FROM articulo ORDER BY nombre, id",
                 [&](sqlite3_stmt *s) {
                     todos.push_back({sqlite3_column_int64(s, 0), banco::texto(s, 1), banco::texto(s, 2),
                                      banco::texto(s, 3), sqlite3_column_int64(s, 4), sqlite3_column_int64(s, 5),
                                      sqlite3_column_int64(s, 6), sqlite3_column_int64(s, 7)});
                 });
    // A second list made from the rows already read, without another query. Copying a row is cheap
    // because QString shares its characters.
    std::vector<Fila> bajos;
    // Each line is rounded to whole centavos before it is added. With the quantity in thousandths,
    // 2000 at 8052 centavos gives (16104000 + 500) / 1000 = 16104.
    long long valor = 0;
    for (const Fila &f : todos) {
        if (f.existencia <= f.minimo)
            bajos.push_back(f);
        // Articles with zero or negative stock add nothing to the value.
        if (f.existencia > 0)
            valor += banco::linea(f.existencia, f.costo);
    }
    // The result only has to depend on all the work done. Turning the value into text stands
    // beside the model's side, which also ends with the size of a text.
    return (long long)(todos.size() + bajos.size()) + QString::number(valor).size();
}

// Reads one article's movements and folds some of their columns into a number, so that the reads
// cannot be dropped. A NULL text counts as length 0.
long long movimientosCrudo(banco::Crudo &db, qint64 articuloId)
{
    long long s = 0;
    db.consultar(
        "SELECT id, fecha, cantidad, costoUnitario, precioUnitario, pagadorRaw, nota, articulo_id, orden_id"
        " FROM movimiento WHERE articulo_id = ? ORDER BY id",
        [&](sqlite3_stmt *st) {
            s += sqlite3_column_int64(st, 0) + sqlite3_column_int64(st, 2) + banco::texto(st, 6).size()
                 + banco::texto(st, 5).size();
        },
        [&](sqlite3_stmt *st) { sqlite3_bind_int64(st, 1, articuloId); });
    // Reached only when the query ran to its end, since `consultar` throws on an sqlite3 error.
    return s;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kRondas = 9;
    long long testigo = 0;
    bool todo = true;
    std::printf("Pestaña de almacén: A = modelo de la pestaña, B = API C de sqlite3 (conexión abierta antes de medir),\n"
                "alternadas en %d rondas; ms mínimo / mediana / máximo, razón A/B por ronda.\n", kRondas);
    // Each size gets its own folder, store and raw connection. They are destroyed in reverse
    // order, so both connections are gone before the folder is removed.
    for (const int n : {1'000, 10'000, 20'000}) {
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
        auto almacen = Varteko::AlmacenTaller::abrir(ruta);
        llenar(*almacen, n);
        // The article in the middle of the store's list, looked up before timing so that the
        // search is not part of the detail's cost.
        const qint64 unArticulo = almacen->articulos().at(n / 2).id;
        // Opened after the store has created and filled the file, because a read-only open does
        // not create a missing one.
        banco::Crudo crudo(ruta);
        std::printf("%d artículos, %d movimientos\n", n, n * kMovimientosPorArticulo);
        const auto carga = banco::alternar(
            kRondas,
            [&] {
                // A new model in every round, so nothing that a model keeps can carry over from
                // the round before. Its construction and destruction are timed too.
                Varteko::AlmacenViewModel vm;
                vm.setEspacio(almacen.get());
                return (long long)(vm.todos()->rowCount() + vm.porSurtir()->rowCount()) + vm.valorInventario().size();
            },
            [&] { return articulosCrudo(crudo); }, testigo);
        // `informar` stands on the left of `&&` so that its line is printed even after a smaller
        // size has missed the goal. The goal holds when the median ratio is at most 1.5.
        todo = banco::informar("cargar la pestaña", carga, 1.5) && todo;
        const auto detalle = banco::alternar(
            kRondas,
            [&] {
                Varteko::ArticuloDetalleViewModel d;
                d.setEspacio(almacen.get());
                d.setArticuloId(unArticulo);
                return (long long)d.movimientos().size();
            },
            [&] { return movimientosCrudo(crudo, unArticulo); }, testigo);
        banco::informarSinMeta("detalle de un artículo", detalle);
    }
    std::printf("Meta (carga ≤ 1.5× en cada tamaño): %s\n(testigo %lld)\n", todo ? "cumplida" : "NO cumplida",
                testigo);
    // The verdict is only printed: the exit status is 0 whether or not the goal was met.
    return 0;
}
