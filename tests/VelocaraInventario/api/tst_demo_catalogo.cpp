// The demo server's catalogue, branding, inbox, workshop history and expenses,
// read through the application's own repositories: what the demo answers must
// decode, and its changes must show in later answers.

#include "ApoyoPruebas.h"
#include "CatalogRepository.h"
#include "EmpresaRepository.h"
#include "GastosRepository.h"
#include "InventoryRepository.h"
#include "NotificacionesRepository.h"
#include "TallerDeUnidad.h"
#include "demo/ServidorDemo.h"

#include <QGuiApplication>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>

namespace tst_demo_catalogo {

namespace {
// Downloads url through a manager of its own and decodes the body as PNG. A reply that takes
// longer than 5000 ms, or a body that is not PNG, gives a null image. Callers therefore test
// isNull() or the size: a null image measures 0 x 0, so comparing it with the expected size fails
// too.
QImage imagen(const QString &url)
{
    QNetworkAccessManager red;
    QNetworkReply *r = red.get(QNetworkRequest(QUrl(url)));
    // Waiting on the spy runs the event loop, which the transfer needs in order to advance. The
    // spy is set up before control returns to that loop, so the signal cannot be missed.
    QSignalSpy fin(r, &QNetworkReply::finished);
    if (!fin.wait(5000))
        return {};
    // Deletion is only scheduled here and happens once the event loop runs again, so the reply can
    // still be read on the next line.
    r->deleteLater();
    return QImage::fromData(r->readAll(), "PNG");
}

// Builds the identifier of the nth demo unit, padded with zeros to three digits: 7 gives "veh-007"
// and 12 gives "veh-012".
QString vehiculo(int n)
{
    return QStringLiteral("veh-%1").arg(n, 3, 10, QLatin1Char('0'));
}
} // namespace

// Each test builds its own BancoDemo, and leeUnAnuncio builds one per data row, so what one test
// writes must not reach another. laBandejaPagina, for one, counts on fifteen notices although
// laBandejaRecuerdaLosCambios empties the inbox. Keep the banco local when adding a test that
// writes.
class TestDemoCatalogo : public QObject
{
    Q_OBJECT
private slots:
    // Descends from brand to model, year and version, asking for each level with the identifier
    // that the level above answered. An identifier that leads nowhere shows up as an empty list,
    // and the failure message names the entry it belongs to.
    void elCatalogoSeRecorreCompleto()
    {
        BancoDemo banco;
        CatalogRepositoryImpl repo(banco.cliente.get());

        const QList<MarcaCatalogo> marcas = esperar(repo.obtenerMarcas());
        QVERIFY(marcas.size() >= 5);
        QVERIFY(marcas.contains(MarcaCatalogo{"mar-nissan", "Nissan"}));
        int versiones = 0;
        for (const auto &marca : marcas) {
            const QList<ModeloCatalogo> modelos = esperar(repo.obtenerModelos(marca.id));
            QVERIFY2(!modelos.isEmpty(), qPrintable(marca.nombre));
            for (const auto &modelo : modelos) {
                const QList<AnioCatalogo> anios = esperar(repo.obtenerAnios(modelo.id));
                QVERIFY2(!anios.isEmpty(), qPrintable(modelo.nombre));
                // Only the two ends are compared, and strictly. A model with a single year would
                // fail, because first and last would be the same entry.
                QVERIFY(anios.first().anio > anios.last().anio); // newest first
                for (const auto &anio : anios) {
                    const QList<VersionCatalogo> lista = esperar(repo.obtenerVersiones(anio.id));
                    QVERIFY2(!lista.isEmpty(), qPrintable(anio.id));
                    for (const auto &v : lista)
                        QVERIFY2(v.subtitulo(), qPrintable(v.id));
                    versiones += int(lista.size());
                }
            }
        }
        // The count runs over the whole walk, so a catalogue that decodes but has shrunk to a
        // handful of versions fails here.
        QVERIFY(versiones > 100);
    }

