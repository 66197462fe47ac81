/*
 * Exercises the workshop's SQLite store against real files: folders and permissions, folio
 * numbering, status stamps, deletion rules, stock and purchase bookings, schema upgrades and
 * transactions. The stores live under one temporary folder shared by the whole run, so each test
 * uses file names of its own. Most tests save through the store and read back through it, while
 * small helpers query its connection for what its methods do not return. Others prepare or inspect
 * the file from outside through a separate named connection, which must be gone before its name is
 * used again. Refusals arrive as ErrorTaller, and the checks after them establish that nothing was
 * changed.
 */
#include "AlmacenTaller.h"
#include "Cargos.h"
#include "Compras.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include "RegistroPruebas.h"

#include <functional>

#include <sys/stat.h>

namespace tst_almacentaller {

using namespace Varteko;

namespace {
// Hashes the whole content, so equal results before and after an operation mean that the main file
// kept its bytes. Side files such as a write-ahead log are not covered.
QByteArray huella(const QString &ruta)
{
    QFile f(ruta);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

QString pragma(const AlmacenTaller &a, const char *nombre)
{
    QSqlQuery q(a.db());
    q.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(nombre)));
    q.next();
    return q.value(0).toString();
}

// Runs `hacer` on the store file at `ruta` through a connection of its own,
// beside the store (as another program would).
void enArchivo(const QString &ruta, const std::function<void(QSqlQuery &)> &hacer)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("aparte"));
        db.setDatabaseName(ruta);
        QVERIFY(db.open());
        QSqlQuery q(db);
        hacer(q);
    }
    // The inner block has ended, so the query and the database handle are already destroyed. Qt
    // requires that before a connection is removed; otherwise it warns that the connection is
    // still in use.
    QSqlDatabase::removeDatabase(QStringLiteral("aparte"));
}

// Counts rows in the table itself, so a row left without its parent is counted even where a list
// by order would not show it.
int contar(const AlmacenTaller &a, const char *tabla)
{
    QSqlQuery q(a.db());
    q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(tabla)));
    q.next();
    return q.value(0).toInt();
}
} // namespace

// The tests share only the temporary folder; none needs the data of an earlier one.
class TstAlmacenTaller : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // The static counter gives t1.store, t2.store and so on, so each call starts from an empty
    // store. The folio checks depend on that, since they expect numbering to begin at 1001.
    std::unique_ptr<AlmacenTaller> abrirNuevo()
    {
        static int n = 0;
        return AlmacenTaller::abrir(m_dir.filePath(QStringLiteral("t%1.store").arg(++n)));
    }

