// The demo server's inventory, driven through the real repositories: what a
// person trying the application by hand would see.

#include "ApoyoPruebas.h"
#include "TallerDeUnidad.h"
#include "InventoryRepository.h"
#include "VehiclesRepository.h"
#include "demo/ServidorDemo.h"

#include <QGuiApplication>
#include <QBuffer>
#include <QDate>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QCoroNetworkReply>

namespace tst_vehiculosdemo {

namespace {
// Exercises a demo server through the inventory and vehicle repositories and checks what comes
// back. A test builds its own bench, runs repository coroutines to completion with esperar (or
// esperarAPIError when a failure is the expected result), and then reads the unit again to see
// what a change left behind. The repositories share the bench's client, so a write through one is
// visible to a read through the other. Expected values such as 36 units or the new id veh-037
// describe the untouched sample, so a bench that has already been written to cannot be reused for
// them.
struct BancoVehiculos : BancoDemo
{
    // Both repositories take a raw pointer to the inherited client. The base is constructed before
    // these members and destroyed after them, so the pointer stays valid for as long as they
    // exist.
    std::unique_ptr<InventoryRepositoryImpl> inventario = std::make_unique<InventoryRepositoryImpl>(cliente.get());
    std::unique_ptr<VehiclesRepositoryImpl> vehiculos = std::make_unique<VehiclesRepositoryImpl>(cliente.get());

    // Gathers the whole result of a query by asking for page 1, 2 and so on with the same filters
    // until a page reports that nothing follows it. An empty result still costs one request and
    // gives an empty list.
    QList<VehiculoListado> todos(FiltrosInventario filtros = {}, std::optional<QString> busqueda = std::nullopt,
                                 std::optional<bool> sinFotos = std::nullopt)
    {
        QList<VehiculoListado> lista;
        for (int pagina = 1;; ++pagina) {
            const auto p = esperar(inventario->listarInventario(busqueda, pagina, sinFotos, filtros));
            lista += p.data;
            if (!p.pagination.hayMas())
                return lista;
        }
    }

    // The address is taken by value because the coroutine suspends during the download; a
    // reference could outlive the caller's string.
    QCoro::Task<QByteArray> bajar(QString url)
    {
        QNetworkReply *r = co_await cliente->manager()->get(QNetworkRequest(QUrl(url)));
        const QByteArray bytes = r->readAll();
        // The reply belongs to the caller once finished, and it is released through the event loop
        // rather than deleted while its own signal may still be being delivered. The body has to
        // be read before this.
        r->deleteLater();
        co_return bytes;
    }
};

// Keeps the order and any repeats of the list, which lets the paging test detect a unit served on
// two pages.
QStringList ids(const QList<VehiculoListado> &lista)
{
    QStringList r;
    for (const auto &v : lista)
        r.append(v.id);
    return r;
}
} // namespace

// Qt Test runs the private slots as test cases, and anioDelVin_data supplies the rows for
// anioDelVin.
class TestVehiculosDemo : public QObject
{
    Q_OBJECT

private slots:
    void paginasDeVeinticinco()
    {
        BancoVehiculos demo;
        const auto p1 = esperar(demo.inventario->listarInventario(std::nullopt, 1, std::nullopt, {}));
        QCOMPARE(p1.data.size(), 25);
        // The total counts the whole result, not the page: 36 units at 25 a page make 2 pages, the
        // second holding the remaining 11.
        QCOMPARE(p1.pagination.total, 36);
        QCOMPARE(p1.pagination.totalPages, 2);
        const auto p2 = esperar(demo.inventario->listarInventario(std::nullopt, 2, std::nullopt, {}));
        QCOMPARE(p2.data.size(), 11);
        QVERIFY(!p2.pagination.hayMas());
        QStringList todos = ids(p1.data) + ids(p2.data);
        // Text order equals numeric order here because the ids are padded to three digits, so the
        // ends of the sorted list are the lowest and highest unit.
        todos.sort();
        QCOMPARE(todos.size(), 36);
        QCOMPARE(todos.first(), "veh-001");
        QCOMPARE(todos.last(), "veh-036");
        // removeDuplicates returns how many entries it removed. Zero, together with the size of
        // 36, shows that the two pages neither overlap nor skip a unit.
        QCOMPARE(todos.removeDuplicates(), 0);
        // Newest first by default.
        for (qsizetype i = 1; i < p1.data.size(); ++i)
            QVERIFY(*p1.data[i - 1].altaEn >= *p1.data[i].altaEn);
    }