    // The vehicle edit form finds a demo vehicle's model, year and version in
    // the catalogue by their identifiers.
    void cadaVehiculoDelInventarioEstaEnElCatalogo()
    {
        BancoDemo banco;
        InventoryRepositoryImpl inventario(banco.cliente.get());
        CatalogRepositoryImpl catalogo(banco.cliente.get());
        // For veh-001 to veh-036, the model is looked up under the unit's own brand, the year
        // under that model and the version under that year. An identifier that exists elsewhere in
        // the catalogue but hangs from another parent is therefore a failure.
        for (int n = 1; n <= 36; ++n) {
            const VehiculoListado v = esperar(inventario.obtenerVehiculo(vehiculo(n)));
            // Both identifiers are optional. QVERIFY2 leaves the test when one is missing, so the
            // dereferences below always have a value.
            QVERIFY2(v.brand.id && v.model.id, qPrintable(v.id));
            const auto modelos = esperar(catalogo.obtenerModelos(*v.brand.id));
            QVERIFY2(std::any_of(modelos.cbegin(), modelos.cend(), [&](const auto &m) { return m.id == *v.model.id; }),
                     qPrintable(*v.model.id));
            const auto anios = esperar(catalogo.obtenerAnios(*v.model.id));
            // The unit carries its year as a number, not as a catalogue identifier, so the entry
            // is matched by number and its id is then used to ask for the versions.
            const auto anio = std::find_if(anios.cbegin(), anios.cend(), [&](const auto &a) { return a.anio == v.year; });
            QVERIFY2(anio != anios.cend(), qPrintable(QStringLiteral("%1 %2").arg(*v.model.id).arg(v.year)));
            // A unit may have no trim, or a trim without an identifier; for those the check ends
            // at the year.
            if (v.trim && v.trim->id) {
                const auto versiones = esperar(catalogo.obtenerVersiones(anio->id));
                QVERIFY2(std::any_of(versiones.cbegin(), versiones.cend(),
                                     [&](const auto &ver) { return ver.id == *v.trim->id; }),
                         qPrintable(*v.trim->id));
            }
        }
    }

    // Asks for the derived data twice, once with a version and its model and once with the model
    // alone, to show what each of them contributes.
    void completaLaFichaDeUnaVersion()
    {
        BancoDemo banco;
        CatalogRepositoryImpl repo(banco.cliente.get());
        const auto versiones = esperar(repo.obtenerVersiones(QStringLiteral("anio-versa-2020")));
        // Refers into versiones, which must stay alive until the last use of advance. The index
        // relies on the order in which the demo lists the versions of that year.
        const VersionCatalogo &advance = versiones.at(1);

        const ResolucionAnuncio r = esperar(repo.completarFicha(advance.id, QStringLiteral("mod-versa")));
        // The engine as a form writes it, with its "L"; the list gives the displacement alone.
        QCOMPARE(r.derivados.motor, std::optional<QString>(*advance.motorDescripcion + QLatin1Char('L')));
        QCOMPARE(r.derivados.transmision, advance.transmisionSugerida);
        QCOMPARE(r.derivados.puertas, std::optional<int>(4));

        // Without a version the body type is still answered from the model, but the engine must
        // stay empty rather than be filled with that of some version.
        const ResolucionAnuncio soloModelo = esperar(repo.completarFicha(std::nullopt, QStringLiteral("mod-hilux")));
        QCOMPARE(soloModelo.derivados.carroceria, std::optional<QString>(QStringLiteral("Pick-up")));
        QVERIFY(!soloModelo.derivados.motor);
    }

    // Each row gives the ad and what must be read from it. An empty text or a year of 0 means that
    // the part must be missing from the answer. The values of a row follow the order and types of
    // these columns, the last two being counts.
    void leeUnAnuncio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("marca");
        QTest::addColumn<QString>("modelo");
        QTest::addColumn<int>("anio");
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("versionesAlternas");
        QTest::addColumn<int>("correcciones");