private slots:
    void carpetasPorTaller()
    {
        QCOMPARE(AlmacenTaller::nombreCarpeta(QStringLiteral("taller-42")), QStringLiteral("taller-42"));
        // Identifiers that mean a folder, hold a separator, begin with a hyphen or go beyond ASCII
        // are not used as they are: they get a name starting with "x-".
        for (const QString &raro : {QStringLiteral(".."), QStringLiteral("a/b"), QStringLiteral("."),
                                    QStringLiteral("-x"), QStringLiteral("ñandú")}) {
            const QString n = AlmacenTaller::nombreCarpeta(raro);
            QVERIFY(n.startsWith(QStringLiteral("x-")));
            QVERIFY(!n.contains(QLatin1Char('/')) && !n.contains(QStringLiteral("..")));
        }
        // Merely swapping the slash for an underscore would give both identifiers the name "a_b",
        // and two workshops would share one folder.
        QVERIFY(AlmacenTaller::nombreCarpeta(QStringLiteral("a/b")) != AlmacenTaller::nombreCarpeta(QStringLiteral("a_b")));
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, AlmacenTaller::nombreCarpeta(QString()));

        // Two workshops: two sibling folders, each with its own store and data.
        const QString a = AlmacenTaller::carpetaTaller(m_dir.path(), QStringLiteral("A1"));
        // Used as it stands, this identifier would climb out of "talleres"; the checks below
        // require both folders to sit directly inside it.
        const QString b = AlmacenTaller::carpetaTaller(m_dir.path(), QStringLiteral("../B2"));
        QCOMPARE(QFileInfo(a).dir().path(), m_dir.filePath(QStringLiteral("talleres")));
        QCOMPARE(QFileInfo(b).dir().path(), m_dir.filePath(QStringLiteral("talleres")));
        // Qt's flags are hexadecimal digits laid out like a Unix mode. The mask keeps the user,
        // group and other digits and drops the separate owner digit, so 0x0700 means full access
        // for the user and none for the rest.
        QCOMPARE(QFileInfo(a).permissions() & 0x0777, QFileDevice::Permissions(0x0700));
        {
            // Both stores are open at once, so the zero count in the second shows they do not
            // share data. The block closes them before the first is opened again.
            auto sa = AlmacenTaller::abrir(a + QStringLiteral("/Taller.store"));
            sa->crearOrden(Orden::nueva(0, TipoServicio::servicio));
            auto sb = AlmacenTaller::abrir(b + QStringLiteral("/Taller.store"));
            QCOMPARE(sb->contarOrdenes(), 0);
            QCOMPARE(QFileInfo(a + QStringLiteral("/Taller.store")).permissions() & 0x0777,
                     QFileDevice::Permissions(0x0600));
        }
        // Reopened, the existing store brings its data.
        QCOMPARE(AlmacenTaller::abrir(a + QStringLiteral("/Taller.store"))->contarOrdenes(), 1);
    }

    void conexionConfigurada()
    {
        auto a = abrirNuevo();
        // SQLite by default enforces foreign keys only on a connection that asks for it, so a 1
        // here shows that opening the store sets it.
        QCOMPARE(pragma(*a, "foreign_keys"), QStringLiteral("1"));
        QCOMPARE(pragma(*a, "journal_mode"), QStringLiteral("wal"));
        QCOMPARE(pragma(*a, "user_version").toInt(), AlmacenTaller::kVersionEsquema);
        QCOMPARE(a->verificarIntegridad(), QStringLiteral("ok"));
    }

    void ordenNuevaYFolios()
    {
        auto a = abrirNuevo();
        QSignalSpy guardado(a.get(), &AlmacenTaller::guardado);
        // A folio of 0 asks the store to assign the next one; the order returned carries the folio
        // and the id.
        Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::servicio));
        // Creating an order announces one save, however many writes it takes.
        QCOMPARE(guardado.count(), 1);
        QCOMPARE(o.folio, 1001);
        // The order is read again instead of checking the returned object, so the defaults below
        // are the ones that were stored.
        const Orden leida = *a->orden(o.id);
        QCOMPARE(leida.estado(), EstadoOrden::recibido);
        QCOMPARE(leida.estadoRaw, QStringLiteral("Recibido"));
        QCOMPARE(leida.tipoRaw, QStringLiteral("Servicio / mantenimiento"));
        QCOMPARE(leida.estadoReclamo(), EstadoReclamo::sinReportar);
        // A new order has no status date; the stamp appears only with a change of state.
        QVERIFY(!leida.fechaEstado);
        QCOMPARE(leida.gasolina, 0.5);
        QVERIFY(leida.claveApp.isEmpty());
        QVERIFY(!leida.deAgencia);
        QVERIFY(!leida.tecnicoId);
        const Orden segunda = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        QCOMPARE(segunda.folio, 1002);
        // A deleted folio is never given again.
        a->eliminarOrden(segunda.id);
        // The highest folio still stored is 1001, so counting from the existing rows would give
        // 1002 again. Getting 1003 shows that the counter does not depend on them.
        QCOMPARE(a->crearOrden(Orden::nueva(0, TipoServicio::reparacion)).folio, 1003);
        // The store refuses a repeated folio, and the failed save changes nothing.
        Orden repetida = Orden::nueva(1001, TipoServicio::reparacion);
        const int antes = a->contarOrdenes();
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, a->guardar(repetida));
        QCOMPARE(a->contarOrdenes(), antes);
        // The id stays at 0, so the object still counts as unsaved after the refusal.
        QCOMPARE(repetida.id, 0);
    }

    // Works on the order in memory, without a store. The stamp records when the state last
    // changed, not when it was last set.
    void estadosConSello()
    {
        Orden o = Orden::nueva(1, TipoServicio::garantiaTavri);
        const QDateTime t1 = QDateTime::currentDateTimeUtc();
        o.setEstado(EstadoOrden::diagnostico, t1);
        QCOMPARE(o.fechaEstado, t1);
        QCOMPARE(o.estadoRaw, QStringLiteral("En diagnóstico"));
        // Setting the state it already has leaves the stamp at t1 instead of moving it 60 seconds
        // on.
        o.setEstado(EstadoOrden::diagnostico, t1.addSecs(60));
        QCOMPARE(o.fechaEstado, t1);
        // An unknown title reads as recibido. Setting recibido afterwards therefore changes no
        // state: the title is rewritten as "Recibido", but the stamp stays at t1.
        o.estadoRaw = QStringLiteral("Algo raro");
        QCOMPARE(o.estado(), EstadoOrden::recibido);
        o.setEstado(EstadoOrden::recibido, t1.addSecs(120));
        QCOMPARE(o.estadoRaw, QStringLiteral("Recibido"));
        QCOMPARE(o.fechaEstado, t1);
        o.estadoReclamoRaw = titulo(EstadoReclamo::facturado);
        o.setEstadoReclamo(EstadoReclamo::pagado, t1);
        QCOMPARE(o.estadoReclamoRaw, QStringLiteral("Pagado"));
        QCOMPARE(o.fechaEstadoReclamo, t1);
        o.marca = QStringLiteral("Nissan");
        o.anio = QStringLiteral("2019");
        // The model is empty and must leave no second space between make and year.
        QCOMPARE(o.nombreVehiculo(), QStringLiteral("Nissan 2019"));
    }

    // A save must write the raw title and not the state read from it. Otherwise, editing only the
    // phone number would turn "Estado futuro" into "Recibido".
    void tituloDesconocidoSeConserva()
    {
        auto a = abrirNuevo();
        Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::servicio));
        o.estadoRaw = QStringLiteral("Estado futuro");
        // The apostrophe would end a quoted SQL literal, so this name survives only if the value
        // travels apart from the statement.
        o.clienteNombre = QStringLiteral("O'Brien; DROP TABLE orden; --");
        a->guardar(o);
        Orden leida = *a->orden(o.id);
        QCOMPARE(leida.estado(), EstadoOrden::recibido);
        leida.clienteTelefono = QStringLiteral("6141234567");
        a->guardar(leida);
        QCOMPARE(a->orden(o.id)->estadoRaw, QStringLiteral("Estado futuro"));
        QCOMPARE(a->orden(o.id)->clienteNombre, QStringLiteral("O'Brien; DROP TABLE orden; --"));
        // A fuel level out of range is refused.
        leida.gasolina = qQNaN();
        // NaN is false in every ordering comparison, so a check of the form "below the minimum or
        // above the maximum" would let it through.
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, a->guardar(leida));
    }

    // Hangs rows of each kind from one order, then deletes the technician, the order and the
    // article in turn. Parents are saved first because saving fills in the id that their children
    // refer to.
    void reglasDeBorrado()
    {
        auto a = abrirNuevo();
        Tecnico t{0, QStringLiteral("Luis"), {}, Dinero::pesos(120), true};
        a->guardar(t);
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
        o.tecnicoId = t.id;
        o = a->crearOrden(o);
        for (int i = 0; i < 2; ++i) {
            Foto f = Foto::nueva("x", CategoriaFoto::fallaLlegada);
            f.ordenId = o.id;
            a->guardar(f);
        }
        Aviso av{0, QDateTime::currentDateTimeUtc(), QStringLiteral("Recibido"), QStringLiteral("Hola"), o.id};
        a->guardar(av);
        PiezaCambiada p{0, QStringLiteral("Balatas"), {}, 1, QDateTime::currentDateTimeUtc(), o.id};
        a->guardar(p);
        Foto fp = Foto::nueva("y", CategoriaFoto::piezaNueva);
        // This photo belongs to the part and not directly to the order, so the zero count of
        // photos below also requires the deletion to reach through the part.
        fp.piezaId = p.id;
        a->guardar(fp);
        TrabajoManoObra tr;
        tr.fecha = QDateTime::currentDateTimeUtc();
        tr.ordenId = o.id;
        tr.tecnicoId = t.id;
        a->guardar(tr);
        Pago pg;
        pg.fecha = QDateTime::currentDateTimeUtc();
        pg.ordenId = o.id;
        a->guardar(pg);
        Compra c;
        c.fechaSolicitud = QDateTime::currentDateTimeUtc();
        c.ordenId = o.id;
        a->guardar(c);
        ArticuloAlmacen art{0, QStringLiteral("Aceite"), {}, QStringLiteral("l"), Cantidad::unidades(10), {}, {}, {}};
        a->guardar(art);
        a->usarEnOrden(art.id, o.id, Cantidad::unidades(1), Dinero::pesos(150), Pagador::cliente);

        // A technician's deletion leaves the order and the labour without one.
        a->eliminarTecnico(t.id);
        // Deleting the technician empties the link and keeps both rows; the labour entry is still
        // there to be read.
        QVERIFY(!a->orden(o.id)->tecnicoId);
        QVERIFY(!a->trabajos().first().tecnicoId);

        // Photos, notices, parts, labour and payments go with the order. The purchase and the
        // stock movement stay, with their link to the order emptied.
        a->eliminarOrden(o.id);
        QCOMPARE(contar(*a, "foto"), 0);
        QCOMPARE(contar(*a, "aviso"), 0);
        QCOMPARE(contar(*a, "pieza"), 0);
        QCOMPARE(contar(*a, "trabajo"), 0);
        QCOMPARE(contar(*a, "pago"), 0);
        QCOMPARE(a->compras().size(), 1);
        QVERIFY(!a->compras().first().ordenId);
        QCOMPARE(a->movimientos().size(), 1);
        QVERIFY(!a->movimientos().first().ordenId);
        // Deleting the article takes its movements with it.
        a->eliminarArticulo(art.id);
        QCOMPARE(contar(*a, "movimiento"), 0);
    }

    void usoDeAlmacen()
    {
        auto a = abrirNuevo();
        const Orden o = a->crearOrden(Orden::nueva(0, TipoServicio::reparacion));
        // The article starts with 5 in stock, a minimum of 2, a unit cost of 80 and a price of
        // 150; the checks below follow from these numbers.
        ArticuloAlmacen art{0, QStringLiteral("Aceite"), {}, QStringLiteral("l"), Cantidad::unidades(5),
                            Cantidad::unidades(2), Dinero::pesos(80), Dinero::pesos(150)};
        a->guardar(art);
        QList<QPair<QString, Cantidad>> avisos;
        // Collects the low-stock notices with the name and the stock that remains, so their number
        // can be checked after each use.
        a->alQuedarPorSurtir = [&](const QString &n, Cantidad e, const QString &) { avisos.append({n, e}); };
        // The last argument is the stock the form was showing, and the booking goes ahead only if
        // it still holds. Here 5 - 3 leaves 2, and reaching the minimum exactly is enough for a
        // notice.
        a->usarEnOrden(art.id, o.id, Cantidad::unidades(3), Dinero::pesos(140), Pagador::tavri, Cantidad::unidades(5));
        QCOMPARE(a->articulo(art.id)->existencia, Cantidad::unidades(2));
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(avisos.first().second, Cantidad::unidades(2));
        const MovimientoAlmacen m = a->movimientosDeOrden(o.id).first();
        // Material going out is booked as a negative quantity.
        QCOMPARE(m.cantidad, -Cantidad::unidades(3));
        QCOMPARE(m.nota, QStringLiteral("Orden #1001"));
        QCOMPARE(m.pagadorRaw, QStringLiteral("Tavri"));
        // The cost is taken from the article, while the price is the 140 given for this use and
        // not the article's 150.
        QCOMPARE(m.costoUnitario, Dinero::pesos(80));
        QCOMPARE(m.precioUnitario, Dinero::pesos(140));
        // A second click of the same form (it saw 5 in stock) books nothing.
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, a->usarEnOrden(art.id, o.id, Cantidad::unidades(3), Dinero::pesos(140),
                                                             Pagador::tavri, Cantidad::unidades(5)));
        // The stock is 2 by then and no longer the 5 that was passed, which is why the repeat was
        // refused.
        QCOMPARE(a->movimientosDeOrden(o.id).size(), 1);
        // Already low: no second notice; the stock may go below zero.
        a->usarEnOrden(art.id, o.id, Cantidad::unidades(4), Dinero::pesos(140), Pagador::cliente);
        // A notice marks the step from above the minimum to the minimum or below. The stock was
        // already at 2, so going down to -2 gives none. Without an expected stock in the call,
        // nothing is compared.
        QCOMPARE(avisos.size(), 1);
        QCOMPARE(a->articulo(art.id)->existencia, -Cantidad::unidades(2));
        // Fractions never misfire: 2.1 - 0.1 - ... stays exact.
        ArticuloAlmacen b{0, QStringLiteral("Grasa"), {}, QStringLiteral("kg"), Cantidad::milesimas(300),
                          Cantidad::milesimas(100), {}, {}};
        a->guardar(b);
        // Quantities count in thousandths: 300 - 100 leaves 200, above the minimum of 100 and
        // without notice. The next use leaves exactly 100 and gives the second notice.
        a->usarEnOrden(b.id, o.id, Cantidad::milesimas(100), {}, Pagador::cliente);
        a->usarEnOrden(b.id, o.id, Cantidad::milesimas(100), {}, Pagador::cliente);
        QCOMPARE(avisos.size(), 2);
        QVERIFY(a->articulo(b.id)->bajoMinimo());
    }

    // Follows a purchase tied to a supplier, an article and an order through its states, checking
    // which changes touch the stock and which add a part to the order.
    void estadosDeCompra()
    {
        auto a = abrirNuevo();
        Orden o = Orden::nueva(0, TipoServicio::reparacion);
        o.marca = QStringLiteral("Nissan");
        o = a->crearOrden(o);
        Proveedor pr{0, QStringLiteral("Refacciones Norte"), {}, {}, {}};
        a->guardar(pr);
        ArticuloAlmacen art{0, QStringLiteral("Filtro"), {}, QStringLiteral("pza"), Cantidad::unidades(1), {},
                            Dinero::pesos(100), Dinero::pesos(200)};
        a->guardar(art);
        Compra c;
        c.descripcion = QStringLiteral("Filtro");
        c.cantidad = Cantidad::unidades(4);
        c.costoUnitario = Dinero::pesos(120);
        c.fechaSolicitud = QDateTime::currentDateTimeUtc();
        c.proveedorId = pr.id;
        c.articuloId = art.id;
        c.ordenId = o.id;
        a->guardar(c);
        QCOMPARE(destinoCompra(c, o), QStringLiteral("#1001 · Nissan"));
        QCOMPARE(c.siguienteEstado(), EstadoCompra::pedida);
        a->cambiarEstadoCompra(c.id, EstadoCompra::porPedir); // same state: nothing
        QVERIFY(!a->compra(c.id)->fechaPedido);
        a->cambiarEstadoCompra(c.id, EstadoCompra::pedida);
        // The order date is set on entering pedida; asking for the current state, as above, set
        // nothing.
        QVERIFY(a->compra(c.id)->fechaPedido);
        a->cambiarEstadoCompra(c.id, EstadoCompra::recibida);
        a->cambiarEstadoCompra(c.id, EstadoCompra::recibida); // double click
        // One receipt takes the stock from 1 to 5; had the double click booked again, it would be
        // 9.
        QCOMPARE(a->articulo(art.id)->existencia, Cantidad::unidades(5));
        // Receiving also replaces the article's cost of 100 with the 120 paid.
        QCOMPARE(a->articulo(art.id)->costoUnitario, Dinero::pesos(120));
        const MovimientoAlmacen entrada = a->movimientosDeArticulo(art.id).first();
        QCOMPARE(entrada.nota, QStringLiteral("Compra a Refacciones Norte"));
        // The entry carries the article's sale price. Although the purchase has an order, its
        // entry into stock is not linked to it.
        QCOMPARE(entrada.precioUnitario, Dinero::pesos(200));
        QVERIFY(!entrada.ordenId);
        const QDateTime recibida = *a->compra(c.id)->fechaRecepcion;
        a->cambiarEstadoCompra(c.id, EstadoCompra::instalada);
        // Moving on to installed keeps the original reception date.
        QCOMPARE(*a->compra(c.id)->fechaRecepcion, recibida);
        // Installing records the purchase as a part of its order, with the quantity in whole
        // pieces.
        QCOMPARE(a->piezasDeOrden(o.id).size(), 1);
        QCOMPARE(a->piezasDeOrden(o.id).first().cantidad, 4);
        // Back from installed to received adds nothing; no second part either.
        a->cambiarEstadoCompra(c.id, EstadoCompra::recibida);
        QCOMPARE(a->articulo(art.id)->existencia, Cantidad::unidades(5));
        a->cambiarEstadoCompra(c.id, EstadoCompra::cancelada);
        a->cambiarEstadoCompra(c.id, EstadoCompra::recibida);
        // Cancelling left the 5 in stock, and receiving a cancelled purchase counts as a new
        // receipt: 5 + 4 = 9. Only the return from installed adds nothing.
        QCOMPARE(a->articulo(art.id)->existencia, Cantidad::unidades(9));
        // A part named alike but for letter case is the same part.
        Compra d;
        d.descripcion = QStringLiteral("FILTRO");
        d.cantidad = Cantidad::milesimas(2700);
        d.fechaSolicitud = QDateTime::currentDateTimeUtc();
        d.ordenId = o.id;
        a->guardar(d);
        a->cambiarEstadoCompra(d.id, EstadoCompra::instalada);
        QCOMPARE(a->piezasDeOrden(o.id).size(), 1);
        Compra e = d;
        // With id 0 the copy is saved as a new purchase instead of overwriting the first.
        e.id = 0;
        // The trailing space makes this another part: the comparison ignores letter case but not
        // spaces.
        e.descripcion = QStringLiteral("Filtro ");
        e.estadoRaw = QStringLiteral("Por pedir");
        a->guardar(e);
        a->cambiarEstadoCompra(e.id, EstadoCompra::instalada);
        QCOMPARE(a->piezasDeOrden(o.id).size(), 2);
        // The 2.7 units become 2 pieces: the fraction is cut off, not rounded to 3.
        QCOMPARE(a->piezasDeOrden(o.id).last().cantidad, 2);
        Compra sinNada;
        sinNada.fechaSolicitud = QDateTime::currentDateTimeUtc();
        sinNada.estadoRaw = titulo(EstadoCompra::recibida);
        // Once received, a purchase with neither order nor article has no further state to move
        // to.
        QVERIFY(!sinNada.siguienteEstado());
        QCOMPARE(destinoCompra(sinNada, std::nullopt), QStringLiteral("Sin asignar"));
        // The supplier's purchases to order (an unknown title counts).
        Compra rara = sinNada;
        rara.estadoRaw = QStringLiteral("???");
        // Only the one with the unknown title counts, since it reads as still to be ordered; the
        // received one is left out.
        QCOMPARE(comprasPorPedir({sinNada, rara}).size(), 1);
    }

    void migracionDeVersionAnterior()
    {
        const QString ruta = m_dir.filePath(QStringLiteral("viejo.store"));
        // Builds a file with the schema of version 1, so that opening it has to run the upgrade.
        AlmacenTaller::crearConVersion(ruta, 1);
        {
            auto a = AlmacenTaller::abrir(ruta);
            QCOMPARE(pragma(*a, "user_version").toInt(), AlmacenTaller::kVersionEsquema);
            Vehiculo v;
            // Saved in small letters, the VIN is stored in capitals and found by them.
            v.vin = QStringLiteral("3n1ab");
            v.marca = QStringLiteral("Nissan");
            a->guardar(v);
            QCOMPARE(a->vehiculosPorSubir().first().vin, QStringLiteral("3N1AB"));
            QCOMPARE(a->vehiculo(QStringLiteral("3N1AB"))->marca, QStringLiteral("Nissan"));
        }
        // The upgrade leaves a copy beside the file, named after the version it came from.
        QVERIFY(QFileInfo::exists(ruta + QStringLiteral(".v1.bak")));
    }

    void versionMasNuevaSeRechaza()
    {
        const QString ruta = m_dir.filePath(QStringLiteral("nuevo.store"));
        AlmacenTaller::crearConVersion(ruta, AlmacenTaller::kVersionEsquema);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("futuro"));
            db.setDatabaseName(ruta);
            QVERIFY(db.open());
            // The number must stay above kVersionEsquema for the file to count as newer.
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("futuro"));
        // Taken once the other connection is closed, so its change of version is already in the
        // file and only the refused opening lies between the two hashes.
        const QByteArray antes = huella(ruta);
        try {
            AlmacenTaller::abrir(ruta);
            // QFAIL returns from the test, so reaching the checks below means that the opening
            // threw.
            QFAIL("se abrió un archivo de una versión más nueva");
        } catch (const ErrorTaller &e) {
            QVERIFY(e.descripcion().contains(QStringLiteral("versión más nueva")));
        }
        QCOMPARE(huella(ruta), antes);
    }

    // Something that is not a file where the store's file goes (a folder,
    // a pipe) is not the store's: opening says so in Spanish and leaves it
    // as it was, with its permissions and what it holds.
    void loQueNoEsElArchivoNoSeToca_data()
    {
        // Each row gives the kind of obstacle and the wording that must follow the common start of
        // the message.
        QTest::addColumn<bool>("carpeta");
        QTest::addColumn<QString>("causa");
        QTest::newRow("una carpeta") << true << QStringLiteral("en su lugar hay una carpeta con el mismo nombre");
        QTest::newRow("una tubería") << false << QStringLiteral("en su lugar hay algo que no es un archivo");
    }
    void loQueNoEsElArchivoNoSeToca()
    {
        QFETCH(bool, carpeta);
        QFETCH(QString, causa);
        const QString ruta = m_dir.filePath(carpeta ? QStringLiteral("carpeta.store") : QStringLiteral("tuberia.store"));
        // Read and enter for group and others differ from the private permissions the store gives
        // its own files and folders, so any tightening would show below.
        const auto permisos = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                            | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                            | QFileDevice::ExeOther;
        if (carpeta) {
            QVERIFY(QDir().mkpath(ruta));
            QFile dentro(ruta + QStringLiteral("/nota.txt"));
            QVERIFY(dentro.open(QIODevice::WriteOnly) && dentro.write("de otro programa") > 0);
            dentro.close();
        } else {
            // Opening a pipe for reading can block until a writer appears, so the kind of file has
            // to be known before it is opened.
            QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0755), 0);
        }
        // Set explicitly because the process's umask may have removed bits when the folder or pipe
        // was created.
        QVERIFY(QFile::setPermissions(ruta, permisos));
        try {
            AlmacenTaller::abrir(ruta);
            QFAIL("se abrió algo que no es el archivo de datos");
        } catch (const ErrorTaller &e) {
            QVERIFY2(e.descripcion().startsWith(QStringLiteral("No se pudieron abrir los datos del taller: ") + causa),
                     qPrintable(e.descripcion()));
        }
        const QFileInfo despues(ruta);
        QCOMPARE(despues.isDir(), carpeta);
        QVERIFY(!despues.isFile());
        // Qt also reports what the current user may do, in flags of their own. They are masked out
        // because the expected set names only owner, group and others.
        QCOMPARE(QFile::permissions(ruta) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
                 permisos);
        if (carpeta) {
            QFile dentro(ruta + QStringLiteral("/nota.txt"));
            QVERIFY(dentro.open(QIODevice::ReadOnly));
            QCOMPARE(dentro.readAll(), QByteArray("de otro programa"));
        }
        // SQLite gives its side files these endings; finding one would mean that a database had
        // been opened at this path.
        for (const char *junto : {"-wal", "-shm", "-journal"})
            QVERIFY2(!QFileInfo::exists(ruta + QLatin1String(junto)), junto);
    }

    // A step that fails leaves the file at the version it had, untouched by
    // the half-done step, and says why it could not open.
    void migracionFallidaSeDeshace()
    {
        const QString ruta = m_dir.filePath(QStringLiteral("atorado.store"));
        AlmacenTaller::crearConVersion(ruta, 1);
        // A table of the next step already there: its creation fails.
        enArchivo(ruta, [](QSqlQuery &q) { QVERIFY(q.exec(QStringLiteral("CREATE TABLE recordatorio (x)"))); });
        try {
            AlmacenTaller::abrir(ruta);
            QFAIL("se abrió un archivo que no se pudo actualizar");
        } catch (const ErrorTaller &e) {
            QVERIFY2(e.descripcion().startsWith(QStringLiteral("No se pudieron actualizar los datos del taller.")),
                     qPrintable(e.descripcion()));
        }
        // Looks at the file through a fresh connection, since no store was opened. A check that
        // fails inside the lambda returns only from the lambda, but still marks the test as
        // failed.
        enArchivo(ruta, [](QSqlQuery &q) {
            QVERIFY(q.exec(QStringLiteral("PRAGMA user_version")) && q.next());
            // The version must go back together with the tables; a higher number would make the
            // next opening skip a step that was never completed.
            QCOMPARE(q.value(0).toInt(), 1);
            // The step's first table was not left behind.
            QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name = 'vehiculo'")) && q.next());
            QCOMPARE(q.value(0).toInt(), 0);
        });
    }

    // Reads that fail inside one read transaction end it: the failure goes on
    // as it was thrown and the store still takes changes; reads that succeed
    // see one state of the store.
    void lecturasJuntasSeCierran()
    {
        auto a = abrirNuevo();
        // The exception keeps its own type here; transaccion, by contrast, can replace it with an
        // ErrorTaller carrying a given message.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, a->leerJuntos([&] {
            a->contarOrdenes();
            throw std::runtime_error("x");
        }));
        QCOMPARE(a->crearOrden(Orden::nueva(0, TipoServicio::servicio)).folio, 1001);
        // No count can be -1, so the 1 below shows that the reads really ran.
        int ordenes = -1;
        a->leerJuntos([&] { ordenes = a->contarOrdenes(); });
        QCOMPARE(ordenes, 1);
        // Writing again shows that a successful group of reads ends its transaction too.
        QCOMPARE(a->crearOrden(Orden::nueva(0, TipoServicio::servicio)).folio, 1002);
    }

    void transaccionFallidaSeDeshace()
    {
        auto a = abrirNuevo();
        QSignalSpy guardado(a.get(), &AlmacenTaller::guardado);
        // The order is created inside the outer transaction, so the exception thrown after it
        // undoes a creation that had already succeeded.
        QVERIFY_THROWS_EXCEPTION(ErrorTaller, a->transaccion([&] {
            a->crearOrden(Orden::nueva(0, TipoServicio::servicio));
            throw ErrorTaller(QStringLiteral("Falta: cliente"));
        }));
        QCOMPARE(a->contarOrdenes(), 0);
        // The signal is held back until the outer transaction succeeds; listeners never hear of an
        // order that was undone.
        QCOMPARE(guardado.count(), 0);
        try {
            // An exception of another type comes out as an ErrorTaller with the message passed
            // here, not with its own text.
            a->transaccion([] { throw std::runtime_error("x"); }, QStringLiteral("No se pudo guardar la orden."));
        } catch (const ErrorTaller &e) {
            QCOMPARE(e.descripcion(), QStringLiteral("No se pudo guardar la orden."));
        }
        // The folio counter was rolled back too.
        QCOMPARE(a->crearOrden(Orden::nueva(0, TipoServicio::servicio)).folio, 1001);
    }
};

VELOCARA_PRUEBA_SIN_GUI(TstAlmacenTaller)

} // namespace tst_almacentaller

#include "tst_almacentaller.moc"
