// Payments: the form's suggestions and the warranty claim settled by Tavri.

#include "ApoyoPruebas.h"
#include "Cargos.h"
#include "EspacioPrueba.h"
#include "PagoViewModel.h"

#include <QTest>

namespace tst_pagoviewmodel {

using namespace Varteko;

// Each test builds its own store, writes charges straight into it and then opens a form on the
// order, so the balances the form suggests come from stored data.
class TstPagoViewModel : public QObject
{
    Q_OBJECT

    static void cargo(EspacioPrueba &e, qint64 ordenId, const char *pagador, qint64 pesos)
    {
        // One hour at the given hourly rate, so the charge equals the amount passed: 800 pesos
        // gives a balance of 800.00. The payer text decides whose balance it joins.
        TrabajoManoObra t;
        t.fecha = QDateTime::currentDateTimeUtc();
        t.descripcion = QStringLiteral("Trabajo");
        t.horas = Cantidad::unidades(1);
        t.tarifaHora = Dinero::pesos(pesos);
        t.pagadorRaw = QLatin1String(pagador);
        t.ordenId = ordenId;
        e.almacen().guardar(t);
    }

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void sugerenciasYCambioDePagador()
    {
        EspacioPrueba e;
        // The claim number set here is the text the form is expected to suggest as the payment
        // reference.
        const Orden o = e.orden([](Orden &x) {
            x.tipoRaw = QStringLiteral("Garantía Tavri");
            x.numeroReclamo = QStringLiteral("TV-7");
        });
        cargo(e, o.id, "Tavri", 800);
        PagoViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        // The customer owes nothing: Tavri, its balance, by transfer with the claim.
        QCOMPARE(vm.pagador(), 1);
        QCOMPARE(vm.monto(), QStringLiteral("800.00"));
        QCOMPARE(vm.metodo(), int(MetodoPago::transferencia));
        QCOMPARE(vm.referencia(), QStringLiteral("TV-7"));
        QCOMPARE(vm.pie(), QStringLiteral("Saldo pendiente de tavri: $800.00"));
        QVERIFY(!vm.cambiosSinGuardar()); // the suggestion alone is nothing to lose
        // Switching to the customer recalculates the amount. Nothing is owed there, so the field
        // becomes empty and the form cannot be saved.
        vm.setPagador(0);
        QVERIFY(vm.cambiosSinGuardar());
        QCOMPARE(vm.monto(), QString());
        QVERIFY(!vm.puedeGuardar());
        QCOMPARE(vm.metodo(), int(MetodoPago::transferencia)); // kept
        QCOMPARE(vm.placeholderReferencia(), QStringLiteral("Referencia (opcional)"));
    }

    // What the user typed is unsaved until "Guardar" stores it.
    void loEscritoQuedaPorGuardar()
    {
        EspacioPrueba e;
        const Orden o = e.orden([](Orden &) {});
        cargo(e, o.id, "Cliente", 300);
        PagoViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QVERIFY(!vm.cambiosSinGuardar());
        vm.setReferencia(QStringLiteral("Transferencia 44"));
        QVERIFY(vm.cambiosSinGuardar());
        // No amount was typed, so this stores the one suggested from the customer's debt of 300.
        QVERIFY(vm.guardar());
        QVERIFY(!vm.cambiosSinGuardar());
    }

    void tavriLiquidaElReclamo()
    {
        EspacioPrueba e;
        const Orden o = e.orden([](Orden &x) { x.tipoRaw = QStringLiteral("Garantía Tavri"); });
        cargo(e, o.id, "Tavri", 800);
        PagoViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        // A partial payment: 500 of 800 is accepted, but the claim keeps its state because 300 are
        // still owed.
        vm.setMonto(QStringLiteral("500"));
        QVERIFY(vm.guardar());
        QCOMPARE(e.almacen().orden(o.id)->estadoReclamoRaw, QStringLiteral("Sin reportar"));
        // A fresh form reads the balance from the store again: 800 - 500 = 300, suggested without
        // typing anything.
        PagoViewModel resto;
        resto.setEspacio(e.espacio.get());
        resto.setOrdenId(o.id);
        QCOMPARE(resto.monto(), QStringLiteral("300.00"));
        QVERIFY(resto.guardar());
        const Orden leida = *e.almacen().orden(o.id);
        // The payment that brings Tavri's balance to zero marks the claim as paid and also sets
        // the date of that state.
        QCOMPARE(leida.estadoReclamoRaw, QStringLiteral("Pagado"));
        QVERIFY(leida.fechaEstadoReclamo);
        const QList<Pago> pagos = e.almacen().pagosDeOrden(o.id);
        QCOMPARE(pagos.size(), 2);
        // Payer and method were never set in the second form, so this shows that the suggested
        // ones are stored.
        QCOMPARE(pagos.last().pagadorRaw, QStringLiteral("Tavri"));
        QCOMPARE(pagos.last().metodoRaw, QStringLiteral("Transferencia"));
    }

    void clienteQuePagoDeMas()
    {
        EspacioPrueba e;
        const Orden o = e.orden();
        cargo(e, o.id, "Cliente", 100);
        // Stored directly, without naming a payer, and it counts for the customer: 100 charged -
        // 150 paid = -50.
        Pago p;
        p.fecha = QDateTime::currentDateTimeUtc();
        p.monto = Dinero::pesos(150);
        p.ordenId = o.id;
        e.almacen().guardar(p);
        PagoViewModel vm;
        vm.setEspacio(e.espacio.get());
        vm.setOrdenId(o.id);
        QCOMPARE(vm.pagador(), 0);
        // A negative balance is shown in the footer but gives no suggested amount.
        QCOMPARE(vm.monto(), QString());
        QCOMPARE(vm.pie(), QStringLiteral("Saldo pendiente de cliente: -$50.00"));
        vm.setMonto(QStringLiteral("abc"));
        QVERIFY(!vm.puedeGuardar());
        // guardar() refuses by itself, so the rule holds even if a caller does not ask
        // puedeGuardar() first.
        QVERIFY(!vm.guardar());
        // The balance does not limit the amount: 20 more is accepted although the customer has
        // already overpaid.
        vm.setMonto(QStringLiteral("20"));
        QVERIFY(vm.guardar());
        // A payment by the customer leaves the claim's state alone.
        QCOMPARE(e.almacen().orden(o.id)->estadoReclamoRaw, QStringLiteral("Sin reportar"));
    }
};

VELOCARA_PRUEBA(TstPagoViewModel)

} // namespace tst_pagoviewmodel

#include "tst_pagoviewmodel.moc"
