// The paged lists in the real window over the demo server: the sort menu
// keeps its mark when the user chooses the order in force again, and the
// expenses chooser asks for its vehicles each time it shows and pages on
// when the user scrolls to its end.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPointer>
#include <QQmlProperty>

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

    // The sort order is one of many: its entries are drawn as radio items (a
    // round mark, filled on the order in force only), not as check boxes.
    void elOrdenSeEligeComoUnaOpcion()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("filaInventario")));
        QVERIFY2(v.clic(QStringLiteral("filtrosInventarioMenu")), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(kMasRecientes));
        QList<QQuickItem *> entradas;
        VentanaPrueba::juntar(v.ventana->contentItem(), [](QQuickItem *i) {
            return i->inherits("QQuickMenuItem") && i->property("checkable").toBool();
        }, entradas);
        QVERIFY(entradas.size() > 1);
        int marcadas = 0;
        for (QQuickItem *e : std::as_const(entradas)) {
            const QString nombre = e->property("text").toString();
            auto *marca = e->property("indicator").value<QQuickItem *>();
            QVERIFY2(marca && marca->isVisible() && marca->width() > 0, qPrintable(nombre));
            QVERIFY2(marca->property("radius").toReal() * 2 >= marca->width(), qPrintable(nombre));
            QList<QQuickItem *> punto;
            VentanaPrueba::juntar(marca, [marca](QQuickItem *i) { return i != marca; }, punto);
            QCOMPARE(!punto.isEmpty(), e->property("checked").toBool());
            marcadas += e->property("checked").toBool();
        }
        QCOMPARE(marcadas, 1);
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscarTexto(kMasRecientes); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Selecting cars for the sheets: the toggle is drawn unticked until it
    // is on, the hint says what a click does in each mode, and Escape ends
    // the selection before it leaves the page.
    void laSeleccionSeVeYTerminaConEscape()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))), qPrintable(v.ultimoError));
        QVERIFY(v.esperarItem(QStringLiteral("filaInventario")));
        // Gone with its page, if a key leaves the page.
        const QPointer<QQuickItem> casilla = v.buscar(QStringLiteral("botonModoSeleccion"));
        QVERIFY(casilla);
        static const QStringList marcados{QStringLiteral("checkbox-checked-symbolic"),
                                          QStringLiteral("object-select-symbolic"),
                                          QStringLiteral("selection-mode-symbolic"),
                                          QStringLiteral("emblem-ok-symbolic")};
        const auto icono = [&] { return QQmlProperty::read(casilla, QStringLiteral("icon.name")).toString(); };
        QVERIFY2(!casilla->property("checked").toBool() && !marcados.contains(icono()), qPrintable(icono()));
        QVERIFY(QIcon::hasThemeIcon(icono()));
        QVERIFY(v.textoDe(QStringLiteral("pistaInventario")).contains(QStringLiteral("corregir precio")));

        QVERIFY(v.clic(casilla));
        QVERIFY(v.esperar([&] { return casilla->property("checked").toBool(); }));
        QVERIFY(v.buscar(QStringLiteral("botonSeleccionarTodos")));
        const QString pista = v.textoDe(QStringLiteral("pistaInventario"));
        QVERIFY2(!pista.contains(QStringLiteral("corregir precio")) && pista.contains(QStringLiteral("ficha")),
                 qPrintable(pista));
        QVERIFY(v.clic(VentanaPrueba::filaEn(v.buscar(QStringLiteral("listaInventario")), 0)));
        QVERIFY(v.esperarItem(QStringLiteral("botonImprimirFicha")));

        // Escape ends the selection, on the same page; the next one leaves it.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !casilla || !casilla->property("checked").toBool(); }));
        QVERIFY(casilla && v.buscar(QStringLiteral("inventarioCompletoView")));
        QVERIFY(!v.buscar(QStringLiteral("botonImprimirFicha")));
        QVERIFY(v.textoDe(QStringLiteral("pistaInventario")).contains(QStringLiteral("corregir precio")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("inventarioCompletoView")); }));
        QVERIFY(v.buscar(QStringLiteral("homeView")));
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
