// The orders tab's list: filters, search, the shared request to open a folio
// and the scanned VIN.

#include "ApoyoPruebas.h"
#include "EspacioPrueba.h"
#include "Navegacion.h"
#include "OrdenesViewModel.h"

#include <QSignalSpy>
#include <QTimeZone>
#include <QTest>

namespace tst_ordenesviewmodel {

using namespace Varteko;

namespace {
// Builds an order in memory only, with id equal to folio. The state goes in as raw text, so a test
// can also pass one that matches no known state.
Orden con(qint64 folio, const QString &estado, const QString &placas = QString(), const QString &cliente = QString())
{
    Orden o;
    o.id = folio;
    o.folio = folio;
    o.estadoRaw = estado;
    o.placas = placas;
    o.clienteNombre = cliente;
    return o;
}

// Keeps the sequence of the list, so comparing the result checks both which orders are shown and
// in what order.
QList<qint64> folios(const QList<Orden> &l)
{
    QList<qint64> r;
    for (const Orden &o : l)
        r.append(o.folio);
    return r;
}
} // namespace

class TstOrdenesViewModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once, ahead of the other slots.
    void initTestCase() { prepararHogarDePrueba(); }

    // Qt Test runs visibles() once per row here. The first column is cast there to Filtro: 0 is in
    // the workshop, 1 ready, 2 delivered.
    void visibles_data()
    {
        QTest::addColumn<int>("filtro");
        QTest::addColumn<QString>("busqueda");
        QTest::addColumn<QList<qint64>>("esperados");
        // Folio 7 has a state text nobody knows and is still listed as in the workshop, so such an
        // order does not vanish from the list.
        QTest::newRow("en taller") << 0 << "" << QList<qint64>{12, 112, 7};
        QTest::newRow("listos") << 1 << "" << QList<qint64>{120};
        QTest::newRow("entregados") << 2 << "" << QList<qint64>{5};
        // The filter says ready, yet 12 and 112 are received and under repair: a search text
        // replaces the filter instead of narrowing it. Folios match by containing the text, so
        // "12" finds 12, 112 and 120.
        QTest::newRow("folio 12") << 1 << "12" << QList<qint64>{12, 112, 120};
        // Outer blanks are dropped and case is ignored, so "abc" finds XABC-12 and ABC-1 anywhere
        // in the plates. Folio 5 is delivered and appears although the filter is 0.
        QTest::newRow("letras con espacios") << 0 << "  abc\t" << QList<qint64>{112, 5};
        // A search of blanks alone counts as no search, so the filter applies again and leaves
        // just the delivered 5.
        QTest::newRow("sólo espacios: el filtro") << 2 << "   " << QList<qint64>{5};
        // Accents count: "perez" does not find "Pérez", while the next row finds it with "PÉREZ",
        // so case folding also covers the accented letter.
        QTest::newRow("sin acentos no pliega") << 0 << "perez" << QList<qint64>{};
        QTest::newRow("cliente") << 0 << "PÉREZ" << QList<qint64>{7};
    }
    void visibles()
    {
        QFETCH(int, filtro);
        QFETCH(QString, busqueda);
        QFETCH(QList<qint64>, esperados);
        // The folios are not in ascending order on purpose of the comparison: the expected lists
        // follow this sequence, so a sort inside visibles() would fail the rows with several
        // results.
        const QList<Orden> todas{con(12, QStringLiteral("Recibido")),
                                 con(112, QStringLiteral("En reparación"), QStringLiteral("XABC-12")),
                                 con(120, QStringLiteral("Listo para entrega")),
                                 con(7, QStringLiteral("Estado que no existe"), QString(), QStringLiteral("Juan Pérez")),
                                 con(5, QStringLiteral("Entregado"), QStringLiteral("ABC-1"))};
        // visibles() is static and works on the list it is given, so this needs neither a store
        // nor a model instance.
        QCOMPARE(folios(OrdenesViewModel::visibles(todas, OrdenesViewModel::Filtro(filtro), busqueda)), esperados);
    }

