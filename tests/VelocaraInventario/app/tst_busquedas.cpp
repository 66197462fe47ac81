// The search fields of both modules, typed into on the real window: a whole
// sentence is kept and searched for, and Ctrl+F reaches only the search
// field of the page on show.

#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "ListaPaginada.h"
#include "VentanaPrueba.h"

#include <QTest>
#include <QUrl>

namespace tst_busquedas {

namespace {

QString u(const char *texto)
{
    return QString::fromUtf8(texto);
}

const QString kFrase = QStringLiteral("Volkswagen Jetta 2019");

// The paged list shown by the view holding `item`.
ListaPaginada *listaDe(QQuickItem *item)
{
    for (QQuickItem *i = item; i; i = i->parentItem()) {
        if (auto *lista = qobject_cast<ListaPaginada *>(i->property("model").value<QObject *>()))
            return lista;
    }
    return nullptr;
}

// Whether the server was asked for an inventory page searching `texto` whole.
bool buscadoEnElServidor(const VentanaPrueba &v, const QString &texto)
{
    for (const PeticionGrabada &p : v.demo.peticiones()) {
        QString consulta = p.query;
        consulta.replace(QLatin1Char('+'), QLatin1Char(' '));
        if (p.ruta == u("/v1/inventory") && QUrl::fromPercentEncoding(consulta.toUtf8()).contains(texto))
            return true;
    }
    return false;
}

} // namespace

class TestBusquedas : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    // Each search field takes the whole sentence, and a list searched on the
    // server is asked for all of it.
    void laBusquedaTomaUnaFraseEntera_data()
    {
        QTest::addColumn<bool>("taller");
        QTest::addColumn<QString>("tarjeta");
        QTest::addColumn<QString>("campo");
        QTest::addColumn<bool>("alServidor");
        QTest::newRow("Inventario") << false << u("tarjeta:Inventario") << u("campoBusqueda") << true;
        QTest::newRow("Fotos por auto") << false << u("tarjeta:Fotos por auto") << u("campoBusqueda") << true;
        QTest::newRow("Gastos por auto") << false << u("tarjeta:Gastos por auto") << u("busqueda") << true;
        QTest::newRow("Ubicación y llaves") << false << u("tarjeta:Ubicación y llaves") << u("busquedaUbicaciones") << false;
        QTest::newRow("Órdenes del taller") << true << QString() << u("campoBusqueda") << false;
    }
    void laBusquedaTomaUnaFraseEntera()
    {
        QFETCH(bool, taller);
        QFETCH(QString, tarjeta);
        QFETCH(QString, campo);
        QFETCH(bool, alServidor);
        VentanaPrueba v(taller ? VentanaPrueba::Cuenta::Taller : VentanaPrueba::Cuenta::Agencia);
        QVERIFY(v.abrir());
        if (!tarjeta.isEmpty())
            QVERIFY2(v.clic(v.esperarItem(tarjeta)), qPrintable(v.ultimoError));
        QQuickItem *busqueda = v.esperarItem(campo);
        QVERIFY(busqueda);
        QVERIFY(v.clic(busqueda));
        QVERIFY(v.esperar([&] { return busqueda->hasActiveFocus(); }));
        v.escribir(kFrase);
        QCOMPARE(busqueda->property("text").toString(), kFrase);
        if (alServidor)
            QVERIFY(v.esperar([&] { return buscadoEnElServidor(v, kFrase); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Over the inventory, Ctrl+F does not reach the inventory's search field
    // under the page on show: what is typed next searches nothing behind it.
    // A page with a search field of its own (the version picker over the
    // vehicle form) takes Ctrl+F to that field.
    void ctrlFNoLlegaALaBusquedaDeAbajo()
    {
        VentanaPrueba v;
        QVERIFY(v.abrir());
        QVERIFY(v.clic(v.esperarItem(u("tarjeta:Inventario"))));
        QQuickItem *busqueda = v.esperarItem(u("campoBusqueda"));
        QQuickItem *fila = v.esperarItem(u("filaInventario"));
        QVERIFY(busqueda && fila);
        ListaPaginada *lista = listaDe(fila);
        QVERIFY(lista);
        QVERIFY(v.clic(fila));
        QVERIFY(v.esperarItem(u("editarVehiculo")));
        QVERIFY(v.esperar([&] { return !busqueda->isVisible(); }));

        v.tecla(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(!busqueda->hasActiveFocus());
        v.escribir(u("Jetta"));
        // A search the typing started is sent once its pause ends, and answered.
        QVERIFY(v.esperar([&] { return !lista->busquedaEnPausa(); }));
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QCOMPARE(busqueda->property("text").toString(), QString());
        QVERIFY(!buscadoEnElServidor(v, u("Jetta")));

        QQuickItem *version = v.buscar(u("botonVersion"));
        QVERIFY(version && v.desplazarHasta(version) && v.clic(version));
        QQuickItem *busquedaVersion = v.esperarItem(u("busqueda"));
        QVERIFY(busquedaVersion);
        v.tab();
        QVERIFY(v.esperar([&] { return !busquedaVersion->hasActiveFocus(); }));
        v.tecla(Qt::Key_F, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return busquedaVersion->hasActiveFocus(); }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TestBusquedas)

} // namespace tst_busquedas

#include "tst_busquedas.moc"
