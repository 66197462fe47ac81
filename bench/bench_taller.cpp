// The workshop's order lists at 1,000, 10,000 and 20,000 orders, each with a
// purchase, a stock line, labour and a payment. A: the module's own code (the
// list model with every order's customer total; the orders tab's list with its
// filter counts; that tab with every role its rows show, and those roles
// alone over rows already read). B: the same rows and totals read with the sqlite3 C API on a
// connection opened before any timing, summed by hand. Also opening the store.

#include "AlmacenTaller.h"
#include "MedicionTaller.h"
#include "ModeloOrdenes.h"
#include "EspacioTaller.h"
#include "OrdenesViewModel.h"

#include <QCoreApplication>
#include <QHash>
#include <QLocale>
#include <QTemporaryDir>
#include <QTimeZone>

#include <vector>

using namespace Varteko;

namespace {
// Fills a throwaway store with made-up orders, then gets the same lists by two routes, the
// module's classes (A) and hand-written SQL (B). Each route boils its result down to one integer
// by the same recipe, so main can check that both give the same result before it times them. On
// the raw side ordenesCrudas feeds the list, the tab and the roles; on the module side the tab
// starts from ordenesParaLista. The two functions for roles take rows already read, so main can
// time them with or without the reading. llenar has to finish before either route opens the store
// for measuring.
void llenar(AlmacenTaller &a, int ordenes)
{
    // One transaction covers the whole fill, so up to 20,000 orders with four linked rows each do
    // not pay for a commit per row.
    a.transaccion([&] {
        // The technician and the article are saved before the loop because every order and stock
        // line below links to them through t.id and art.id.
        Tecnico t{0, QStringLiteral("Luis"), {}, Dinero::pesos(120), true};
        a.guardar(t);
        ArticuloAlmacen art{0, QStringLiteral("Aceite"), {}, QStringLiteral("l"), Cantidad::unidades(1'000'000), {}, {}, {}};
        a.guardar(art);
        // The states rotate with i % 4: the first two stay in the workshop filter, the third
        // counts as ready and the fourth as delivered. Of 1,000 orders that makes 500, 250 and
        // 250.
        const QStringList estados{QStringLiteral("Recibido"), QStringLiteral("En reparación"),
                                  QStringLiteral("Listo para entrega"), QStringLiteral("Entregado")};
        for (int i = 0; i < ordenes; ++i) {
            // One order in three is a warranty one. Receptions go back ten minutes per order, so
            // no two share a time by design and the 20,000th lies about 139 days back.
            Orden o = Orden::nueva(0, i % 3 == 0 ? TipoServicio::garantiaTavri : TipoServicio::reparacion,
                                   QDateTime::currentDateTimeUtc().addSecs(-i * 600));
            o.clienteNombre = QStringLiteral("Cliente %1").arg(i);
            o.clienteTelefono = QStringLiteral("6145550%1").arg(i % 1000, 3, 10, QLatin1Char('0'));
            o.marca = QStringLiteral("Nissan");
            o.modelo = QStringLiteral("Versa");
            o.anio = QStringLiteral("2019");
            o.placas = QStringLiteral("ABC-%1").arg(i);
            o.vin = QStringLiteral("3N1CN7AD5KL%1").arg(i, 6, 10, QLatin1Char('0'));
            o.estadoRaw = estados.at(i % estados.size());
            // The promise is two days after reception, so roughly the first 288 orders (288 × 600
            // s = 2 days) are still on time and the rest are overdue; both outcomes of the overdue
            // flag get exercised.
            o.fechaPromesa = o.fechaRecepcion.addDays(2);
            o.tecnicoId = t.id;
            // The order is replaced by what crearOrden returns, since the four rows that follow
            // need the id of the stored order.
            o = a.crearOrden(o);
            Compra c;
            c.descripcion = QStringLiteral("Balatas");
            c.cantidad = Cantidad::unidades(2);
            c.precioUnitario = Dinero::centavos(85050);
            // Every fifth purchase is cancelled and every seventh is charged to another payer.
            // Both kinds must stay out of the customer's total, so the raw query's two conditions
            // are really put to the test. A counted purchase is worth 2 × 850.50 = 1,701.00.
            c.estadoRaw = i % 5 == 0 ? QStringLiteral("Cancelada") : QStringLiteral("Pedida");
            c.pagadorRaw = i % 7 == 0 ? QStringLiteral("Tavri") : QStringLiteral("Cliente");
            c.fechaSolicitud = o.fechaRecepcion;
            c.ordenId = o.id;
            a.guardar(c);
            MovimientoAlmacen m;
            m.fecha = o.fechaRecepcion;
            // Stock leaving the store is negative. 4.5 × 150.33 gives 676.485, exactly half a
            // cent, so the totals agree only if both sides round a line the same way.
            m.cantidad = Cantidad::milesimas(-4500);
            m.precioUnitario = Dinero::centavos(15033);
            m.articuloId = art.id;
            m.ordenId = o.id;
            a.guardar(m);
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

// A listed order as a hand-written reader would hold it.
struct FilaCruda
{
    // The rows are filled by position from a braced list, so the order of these members must match
    // the order of the values in ordenesCrudas: numbers first, then texts, with the two sums left
    // at 0.
    long long id, folio, recepcion, fechaEstado, fechaReclamo, promesa, tecnico;
    QString tipo, estado, reclamo, cliente, telefono, marca, modelo, anio, placas, vin, numeroReclamo;
    long long total = 0, pagado = 0;
};

// Readers take the columns by number, so adding or moving one here means renumbering
// ordenesCrudas. The id breaks ties between orders received at the same moment.
constexpr std::string_view kSelectOrdenes =
    "SELECT id, folio, fechaRecepcion, tipoRaw, estadoRaw, fechaEstado, estadoReclamoRaw, fechaEstadoReclamo,"
    " clienteNombre, clienteTelefono, marca, modelo, anio, placas, vin, fechaPromesa, tecnico_id, numeroReclamo"
    " FROM orden ORDER BY fechaRecepcion DESC, id DESC";

std::vector<FilaCruda> ordenesCrudas(banco::Crudo &db)
{
    std::vector<FilaCruda> r;
    db.consultar(kSelectOrdenes, [&](sqlite3_stmt *s) {
        // The column numbers jump because the struct groups numbers before texts. A NULL date or
        // technician arrives as 0, since that is what sqlite3_column_int64 gives for NULL.
        r.push_back({sqlite3_column_int64(s, 0), sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2),
                     sqlite3_column_int64(s, 5), sqlite3_column_int64(s, 7), sqlite3_column_int64(s, 15),
                     sqlite3_column_int64(s, 16), banco::texto(s, 3), banco::texto(s, 4), banco::texto(s, 6),
                     banco::texto(s, 8), banco::texto(s, 9), banco::texto(s, 10), banco::texto(s, 11),
                     banco::texto(s, 12), banco::texto(s, 13), banco::texto(s, 14), banco::texto(s, 17)});
    });
    return r;
}

// The customer's totals of every order, then the rows with them.
long long listaConTotalesCruda(banco::Crudo &db)
{
    struct Totales
    {
        long long venta = 0, pagado = 0;
    };
    // Keyed by order id and filled by four separate queries. One join of all four tables would
    // repeat a purchase for each payment and inflate the sums.
    QHash<long long, Totales> t;
    // Binds 0, the ELSE branch of the CASE in each query: the customer. Any payer text other than
    // the two named ones, NULL included, therefore counts as the customer.
    const auto cliente = [](sqlite3_stmt *s) { sqlite3_bind_int(s, 1, 0); };
    db.consultar("SELECT orden_id, cantidad, precioUnitario FROM compra WHERE orden_id IS NOT NULL AND CASE pagadorRaw"
                 " WHEN 'Tavri' THEN 1 WHEN 'Agencia' THEN 2 ELSE 0 END = ? AND estadoRaw <> 'Cancelada'",
                 [&](sqlite3_stmt *s) {
                     t[sqlite3_column_int64(s, 0)].venta +=
                         banco::linea(sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2));
                 },
                 cliente);
    db.consultar("SELECT orden_id, cantidad, precioUnitario FROM movimiento WHERE orden_id IS NOT NULL AND CASE"
                 " pagadorRaw WHEN 'Tavri' THEN 1 WHEN 'Agencia' THEN 2 ELSE 0 END = ?",
                 [&](sqlite3_stmt *s) {
                     // Stock used is stored negative and has to add to the sale, so the sign is
                     // turned: -4500 thousandths count as 4500, and a return to stock would
                     // subtract. Widening to 128 bits before negating keeps even the lowest 64-bit
                     // value from overflowing.
                     t[sqlite3_column_int64(s, 0)].venta +=
                         banco::linea(-__int128(sqlite3_column_int64(s, 1)), sqlite3_column_int64(s, 2));
                 },
                 cliente);
    db.consultar("SELECT orden_id, horas, tarifaHora FROM trabajo WHERE orden_id IS NOT NULL AND CASE pagadorRaw"
                 " WHEN 'Tavri' THEN 1 WHEN 'Agencia' THEN 2 ELSE 0 END = ?",
                 [&](sqlite3_stmt *s) {
                     t[sqlite3_column_int64(s, 0)].venta +=
                         banco::linea(sqlite3_column_int64(s, 1), sqlite3_column_int64(s, 2));
                 },
                 cliente);
    db.consultar("SELECT orden_id, monto FROM pago WHERE orden_id IS NOT NULL AND CASE pagadorRaw"
                 " WHEN 'Tavri' THEN 1 WHEN 'Agencia' THEN 2 ELSE 0 END = ?",
                 [&](sqlite3_stmt *s) { t[sqlite3_column_int64(s, 0)].pagado += sqlite3_column_int64(s, 1); },
                 cliente);
    std::vector<FilaCruda> filas = ordenesCrudas(db);
    long long s = 0;
    for (FilaCruda &f : filas) {
        // value() gives zeros for an order without any line and, unlike operator[], does not add
        // an entry to the hash.
        const Totales x = t.value(f.id);
        f.total = x.venta;
        f.pagado = x.pagado;
        s += f.total;
    }
    // The row count is part of the result, so an order missing from one side shows up even when
    // its total is 0.
    return s + (long long)filas.size();
}

// The orders tab: the rows, those of "En taller", and the three filter counts.
long long pestanaCruda(banco::Crudo &db)
{
    std::vector<FilaCruda> filas = ordenesCrudas(db);
    // Holds pointers into filas, which stay good because filas does not grow or change after
    // ordenesCrudas returns.
    std::vector<const FilaCruda *> visibles;
    long long listos = 0, entregados = 0;
    for (const FilaCruda &f : filas) {
        if (f.estado == QLatin1String("Listo para entrega"))
            ++listos;
        else if (f.estado == QLatin1String("Entregado"))
            ++entregados;
        else
            visibles.push_back(&f);
    }
    // The different weights make orders swapped between filters change the result. With 1,000
    // orders: 500 + 250 × 3 + 250 × 7 = 3,000. pestanaModulo has to use the same weights.
    return (long long)visibles.size() + listos * 3 + entregados * 7;
}

long long pestanaModulo(const AlmacenTaller &a)
{
    // What the tab's model keeps on a reload: every order, and the positions of those shown.
    const QList<Orden> todas = a.ordenesParaLista();
    // These are positions in todas, not ids, so they mean something only together with this very
    // list.
    const QList<qsizetype> visibles = OrdenesViewModel::posicionesVisibles(todas, OrdenesViewModel::enTaller, {});
    long long listos = 0, entregados = 0;
    for (const Orden &o : todas) {
        listos += OrdenesViewModel::incluye(OrdenesViewModel::listos, o) ? 1 : 0;
        entregados += OrdenesViewModel::incluye(OrdenesViewModel::entregados, o) ? 1 : 0;
    }
    return visibles.size() + listos * 3 + entregados * 7;
}

// What a shown value weighs in the sum both sides give: a text its length,
// a number itself, a flag 1 or 0.
long long peso(const QVariant &v)
{
    // Length is in UTF-16 units, the same measure rolesCrudos gets from QString::size(). An
    // invalid value falls through to the last line and weighs 0, like a text left out.
    if (v.typeId() == QMetaType::QString)
        return v.toString().size();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1 : 0;
    return v.toLongLong();
}

// The orders tab as the window reads it: the rows of "En taller" and, for
// each, every role its delegate binds.
// Every role of the rows shown, from the orders already read.
long long rolesModulo(const QList<Orden> &todas, const QList<qsizetype> &visibles)
{
    // Walks the roles as consecutive integers, so a role added between IdRol and PromesaVencidaRol
    // joins the sum by itself and needs its counterpart in rolesCrudos.
    long long s = 0;
    for (const qsizetype i : visibles)
        for (int rol = OrdenesViewModel::IdRol; rol <= OrdenesViewModel::PromesaVencidaRol; ++rol)
            s += peso(OrdenesViewModel::valor(todas.at(i), rol));
    return s + visibles.size();
}

// Reads the orders again on each call, so its timing covers the query as well as the roles.
long long pestanaConRolesModulo(const AlmacenTaller &a)
{
    const QList<Orden> todas = a.ordenesParaLista();
    return rolesModulo(todas, OrdenesViewModel::posicionesVisibles(todas, OrdenesViewModel::enTaller, {}));
}

// The same texts from the raw rows already read, written by hand.
long long rolesCrudos(const std::vector<FilaCruda> &filas)
{
    // The locale, the zone and the warranty title are prepared once per call; building them for
    // each row would burden the raw side with work that has nothing to do with the rows.
    const QLocale es(QStringLiteral("es_MX"));
    const QTimeZone zona("America/Mexico_City");
    const QString patron = QStringLiteral("d MMM");
    const QString garantia = titulo(TipoServicio::garantiaTavri);
    long long s = 0, visibles = 0;
    for (const FilaCruda &f : filas) {
        const bool entregada = f.estado == QLatin1String("Entregado");
        if (entregada || f.estado == QLatin1String("Listo para entrega"))
            continue;
        ++visibles;
        s += f.id;
        s += (QStringLiteral("#") + QString::number(f.folio)).size();
        QStringList vehiculo;
        // Empty parts are skipped before joining, so no double or trailing space enters the
        // length: brand, model and year of 6, 5 and 4 letters weigh 17 with their two spaces.
        for (const QString &p : {f.marca, f.modelo, f.anio})
            if (!p.isEmpty())
                vehiculo.append(p);
        s += vehiculo.join(QLatin1Char(' ')).size();
        s += f.tipo == garantia ? 1 : 0;
        QStringList linea;
        if (!f.cliente.isEmpty())
            linea.append(f.cliente);
        if (!f.placas.isEmpty())
            linea.append(f.placas);
        s += linea.join(QStringLiteral(" · ")).size();
        s += f.estado.size();
        // 0 stands for no promise date, as NULL is read; such a row adds nothing for the promise
        // text or the overdue flag.
        if (f.promesa != 0) {
            const QDateTime promesa = QDateTime::fromMSecsSinceEpoch(f.promesa, Qt::UTC);
            // Shifts the UTC time by the zone's offset, so that date() gives the workshop's
            // calendar day: 02:00 UTC at six hours behind becomes 20:00 of the day before.
            const QDateTime local = promesa.addSecs(zona.offsetFromUtc(promesa));
            s += (QStringLiteral("Promesa ") + es.toString(local.date(), patron)).size();
            s += promesa < QDateTime::currentDateTimeUtc() ? 1 : 0;
        }
    }
    return s + visibles;
}

long long pestanaConRolesCruda(banco::Crudo &db)
{
    return rolesCrudos(ordenesCrudas(db));
}
} // namespace

// For each size it fills a new store, checks that A and B agree, and only then times them. A
// disagreement ends the program with 1; a missed goal is printed but still ends with 0.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kRondas = 9;
    // Passed to each timing and printed on the last line, so results gathered in it count as used
    // and the measured work cannot be optimised away.
    long long testigo = 0;
    bool todo = true;
    std::printf("Listas del taller: A = código del módulo, B = API C de sqlite3 (conexión abierta antes de medir),\n"
                "alternadas en %d rondas; ms mínimo / mediana / máximo, razón A/B por ronda.\n", kRondas);
    for (const int n : {1'000, 10'000, 20'000}) {
        // Declared before the store and the connection, so it is destroyed after them and the
        // files are closed by the time the folder is removed.
        QTemporaryDir dir;
        const QString ruta = dir.filePath(QStringLiteral("Taller.store"));
        {
            // The inner block closes the store that did the writing; the timings run on one opened
            // afresh.
            auto a = AlmacenTaller::abrir(ruta);
            llenar(*a, n);
        }
        auto almacen = AlmacenTaller::abrir(ruta);
        banco::Crudo crudo(ruta);
        std::printf("%d órdenes\n", n);
        // The two sides must agree before they are timed.
        ModeloOrdenes comprobar;
        comprobar.cargar(*almacen);
        long long suma = 0;
        for (const ModeloOrdenes::Fila &f : comprobar.filas())
            suma += f.total->enCentavos();
        if (suma + comprobar.rowCount() != listaConTotalesCruda(crudo) || pestanaModulo(*almacen) != pestanaCruda(crudo)) {
            std::printf("  ¡A y B no dan lo mismo!\n");
            return 1;
        }
        const auto lista = banco::alternar(
            kRondas,
            [&] {
                // A new model in each round makes the round include loading, and the totals are
                // then fetched through data(), the way a view asks for them.
                ModeloOrdenes m;
                m.cargar(*almacen);
                long long s = 0;
                for (int i = 0; i < m.rowCount(); ++i)
                    s += m.data(m.index(i), ModeloOrdenes::TotalCentavosRol).toLongLong();
                return s + m.rowCount();
            },
            [&] { return listaConTotalesCruda(crudo); }, testigo);
        // informar stands before && so that it still runs, and prints its line, once an earlier
        // goal has been missed.
        todo = banco::informar("órdenes con totales", lista, 1.5) && todo;
        const auto pestana = banco::alternar(
            kRondas, [&] { return pestanaModulo(*almacen); }, [&] { return pestanaCruda(crudo); }, testigo);
        todo = banco::informar("pestaña de órdenes", pestana, 1.5) && todo;
        if (pestanaConRolesModulo(*almacen) != pestanaConRolesCruda(crudo)) {
            std::printf("  ¡A y B no dan lo mismo en la pestaña con sus roles!\n");
            return 1;
        }
        const auto conRoles = banco::alternar(
            kRondas, [&] { return pestanaConRolesModulo(*almacen); }, [&] { return pestanaConRolesCruda(crudo); },
            testigo);
        // With its roles the tab keeps up with the raw query from 10,000 orders on.
        todo = banco::informar("pestaña de órdenes con sus roles", conRoles, n >= 10'000 ? 1.0 : 1.5) && todo;
        // The roles alone, over rows both sides read before the timing.
        const QList<Orden> todas = almacen->ordenesParaLista();
        // Worked out from the same todas that rolesModulo receives; both stay outside the timed
        // code.
        const QList<qsizetype> visibles = OrdenesViewModel::posicionesVisibles(todas, OrdenesViewModel::enTaller, {});
        const std::vector<FilaCruda> filas = ordenesCrudas(crudo);
        const auto roles = banco::alternar(
            kRondas, [&] { return rolesModulo(todas, visibles); }, [&] { return rolesCrudos(filas); }, testigo);
        todo = banco::informar("sus roles solos", roles, 1.0) && todo;
        const auto abrir = banco::alternar(
            kRondas, [&] { return (long long)AlmacenTaller::abrir(ruta)->contarOrdenes(); },
            [&] {
                long long c = 0;
                banco::Crudo otra(ruta);
                otra.consultar("SELECT COUNT(*) FROM orden", [&](sqlite3_stmt *s) { c = sqlite3_column_int64(s, 0); });
                return c;
            },
            testigo);
        std::printf("  abrir el almacén (A) / sqlite3_open (B): mediana %.2f ms / %.2f ms (informativo)\n",
                    abrir.a.mediana, abrir.b.mediana);
    }
    std::printf("Meta (≤ 1.5× en cada tamaño; la pestaña con sus roles ≤ 1.0× desde 10 000 órdenes, sus roles"
                " solos ≤ 1.0× en cada tamaño): %s\n(testigo %lld)\n", todo ? "cumplida" : "NO cumplida", testigo);
    return 0;
}
