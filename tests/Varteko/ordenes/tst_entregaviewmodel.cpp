// Handing a vehicle back: what the form asks for and what "Entregar" writes.

#include "ApoyoPruebas.h"
#include "EntregaViewModel.h"
#include "EspacioPrueba.h"

#include <QImage>
#include <QSqlQuery>
#include <QTest>

namespace tst_entregaviewmodel {

using namespace Varteko;

namespace {
// A small 16×10 picture passed through normalizarFoto, so the photo lists get encoded bytes like
// those of a real photo. The tests look only at how many photos there are, their category and
// their position, so the same picture serves for each.
QByteArray jpeg()
{
    QImage i(16, 10, QImage::Format_RGB32);
    i.fill(Qt::yellow);
    return normalizarFoto(i);
}
} // namespace

// Each test makes its own EspacioPrueba and order, then binds the view model with setEspacio and
// setOrdenId before typing anything, since the form's starting values come from the order. What a
// hand-over writes is checked by reading the order back from the store, not by asking the view
// model that wrote it.
class TstEntregaViewModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void kmDeSalida_data()
    {
        QTest::addColumn<QString>("km");
        QTest::addColumn<bool>("valido");
        // The limit itself is accepted and one kilometre less (11999, below) is refused. The rows
        // depend on the 12,000 km that the order from EspacioPrueba carries.
        QTest::newRow("igual") << "12000" << true;
        QTest::newRow("con coma") << "12,345" << true;
        // Below 12,000 whether the point is dropped or taken as a decimal, so it is refused either
        // way.
        QTest::newRow("con punto") << "12.5" << false; // 125
        QTest::newRow("menor") << "11999" << false;
        QTest::newRow("letras") << "doce mil" << false;
        QTest::newRow("vacío") << "" << false;
        // More digits than a 64-bit integer holds (about 9.2 × 10^18). Such a reading has to count
        // as missing, not wrap round to some number that might pass.
        QTest::newRow("desborda") << "99999999999999999999999" << false;
    }
    void kmDeSalida()
    {
        QFETCH(QString, km);
        QFETCH(bool, valido);
        EspacioPrueba e;
        const Orden o = e.orden();
        EntregaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        vm.poner(QStringLiteral("km"), km);
        // The other fields are still empty here, so the test looks for this one entry instead of
        // asking whether the order can be handed over. The text must match to the letter, limit
        // included: were it reworded, the valid rows would pass for the wrong reason and the
        // invalid ones fail.
        QCOMPARE(!vm.faltantes().contains(QStringLiteral("kilometraje de salida (mayor o igual a 12,000 km)")), valido);
    }

    void faltantesYValoresIniciales()
    {
        EspacioPrueba e;
        // The budget of 900 is there to be ignored: only with an amount above zero does the empty
        // total below show that a warranty order does not charge it.
        const Orden garantia = e.orden([](Orden &o) {
            o.tipoRaw = QStringLiteral("Garantía Tavri");
            o.presupuesto = Dinero::pesos(900);
            o.diagnostico = QStringLiteral("Sensor dañado");
        });
        const Orden normal = e.orden([](Orden &o) { o.presupuesto = Dinero::pesos(900); });
        EntregaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(garantia.id);
        QCOMPARE(vm.total(), Dinero());
        // Nothing has been typed yet: the works start from the diagnosis and the receiver's name
        // comes filled in, which is why neither appears among the missing entries below.
        QCOMPARE(vm.campos().value(QStringLiteral("trabajos")).toString(), QStringLiteral("Sensor dañado"));
        QCOMPARE(vm.campos().value(QStringLiteral("recibio")).toString(), QStringLiteral("Ana Ruiz"));
        QCOMPARE(vm.orden().value(QStringLiteral("reclamo")).toString(), QStringLiteral("Sin número"));
        QCOMPARE(vm.faltantes(), (QStringList{"kilometraje de salida (mayor o igual a 12,000 km)",
                                              "fotos de las condiciones de entrega", "firma de recibido"}));
        // Blanks do not count as an answer, not even a no-break space and a tab. Both entries come
        // back between the kilometres and the photos, at positions 1 and 2, because the list keeps
        // the form's order.
        vm.poner(QStringLiteral("trabajos"), QStringLiteral("   "));
        vm.poner(QStringLiteral("recibio"), QStringLiteral("\u00A0\t"));
        QCOMPARE(vm.faltantes().mid(1, 2), (QStringList{"trabajos realizados", "quién recibe"}));
        // For the works a lone line break counts as something written, unlike the spaces above.
        // Trimming that also took line breaks away would fail here.
        vm.poner(QStringLiteral("trabajos"), QStringLiteral("\n"));
        QVERIFY(!vm.faltantes().contains(QStringLiteral("trabajos realizados")));
        EntregaViewModel otra;
        otra.setEspacio(e.espacio.get());
        otra.setOrdenId(normal.id);
        QCOMPARE(otra.total(), Dinero::pesos(900));
        // Values the form filled in by itself, the total of 900 among them, are not changes made
        // by the user.
        QVERIFY(!otra.cambiosSinGuardar());
    }

