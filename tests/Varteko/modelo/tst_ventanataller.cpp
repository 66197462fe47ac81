// The workshop account's window: the tab frame over the workshop's own store,
// driven by mouse and keyboard.

#include "AlmacenTaller.h"
#include "ApoyoPruebas.h"
#include "Sesion.h"
#include "VentanaPrueba.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(VelocaraInventarioPlugin)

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
        QVERIFY(v.esperar([&] { return detalleDe(v, QStringLiteral("tabCitas")) == QStringLiteral("3 citas cargadas de la página web."); }));
        QVERIFY(!v.buscar(QStringLiteral("tabOrdenes")));
        v.captura(QStringLiteral("taller-citas"));

        // Keyboard: Tab to the stock tab and Enter.
        QQuickItem *almacen = v.buscar(QStringLiteral("pestanaAlmacen"));
        QVERIFY(v.tabHasta(almacen));
        v.tecla(Qt::Key_Return);
        QVERIFY(v.esperar([&] { return detalleDe(v, QStringLiteral("tabAlmacen")) == QStringLiteral("4 artículos en el almacén."); }));
        // Ctrl+Tab moves on to the team.
        v.tecla(Qt::Key_Tab, Qt::ControlModifier);
        QVERIFY(v.esperar([&] { return detalleDe(v, QStringLiteral("tabEquipo")) == QStringLiteral("3 técnicos en el equipo."); }));
        // Escape has nothing to close on the frame and leaves it as it is.
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.buscar(QStringLiteral("tabEquipo")));

        // The notices tab shows the store's pending items.
        QVERIFY(v.clic(QStringLiteral("pestanaAvisos")));
        QVERIFY2(v.esperar([&] {
                     const QString d = detalleDe(v, QStringLiteral("tabAvisos"));
                     return d.contains(QStringLiteral(" pendientes, ")) && !d.startsWith(QStringLiteral("0 "));
                 }),
                 qPrintable(detalleDe(v, QStringLiteral("tabAvisos"))));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));

        // Signing out by mouse leaves the workshop (no other account: sign-in).
        QVERIFY(v.clic(QStringLiteral("botonCerrarSesionTaller")));
        QVERIFY(v.clic(v.esperarItem(QStringLiteral("botonConfirmarCierre"))));
        QVERIFY(v.esperar([&] { return v.app->raiz() == Aplicacion::Raiz::Login; }));
        QVERIFY(!v.buscar(QStringLiteral("tallerRaiz")));
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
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

QTEST_MAIN(TstVentanaTaller)
#include "tst_ventanataller.moc"
