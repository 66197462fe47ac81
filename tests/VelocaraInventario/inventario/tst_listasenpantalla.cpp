// The paged lists in the real window over the demo server: the sort menu
// keeps its mark when the user chooses the order in force again, and the
// expenses chooser asks for its vehicles each time it shows and pages on
// when the user scrolls to its end.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>

namespace tst_listasenpantalla {

namespace {
const QString kInventario = QStringLiteral("/v1/inventory");
const QString kMasRecientes = QStringLiteral("Más recientes primero");
} // namespace

class TestListasEnPantalla : public QObject
{
    Q_OBJECT

private slots:
    void elegirOtraVezElOrdenVigenteLoDejaMarcado()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("homeView")));
        QVERIFY2(v.clic(QStringLiteral("tarjeta:Inventario")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("filaInventario")));
        const int pedidas = v.demo.cuantas("GET", kInventario);

        // By mouse: the entry in force, clicked again.
        QVERIFY2(v.clic(QStringLiteral("filtrosInventarioMenu")), qPrintable(v.ultimoError));
        QQuickItem *entrada = v.esperarTexto(kMasRecientes);
        QVERIFY(entrada);
        QVERIFY(entrada->property("checked").toBool());
        QVERIFY2(v.clic(entrada), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kMasRecientes); }));
        QVERIFY2(v.clic(QStringLiteral("filtrosInventarioMenu")), qPrintable(v.ultimoError));
        entrada = v.esperarTexto(kMasRecientes);
        QVERIFY(entrada);
        QVERIFY(entrada->property("checked").toBool());

        // By keyboard: the highlighted entry in force, taken with Enter.
        v.tecla(Qt::Key_Down);
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kMasRecientes); }));
        QVERIFY2(v.clic(QStringLiteral("filtrosInventarioMenu")), qPrintable(v.ultimoError));
        entrada = v.esperarTexto(kMasRecientes);
        QVERIFY(entrada);
        QVERIFY(entrada->property("checked").toBool());
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kMasRecientes); }));

        // The same order: nothing was asked again.
        QCOMPARE(v.demo.cuantas("GET", kInventario), pedidas);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Back from a vehicle's expenses the chooser keeps what it loaded (and the
    // user's place): it asks the server again only when it is empty.
    void losGastosNoRecarganAlVolver()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("homeView")));
        QVERIFY2(v.clic(QStringLiteral("tarjeta:Gastos por auto")), qPrintable(v.ultimoError));
        QQuickItem *lista = v.esperarItem(QStringLiteral("vehiculos"));
        QVERIFY(lista);
        QVERIFY(v.esperar([&] { return lista->property("count").toInt() == 25; }));
        QCOMPARE(v.demo.cuantas("GET", kInventario), 1);

        // A vehicle's expenses, and back.
        QQuickItem *fila = VentanaPrueba::filaEn(lista, 0);
        QVERIFY(fila);
        QVERIFY2(v.clic(fila), qPrintable(v.ultimoError));
        QQuickItem *gastos = v.esperarItem(QStringLiteral("gastosVehiculo"));
        QVERIFY(gastos);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("gastosVehiculo")); }));
        QVERIFY(v.esperar([&] { return lista->isVisible() && lista->property("count").toInt() == 25; }));
        QCOMPARE(v.demo.cuantas("GET", kInventario), 1);

        // Scrolling to the end brings the next page.
        QVERIFY(v.esperar(
            [&] {
                v.rueda(lista, -3);
                return lista->property("count").toInt() > 25;
            },
            15000));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_TEST_MAIN(TestListasEnPantalla)

} // namespace tst_listasenpantalla

#include "tst_listasenpantalla.moc"