        // "Nisan" is read as Nissan and reported as one correction. The version is named in the
        // ad, so no alternatives are offered.
        QTest::newRow("completo con la marca mal escrita")
            << "Vendo Nisan Versa 2019 Advance automático, 68 mil km, $185,000. Factura original, color blanco."
            << "Nissan" << "Versa" << 2019 << "Advance" << 0 << 1;
        // The brand is not in the text and must be deduced from the model. Since no version is
        // named, the answer offers four to choose from, and deducing the brand does not count as a
        // correction.
        QTest::newRow("sin marca ni versión") << "Jetta 2018 impecable, $230,000 o $219,000 de contado"
                                              << "Volkswagen" << "Jetta" << 2018 << "" << 4 << 0;
        QTest::newRow("nada reconocible") << "Camioneta familiar en excelentes condiciones" << "" << "" << 0 << ""
                                          << 0 << 0;
    }
    void leeUnAnuncio()
    {
        QFETCH(QString, texto);
        QFETCH(QString, marca);
        QFETCH(QString, modelo);
        QFETCH(int, anio);
        QFETCH(QString, version);
        QFETCH(int, versionesAlternas);
        QFETCH(int, correcciones);

        BancoDemo banco;
        CatalogRepositoryImpl repo(banco.cliente.get());
        const ResolucionAnuncio r = esperar(repo.resolverAnuncio(texto, std::nullopt));

        // Parts missing from the answer are turned into the empty text or the 0 that the rows use,
        // so found and missing parts go through the same comparisons.
        QCOMPARE(r.marca ? r.marca->nombre : QString(), marca);
        QCOMPARE(r.modelo ? r.modelo->nombre : QString(), modelo);
        QCOMPARE(r.anio ? int(r.anio->anio) : 0, anio);
        QCOMPARE(r.version ? r.version->nombre : QString(), version);
        QCOMPARE(int(r.alternativas.versiones.size()), versionesAlternas);
        // The corrections are optional in the answer; a missing list counts as none.
        QCOMPARE(int(r.correcciones.value_or(QList<ResolucionAnuncio::Correccion>{}).size()), correcciones);
        // When no brand could be read, the answer must at least propose brands to pick from.
        if (marca.isEmpty())
            QVERIFY(!r.alternativas.marcas.isEmpty());
        // Holds when there is a warning or a version was found. The first row passes through its
        // version; the other two have none, so their answers must carry at least one warning.
        QVERIFY(!(r.advertencias.value_or(QList<QString>{}).isEmpty() && !r.version));
    }

    void losDatosDelAnuncioPasanALaFicha()
    {
        BancoDemo banco;
        CatalogRepositoryImpl repo(banco.cliente.get());
        // The ad gives two prices and a mileage in words. "68 mil km" must become 68000, the first
        // price the list price, and the one marked "de contado" the offer price.
        const ResolucionAnuncio r = esperar(repo.resolverAnuncio(
            QStringLiteral("Vendo Nisan Versa 2019 Advance automático, 68 mil km, $185,000 o $179,500 de contado. "
                           "Factura original, color blanco."),
            std::nullopt));
        // The identifier of a correction joins the corrected field and the word as the ad wrote
        // it, not the corrected name.
        QCOMPARE(r.correcciones->first().id(), QStringLiteral("marca-Nisan"));
        QCOMPARE(r.derivados.kilometraje, std::optional<qint64>(68000));
        QCOMPARE(r.derivados.precioLista->valor, Decimal::desdeEntero(185000));
        QCOMPARE(r.derivados.precioOferta->valor, Decimal::desdeEntero(179500));
        QCOMPARE(r.derivados.transmision, std::optional<QString>(QStringLiteral("AUTOMATICA")));
        QCOMPARE(r.derivados.color, std::optional<QString>(QStringLiteral("Blanco")));
        QCOMPARE(r.derivados.tipoFactura, std::optional<QString>(QStringLiteral("Original")));
        // The ad says nothing about the engine, so this value has to come from the car that was
        // recognised and not from the text.
        QCOMPARE(r.derivados.motor, std::optional<QString>(QStringLiteral("1.6L")));
    }