    // "Total cobrado" starts at what the customer still owes: the customer's
    // charges (the budget when there are none; nothing on a warranty order)
    // less what was paid. What an earlier hand-over collected is replaced by
    // this one, so it is not taken off.
    void totalCobradoEmpiezaEnLoQueSeDebe_data()
    {
        QTest::addColumn<bool>("garantia");
        QTest::addColumn<int>("presupuesto");
        QTest::addColumn<int>("cargoCliente");
        QTest::addColumn<int>("cargoTavri");
        QTest::addColumn<int>("pagado");
        QTest::addColumn<int>("cobradoAntes");
        QTest::addColumn<int>("total");
        QTest::newRow("presupuesto") << false << 900 << 0 << 0 << 0 << 0 << 900;
        QTest::newRow("presupuesto con anticipo") << false << 900 << 0 << 0 << 300 << 0 << 600;
        // The 1,500 is charged to the other payer and the budget does not count under warranty, so
        // the customer owes nothing.
        QTest::newRow("garantía sin cargos al cliente") << true << 900 << 0 << 1500 << 0 << 0 << 0;
        // Charges replace the budget instead of adding to it: 350, not 1,250.
        QTest::newRow("cargos") << false << 900 << 350 << 0 << 0 << 0 << 350;
        QTest::newRow("cargos con un pago") << false << 900 << 2895 << 0 << 500 << 0 << 2395;
        QTest::newRow("garantía con cargos al cliente") << true << 0 << 350 << 1500 << 100 << 0 << 250;
        // 350 less 400 would be −50; the total stops at zero.
        QTest::newRow("pagado de más") << false << 0 << 350 << 0 << 400 << 0 << 0;
        // 350 − 100 = 250. Taking off the 250 collected before as well would leave 0.
        QTest::newRow("entregada otra vez") << false << 0 << 350 << 0 << 100 << 250 << 250;
    }
    void totalCobradoEmpiezaEnLoQueSeDebe()
    {
        QFETCH(bool, garantia);
        QFETCH(int, presupuesto);
        QFETCH(int, cargoCliente);
        QFETCH(int, cargoTavri);
        QFETCH(int, pagado);
        QFETCH(int, cobradoAntes);
        QFETCH(int, total);
        EspacioPrueba e;
        const Orden o = e.orden([&](Orden &o) {
            if (garantia)
                o.tipoRaw = QStringLiteral("Garantía Tavri");
            o.presupuesto = Dinero::pesos(presupuesto);
            o.totalCobrado = Dinero::pesos(cobradoAntes);
        });
        for (const auto &[monto, pagador] : {std::pair{cargoCliente, QStringLiteral("Cliente")},
                                             std::pair{cargoTavri, QStringLiteral("Tavri")}}) {
            // No row is written for a zero amount, so that the order really has no charges and the
            // budget rows test the fallback.
            if (monto == 0)
                continue;
            TrabajoManoObra t;
            t.descripcion = QStringLiteral("Trabajo");
            // One hour at a rate equal to the amount makes the charge come to exactly that amount.
            t.horas = Cantidad::unidades(1);
            t.tarifaHora = Dinero::pesos(monto);
            t.pagadorRaw = pagador;
            t.fecha = QDateTime::currentDateTimeUtc();
            t.ordenId = o.id;
            e.almacen().guardar(t);
        }
        if (pagado > 0) {
            Pago p;
            p.monto = Dinero::pesos(pagado);
            p.fecha = QDateTime::currentDateTimeUtc();
            p.ordenId = o.id;
            e.almacen().guardar(p);
        }
        // Bound only now, so that the charges and the payment are already stored when the order is
        // loaded.
        EntregaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QCOMPARE(vm.total(), Dinero::pesos(total));
    }

