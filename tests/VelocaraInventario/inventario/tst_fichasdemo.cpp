// Sheets and sales against the demo server, through the same services the
// application builds: what a person trying `--demo` by hand would get.

#include "ApoyoPruebas.h"
#include "InventoryRepository.h"
#include "TextoPdf.h"
#include "inventario/ServiciosFichas.h"
#include "inventario/VendidoPorViewModel.h"
#include "inventario/VistaPreviaFichasViewModel.h"

#include <QGuiApplication>
#include <QSignalSpy>

namespace tst_fichasdemo {

namespace {
// The shared demo bench with the inventory and the services the application builds.
struct Demo : BancoDemo
{
    // The base class is built before these members and destroyed after them, so both can hold on
    // to its client for their whole life.
    InventoryRepositoryImpl inventario{cliente.get()};
    ServiciosFichas fichas{*cliente};

    // Takes the start of page 1, asked without filters. A short page gives fewer than n vehicles,
    // so a caller has to check the size or count on the demo data having enough.
    QList<VehiculoListado> primeros(int n)
    {
        const auto pagina = esperar(inventario.listarInventario(std::nullopt, 1, std::nullopt, {}));
        return pagina.data.mid(0, n);
    }

    // Keeps the requests whose path is exactly ruta, in the order the server recorded them, so the
    // size of the result tells how often something was asked for.
    QList<PeticionGrabada> pedidas(const QString &ruta) const
    {
        QList<PeticionGrabada> r;
        for (const PeticionGrabada &p : servidor.peticiones()) {
            if (p.ruta == ruta)
                r << p;
        }
        return r;
    }
};

} // namespace

class TestFichasDemo : public QObject
{
    Q_OBJECT

private slots:
    void fichasDelDemoConLaMarcaDeLaAgencia()
    {
        Demo demo;
        const QList<VehiculoListado> vehiculos = demo.primeros(3);
        QCOMPARE(vehiculos.size(), 3);
        std::unique_ptr<VistaPreviaFichasViewModel> vista(demo.fichas.nuevasFichas(vehiculos));
        // Either outcome ends the wait. A failed sheet therefore shows its own message on the next
        // line instead of running out the ten seconds.
        QTRY_VERIFY_WITH_TIMEOUT(vista->hayArchivo() || !vista->error().isEmpty(), 10000);
        QVERIFY2(vista->error().isEmpty(), qPrintable(vista->error()));
        QCOMPARE(vista->titulo(), QStringLiteral("3 fichas"));

        const QList<PaginaPdf> paginas = leerPdf(contenidoArchivo(vista->url().toLocalFile()));
        QCOMPARE(paginas.size(), 3);
        for (int i = 0; i < 3; ++i) {
            // Page i is checked against vehicle i, so this also fixes the order of the sheets. The
            // brand is printed in capitals, hence toUpper.
            QVERIFY(paginas[i].tiene(vehiculos[i].brand.nombre.toUpper()));
            QVERIFY(paginas[i].tiene(vehiculos[i].ref));
            QVERIFY(paginas[i].tiene(QStringLiteral("SEMINUEVOS REVISADOS")));
            // The demo company's logo replaces its name.
            QVERIFY(!paginas[i].tiene(QStringLiteral("AUTOS DEMO CHIHUAHUA")));
            // The down payment depends on the car's model year and on today's date, so either
            // percentage is accepted; naming one would tie the test to the year it runs in.
            QVERIFY(paginas[i].tiene(QStringLiteral("20% del precio*")) || paginas[i].tiene(QStringLiteral("30% del precio*")));
        }
        // The pictures once each, without the account's keys.
        for (const QString &ruta : {QStringLiteral("/demo/empresa/logo.png"), QStringLiteral("/demo/empresa/franja.png")}) {
            const QList<PeticionGrabada> p = demo.pedidas(ruta);
            // One request for three pages: the sheets of a batch share the downloaded picture.
            QCOMPARE(p.size(), 1);
            QVERIFY(!p.first().tieneHeader("X-API-Key"));
        }
        QCOMPARE(demo.pedidas(QStringLiteral("/v1/empresa/marca")).size(), 1);
    }

    void unaVentaEnElDemo()
    {
        Demo demo;
        // first() needs a list that is not empty, so this relies on the demo inventory having at
        // least one vehicle.
        const VehiculoListado vehiculo = demo.primeros(1).first();
        std::unique_ptr<VendidoPorViewModel> hoja(demo.fichas.nuevaVenta(vehiculo));
        esperar(hoja->cargarVendedoresTarea());
        QVERIFY(!hoja->sugerencias().isEmpty());
        // The spy has to be listening before the sale is confirmed, or the signal would go by
        // uncounted.
        QSignalSpy vendidos(hoja.get(), &VendidoPorViewModel::vendido);
        hoja->setNombre(QStringLiteral("Mariana Quiroz"));
        hoja->setPrecio(QStringLiteral("$189,500"));
        QVERIFY2(esperar(hoja->confirmarTarea()), qPrintable(hoja->error()));
        QCOMPARE(vendidos.size(), 1);

        // The vehicle is read again from the server, so the checks below look at what was stored
        // and not at what the form holds.
        const VehiculoListado despues = esperar(demo.inventario.obtenerVehiculo(vehiculo.id));
        QCOMPARE(despues.status.estado, QStringLiteral("VENDIDO"));
        // QVERIFY leaves the test when it fails, which keeps the next line from dereferencing an
        // empty optional.
        QVERIFY(despues.sales);
        QCOMPARE(despues.sales->vendidoPor, std::optional<QString>(QStringLiteral("Mariana Quiroz")));

        // A second form starts with no sellers of its own, so finding the name here shows that the
        // server now offers it.
        std::unique_ptr<VendidoPorViewModel> otra(demo.fichas.nuevaVenta(vehiculo));
        esperar(otra->cargarVendedoresTarea());
        QVERIFY(otra->sugerencias().contains(QStringLiteral("Mariana Quiroz")));
    }
};

VELOCARA_TEST_MAIN(TestFichasDemo)

} // namespace tst_fichasdemo

#include "tst_fichasdemo.moc"
