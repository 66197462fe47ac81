// The notices tab in the workshop's window: made only when it is first shown,
// and its reminders' "en N minutos" follows the clock while it is open.

#include "AlmacenDemo.h"
#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QFile>
#include <QTest>

namespace tst_ventanaavisos {

using namespace Varteko;

class TstVentanaAvisos : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // The counters, the pending items and the next reminders are one page
    // that scrolls as a whole: the list takes the tab's full height, and the
    // reminders scroll with it instead of taking a fixed part of it.
    void unaSolaPaginaDesplazable()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden0")));
        QVERIFY2(v.clic(QStringLiteral("pestanaAvisos")), qPrintable(v.ultimoError));
        QQuickItem *tab = v.esperarItem(QStringLiteral("tabAvisos"));
        QVERIFY(tab);
        QQuickItem *lista = v.esperarItem(QStringLiteral("listaAvisos"));
        QVERIFY(lista);
        QVERIFY(v.esperarItem(QStringLiteral("contadoresAvisos")));
        QQuickItem *recordatorios = v.esperarItem(QStringLiteral("proximosAvisos"));
        QVERIFY2(recordatorios, "la muestra tiene recordatorios");
        QCOMPARE(lista->height(), tab->height());
        QVERIFY(VentanaPrueba::dentroDe(v.buscar(QStringLiteral("contadoresAvisos")), lista));
        QVERIFY(VentanaPrueba::dentroDe(recordatorios, lista));
        // The wheel over the page scrolls it to its end: the reminders' last
        // line is in view, inside the page.
        QVERIFY2(v.rueda(lista, -60), qPrintable(v.ultimoError));
        QVERIFY(v.esperar([&] { return lista->property("atYEnd").toBool(); }));
        QVERIFY(v.esperar([&] {
            const QRectF pagina = lista->mapRectToScene(QRectF(0, 0, lista->width(), lista->height()));
            const QRectF parte = recordatorios->mapRectToScene(QRectF(0, 0, recordatorios->width(), recordatorios->height()));
            return parte.bottom() <= pagina.bottom() + 1 && parte.bottom() > pagina.top();
        }));
        // Back on the orders, where the next window opens.
        QVERIFY(v.clic(QStringLiteral("pestanaOrdenes")));
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden0")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    void hechaAlMostrarseYCuentaHaciaAtras()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller, VentanaPrueba::MuestraTaller::Sin);
        // One order whose "two hours before the promise" reminder is 90 s away:
        // "en 1 minuto" while the window opens (up to 30 s on a loaded
        // machine), "ahora" once under a minute is left.
        borrarAlmacenDemo();
        const QString ruta = rutaAlmacenDemo();
        {
            auto almacen = AlmacenTaller::abrir(ruta);
            Orden o = Orden::nueva(0, TipoServicio::reparacion);
            o.clienteNombre = QStringLiteral("Ana Ruiz");
            o.fechaPromesa = QDateTime::currentDateTimeUtc().addSecs(2 * 3600 + 90);
            almacen->crearOrden(o);
        }
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden0")));
        // Not made at sign-in: the tab is not shown.
        QVERIFY(!v.buscar(QStringLiteral("tabAvisos")));

        QVERIFY2(v.clic(QStringLiteral("pestanaAvisos")), qPrintable(v.ultimoError));
        QVERIFY2(v.esperarItem(QStringLiteral("tabAvisos")), qPrintable(v.avisos()));
        auto cuando = [&] {
            QQuickItem *c = v.buscar(QStringLiteral("cuandoRecordatorio"));
            return c ? c->property("text").toString() : QString();
        };
        QVERIFY2(v.esperar([&] { return cuando() == QStringLiteral("en 1 minuto"); }), qPrintable(cuando()));
        // Nothing recomputes the notices meanwhile: the text follows the clock.
        QVERIFY2(v.esperar([&] { return cuando() == QStringLiteral("ahora"); }, 35'000), qPrintable(cuando()));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstVentanaAvisos)

} // namespace tst_ventanaavisos

#include "tst_ventanaavisos.moc"
