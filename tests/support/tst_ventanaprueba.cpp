// The shared window fixture itself: real clicks and typing reach the screens.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QApplication>


class TestVentanaPrueba : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void unClicAbreLaPantallaYSeEscribeEnSuBusqueda()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("homeView")));
        QVERIFY2(v.clic(QStringLiteral("tarjeta:Inventario")), qPrintable(v.ultimoError));
        QQuickItem *busqueda = v.esperarItem(QStringLiteral("campoBusqueda"));
        QVERIFY(busqueda);
        busqueda->forceActiveFocus(); // setting the stage: only the typing is under test here
        v.escribir(QStringLiteral("Jetta ñ"));
        QCOMPARE(busqueda->property("text").toString(), QStringLiteral("Jetta ñ"));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void sinCuentaMuestraElInicioDeSesion()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Ninguna);
        QVERIFY(v.abrir());
        QVERIFY(v.esperar([&] { return v.app->raiz() == Aplicacion::Raiz::Login; }));
        QVERIFY(!v.buscar(QStringLiteral("homeView")));
    }
};

QTEST_MAIN(TestVentanaPrueba)
#include "tst_ventanaprueba.moc"