    void filtrosYBusqueda()
    {
        BancoVehiculos demo;
        // The stray spaces and mixed case are deliberate: the search has to ignore both and match
        // the brand and model words together.
        const auto versa = demo.todos({}, QStringLiteral("  nissan VERSA "));
        // Without this check an empty result would pass the loop below without comparing anything.
        QVERIFY(!versa.isEmpty());
        for (const auto &v : versa)
            QCOMPARE(v.model.nombre, "Versa");

        FiltrosInventario consigna;
        consigna.piso = QStringLiteral("CONSIGNA");
        const auto consignados = demo.todos(consigna);
        QCOMPARE(consignados.size(), 11);
        for (const auto &v : consignados) {
            // The owner comes from a separate consignment read for each unit, so this also checks
            // that the filter and that read agree on which units are consigned.
            const ConsignaVehiculo c = esperar(demo.inventario->obtenerConsigna(v.id));
            QVERIFY(c.esConsigna);
            QVERIFY(c.dueno.nombre.has_value());
        }

        FiltrosInventario fuera;
        fuera.orden = OrdenInventario::fueraPrimero;
        const auto lista = demo.todos(fuera);
        // With this order a unit that is out must lead the list, carrying both its departure time
        // and the minutes it has been away.
        QVERIFY(lista.first().ubicacion->salioEn.has_value());
        QVERIFY(lista.first().ubicacion->minutosFuera.has_value());

        FiltrosInventario taller;
        taller.ubicacion = UbicacionTipo::taller;
        for (const auto &v : demo.todos(taller))
            QVERIFY(v.taller.has_value());

        // The third argument asks for units without photos; the search is passed as nullopt to
        // leave it unused.
        const auto sinFotos = demo.todos({}, std::nullopt, true);
        QVERIFY(!sinFotos.isEmpty());
        for (const auto &v : sinFotos)
            QVERIFY(v.media.fotos.isEmpty());

        FiltrosInventario precio;
        precio.orden = OrdenInventario::precioMayor;
        const auto caros = demo.todos(precio);
        // Compares only the two ends of the list, which is enough to tell a descending order from
        // an ascending one when the prices differ.
        QVERIFY(*caros.first().pricing->importeVenta() >= *caros.last().pricing->importeVenta());
    }

    void venderEditarYBorrarSeVenDespues()
    {
        BancoVehiculos demo;
        esperar(demo.vehiculos->marcarVendido(QStringLiteral("veh-001"), QStringLiteral("Mariana Loera"),
                                              Decimal::desdeEntero(270000)));
        VehiculoListado v = esperar(demo.inventario->obtenerVehiculo(QStringLiteral("veh-001")));
        QCOMPARE(v.status.estado, "VENDIDO");
        QCOMPARE(v.sales->vendidoPor, QStringLiteral("Mariana Loera"));
        QCOMPARE(v.sales->importeVentaFinal(), Decimal::desdeEntero(270000));
        // The seller's name given with the sale must also turn up in the list of sellers.
        QVERIFY(esperar(demo.vehiculos->obtenerVendedores()).contains(QStringLiteral("Mariana Loera")));

        ActualizarVehiculoRequest cambio;
        // Only the first amount is set, and it is read back below as the list price; the other two
        // stay nullopt.
        cambio.pricing = ActualizarVehiculoRequest::Pricing{codec::Monto(Decimal::desdeEntero(199900)), std::nullopt,
                                                            std::nullopt};
        // The optional group has to be given a value before the next line can reach into it with
        // the arrow operator.
        cambio.equipment = ActualizarVehiculoRequest::Equipment{};
        cambio.equipment->notasEquipamiento = QStringLiteral("Incluye tapetes");
        esperar(demo.vehiculos->actualizarVehiculo(QStringLiteral("veh-002"), cambio));
        v = esperar(demo.inventario->obtenerVehiculo(QStringLiteral("veh-002")));
        QCOMPARE(v.pricing->importeLista(), Decimal::desdeEntero(199900));
        QCOMPARE(v.equipment->notas, QStringLiteral("Incluye tapetes"));

        esperar(demo.vehiculos->eliminarVehiculo(QStringLiteral("veh-034")));
        // Reading a deleted unit fails as BadRequest, and the full listing drops from 36 to 35.
        const APIError e = esperarAPIError(demo.inventario->obtenerVehiculo(QStringLiteral("veh-034")));
        QCOMPARE(e.tipo(), APIError::Tipo::BadRequest);
        QCOMPARE(demo.todos().size(), 35);
    }