    // A model named by a figure ("3") is found after its brand in an ad, and a
    // bare figure of another ad is not taken for it.
    void unModeloDeUnaCifra()
    {
        BancoDemo banco;
        CatalogRepositoryImpl repo(banco.cliente.get());
        // The text holds other figures besides the model, namely the year and the mileage, and
        // neither may displace the "3" that follows the brand.
        const ResolucionAnuncio mazda = esperar(repo.resolverAnuncio(QStringLiteral("Vendo Mazda 3 2020 i Sport, 47 mil km."), std::nullopt));
        QVERIFY(mazda.modelo.has_value());
        QCOMPARE(mazda.modelo->id, QStringLiteral("mod-mazda3"));
        QCOMPARE(mazda.modelo->nombre, QStringLiteral("3"));
        // Here the 3 counts owners and no brand precedes it, so the answer must have no model at
        // all.
        const ResolucionAnuncio otro = esperar(repo.resolverAnuncio(QStringLiteral("Auto de 3 dueños, 2019."), std::nullopt));
        QVERIFY(!otro.modelo.has_value());
    }

    void marcaYGuiaDeLaEmpresa()
    {
        BancoDemo banco;
        EmpresaRepositoryImpl repo(banco.cliente.get());
        const EmpresaMarca m = esperar(repo.obtenerMarcaEmpresa());
        QCOMPARE(m.nombre, QStringLiteral("Autos Demo Chihuahua"));
        QVERIFY(m.fondos && m.fondos->activo);
        // The image addresses must point at the demo server itself, so that the downloads below
        // depend on no other host.
        QVERIFY(m.logoUrl && m.logoUrl->startsWith(banco.servidor.base()));
        const QImage logo = imagen(*m.logoUrl);
        QCOMPARE(logo.size(), QSize(480, 160));
        QVERIFY(m.elementoUrl);
        QVERIFY(!imagen(*m.elementoUrl).isNull());

        // The shots must arrive already sorted and numbered without gaps, from 1 in the first
        // position to 8 in the last.
        const GuiaFotos guia = esperar(repo.obtenerGuiaFotos());
        QCOMPARE(guia.tomas.size(), 8);
        for (int i = 0; i < guia.tomas.size(); ++i)
            QCOMPARE(guia.tomas[i].orden, i + 1);
    }

    // The steps build on each other. With N unread among 15 notices, reading one leaves N - 1
    // unread, deleting that one leaves 14 in all, deleting the read ones leaves N - 1, and the
    // last two steps bring first the unread count and then the list to zero. Moving a step changes
    // the numbers expected after it.
    void laBandejaRecuerdaLosCambios()
    {
        BancoDemo banco;
        NotificacionesRepositoryImpl repo(banco.cliente.get());

        Paginado<Notificacion> todas = esperar(repo.obtenerNotificaciones(1, false));
        // Total and list size agree, so the whole inbox fits in the first page and the checks
        // below see every notice.
        QCOMPARE(todas.pagination.total, 15);
        QCOMPARE(todas.data.size(), 15);
        QSet<QString> tipos;
        for (int i = 0; i < todas.data.size(); ++i) {
            tipos.insert(todas.data[i].tipo);
            if (i > 0)
                QVERIFY(todas.data[i - 1].createdAt >= todas.data[i].createdAt);
        }
        for (const char *t : {"llaves_salida", "llaves_entrega", "llaves_2h", "cita_programada", "consigna_nueva",
                              "cita_cancelada"})
            QVERIFY2(tipos.contains(QLatin1String(t)), t);
        QVERIFY(std::any_of(todas.data.cbegin(), todas.data.cend(),
                            [](const Notificacion &n) { return n.icono() == QLatin1String("bell.fill"); }));

        const int noLeidas = esperar(repo.contarNoLeidas());
        // An iterator into todas.data. It must not be used after todas is assigned again further
        // down.
        const auto primeraNoLeida = std::find_if(todas.data.cbegin(), todas.data.cend(),
                                                 [](const Notificacion &n) { return n.noLeida(); });
        QVERIFY(noLeidas > 0 && primeraNoLeida != todas.data.cend());
        QCOMPARE(esperar(repo.obtenerNotificaciones(1, true)).data.size(), noLeidas);

        esperar(repo.marcarLeida(primeraNoLeida->id));
        QCOMPARE(esperar(repo.contarNoLeidas()), noLeidas - 1);

        // The notice deleted is the one just marked as read, so the unread count stays at N - 1,
        // which the check after the next bulk deletion relies on.
        esperar(repo.eliminarNotificacion(primeraNoLeida->id));
        QCOMPARE(esperar(repo.obtenerNotificaciones(1, false)).pagination.total, 14);
        const APIError yaNoEsta = esperarAPIError(repo.eliminarNotificacion(primeraNoLeida->id));
        QCOMPARE(yaNoEsta.descripcion(), QStringLiteral("La notificación ya no existe."));

        // With true only the read notices go, as the two checks below show; with false, at the end
        // of the test, everything goes.
        esperar(repo.eliminarNotificaciones(true));
        todas = esperar(repo.obtenerNotificaciones(1, false));
        QCOMPARE(todas.data.size(), noLeidas - 1);
        QVERIFY(std::all_of(todas.data.cbegin(), todas.data.cend(), [](const Notificacion &n) { return n.noLeida(); }));

        esperar(repo.marcarTodasLeidas());
        QCOMPARE(esperar(repo.contarNoLeidas()), 0);

        esperar(repo.eliminarNotificaciones(false));
        const Paginado<Notificacion> vacia = esperar(repo.obtenerNotificaciones(1, false));
        QVERIFY(vacia.data.isEmpty());
        QVERIFY(!vacia.pagination.hayMas());
    }

