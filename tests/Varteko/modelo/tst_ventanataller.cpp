// The workshop account's window: the tab frame over the workshop's own store,
// driven by mouse and keyboard.

#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QGuiApplication>
#include <QFile>
#include <QSqlQuery>

namespace tst_ventanataller {

namespace {
QString detalleDe(VentanaPrueba &v, const QString &pestana)
{
    QQuickItem *tab = v.buscar(pestana);
    QQuickItem *d = tab ? VentanaPrueba::buscarEn(tab, QStringLiteral("detallePendiente")) : nullptr;
    return d ? d->property("text").toString() : QString();
}
} // namespace

class TstVentanaTaller : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { prepararHogarDePrueba(); }

    void pestanasConRatonYTeclado()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        // The demo workshop's store was filled with its sample orders (three
        // still in the workshop, one ready, one delivered), stock and team.
        QVERIFY(v.esperarItem(QStringLiteral("filaOrden2")));
        QVERIFY(v.buscarTexto(QStringLiteral("En taller (3)")));
        // The appointments tab's badge: the web appointments still to confirm.
        QQuickItem *citas = v.buscar(QStringLiteral("pestanaCitas"));
        QVERIFY(citas);
        QVERIFY(v.esperar([&] { return citas->property("insignia").toInt() == 2; }));
        QVERIFY(VentanaPrueba::buscarEn(citas, QStringLiteral("insignia"))->isVisible());
        QVERIFY(!VentanaPrueba::buscarEn(v.buscar(QStringLiteral("pestanaOrdenes")), QStringLiteral("insignia")));

        // Mouse: the appointments tab.
        QVERIFY2(v.clic(citas), qPrintable(v.ultimoError));
        QVERIFY(v.esperarTexto(QStringLiteral("Jorge Ramírez")));
        QVERIFY(!v.buscar(QStringLiteral("tabOrdenes")));
        v.captura(QStringLiteral("taller-citas"));

        // Keyboard: Tab to the stock tab and Enter.
        QQuickItem *almacen = v.buscar(QStringLiteral("pestanaAlmacen"));
        QVERIFY(v.tabHasta(almacen));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperarItem(QStringLiteral("listaArticulos")));
        // Ctrl+Tab moves on to the team.
        v.tecla(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(v.esperarItem(QStringLiteral("listaEquipo")));
        // Escape has nothing to close on the frame and leaves it as it is.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.buscar(QStringLiteral("tabEquipo")));

        // The notices tab shows the store's pending items.
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY(v.esperar([&] {
            QQuickItem *c = v.buscar(QStringLiteral("contadorPendientes"));
            QQuickItem *n = c ? VentanaPrueba::buscarEn(c, QStringLiteral("valorContador")) : nullptr;
            return n && n->property("text").toInt() > 0;
        }));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));

        // Signing out by mouse leaves the workshop (no other account: sign-in).
        QVERIFY(v.clic(QStringLiteral("botonCerrarSesionTaller")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCierre"))));
        QVERIFY(v.esperar([&] { return v.app->raiz() == Aplicacion::Raiz::Login; }));
        QVERIFY(!v.buscar(QStringLiteral("tallerRaiz")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // After a tab is chosen by mouse, every Tab press lands on something
    // that shows the focus: the following tabs, then the tab's own controls.
    void focoVisibleTrasCambiarDePestana()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaCompras"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        for (int i = 0; i < 3; ++i) {
            v.tab();
            QQuickItem *foco = v.foco();
            QVERIFY(foco);
            QVERIFY2(foco->property("visualFocus").toBool(), qPrintable(foco->objectName()));
            if (foco->objectName().startsWith(QStringLiteral("pestana"))) {
                QQuickItem *marca = VentanaPrueba::buscarEn(foco, QStringLiteral("marcaFoco"));
                QVERIFY2(marca && marca->isVisible(), qPrintable(foco->objectName()));
            }
        }
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A link "velocarainventario://avisos" the desktop hands to the program
    // (as the single-instance channel does) selects the notices tab.
    void enlaceAvisosAbreLaPestana()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        QVERIFY(v.abrir());
        QVERIFY(v.esperarItem(QStringLiteral("tallerRaiz")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("pestanaCompras"))));
        QVERIFY(v.esperarItem(QStringLiteral("paginaCompras")));
        QVERIFY(!v.buscar(QStringLiteral("tabAvisos")));
        v.app->atajos()->abrir(QStringLiteral("velocarainventario://avisos"));
        QVERIFY(v.esperarItem(QStringLiteral("tabAvisos")));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("paginaCompras")); }));
        QCOMPARE(v.buscar(QStringLiteral("pestanasTaller"))->property("currentIndex").toInt(), 2);
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // Only the demo names a sample file: a real workshop's new store stays empty.
    void sinMuestraElAlmacenNuevoQuedaVacio()
    {
        const QString ruta = Varteko::Sesion::directorioTaller(QStringLiteral("taller-demo")) + QStringLiteral("/Taller.store");
        for (const char *fin : {"", "-wal", "-shm"})
            QFile::remove(ruta + QLatin1String(fin));
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller, VentanaPrueba::MuestraTaller::Sin);
        QVERIFY(v.abrir());
        QQuickItem *citas = v.esperarItem(QStringLiteral("pestanaCitas"));
        QVERIFY(citas);
        // The web appointments load after the store was (or was not) filled.
        QVERIFY(v.esperar([&] { return citas->property("insignia").toInt() == 2; }));
        QCOMPARE(Varteko::AlmacenTaller::abrir(ruta)->contarOrdenes(), 0);
        QCOMPARE(Varteko::AlmacenTaller::abrir(ruta)->tecnicos().size(), 0);
    }

    void almacenIlegibleMuestraElError()
    {
        VentanaPrueba v(VentanaPrueba::Cuenta::Taller);
        const QString ruta = Varteko::Sesion::directorioTaller(QStringLiteral("taller-demo")) + QStringLiteral("/Taller.store");
        QFile::remove(ruta);
        QFile::remove(ruta + QStringLiteral("-wal"));
        QFile::remove(ruta + QStringLiteral("-shm"));
        Varteko::AlmacenTaller::crearConVersion(ruta, Varteko::AlmacenTaller::kVersionEsquema);
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("futuro"));
            db.setDatabaseName(ruta);
            QVERIFY(db.open());
            QSqlQuery(db).exec(QStringLiteral("PRAGMA user_version = 99"));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("futuro"));
        QVERIFY(v.abrir());
        QQuickItem *texto = v.esperarItem(QStringLiteral("textoErrorTaller"));
        QVERIFY(texto);
        QVERIFY(texto->property("text").toString().contains(QStringLiteral("versión más nueva")));
        QVERIFY(v.buscarTexto(QStringLiteral("No se pudieron abrir los datos del taller")));
        QVERIFY(!v.buscar(QStringLiteral("pestanasTaller")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }
};

VELOCARA_PRUEBA(TstVentanaTaller)

} // namespace tst_ventanataller

#include "tst_ventanataller.moc"