    void listaCuentasYBorrado()
    {
        EspacioPrueba e;
        const Orden a = e.orden();
        // A second order in the ready state: it must show up in the counts but not in the rows of
        // the initial filter.
        e.orden([](Orden &o) { o.setEstado(EstadoOrden::listo); });
        OrdenesViewModel vm;
        vm.setEspacio(e.espacio.get());
        // The labels count the orders of every filter, whichever is selected, while rowCount()
        // follows the selected one. Two orders stored therefore give one row here.
        QCOMPARE(vm.filtros(), (QStringList{"En taller (1)", "Listos (1)", "Entregados (0)"}));
        QCOMPARE(vm.rowCount(), 1);
        QCOMPARE(vm.data(vm.index(0), OrdenesViewModel::FolioRol).toString(), QStringLiteral("#%1").arg(a.folio));
        QCOMPARE(vm.data(vm.index(0), OrdenesViewModel::LineaClienteRol).toString(), QStringLiteral("Ana Ruiz"));
        // The empty text depends on the filter and not on the rows: one row is listed at this
        // point and the workshop text is still returned.
        QCOMPARE(vm.textoVacio(), QStringLiteral("Haz clic en “Recibir vehículo” para recibir un vehículo."));
        vm.setFiltro(OrdenesViewModel::entregados);
        QCOMPARE(vm.rowCount(), 0);
        QCOMPARE(vm.textoVacio(), QStringLiteral("No hay vehículos en esta lista."));
        // Back to the workshop filter first, so that the row removed by eliminar() is one the
        // model is showing.
        vm.setFiltro(OrdenesViewModel::enTaller);
        QVERIFY(vm.eliminar(a.id));
        QCOMPARE(vm.rowCount(), 0); // the save reloaded the list
        QCOMPARE(vm.filtros().first(), QStringLiteral("En taller (0)"));
    }

    // A save that keeps the listed orders (the upload writing back the
    // dealership flag, another screen editing the client) updates the rows in
    // place; an order received rebuilds them.
    void recargaConservaLasFilas()
    {
        EspacioPrueba e;
        Orden a = e.orden();
        e.orden();
        OrdenesViewModel vm;
        vm.setEspacio(e.espacio.get());
        // Both spies are created after setEspacio(), so the first load does not count as a reset.
        QSignalSpy rehecha(&vm, &QAbstractItemModel::modelReset);
        QSignalSpy cambiada(&vm, &QAbstractItemModel::dataChanged);
        e.almacen().setDeAgencia(a.id, true);
        // Read again after setDeAgencia(): saving the older copy whole would write the previous
        // flag back.
        a = *e.almacen().orden(a.id);
        a.clienteNombre = QStringLiteral("Beatriz Soto");
        e.almacen().guardar(a);
        // A reset makes views drop their selection and persistent indexes, which is why a save
        // that keeps the same orders must not cause one.
        QCOMPARE(rehecha.size(), 0);
        // Checks that there was a change signal and not how many, since two separate writes were
        // made.
        QVERIFY(!cambiada.isEmpty());
        QCOMPARE(vm.rowCount(), 2);
        // Collects the names from all rows, so the check does not depend on which row the edited
        // order has.
        QStringList clientes;
        for (int i = 0; i < vm.rowCount(); ++i)
            clientes << vm.data(vm.index(i), OrdenesViewModel::LineaClienteRol).toString();
        QCOMPARE(clientes.count(QStringLiteral("Beatriz Soto")), 1);

        e.orden();
        QCOMPARE(rehecha.size(), 1);
        QCOMPARE(vm.rowCount(), 3);
    }

    void promesaEnLaFila()
    {
        EspacioPrueba e;
        // Promised for yesterday and not delivered, which is the case that counts as overdue.
        e.orden([](Orden &o) { o.fechaPromesa = QDateTime::currentDateTimeUtc().addDays(-1); });
        // The same past date on a delivered order: its row must show no promise at all.
        e.orden([](Orden &o) {
            o.fechaPromesa = QDateTime::currentDateTimeUtc().addDays(-1);
            o.setEstado(EstadoOrden::entregado);
        });
        OrdenesViewModel vm;
        vm.setEspacio(e.espacio.get());
        // Only the prefix is compared, because the day that follows depends on when the test runs.
        QVERIFY(vm.data(vm.index(0), OrdenesViewModel::PromesaRol).toString().startsWith(QStringLiteral("Promesa ")));
        QVERIFY(vm.data(vm.index(0), OrdenesViewModel::PromesaVencidaRol).toBool());
        vm.setFiltro(OrdenesViewModel::entregados);
        QCOMPARE(vm.data(vm.index(0), OrdenesViewModel::PromesaRol).toString(), QString());
    }