    void laBandejaPagina()
    {
        BancoDemo banco;
        // Sends the request directly in order to choose the page size. Fifteen notices at ten per
        // page make two pages, with five on the second and nothing after it.
        const auto segunda = esperar(
            banco.cliente->request<Paginado<Notificacion>>(QStringLiteral("/v1/notificaciones?page=2&pageSize=10")));
        QCOMPARE(segunda.data.size(), 5);
        QCOMPARE(segunda.pagination.page, 2);
        QCOMPARE(segunda.pagination.totalPages, 2);
        QVERIFY(!segunda.pagination.hayMas());
    }

    void historialDeTallerDeCadaUnidad()
    {
        BancoDemo banco;
        InventoryRepositoryImpl inventario(banco.cliente.get());
        int conOrdenes = 0;
        int enTaller = 0;
        QString urlFoto;
        for (int n = 1; n <= 36; ++n) {
            const TallerDeUnidad t = esperar(obtenerTallerDeUnidad(*banco.cliente, vehiculo(n)));
            if (!t.ordenes.isEmpty())
                ++conOrdenes;
            // A unit that the inventory shows in the workshop has that order open in its history.
            if (const auto actual = esperar(inventario.obtenerVehiculo(vehiculo(n))).taller) {
                ++enTaller;
                // The inventory and the history are separate answers about the same order, so they
                // are joined by its identifier and must then agree on state, folio and type label.
                const auto abierta = std::find_if(t.ordenes.cbegin(), t.ordenes.cend(),
                                                  [&](const OrdenDeTaller &o) { return o.id == actual->ordenId; });
                QVERIFY2(abierta != t.ordenes.cend(), qPrintable(actual->ordenId));
                QCOMPARE(abierta->estado, actual->estado);
                QCOMPARE(abierta->folio, actual->folio);
                QCOMPARE(abierta->tipoEtiqueta(), actual->tipoEtiqueta());
            }
            // Each unit with photos overwrites the address, so a single photo, the last one found,
            // is downloaded at the end.
            for (const auto &o : t.ordenes)
                if (!o.fotos.isEmpty())
                    urlFoto = o.fotos.first().url;
        }
        // Units with and without orders must both occur, so that the empty history is decoded as
        // well.
        QVERIFY(conOrdenes >= 4 && conOrdenes < 36);
        // Without a unit in the workshop the comparison inside the loop would never have run and
        // the test would prove nothing about it.
        QVERIFY(enTaller >= 1);
        const TallerDeUnidad doble = esperar(obtenerTallerDeUnidad(*banco.cliente, vehiculo(12)));
        QCOMPARE(doble.ordenes.size(), 2);
        QVERIFY(!urlFoto.isEmpty());
        QCOMPARE(imagen(urlFoto).size(), QSize(480, 360));
    }