    void crearSubirFotosYEtiqueta()
    {
        BancoVehiculos demo;
        CrearVehiculoRequest r;
        r.brandIds = {QStringLiteral("mar-mazda")};
        r.modelIds = {QStringLiteral("mod-cx5")};
        r.yearIds = {QStringLiteral("anio-cx5-2023")};
        r.listPrice = codec::Monto(Decimal::desdeEntero(529900));
        r.vin = QStringLiteral("JM3KFBCM1P0123456");
        const VehiculoCreado creado = esperar(demo.vehiculos->crearVehiculo(r));
        // The sample ends at veh-036, so the first unit created takes the next number.
        QCOMPARE(creado.id, "veh-037");
        QVERIFY(creado.qr.has_value());
        // Never in a workshop: its history has no orders; a unit that does not
        // exist has no history.
        QVERIFY(esperar(obtenerTallerDeUnidad(*demo.cliente, creado.id)).ordenes.isEmpty());
        const APIError sinUnidad = esperarAPIError(obtenerTallerDeUnidad(*demo.cliente, QStringLiteral("veh-999")));
        QCOMPARE(sinUnidad.mensaje(), QStringLiteral("No se encontró la unidad."));
        // The VIN was stored in upper case and is looked up in lower case, so the match must not
        // depend on case.
        QVERIFY(esperar(demo.vehiculos->buscarPorVIN(QStringLiteral("jm3kfbcm1p0123456"))).has_value());

        QImage imagen(64, 48, QImage::Format_RGB32);
        imagen.fill(Qt::darkRed);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        // The buffer must be open for writing before the image is saved; the encoded bytes then
        // land in jpeg, with no file involved.
        buffer.open(QIODevice::WriteOnly);
        imagen.save(&buffer, "JPG");
        // The two lists run in parallel: the first photo gets the shot FRENTE_34 and the second
        // gets none. The first one uploaded to a unit without photos becomes the main one.
        esperar(demo.vehiculos->subirFotos(creado.id, {jpeg, jpeg}, {QStringLiteral("FRENTE_34"), std::nullopt}));
        VehiculoListado v = esperar(demo.inventario->obtenerVehiculo(creado.id));
        QCOMPARE(v.model.nombre, "CX-5");
        QCOMPARE(v.year, 2023);
        QCOMPARE(v.media.fotos.size(), 2);
        QCOMPARE(v.media.fotos[0].plano, QStringLiteral("FRENTE_34"));
        QVERIFY(v.media.fotos[0].esPrincipal);
        // The download must equal the upload byte for byte, so the photo cannot be re-encoded on
        // the way.
        QCOMPARE(esperar(demo.bajar(v.media.fotos[1].url)), jpeg);

        // Photo operations change what later reads show.
        esperar(demo.vehiculos->marcarPrincipal(creado.id, v.media.fotos[1].id));
        // v is still the copy read before these calls, so its indexes mean the old order: the old
        // second photo goes first, and the background change below applies to the old first one.
        esperar(demo.vehiculos->reordenarFotos(creado.id, {v.media.fotos[1].id, v.media.fotos[0].id}));
        esperar(demo.vehiculos->cambiarFondo(creado.id, v.media.fotos[0].id, QStringLiteral("EXTERIOR")));
        // After this read the indexes are swapped: position 0 is the photo marked as main, and
        // position 1 is the one whose background is being processed and which now has an original
        // address.
        v = esperar(demo.inventario->obtenerVehiculo(creado.id));
        QVERIFY(v.media.fotos[0].esPrincipal);
        QCOMPARE(v.media.fotos[1].fondoEstado, QStringLiteral("PROCESANDO"));
        QVERIFY(v.media.fotos[1].originalUrl.has_value());
        esperar(demo.vehiculos->eliminarFoto(creado.id, v.media.fotos[1].id));
        QCOMPARE(esperar(demo.inventario->obtenerVehiculo(creado.id)).media.fotos.size(), 1);

        const VehiculoListado porEtiqueta = esperar(demo.inventario->buscarPorQR(creado.qr->token));
        QCOMPARE(porEtiqueta.id, creado.id);
        // The tag exists from creation but has no programming time until marcarNFC sets it.
        QVERIFY(!porEtiqueta.qr->programadoEn);
        esperar(demo.inventario->marcarNFC(creado.id, true));
        QVERIFY(esperar(demo.inventario->obtenerVehiculo(creado.id)).qr->programadoEn.has_value());
    }