    void entregarEscribeTodoJunto()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        EntregaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        // The thousands comma and the unit are both accepted; 12345 is what gets stored.
        vm.poner(QStringLiteral("km"), QStringLiteral("12,345 km"));
        vm.poner(QStringLiteral("trabajos"), QStringLiteral("  Cambio de balatas"));
        vm.poner(QStringLiteral("recibio"), QStringLiteral("  Ana Ruiz  "));
        vm.setTotal(Dinero::pesos(1200));
        // Marked in the reverse of the order expected below: the stored checklist follows its own
        // fixed order, not that of the clicks.
        vm.marcarPunto(QStringLiteral("Sin testigos encendidos en tablero"), true);
        vm.marcarPunto(QStringLiteral("Vehículo lavado"), true);
        vm.fotosFalla()->agregar(jpeg());
        vm.fotosFalla()->agregar(jpeg());
        for (int i = 0; i < 3; ++i)
            vm.fotosCondiciones()->agregar(jpeg());
        // Bytes that are no image: the signature is stored as it is given and compared byte for
        // byte.
        vm.setFirma("firma");
        QVERIFY(vm.puedeEntregar());
        QVERIFY(vm.guardar());
        const Orden d = *e.almacen().orden(o.id);
        QCOMPARE(d.estadoRaw, QStringLiteral("Entregado"));
        QVERIFY(d.fechaEstado && d.fechaEntrega);
        QCOMPARE(d.kmEntrega.value_or(0), 12345);
        // The works keep their leading spaces, while the receiver's name is trimmed at both ends.
        QCOMPARE(d.trabajosRealizados, QStringLiteral("  Cambio de balatas"));
        QCOMPARE(d.recibioNombre, QStringLiteral("Ana Ruiz"));
        QCOMPARE(d.totalCobrado, Dinero::pesos(1200));
        QCOMPARE(d.checklistEntrega, (QStringList{"Vehículo lavado", "Sin testigos encendidos en tablero"}));
        QCOMPARE(d.firmaEntrega.value_or(QByteArray()), QByteArray("firma"));
        const QList<Foto> fotos = e.almacen().fotosDeOrden(o.id);
        QCOMPARE(fotos.size(), 5);
        // The two photos of the repaired fault come before the three of the delivery conditions,
        // so the last of the five, at index 4, belongs to the second group.
        QCOMPARE(fotos.at(0).categoriaRaw, QStringLiteral("Falla reparada"));
        QCOMPARE(fotos.at(1).categoriaRaw, QStringLiteral("Falla reparada"));
        QCOMPARE(fotos.at(4).categoriaRaw, QStringLiteral("Condiciones de entrega"));
    }

    // What the hand-over holds besides its fields, as the question before
    // leaving names it: the photos taken and the signature, only once the
    // user changed something; nothing after a save.
    void loQueSinGuardarNombra_data()
    {
        QTest::addColumn<bool>("escribir");
        QTest::addColumn<int>("fotos");
        QTest::addColumn<bool>("firma");
        QTest::addColumn<QStringList>("partes");
        QTest::newRow("nada") << false << 0 << false << QStringList{};
        // Typed text is a change, yet it adds no part to the list: only photos and the signature
        // are named.
        QTest::newRow("sólo texto") << true << 0 << false << QStringList{};
        QTest::newRow("fotos") << false << 2 << false << QStringList{QStringLiteral("las fotos que agregaste")};
        QTest::newRow("firma") << false << 0 << true << QStringList{QStringLiteral("la firma")};
        QTest::newRow("todo") << true << 1 << true
                              << QStringList{QStringLiteral("las fotos que agregaste"), QStringLiteral("la firma")};
    }
    void loQueSinGuardarNombra()
    {
        QFETCH(bool, escribir);
        QFETCH(int, fotos);
        QFETCH(bool, firma);
        QFETCH(QStringList, partes);
        EspacioPrueba e;
        const Orden o = e.orden();
        EntregaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        if (escribir)
            vm.poner(QStringLiteral("km"), QStringLiteral("13000"));
        for (int i = 0; i < fotos; ++i)
            vm.fotosCondiciones()->agregar(jpeg());
        if (firma)
            vm.setFirma("firma");
        // Read by name through the property system. An unknown name would give an empty list, so
        // it is the rows with parts that prove the property is there.
        QCOMPARE(vm.property("queSinGuardar").toStringList(), partes);
        QCOMPARE(vm.cambiosSinGuardar(), escribir || fotos > 0 || firma);
    }

    // The state change and the photos are saved together or not at all: when a photo cannot be
    // inserted, the order must stay as it was.
    void unFalloNoEntregaANadie()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        EntregaViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        vm.poner(QStringLiteral("km"), QStringLiteral("13000"));
        vm.poner(QStringLiteral("trabajos"), QStringLiteral("Afinación"));
        vm.fotosCondiciones()->agregar(jpeg());
        vm.setFirma("firma");
        QSqlQuery q(e.almacen().db());
        // Makes SQLite reject each insert into foto, so guardar fails on the photo while the order
        // itself could still be written.
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER falla BEFORE INSERT ON foto BEGIN SELECT RAISE(ABORT, 'x'); END")));
        QVERIFY(!vm.guardar());
        QVERIFY(vm.error().startsWith(QStringLiteral("No se pudo guardar")));
        QCOMPARE(e.almacen().orden(o.id)->estadoRaw, QStringLiteral("Recibido"));
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER falla")));
        // The same form saves once the trigger is gone, with nothing typed, photographed or signed
        // again: a failed save must not clear what it holds.
        QVERIFY(vm.guardar());
        QCOMPARE(e.almacen().orden(o.id)->estadoRaw, QStringLiteral("Entregado"));
    }
};

VELOCARA_PRUEBA(TstEntregaViewModel)

} // namespace tst_entregaviewmodel

#include "tst_entregaviewmodel.moc"
