// The shared window fixture itself: real clicks and typing reach the screens.

#include "ApoyoPruebas.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QPointer>
#include <QQmlComponent>
#include <QQmlContext>

namespace tst_ventanaprueba {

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

    // Every warning Qt prints while the window lives is kept (and fails the
    // test when the fixture goes): a binding loop, a context's refusal.
    void anotaCadaAvisoDeQt()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QQmlComponent componente(v.motor.get());
        componente.setData("import QtQuick\nItem { width: height; height: width + 1 }", QUrl());
        std::unique_ptr<QObject> bucle(componente.create());
        QVERIFY(bucle);
        QQmlContext *contexto = qmlContext(bucle.get());
        QVERIFY(contexto);
        contexto->setContextProperty(QStringLiteral("x"), 1);
        QVERIFY2(v.avisos().contains(QStringLiteral("Binding loop")), qPrintable(v.avisos()));
        QVERIFY2(v.avisos().contains(QStringLiteral("internal context")), qPrintable(v.avisos()));
        v.avisosQml.clear(); // provoked here
    }

    // A popup (here a row's menu) carries its name on itself, not on an
    // item: it is found by that name while it is shown, its entries inside
    // it, and no more once it closed.
    void unaEmergenteSeEncuentraPorSuNombreMientrasSeMuestra()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY2(v.clic(v.esperarItem(QStringLiteral("tarjeta:Inventario"))), qPrintable(v.ultimoError));
        QQuickItem *fila = VentanaPrueba::filaEn(v.esperarItem(QStringLiteral("listaInventario")), 0);
        QVERIFY(fila);
        QVERIFY(!v.buscar(QStringLiteral("menuFilaInventario")));
        QVERIFY2(v.clic(fila, Qt::RightButton), qPrintable(v.ultimoError));
        QQuickItem *menu = v.esperarItem(QStringLiteral("menuFilaInventario"));
        QVERIFY(menu);
        QPointer<QObject> emergente = menu->parent();
        QVERIFY(emergente && emergente->objectName() == QLatin1String("menuFilaInventario"));
        QVERIFY(v.esperar([&] { return emergente && emergente->property("opened").toBool(); }));
        QVERIFY(VentanaPrueba::dentroDe(v.buscar(QStringLiteral("accionVendido")), menu));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("menuFilaInventario")); }));
        QVERIFY(!emergente || !emergente->property("visible").toBool());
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

VELOCARA_PRUEBA(TestVentanaPrueba)

} // namespace tst_ventanaprueba

#include "tst_ventanaprueba.moc"