    // A vehicle created with a catalogue version carries that version's
    // name as the catalogue writes it ("L", "Sense"), not its identifier's tail.
    void laVersionCreadaLlevaSuNombre()
    {
        BancoVehiculos demo;
        CrearVehiculoRequest r;
        r.brandIds = {QStringLiteral("mar-kia")};
        r.modelIds = {QStringLiteral("mod-rio")};
        r.yearIds = {QStringLiteral("anio-rio-2020")};
        r.trimIds = QList<QString>{QStringLiteral("ver-rio-l")};
        r.listPrice = codec::Monto(Decimal::desdeEntero(229000));
        const VehiculoCreado creado = esperar(demo.vehiculos->crearVehiculo(r));
        const VehiculoListado v = esperar(demo.inventario->obtenerVehiculo(creado.id));
        QVERIFY(v.trim.has_value());
        QCOMPARE(v.trim->id, QStringLiteral("ver-rio-l"));
        QCOMPARE(v.trim->nombre, QStringLiteral("L"));
    }

    // What the sample inventory holds in coded members is a value of the
    // edit form's tables (no "4X4"), its free texts read as a person writes
    // them (no "ORIGINAL" or "ECONOMICO"), and a model does not repeat its brand.
    void laMuestraHablaComoElContrato()
    {
        BancoVehiculos demo;
        // The empty entry lets a unit without a drive type pass, since a missing value is turned
        // into an empty string below.
        const QStringList tracciones{"", "DELANTERA", "TRASERA", "AWD", "CUATRO_X_CUATRO"};
        for (const VehiculoListado &listado : demo.todos()) {
            // Each unit is read again by its id, so the checks apply to the single-unit answer
            // rather than to the list entry.
            const VehiculoListado v = esperar(demo.inventario->obtenerVehiculo(listado.id));
            // Brand and model read as a title: "Mazda 3", never "Mazda Mazda 3".
            QVERIFY2(!v.model.nombre.startsWith(v.brand.nombre + QLatin1Char(' ')),
                     qPrintable(v.brand.nombre + QLatin1Char(' ') + v.model.nombre));
            const TechnicalInfo t = v.technical.value_or(TechnicalInfo{});
            QVERIFY2(tracciones.contains(t.traccion.value_or(QString())), qPrintable(v.id));
            const ClassificationInfo c = v.classification.value_or(ClassificationInfo{});
            // A text equal to its own upper-case form is taken for a code: "ECONOMICO" fails,
            // while "Económico" passes because it has lower-case letters. Missing texts become
            // empty and are skipped.
            for (const QString &texto : {c.segmento.value_or(QString()), c.tipoFactura.value_or(QString())})
                QVERIFY2(texto.isEmpty() || texto != texto.toUpper(), qPrintable(v.id + QStringLiteral(": ") + texto));
        }
    }

    void fotosDeMuestraSonJpeg()
    {
        BancoVehiculos demo;
        const VehiculoListado v = esperar(demo.inventario->obtenerVehiculo(QStringLiteral("veh-001")));
        QVERIFY(v.media.fotos.size() >= 4);
        for (const QString &url : {v.media.fotos[0].url, *v.media.fotos[0].thumbnailUrl}) {
            // Naming the format makes decoding fail on anything that is not a JPEG, and a failed
            // decode or download shows up as a null image.
            const QImage img = QImage::fromData(esperar(demo.bajar(url)), "JPG");
            QVERIFY2(!img.isNull(), qPrintable(url));
        }
        QCOMPARE(QImage::fromData(esperar(demo.bajar(*v.media.fotos[0].thumbnailUrl))).width(), 240);
    }