    void gastosDeCadaUnidadConSuTotal()
    {
        BancoDemo banco;
        GastosRepositoryImpl repo(banco.cliente.get());
        int conGastos = 0;
        for (int n = 1; n <= 36; ++n) {
            const GastosDeVehiculo g = esperar(repo.obtenerGastos(vehiculo(n)));
            // Adding can fail, so the sum is optional; once it is empty it stays empty and cannot
            // equal the total. It starts at zero, which makes zero the total expected of a unit
            // without expenses.
            std::optional<Decimal> suma = Decimal();
            for (const Gasto &gasto : g.items) {
                QCOMPARE(gasto.vehiculoId, vehiculo(n));
                // The category travels as text and must be one that the application can turn into
                // its own type.
                QVERIFY2(gasto.tipo(), qPrintable(gasto.categoria));
                suma = suma ? suma->sumar(gasto.importe()) : std::nullopt;
            }
            QCOMPARE(std::optional<Decimal>(g.total.valor), suma);
            conGastos += g.items.isEmpty() ? 0 : 1;
        }
        // At least 21 units need expenses and at least one must have none, so the zero total is
        // covered too.
        QVERIFY(conGastos > 20 && conGastos < 36);
    }

    void altaYBajaDeUnGasto()
    {
        BancoDemo banco;
        GastosRepositoryImpl repo(banco.cliente.get());
        const QString unidad = vehiculo(2);
        const GastosDeVehiculo antes = esperar(repo.obtenerGastos(unidad));

        CrearGastoRequest nuevo;
        nuevo.concepto = QStringLiteral("Cambio de llantas delanteras");
        nuevo.categoria = TipoGasto::taller;
        // Read from text so that the cents stay exact; 4899.90 has no exact binary floating point
        // form.
        nuevo.monto = *Decimal::desdeTexto(QStringLiteral("4899.90"));
        nuevo.fecha = QStringLiteral("2026-03-01");
        const Gasto creado = esperar(repo.crearGasto(unidad, nuevo));
        QCOMPARE(creado.importe(), *Decimal::desdeTexto(QStringLiteral("4899.90")));
        QCOMPARE(creado.categoria, QStringLiteral("TALLER"));
        QCOMPARE(formatoFechaGasto(creado.fecha), QStringLiteral("2026-03-01"));
        // No notes were set in the request, and they must come back as missing.
        QVERIFY(!creado.notas);

        const GastosDeVehiculo despues = esperar(repo.obtenerGastos(unidad));
        QCOMPARE(despues.items.size(), antes.items.size() + 1);
        // The new expense must head the list.
        QCOMPARE(despues.items.first().id, creado.id);
        QCOMPARE(std::optional<Decimal>(despues.total.valor), antes.total.valor.sumar(creado.importe()));

        esperar(repo.eliminarGasto(creado.id));
        // Compares the whole lists, so deleting must also leave the other expenses and their order
        // as they were.
        QCOMPARE(esperar(repo.obtenerGastos(unidad)).items, antes.items);
        QCOMPARE(esperarAPIError(repo.eliminarGasto(creado.id)).descripcion(), QStringLiteral("Gasto no encontrado."));

        // The request is reused with only the amount changed, so the refusal can only be about the
        // amount. Zero itself is refused, not just negative figures.
        nuevo.monto = Decimal();
        QCOMPARE(esperarAPIError(repo.crearGasto(unidad, nuevo)).descripcion(),
                 QStringLiteral("El monto debe ser un número mayor a cero."));
    }
};

VELOCARA_TEST_MAIN(TestDemoCatalogo)

} // namespace tst_demo_catalogo

#include "tst_demo_catalogo.moc"
