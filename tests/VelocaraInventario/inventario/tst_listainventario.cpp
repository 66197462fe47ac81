// The paged inventory list shared by the inventory screens, against the
// recording server: pages, the search pause, sort and filters, the photo
// switch, failures, and replies that arrive after a newer load started.

#include "ApoyoPruebas.h"
#include <QPointer>
#include "DatosInventario.h"
#include "InventoryListViewModel.h"
#include "TextoAcotado.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrlQuery>

namespace tst_listainventario {

namespace {
// An absent key gives an empty string, which inventario() relies on to tell a load without search
// text. The value is fully decoded, so tests compare plain text and not percent escapes.
QString valor(const PeticionGrabada &p, const QString &clave)
{
    return QUrlQuery(p.query).queryItemValue(clave, QUrl::FullyDecoded);
}

// Requests of pages, in order.
QList<PeticionGrabada> paginasPedidas(const ServidorPrueba &s)
{
    // A snapshot of the log, so requests that arrive later do not change it. The path must match
    // exactly: a read of one vehicle, such as /v1/inventory/v-1, is not counted as a page.
    QList<PeticionGrabada> r;
    for (const PeticionGrabada &p : s.peticiones())
        if (p.ruta == QLatin1String("/v1/inventory"))
            r.append(p);
    return r;
}

// Each test builds its own Lista, so no rows, filters or recorded requests pass from one to the
// next. The member order matters: the repository takes the client of `banco`, the view model takes
// the repository, and the tester takes the view model's model. Destruction runs the other way, so
// the server outlives the list that talks to it.
struct Lista
{
    BancoDePruebas banco;
    std::shared_ptr<RepositorioContado> repositorio = std::make_shared<RepositorioContado>(banco.cliente.get());
    std::unique_ptr<InventoryListViewModel> vm = std::make_unique<InventoryListViewModel>(repositorio);
    // Checks the model's consistency each time it signals a change, and reports a broken rule,
    // such as wrong row counts around an insertion, as a failure of the running test.
    QAbstractItemModelTester probador{vm->modelo(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    // An inventory of `total` vehicles "v-1"… in pages of 25; the search text,
    // when given, prefixes the identifiers.
    void inventario(int total)
    {
        // `total` is captured by value because the handler runs when a request arrives, after this
        // method has returned.
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [total](const PeticionGrabada &p) {
            const int pagina = valor(p, QStringLiteral("page")).toInt();
            const QString busqueda = valor(p, QStringLiteral("search"));
            const QString prefijo = busqueda.isEmpty() ? QStringLiteral("v") : busqueda;
            // Rounds up: 60 vehicles give 84 / 25 = 3 pages, 3 give 1, and 0 give 0 pages.
            const int paginas = (total + 24) / 25;
            // The number of the page's first vehicle: 1 for page 1, 26 for page 2, 51 for page 3.
            const int desde = (pagina - 1) * 25 + 1;
            // The last page is shorter: with 60 vehicles, page 3 starts at 51 and holds 60 - 51 +
            // 1 = 10. A page beyond the end would give a negative count, which is raised to 0.
            return RespuestaPrueba::json(
                paginaJson(vehiculosJson(prefijo, desde, std::max(0, std::min(25, total - desde + 1))), pagina, paginas));
        });
    }
    // Runs the event loop until both flags are down. It returns at once if no load has started
    // yet, so tests whose load begins later wait for the request first. On a timeout the macro
    // leaves this helper and not the calling test, which goes on but is marked as failed.
    void inactiva() const { QTRY_VERIFY(!vm->cargando() && !vm->cargandoMas()); }
    // What a list view does when it reaches the last row.
    void alFinal()
    {
        // fetchMore() is called without asking canFetchMore(), so after the last page this also
        // exercises the model's own refusal to load.
        vm->modelo()->fetchMore({});
        inactiva();
    }
};
} // namespace

class TestListaInventario : public QObject
{
    Q_OBJECT

private slots:
    void laPrimeraPaginaReemplazaYLasSiguientesSeAgregan()
    {
        Lista l;
        // 60 vehicles make pages of 25, 25 and 10, so the row count goes 25, 50, 60.
        l.inventario(60);
        // Connected before the load starts; otherwise the change to "loading" would be missed and
        // the count would be 1.
        QSignalSpy cargando(l.vm.get(), &ListaInventario::cargandoChanged);
        esperar(l.vm->cargar());
        QCOMPARE(cargando.size(), 2); // on, then off
        QCOMPARE(l.vm->modelo()->cantidad(), 25);
        QCOMPARE(l.vm->paginaActual(), 1);
        QVERIFY(l.vm->hayMasPaginas());
        // Comparing the whole query also shows that a list without search or filters sends no
        // parameter for them, not even an empty one.
        QCOMPARE(l.banco.servidor.ultima().rutaConQuery(), "/v1/inventory?page=1&pageSize=25&sort=added_desc");

        // The view reaching the last row asks for the next page.
        QVERIFY(l.vm->modelo()->canFetchMore({}));
        l.alFinal();
        QCOMPARE(l.banco.servidor.ultima().rutaConQuery(), "/v1/inventory?page=2&pageSize=25&sort=added_desc");
        QCOMPARE(l.vm->modelo()->cantidad(), 50);
        QCOMPARE(l.vm->paginaActual(), 2);
        l.alFinal();
        QCOMPARE(l.vm->modelo()->cantidad(), 60);
        // The identifiers run on across pages, so v-60 at the end shows that the third page was
        // added after the others and not in their place.
        QCOMPARE(idsDe(*l.vm->modelo()).constLast(), "v-60");
        QVERIFY(!l.vm->hayMasPaginas());

        // The last page: nothing more to fetch.
        QVERIFY(!l.vm->modelo()->canFetchMore({}));
        l.alFinal();
        // The last alFinal() added no request: the three are pages 1, 2 and 3.
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), 3);