    // The promised day is the workshop's (Mexico City), whatever the moment's
    // own zone: just before and after its midnight, and in its old summer time.
    void promesaEnElDiaDelTaller_data()
    {
        QTest::addColumn<QDateTime>("promesa");
        QTest::addColumn<QString>("texto");
        // 05:59 UTC is 23:59 of the day before at UTC-6, so the promise still reads 9 March.
        QTest::newRow("antes de su medianoche")
            << QDateTime(QDate(2026, 3, 10), QTime(5, 59), Qt::UTC) << QStringLiteral("Promesa 9 mar");
        // One minute later it is 00:00 of 10 March in the workshop.
        QTest::newRow("después de su medianoche")
            << QDateTime(QDate(2026, 3, 10), QTime(6, 0), Qt::UTC) << QStringLiteral("Promesa 10 mar");
        // In July 2021 the city was at UTC-5, so 05:30 UTC is 00:30 on 1 July. A fixed UTC-6 would
        // give 23:30 on 30 June.
        QTest::newRow("horario de verano de 2021")
            << QDateTime(QDate(2021, 7, 1), QTime(5, 30), Qt::UTC) << QStringLiteral("Promesa 1 jul");
        // 02:00 in Tokyo is 17:00 UTC of the previous day, 11:00 in the workshop: still 31
        // December.
        QTest::newRow("en otra zona")
            << QDateTime(QDate(2027, 1, 1), QTime(2, 0), QTimeZone("Asia/Tokyo")) << QStringLiteral("Promesa 31 dic");
    }
    void promesaEnElDiaDelTaller()
    {
        QFETCH(QDateTime, promesa);
        QFETCH(QString, texto);
        Orden o;
        o.fechaPromesa = promesa;
        // valor() takes the order and the role alone, so the text can be checked without loading a
        // list.
        QCOMPARE(OrdenesViewModel::valor(o, OrdenesViewModel::PromesaRol).toString(), texto);
    }

    void folioPedidoSeAbreUnaVez()
    {
        EspacioPrueba e;
        const Orden a = e.orden();
        // The navigation object is shared by the whole process, so a request left pending here
        // would reach the next model that looks for one.
        Navegacion &n = Navegacion::shared();
        n.setFolioPorAbrir(a.folio); // asked before the tab exists
        OrdenesViewModel vm;
        // Connected before setEspacio(), because that call is what serves the pending request and
        // emits the signal.
        QSignalSpy abrir(&vm, &OrdenesViewModel::abrirOrden);
        vm.setEspacio(e.espacio.get());
        QCOMPARE(abrir.size(), 1);
        // The request is made by folio, but the signal carries the order's id.
        QCOMPARE(abrir.at(0).at(0).toLongLong(), a.id);
        QVERIFY(!n.folioPorAbrir());
        n.setFolioPorAbrir(99999); // no such order: cleared, nothing opens
        QCOMPARE(abrir.size(), 1);
        QVERIFY(!n.folioPorAbrir());
        n.setFolioPorAbrir(a.folio); // the same folio again opens again
        QCOMPARE(abrir.size(), 2);
    }

    void vinEscaneado()
    {
        EspacioPrueba e;
        // Three orders share the scanned VIN. This one is still open but was received three days
        // earlier, so it must lose to the next.
        e.orden([](Orden &o) { o.fechaRecepcion = QDateTime::currentDateTimeUtc().addDays(-3); });
        const Orden ultima = e.orden();
        // Created last but delivered: the scan has to pass over it and open the latest order that
        // is still in the workshop.
        e.orden([](Orden &o) { o.setEstado(EstadoOrden::entregado); });
        Navegacion &n = Navegacion::shared();
        // Starting on another tab, and below on another filter, makes the changes caused by the
        // scan visible.
        n.setPestana(Navegacion::almacen);
        OrdenesViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setFiltro(OrdenesViewModel::listos);
        QSignalSpy abrir(&vm, &OrdenesViewModel::abrirOrden);
        // An empty VIN and one without orders both return false and leave everything as it was: no
        // signal and no change of tab.
        QVERIFY(!vm.abrirPorVIN(QString()));
        QVERIFY(!vm.abrirPorVIN(QStringLiteral("1HGCM82633A004352")));
        QCOMPARE(abrir.size(), 0);
        QCOMPARE(n.pestana(), Navegacion::almacen);
        // Lower case on purpose, since the match must not depend on how the scanner delivers the
        // letters.
        QVERIFY(vm.abrirPorVIN(QStringLiteral("3n1cn7ad3kl812345")));
        QCOMPARE(abrir.size(), 1);
        QCOMPARE(abrir.at(0).at(0).toLongLong(), ultima.id);
        // The filter leaves "ready" so that the opened order is among the rows shown.
        QCOMPARE(vm.filtro(), int(OrdenesViewModel::enTaller));
        QCOMPARE(n.pestana(), Navegacion::ordenes);
        // The value is optional. Falling back to 0 turns a missing folio into a failed comparison
        // instead of an access to an empty optional.
        QCOMPARE(n.folioNFC().value_or(0), ultima.folio);
    }
};

VELOCARA_PRUEBA(TstOrdenesViewModel)

} // namespace tst_ordenesviewmodel

#include "tst_ordenesviewmodel.moc"