    void llavesVinYConsigna()
    {
        BancoVehiculos demo;
        const VehiculoListado v = esperar(demo.inventario->obtenerVehiculo(QStringLiteral("veh-007")));
        QCOMPARE(v.ubicacion->tipo, UbicacionTipo::pruebaDeManejo);
        const auto llaves = esperar(demo.inventario->obtenerLlaves(QStringLiteral("veh-007")));
        QVERIFY(!llaves.isEmpty());
        // The unit is out on a test drive, so the first key movement listed must be a departure.
        QVERIFY(llaves.first().esSalida());

        const VinDecodificado exacto = esperar(demo.vehiculos->decodificarVIN(*v.vin));
        QCOMPARE(exacto.fuente, QStringLiteral("velocara_exacto"));
        // A VIN already in the inventory yields just that unit's year, not the pair of years its
        // tenth character could stand for.
        QCOMPARE(exacto.anioCandidatos, QList<int>{v.year});
        const APIError malo = esperarAPIError(demo.vehiculos->decodificarVIN(QStringLiteral("ABC")));
        QCOMPARE(malo.tipo(), APIError::Tipo::BadRequest);

        const ConsignaVehiculo c = esperar(demo.inventario->actualizarDuenoConsigna(
            QStringLiteral("veh-005"), {QStringLiteral("Marta Chávez Ruiz"), QStringLiteral("614 555 0101")}));
        QCOMPARE(c.dueno.nombre, QStringLiteral("Marta Chávez Ruiz"));
        // Read again rather than trusting the returned value, to show that the new owner was kept.
        QCOMPARE(esperar(demo.inventario->obtenerConsigna(QStringLiteral("veh-005"))).dueno.telefono,
                 QStringLiteral("614 555 0101"));
        QVERIFY(!esperar(demo.inventario->obtenerConsigna(QStringLiteral("veh-001"))).esConsigna);
    }

    // The year of a VIN the inventory does not know, from its tenth
    // character: of the two years a code names, thirty apart, never one
    // after next year, and the later one first.
    void anioDelVin_data()
    {
        QTest::addColumn<int>("despuesDe2010");
        // The offsets sit around the edges: 9 and 10 (2019 and 2020) are where an earlier year
        // starts to count, 16 to 18 reach 2026 to 2028, and 0 and 29 are the ends of the code
        // table.
        for (int n : {0, 9, 10, 16, 17, 18, 23, 29})
            QTest::newRow(qPrintable(QString::number(2010 + n))) << n;
    }
    void anioDelVin()
    {
        QFETCH(int, despuesDe2010);
        // The index is the number of years after 2010. I, O, Q, U, Z and 0 are not year codes,
        // which leaves 30 characters: A is 2010, L is 2020 and 9 is 2039.
        const char codigos[] = "ABCDEFGHJKLMNPRSTVWXY123456789";
        BancoVehiculos demo;
        // Nine characters, the year code and seven more give the full 17, with the code in tenth
        // place.
        const QString vin = QStringLiteral("1HGCM8263") + QLatin1Char(codigos[despuesDe2010]) + QStringLiteral("A004352");
        const VinDecodificado d = esperar(demo.vehiculos->decodificarVIN(vin));
        QList<int> esperados;
        // Taken from today's date, so the expected lists change as years pass. If the current year
        // is 2025 the limit is 2026: offset 16 gives 2026 and 1996, while offset 17 gives only
        // 1997.
        const int siguiente = QDate::currentDate().year() + 1;
        if (2010 + despuesDe2010 <= siguiente)
            esperados << 2010 + despuesDe2010;
        // Below 10 the earlier year would fall in the 1980s (offset 9 would give 1989), and such
        // years are not offered. The later year is added first because the comparison includes
        // order.
        if (despuesDe2010 >= 10)
            esperados << 1980 + despuesDe2010;
        QCOMPARE(d.anioCandidatos, esperados);
        for (int anio : d.anioCandidatos)
            QVERIFY(anio <= siguiente);
    }
};

VELOCARA_TEST_MAIN(TestVehiculosDemo)

} // namespace tst_vehiculosdemo

#include "tst_vehiculosdemo.moc"