        // A reload starts over from page 1.
        esperar(l.vm->cargar());
        // 25 and not 85: the first page takes the place of the 60 rows. The page number and the
        // "more pages" flag go back with it.
        QCOMPARE(l.vm->modelo()->cantidad(), 25);
        QCOMPARE(l.vm->paginaActual(), 1);
        QVERIFY(l.vm->hayMasPaginas());
    }

    void hayMasPaginasSegunLaRespuesta_data()
    {
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("totalPages");
        QTest::addColumn<bool>("hayMas");
        QTest::newRow("única página") << 1 << 1 << false;
        // A server with nothing to list may report 0 pages; page 1 of 0 must not count as having a
        // next one.
        QTest::newRow("sin páginas") << 1 << 0 << false;
        QTest::newRow("una más") << 1 << 2 << true;
    }
    void hayMasPaginasSegunLaRespuesta()
    {
        QFETCH(int, page);
        QFETCH(int, totalPages);
        QFETCH(bool, hayMas);
        Lista l;
        // A fixed reply: it carries the same page number whichever page was asked for. That is
        // enough here, because after the second request only the number of requests is checked.
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                                RespuestaPrueba::json(paginaJson(vehiculosJson("v", 1, 3), page, totalPages)));
        esperar(l.vm->cargar());
        QCOMPARE(l.vm->hayMasPaginas(), hayMas);
        QCOMPARE(l.vm->modelo()->canFetchMore({}), hayMas);
        l.alFinal();
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), hayMas ? 2 : 1);
    }

    void laPausaDeBusquedaPideUnaVezConElTextoCompleto()
    {
        Lista l;
        l.inventario(3);
        ModeloVehiculos *m = l.vm->modelo();
        l.vm->escribirBusqueda(QStringLiteral("n"));
        QVERIFY(m->busquedaEnPausa());
        // Each keystroke starts the pause over.
        QTRY_VERIFY(m->restantePausa() < ListaPaginada::kEsperaBusqueda / 2);
        l.vm->escribirBusqueda(QStringLiteral("ni"));
        QVERIFY(m->restantePausa() > ListaPaginada::kEsperaBusqueda / 2);
        l.vm->escribirBusqueda(QStringLiteral("nis"));
        l.vm->escribirBusqueda(QStringLiteral("nis")); // the same text: the pause goes on
        // Four calls so far and no request: the text is sent when the pause ends, not per
        // keystroke.
        QVERIFY(paginasPedidas(l.banco.servidor).isEmpty());

        // Waits for the request before waiting for idleness: during the pause nothing is loading,
        // so inactiva() alone would return too early.
        QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 1);
        QCOMPARE(valor(paginasPedidas(l.banco.servidor).first(), QStringLiteral("search")), "nis");
        l.inactiva();
        // The handler uses the search text as identifier prefix, so these rows show that the list
        // holds the reply to "nis".
        QCOMPARE(idsDe(*m), (QStringList{"nis-1", "nis-2", "nis-3"}));
        // No pause left running: no second request follows.
        QVERIFY(!m->busquedaEnPausa());
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), 1);
    }

    void unaPausaCanceladaNoCarga()
    {
        Lista l;
        l.inventario(3);
        l.vm->escribirBusqueda(QStringLiteral("ver"));
        // A timer started now with the same wait fires after the list's would have.
        QTimer testigo;
        testigo.setSingleShot(true);
        QSignalSpy vencido(&testigo, &QTimer::timeout);
        testigo.start(ListaPaginada::kEsperaBusqueda);
        // Destroys the view model while its pause is still running. The server belongs to `banco`
        // and lives on, so its log can still be read below.
        l.vm.reset(); // the screen went away during the pause
        // wait() runs the event loop, which gives a pause that had survived the list the chance to
        // fire and send its request before the log is checked.
        QVERIFY(vencido.wait());
        QVERIFY(paginasPedidas(l.banco.servidor).isEmpty());
    }

    // A slow first page of an older search must never replace the rows, the
    // message or the flag of a newer one.
    void unaPrimeraPaginaViejaNoPisaALaNueva_data()
    {
        QTest::addColumn<int>("statusViejo");
        QTest::newRow("la vieja responde") << 200;
        QTest::newRow("la vieja falla") << 500;
    }
    void unaPrimeraPaginaViejaNoPisaALaNueva()
    {
        QFETCH(int, statusViejo);
        Lista l;
        // Rows are named after the search that asked for them, so the identifiers tell which reply
        // filled the list.
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [statusViejo](const PeticionGrabada &p) {
            const QString busqueda = valor(p, QStringLiteral("search"));
            RespuestaPrueba r = RespuestaPrueba::json(paginaJson(vehiculosJson(busqueda, 1, 2)));
            if (busqueda == QLatin1String("viejo")) {
                r.status = statusViejo;
                r.retenida = true; // answered only after the newer search
            }
            return r;
        });
        l.vm->setBusqueda(QStringLiteral("viejo"));
        // The task is kept instead of awaited: its reply is held back, so waiting here would never
        // end.
        QCoro::Task<bool> vieja = l.vm->cargar();
        // The old request must have reached the server before the search changes; only then is
        // there a late reply to deliver.
        QTRY_COMPARE(l.banco.servidor.retenidas(), 1);
        l.vm->setBusqueda(QStringLiteral("nuevo"));
        QVERIFY(esperar(l.vm->cargar()));
        QCOMPARE(idsDe(*l.vm->modelo()), (QStringList{"nuevo-1", "nuevo-2"}));
        QVERIFY(!l.vm->cargando());

        // The spies are created after the newer load has finished, so whatever they count can only
        // come from the old reply.
        QSignalSpy quitadas(l.vm->modelo(), &QAbstractItemModel::rowsRemoved);
        QSignalSpy errores(l.vm.get(), &ListaInventario::errorChanged);
        // A count of 1 confirms that the old request was still waiting and that its reply goes out
        // now.
        QCOMPARE(l.banco.servidor.soltarRetenidas(), 1);
        QVERIFY(!esperar(std::move(vieja))); // arrived, and dropped
        QCOMPARE(quitadas.size(), 0);
        QCOMPARE(errores.size(), 0);
        QCOMPARE(idsDe(*l.vm->modelo()), (QStringList{"nuevo-1", "nuevo-2"}));
        QVERIFY(!l.vm->error());
        QVERIFY(!l.vm->cargando());
    }

    // While the newer load is still running the old reply changes nothing,
    // and the newer one still ends the loading state.
    void laCargaNuevaTerminaAunqueLaViejaLlegueAntes()
    {
        Lista l;
        // The reverse of the previous case: here the newer search is held and the older one is
        // answered at once.
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            const QString busqueda = valor(p, QStringLiteral("search"));
            RespuestaPrueba r = RespuestaPrueba::json(paginaJson(vehiculosJson(busqueda, 1, 1)));
            r.retenida = busqueda == QLatin1String("nuevo");
            return r;
        });
        l.vm->setBusqueda(QStringLiteral("viejo"));
        QCoro::Task<bool> vieja = l.vm->cargar();
        l.vm->setBusqueda(QStringLiteral("nuevo"));
        // Started without returning to the event loop, so the first load cannot have finished
        // before the second one replaces it.
        QCoro::Task<bool> nueva = l.vm->cargar();
        QVERIFY(!esperar(std::move(vieja)));
        // The old reply brought one row. An empty list shows that it was dropped even though there
        // was nothing newer to protect yet.
        QVERIFY(l.vm->modelo()->vacio());
        // The end of the old task must not lower the flag, because it now belongs to the newer
        // load.
        QVERIFY(l.vm->cargando());
        // Releasing before the request has arrived would free nothing, and the wait for `nueva`
        // below would hang.
        QTRY_COMPARE(l.banco.servidor.retenidas(), 1);
        l.banco.servidor.soltarRetenidas();
        QVERIFY(esperar(std::move(nueva)));
        QCOMPARE(idsDe(*l.vm->modelo()), QStringList{"nuevo-1"});
        QVERIFY(!l.vm->cargando());
    }

    // A further page of the query that was replaced is not appended to the new rows.
    void unaPaginaSiguienteDeLaConsultaAnteriorNoSeAgrega()
    {
        Lista l;
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            const int pagina = valor(p, QStringLiteral("page")).toInt();
            const QString orden = valor(p, QStringLiteral("sort"));
            // Each identifier tells its query and page: page 1 gives numbers 10 and 11, page 2
            // gives 20 and 21, with the sort code in front. A row from the wrong reply is thus
            // easy to spot.
            RespuestaPrueba r = RespuestaPrueba::json(paginaJson(vehiculosJson(orden, pagina * 10, 2), pagina, 3));
            r.retenida = pagina == 2 && orden == QLatin1String("added_desc");
            return r;
        });
        esperar(l.vm->cargar());
        QCOMPARE(idsDe(*l.vm->modelo()), (QStringList{"added_desc-10", "added_desc-11"}));
        // Called directly and not through fetchMore(), to keep the task and await it after the
        // order has changed.
        QCoro::Task<void> siguiente = l.vm->modelo()->cargarSiguiente();
        QVERIFY(l.vm->cargandoMas());
        QTRY_COMPARE(l.banco.servidor.retenidas(), 1);
        l.vm->elegirOrden(QStringLiteral("price_desc"));
        // The new order ends the "loading more" state in the same call, while the old page is
        // still held by the server.
        QVERIFY(!l.vm->cargandoMas());
        l.inactiva();
        QCOMPARE(idsDe(*l.vm->modelo()), (QStringList{"price_desc-10", "price_desc-11"}));

        l.banco.servidor.soltarRetenidas();
        // This task carries no result, so the unchanged rows and page number below are what show
        // that its page was dropped.
        esperar(std::move(siguiente));
        QCOMPARE(idsDe(*l.vm->modelo()), (QStringList{"price_desc-10", "price_desc-11"}));
        QCOMPARE(l.vm->paginaActual(), 1);
        QVERIFY(!l.vm->cargandoMas());
        // The new query pages on from its own page 1.
        l.alFinal();
        QCOMPARE(l.banco.servidor.ultima().rutaConQuery(), "/v1/inventory?page=2&pageSize=25&sort=price_desc");
        // Two rows from page 1 and two from page 2 of the new order; page 2 of the old one is not
        // among them.
        QCOMPARE(l.vm->modelo()->cantidad(), 4);
    }

    void unaPrimeraPaginaFallidaConservaLasFilas_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("error del servidor") << 500 << QByteArray("{}") << true << "Error del servidor (500).";
        QTest::newRow("rechazo con texto") << 400 << QByteArray(R"({"message":"Filtro no válido"})") << true
                                           << "Filtro no válido";
        // Valid JSON with status 200, but with no paging data beside the empty list. It must be
        // reported as a failure and not taken for an inventory without vehicles.
        QTest::newRow("respuesta ilegible") << 200 << QByteArray(R"({"data":[]})") << true
                                            << "No se pudo interpretar la respuesta del servidor.";
        // The server would answer 200 here; the message comes from the connection monitor being
        // offline, so status and body play no part.
        QTest::newRow("sin conexión") << 200 << QByteArray() << false << "Sin conexión a internet.";
    }
    void unaPrimeraPaginaFallidaConservaLasFilas()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, enLinea);
        QFETCH(QString, mensaje);
        Lista l;
        l.inventario(3);
        esperar(l.vm->cargar());
        QCOMPARE(l.vm->modelo()->cantidad(), 3);

        // Another query: the client's HTTP cache holds the first one.
        l.vm->setBusqueda(QStringLiteral("versa"));
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), RespuestaPrueba::json(cuerpo, status));
        l.banco.monitor.setIsOnline(enLinea);
        esperar(l.vm->cargar());
        QCOMPARE(l.vm->textoError(), mensaje);
        QVERIFY(l.vm->error());
        QCOMPARE(l.vm->textoError(), mensaje);
        // The three rows of the earlier query stay although the search text is already "versa": a
        // failed load reports its error and leaves the list as it was.
        QCOMPARE(l.vm->modelo()->cantidad(), 3);
        QVERIFY(!l.vm->cargando());

        // The next load clears the message as it starts.
        l.banco.monitor.setIsOnline(true);
        // One vehicle, so that the count below differs from the three rows kept and shows that
        // they were really replaced.
        l.inventario(1);
        esperar(l.vm->cargar());
        QVERIFY(!l.vm->error());
        QCOMPARE(l.vm->modelo()->cantidad(), 1);
    }

    void unaPaginaSiguienteFallidaNoAvisaYSeReintenta()
    {
        Lista l;
        // 30 vehicles make one page of 25 and a second of 5.
        l.inventario(30);
        esperar(l.vm->cargar());
        // A rule with the full query takes precedence over the general one for the path, so page 2
        // alone fails.
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory?page=2&pageSize=25&sort=added_desc"),
                                RespuestaPrueba::json("{}", 503));
        QSignalSpy errores(l.vm.get(), &ListaInventario::errorChanged);
        esperar(l.vm->modelo()->cargarSiguiente());
        QCOMPARE(errores.size(), 0);
        QCOMPARE(l.vm->modelo()->cantidad(), 25);
        // The page number advances only when a page is applied. Staying at 1 makes the next
        // attempt ask for page 2 again instead of skipping to 3.
        QCOMPARE(l.vm->paginaActual(), 1);
        QVERIFY(l.vm->hayMasPaginas());
        QVERIFY(!l.vm->cargandoMas());

        // Registering the same route again replaces the 503. Vehicles 26 to 30 complete the list.
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory?page=2&pageSize=25&sort=added_desc"),
                                RespuestaPrueba::json(paginaJson(vehiculosJson("v", 26, 5), 2, 2)));
        QVERIFY(l.vm->modelo()->canFetchMore({}));
        l.alFinal();
        QCOMPARE(l.banco.servidor.ultima().rutaConQuery(), "/v1/inventory?page=2&pageSize=25&sort=added_desc");
        QCOMPARE(l.vm->modelo()->cantidad(), 30);
    }

    void nadaMasMientrasCargaLaPrimeraPagina()
    {
        Lista l;
        l.inventario(60);
        esperar(l.vm->cargar());
        // Empties the log, so the counts below leave out the first load.
        l.banco.servidor.limpiar();
        l.vm->recargar();
        QVERIFY(l.vm->cargando());
        QVERIFY(!l.vm->modelo()->canFetchMore({}));
        // Bypasses canFetchMore() to check that cargarSiguiente() itself also declines while page
        // 1 is on its way. Otherwise it would ask for page 2 of rows about to be replaced.
        esperar(l.vm->modelo()->cargarSiguiente());
        l.inactiva();
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), 1);
        QCOMPARE(valor(paginasPedidas(l.banco.servidor).first(), QStringLiteral("page")), "1");
    }

    void losFiltrosRecarganSoloCuandoCambian()
    {
        Lista l;
        l.inventario(3);
        QSignalSpy filtros(l.vm.get(), &ListaInventario::filtrosChanged);
        // Equal to the filters the list starts with, so nothing is announced and nothing is
        // loaded.
        l.vm->setFiltros(FiltrosInventario{});
        l.vm->elegirOrden(QStringLiteral("out_since_no")); // no such order
        QCOMPARE(filtros.size(), 0);
        // The order already chosen: no reload, but the filters are announced
        // again so that the menu marks the entry the user clicked again.
        l.vm->elegirOrden(QStringLiteral("added_desc"));
        QCOMPARE(filtros.size(), 1);
        QCOMPARE(l.vm->ordenCodigo(), "added_desc");
        // A load starts in the same call; none did.
        QVERIFY(!l.vm->cargando());
        QVERIFY(paginasPedidas(l.banco.servidor).isEmpty());

        l.vm->elegirOrden(QStringLiteral("price_desc"));
        // elegirOrden() returns no task to await, so the wait is first for the request and then
        // for its reply.
        QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 1);
        l.inactiva();
        QCOMPARE(l.banco.servidor.ultima().rutaConQuery(), "/v1/inventory?page=1&pageSize=25&sort=price_desc");
        QVERIFY(!l.vm->enOrdenPredeterminado());

        // The reset keeps the floor and the adviser, and drops the location.
        FiltrosInventario conTodo = l.vm->filtros();
        conTodo.ubicacion = UbicacionTipo::taller;
        conTodo.piso = QStringLiteral("CONSIGNA");
        conTodo.asesor = QStringLiteral("Ana Ruiz");
        l.vm->setFiltros(conTodo);
        // Three filters changed in a single call cost one request, the second of the test.
        QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 2);
        l.inactiva();
        l.vm->restablecerOrden();
        QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 3);
        l.inactiva();
        // The whole query is compared, so a leftover location parameter would make it differ. The
        // space in the adviser's name travels as %20.
        QCOMPARE(l.banco.servidor.ultima().rutaConQuery(),
                 "/v1/inventory?page=1&pageSize=25&sort=added_desc&piso=CONSIGNA&asesor=Ana%20Ruiz");
        QVERIFY(l.vm->enOrdenPredeterminado());
    }

    void elInterruptorDeFotos_data()
    {
        QTest::addColumn<bool>("soloSinFotos");
        QTest::addColumn<QString>("query");
        QTest::newRow("encendido: sólo sin fotos") << true << "page=1&pageSize=25&sort=added_desc&hasPhotos=false";
        QTest::newRow("apagado: sin filtro de fotos") << false << "page=1&pageSize=25&sort=added_desc";
    }
    void elInterruptorDeFotos()
    {
        QFETCH(bool, soloSinFotos);
        QFETCH(QString, query);
        Lista l;
        l.inventario(3);
        // The list starts with the switch off, so for the "off" row it is first turned on. The log
        // is then emptied, and both rows count their requests from zero.
        if (!soloSinFotos) {
            l.vm->setSoloSinFotos(true);
            QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 1);
            l.inactiva();
            l.banco.servidor.limpiar();
        }
        l.vm->setSoloSinFotos(soloSinFotos);
        QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 1);
        l.inactiva();
        QCOMPARE(l.banco.servidor.ultima().query, query);
        // Every page of the list carries the same filter.
        esperar(l.vm->cargar());
        QCOMPARE(l.banco.servidor.ultima().query, query);
        // Writing the value it already holds still reloads.
        l.vm->setSoloSinFotos(soloSinFotos);
        // The third request: one from the switch, one from cargar() and one from writing the same
        // value again. Filters behave differently: setFiltros() with equal filters does not
        // reload.
        QTRY_COMPARE(paginasPedidas(l.banco.servidor).size(), 3);
    }

    void cargarSiVacioSoloConLaListaVacia()
    {
        Lista l;
        l.inventario(3);
        esperar(l.vm->cargarSiVacio());
        // The first call loaded three rows, so this one finds the list filled and sends nothing.
        esperar(l.vm->cargarSiVacio());
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), 1);

        l.inventario(0);
        esperar(l.vm->cargar());
        QVERIFY(l.vm->modelo()->vacio());
        esperar(l.vm->cargarSiVacio());
        // Three requests: the first load, the reload that emptied the list, and this last call. A
        // list that was loaded and came back empty still counts as empty and is asked for again.
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), 3);
    }

    // A screen that announces itself twice as it opens (created, then
    // activated) while its first page is still on the way asks once.
    void dosAvisosDeAparecerPidenUnaVez()
    {
        Lista l;
        RespuestaPrueba lenta = RespuestaPrueba::json(paginaJson(vehiculosJson("v", 1, 3), 1, 1));
        lenta.retenida = true;
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), lenta);
        l.vm->alAparecer();
        QTRY_COMPARE(l.banco.servidor.retenidas(), 1);
        l.vm->alAparecer();
        // The list is still empty, but a load is under way, so the call ends at once with false.
        // If it waited for the held reply, it would never return.
        QVERIFY(!esperar(l.vm->cargarSiVacio()));
        l.banco.servidor.soltarRetenidas();
        l.inactiva();
        QCOMPARE(l.vm->modelo()->cantidad(), 3);
        QCOMPARE(paginasPedidas(l.banco.servidor).size(), 1);
    }

    // The screen went away while its page was on the way: the page arrives
    // and reaches nothing (the task reports it was not applied).
    void unaRespuestaTrasCerrarLaPantallaNoTocaNada_data()
    {
        QTest::addColumn<bool>("siguiente");
        QTest::newRow("primera página") << false;
        QTest::newRow("página siguiente") << true;
    }
    void unaRespuestaTrasCerrarLaPantallaNoTocaNada()
    {
        QFETCH(bool, siguiente);
        Lista l;
        l.inventario(60);
        esperar(l.vm->cargar());
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            RespuestaPrueba r =
                RespuestaPrueba::json(paginaJson(vehiculosJson("t", 1, 3), valor(p, QStringLiteral("page")).toInt(), 3));
            r.retenida = true;
            return r;
        });
        // One of the two tasks starts a request, depending on the row; the other stays an empty
        // task and is not awaited.
        QCoro::Task<bool> primera = siguiente ? QCoro::Task<bool>() : l.vm->cargar();
        QCoro::Task<void> mas = siguiente ? l.vm->modelo()->cargarSiguiente() : QCoro::Task<void>();
        QTRY_COMPARE(l.banco.servidor.retenidas(), 1);
        QPointer<InventoryListViewModel> lista(l.vm.get());
        l.vm.reset();
        // The view model is gone at once: the coroutine still waiting for its reply does not keep
        // it alive.
        QVERIFY(!lista);
        QCOMPARE(l.banco.servidor.soltarRetenidas(), 1);
        if (siguiente)
            esperar(std::move(mas));
        else
            QVERIFY(!esperar(std::move(primera)));
        // The first load and the late page. The count shows that the late reply did come through
        // the repository, so it was dropped on arrival and not cancelled on the way. `repositorio`
        // is also held by the fixture and can be read after the view model is gone.
        QCOMPARE(l.repositorio->paginasDevueltas, 2);
    }

    void lasFilasMuestranSusTextos()
    {
        Lista l;
        QJsonObject v = vehiculoJson(QStringLiteral("v-1"), QStringLiteral("VENDIDO"), 1);
        v.insert("sales", QJsonObject{{"vendidoPor", "Ana Torres"}});
        v.insert("pricing", QJsonObject{{"precioLista", "289900.00"}});
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), RespuestaPrueba::json(paginaJson({v})));
        esperar(l.vm->cargar());
        ModeloVehiculos *m = l.vm->modelo();
        const QModelIndex i = m->index(0);
        // Looks a role up by its name, as a QML delegate does, so renaming a role breaks the
        // check. An unknown name gives 0, which is Qt::DisplayRole, and not an error.
        const auto rol = [m, i](const char *nombre) { return m->data(i, m->roleNames().key(nombre)); };
        QCOMPARE(rol("vehiculoId").toString(), "v-1");
        QCOMPARE(rol("titulo").toString(), "Nissan Versa 2021");
        QCOMPARE(rol("referencia").toString(), "VC-v-1");
        QCOMPARE(rol("miniatura").toString(), "https://fotos.example/v-1/0.jpg");
        QCOMPARE(rol("tituloEstado").toString(), "Vendido");
        QCOMPARE(rol("vendido").toBool(), true);
        QCOMPARE(rol("vendidoPor").toString(), "Vendió: Ana Torres");
        // The same price appears in two forms: with cents here, without them in the subtitle.
        QCOMPARE(rol("precioLista").toString(), "$289,900.00");
        QCOMPARE(rol("lineaFotos").toString(), "VC-v-1 \u00B7 1 foto");
        QCOMPARE(rol("subtitulo").toString(), "$289,900");
        QCOMPARE(rol("ubicacion").toMap().value("titulo").toString(), "En sucursal");
        QCOMPARE(rol("seleccionado").toBool(), false);
        QCOMPARE(rol("procesando").toBool(), false);
    }

    // A 100 KB text the server puts in a vehicle: the row keeps its start, cut
    // to a row's length, whether the vehicle came in a page or was read again
    // after its edit. What goes back to the server or is compared (identifiers,
    // addresses, codes, prices) stays whole.
    void lasFilasGuardanLosTextosCortados_data()
    {
        QTest::addColumn<QString>("grupo");
        QTest::addColumn<QString>("clave");
        QTest::addColumn<bool>("cortado");
        // An empty group means that the key sits at the top level of the vehicle; otherwise it is
        // inside the object of that name.
        QTest::newRow("referencia") << "" << "ref" << true;
        QTest::newRow("VIN") << "" << "vin" << true;
        QTest::newRow("marca") << "brand" << "nombre" << true;
        QTest::newRow("modelo") << "model" << "nombre" << true;
        QTest::newRow("versión") << "trim" << "nombre" << true;
        QTest::newRow("color") << "technical" << "colorExterior" << true;
        QTest::newRow("motor") << "technical" << "motor" << true;
        QTest::newRow("descripción") << "classification" << "descripcion" << true;
        QTest::newRow("asesor") << "classification" << "asesorConsigna" << true;
        QTest::newRow("vendedor") << "sales" << "vendidoPor" << true;
        QTest::newRow("notas del equipo") << "equipment" << "notas" << true;
        QTest::newRow("taller") << "taller" << "nombre" << true;
        QTest::newRow("qué se hace") << "taller" << "queSeHace" << true;
        QTest::newRow("diagnóstico") << "taller" << "diagnostico" << true;
        QTest::newRow("lugar") << "ubicacion" << "detalle" << true;
        QTest::newRow("llaves") << "ubicacion" << "llavesTomadasPor" << true;
        QTest::newRow("id de la marca") << "brand" << "id" << false;
        QTest::newRow("id de la versión") << "trim" << "id" << false;
        QTest::newRow("categoría") << "classification" << "categoria" << false;
        QTest::newRow("transmisión") << "technical" << "transmision" << false;
        QTest::newRow("precio") << "pricing" << "precioLista" << false;
        QTest::newRow("etiqueta") << "qr" << "url" << false;
    }
    void lasFilasGuardanLosTextosCortados()
    {
        QFETCH(QString, grupo);
        QFETCH(QString, clave);
        QFETCH(bool, cortado);
        // Eight letters repeated 12,800 times: 102,400 characters.
        const QString largo = QStringLiteral("Velocara").repeated(100 * 1024 / 8);
        QJsonObject v = vehiculoJson(QStringLiteral("v-1"));
        // The long text is also put in the work lines in every row of the table, so their cut is
        // checked whichever field is under test.
        v.insert("taller", QJsonObject{{"ordenId", "o-1"}, {"folio", 12}, {"estado", "EN_PROCESO"}, {"tipo", "SERVICIO"},
                                       {"queSeHace", "Afinación"}, {"trabajos", QJsonArray{largo, "Frenos"}}});
        v.insert("ubicacion", QJsonObject{{"tipo", "EN_SUCURSAL"}});
        v.insert("qr", QJsonObject{{"token", "t-1"}, {"url", "https://velocara.example/u/t-1"}});
        if (grupo.isEmpty()) {
            v.insert(clave, largo);
        } else {
            // toObject() gives a copy, so the changed group has to be inserted again. Its other
            // keys are kept, and a group the vehicle lacks starts as an empty object.
            QJsonObject g = v.value(grupo).toObject();
            g.insert(clave, largo);
            v.insert(grupo, g);
        }
        const QByteArray pagina = paginaJson({v});
        // The vehicle is taken back out of the page, so the later read of that vehicle alone
        // returns the same data the page carried.
        const QJsonObject enviado = QJsonDocument::fromJson(pagina).object().value("data").toArray().at(0).toObject();
        // Turns the stored row back into JSON, so one lookup by group and key serves every field
        // in the table.
        const auto texto = [&](const VehiculoListado &veh) {
            const QJsonObject json = codec::aJson(veh).toObject();
            return (grupo.isEmpty() ? json : json.value(grupo).toObject()).value(clave).toString();
        };

        Lista l;
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), RespuestaPrueba::json(pagina));
        l.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/v-1"),
                                RespuestaPrueba::json(QJsonDocument(enviado).toJson(QJsonDocument::Compact)));
        esperar(l.vm->cargar());
        // The page brings no more of a text than the row keeps.
        QCOMPARE(l.repositorio->largoPedido, kLargoLecturaFila);
        // The first pass checks the row as the page brought it. The refresh at the end of that
        // pass reads the vehicle again, and the second pass checks the result.
        for (const char *momento : {"en la página", "leído otra vez"}) {
            const std::optional<VehiculoListado> fila = l.vm->vehiculoPorId(QStringLiteral("v-1"));
            QVERIFY2(fila, qPrintable(QString::fromUtf8(momento) + QLatin1Char(' ') + l.vm->textoError()));
            const QString guardado = texto(*fila);
            if (cortado) {
                // The length is checked apart from the comparison with textoAcotado(), which would
                // also pass if that function itself cut too late.
                QVERIFY2(guardado.size() <= kLargoFila, momento);
                QCOMPARE(guardado, textoAcotado(largo, kLargoFila));
            } else {
                QCOMPARE(guardado, largo);
            }
            // The work lines of the workshop order are row texts too.
            QCOMPARE(fila->taller->trabajos, (QList<QString>{textoAcotado(largo, kLargoFila), QStringLiteral("Frenos")}));
            esperar(l.vm->refrescarVehiculo(QStringLiteral("v-1")));
        }
    }
};

// Stays inside the namespace because it names the class without qualification.
VELOCARA_TEST_MAIN(TestListaInventario)

} // namespace tst_listainventario

#include "tst_listainventario.moc"
