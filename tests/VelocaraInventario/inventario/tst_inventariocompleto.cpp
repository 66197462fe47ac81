// The full inventory's own behaviour beyond the paged list, against the
// recording server: the consignment variant, the selection that survives
// reloads, the vehicle sheet of the selection, sale, deletion, one-row
// refresh and the consignment advisers.

#include "ApoyoPruebas.h"
#include "DatosInventario.h"
#include "InventarioCompletoViewModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QUrlQuery>

namespace tst_inventariocompleto {

namespace {
// One record per run of the fake sheet generator. The ids keep the order in which the vehicles
// arrived, so a test can check the print order and not only which vehicles were sent.
struct Llamada
{
    QStringList ids;
    std::optional<QString> empresa; // name of the branding, when there was one
};

// Fixture that each test builds for itself. The view model's repositories hold the raw client
// pointer of banco, and probador watches the model of vm. Members are destroyed in reverse order,
// so the declaration order matters: first the tester goes, then the view model, and the bench
// last. The generator captures this, so the fixture has to stay where it was built.
struct Inventario
{
    BancoDePruebas banco;
    QList<Llamada> llamadas;
    // Read when the generator runs, not when it is installed, so a test may change it until the
    // sheet is requested. An empty value plays a generator that wrote no file.
    std::optional<QString> archivo = QStringLiteral("/tmp/ficha-prueba.pdf");
    // Read once, inside construir(). Changing it afterwards has no effect, so tests that need
    // false create the fixture with crear = false.
    bool conGenerador = true;
    std::unique_ptr<InventarioCompletoViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> probador;

    // With crear = false the view model is not built yet. This lets a test register answers or
    // change the flags first, which matters because the consignment variant starts loading in its
    // constructor.
    explicit Inventario(bool soloConsigna = false, bool crear = true)
    {
        if (crear)
            construir(soloConsigna);
    }
    void construir(bool soloConsigna)
    {
        APIClient *c = banco.cliente.get();
        GeneradorFichas generador;
        // Without a generator the view model receives a default-constructed GeneradorFichas, the
        // case "sin generador instalado" of sinArchivoSeAvisa.
        if (conGenerador)
            generador = [this](QList<VehiculoListado> vehiculos,
                               std::optional<EmpresaMarca> marca) -> QCoro::Task<std::optional<QString>> {
                Llamada l;
                for (const VehiculoListado &v : vehiculos)
                    l.ids.append(v.id);
                // No branding leaves empresa unset, which differs from a branding with an empty
                // name.
                if (marca)
                    l.empresa = marca->nombre;
                llamadas.append(l);
                co_return archivo;
            };
        vm = std::make_unique<InventarioCompletoViewModel>(
            soloConsigna, std::make_shared<InventoryRepositoryImpl>(c), std::make_shared<VehiclesRepositoryImpl>(c),
            std::make_shared<EmpresaRepositoryImpl>(c), std::make_shared<CitasRepositoryImpl>(c), generador);
        // Selection, sale and deletion change rows: every change must be a well-formed model change.
        probador = std::make_unique<QAbstractItemModelTester>(vm->modelo(),
                                                              QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // The page every search answers: the identifiers given.
    void lista(const QStringList &ids)
    {
        // Calling this again within a test replaces the answer for later requests. That is how the
        // tests make rows appear, vanish or move between two loads.
        QList<QJsonObject> vehiculos;
        for (const QString &id : ids)
            vehiculos.append(vehiculoJson(id));
        banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), RespuestaPrueba::json(paginaJson(vehiculos)));
    }
    // The body is the same for every status, so with 500 only the status tells the view model that
    // there is no branding to use.
    void marca(int status = 200)
    {
        banco.servidor.cuando("GET", QStringLiteral("/v1/empresa/marca"),
                              RespuestaPrueba::json(R"({"id":"e1","nombre":"Autos Demo","colorMarca":"#112233"})",
                                                    status));
    }
    // Counts since the bench started or since the last limpiar(), so tests that clear the log
    // start again from zero.
    int cuantas(const QByteArray &metodo, const QString &ruta) const { return banco.servidor.cuantas(metodo, ruta); }
};
} // namespace

class TestInventarioCompleto : public QObject
{
    Q_OBJECT

private slots:
    // The answer is registered before construir() because the constructor itself sends the
    // request. The full inventory is checked as the opposite case: it loads nothing until asked,
    // so its server needs no answer and must have recorded no request.
    void laConsignacionCargaSuPisoAlCrearse()
    {
        Inventario inv(false, false);
        inv.lista({"c-1"});
        inv.construir(true);
        QCOMPARE(inv.vm->filtros().piso, std::optional<QString>(QStringLiteral("CONSIGNA")));
        QTRY_COMPARE(inv.vm->modelo()->cantidad(), 1);
        QCOMPARE(inv.banco.servidor.ultima().rutaConQuery(),
                 "/v1/inventory?page=1&pageSize=25&sort=added_desc&piso=CONSIGNA");

        Inventario completo(false, false);
        completo.construir(false);
        QVERIFY(!completo.vm->cargando()); // a load would have started in the constructor
        QVERIFY(completo.banco.servidor.peticiones().isEmpty());
    }

    // Shown: the page when the list is empty, then the advisers, in that order.
    void alAparecerLaConsignacionPideTambienLosAsesores()
    {
        Inventario inv(true);
        inv.lista({"c-1"});
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/consignacion/asesores"),
                                  RespuestaPrueba::json(R"(["Ana Ruiz","Jorge Salinas"])"));
        // The rows must have arrived before alAparecer(), since an empty list would make it
        // request the page as well and the count of one below would fail.
        QTRY_COMPARE(inv.vm->modelo()->cantidad(), 1);
        // Forgets the constructor's load but keeps the registered answers, so the advisers'
        // request is the only one left to count.
        inv.banco.servidor.limpiar();
        inv.vm->alAparecer();
        QTRY_COMPARE(inv.vm->asesores(), (QStringList{"Ana Ruiz", "Jorge Salinas"}));
        QCOMPARE(inv.banco.servidor.peticiones().size(), 1); // rows there: only the advisers
        QCOMPARE(inv.vm->opcionesAsesor(), (QStringList{"Todos", "Ana Ruiz", "Jorge Salinas"}));
        QCOMPARE(inv.vm->indiceAsesor(), 0);

        // Choosing an adviser filters the list; "Todos" clears it.
        inv.vm->setIndiceAsesor(2);
        // The log was cleared before, so this first inventory request comes from the filter change
        // itself; the setter reloads without a call to cargar().
        QTRY_COMPARE(inv.cuantas("GET", QStringLiteral("/v1/inventory")), 1);
        QTRY_VERIFY(!inv.vm->cargando());
        // The filter is added to the consignment floor instead of replacing it, and the space in
        // the name travels as %20.
        QCOMPARE(inv.banco.servidor.ultima().rutaConQuery(),
                 "/v1/inventory?page=1&pageSize=25&sort=added_desc&piso=CONSIGNA&asesor=Jorge%20Salinas");
        QCOMPARE(inv.vm->asesor(), "Jorge Salinas");
        QCOMPARE(inv.vm->indiceAsesor(), 2);
        inv.vm->setIndiceAsesor(0);
        QTRY_COMPARE(inv.cuantas("GET", QStringLiteral("/v1/inventory")), 2);
        QVERIFY(!inv.vm->filtros().asesor);
    }

    // Advisers loaded earlier are dropped when a later request fails, so the filter never offers
    // stale names. The failure stays silent: errorChanged is not emitted, since the list itself is
    // still usable.
    void unaFallaDeAsesoresVaciaLaLista()
    {
        Inventario inv;
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/consignacion/asesores"),
                                  RespuestaPrueba::json(R"(["Ana Ruiz"])"));
        esperar(inv.vm->cargarAsesores());
        QCOMPARE(inv.vm->asesores(), QStringList{"Ana Ruiz"});
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/consignacion/asesores"),
                                  RespuestaPrueba::json("{}", 500));
        QSignalSpy errores(inv.vm.get(), &ListaInventario::errorChanged);
        esperar(inv.vm->cargarAsesores());
        QVERIFY(inv.vm->asesores().isEmpty());
        QCOMPARE(errores.size(), 0);
    }

    // The selection is kept by vehicle id, with a copy of each vehicle beside it, and not by row.
    // The test follows both through a reload, "select all", a deselection and the two ways of
    // clearing, because ids and copies have to change together.
    void laSeleccionSobreviveALasRecargas()
    {
        Inventario inv;
        inv.lista({"a", "b", "c"});
        esperar(inv.vm->cargar());
        inv.vm->alternarModoSeleccion();
        QVERIFY(inv.vm->modoSeleccion());
        inv.vm->alternarSeleccionDe(QStringLiteral("b"));
        QCOMPARE(inv.vm->seleccionados(), QSet<QString>{"b"});
        ModeloVehiculos *m = inv.vm->modelo();
        // The model answers the selected role per row, so the mark must be on row 1 ("b") and not
        // on its neighbour.
        QCOMPARE(m->data(m->index(1), ModeloVehiculos::SeleccionadoRol).toBool(), true);
        QCOMPARE(m->data(m->index(0), ModeloVehiculos::SeleccionadoRol).toBool(), false);

        // A new search that lists none of them keeps the selection and its copies.
        inv.lista({"x"});
        // From here "b" is no longer in the model. Its copy in datosSeleccionados() is the one
        // source left for printing it.
        inv.vm->setBusqueda(QStringLiteral("x"));
        esperar(inv.vm->cargar());
        QCOMPARE(inv.vm->seleccionados(), QSet<QString>{"b"});
        QCOMPARE(inv.vm->cantidadSeleccionados(), 1);
        QVERIFY(inv.vm->datosSeleccionados().contains(QStringLiteral("b")));

        // "Select all" adds the listed rows to what was selected before.
        inv.vm->seleccionarTodos();
        QCOMPARE(inv.vm->seleccionados(), (QSet<QString>{"b", "x"}));
        // A second tap on a row deselects it and drops its copy.
        inv.vm->alternarSeleccionDe(QStringLiteral("x"));
        QCOMPARE(inv.vm->seleccionados(), QSet<QString>{"b"});
        QVERIFY(!inv.vm->datosSeleccionados().contains(QStringLiteral("x")));

        // Clearing keeps selection mode; leaving selection mode clears.
        inv.vm->seleccionarTodos();
        inv.vm->limpiarSeleccion();
        QVERIFY(inv.vm->seleccionados().isEmpty() && inv.vm->datosSeleccionados().isEmpty());
        QVERIFY(inv.vm->modoSeleccion());
        inv.vm->seleccionarTodos();
        inv.vm->alternarModoSeleccion();
        QVERIFY(!inv.vm->modoSeleccion());
        QVERIFY(inv.vm->seleccionados().isEmpty() && inv.vm->datosSeleccionados().isEmpty());
    }

    // Listed selected rows in list order, then the kept copies of the others.
    void laFichaLlevaLosSeleccionadosAunqueYaNoSeListen()
    {
        Inventario inv;
        inv.marca();
        inv.lista({"a", "b", "c"});
        esperar(inv.vm->cargar());
        // Selection mode is off here: alternarSeleccionDe() works without it. The rows are picked
        // as c, then a, yet the sheet must list a, c, because the list order wins for rows still
        // on screen.
        inv.vm->alternarSeleccionDe(QStringLiteral("c"));
        inv.vm->alternarSeleccionDe(QStringLiteral("a"));
        esperar(inv.vm->generarFicha());
        QCOMPARE(inv.llamadas.size(), 1);
        QCOMPARE(inv.llamadas[0].ids, (QStringList{"a", "c"}));
        QCOMPARE(inv.llamadas[0].empresa, std::optional<QString>(QStringLiteral("Autos Demo")));
        QCOMPARE(inv.vm->fichaGenerada(), QUrl::fromLocalFile(QStringLiteral("/tmp/ficha-prueba.pdf")));
        QVERIFY(inv.vm->hayFicha());
        QVERIFY(!inv.vm->generandoFicha());

        inv.lista({"b", "x"});
        esperar(inv.vm->cargar());
        inv.vm->alternarSeleccionDe(QStringLiteral("x"));
        esperar(inv.vm->generarFicha());
        // Only "x" is both listed and selected, so it goes first. "c" and "a" left the list and
        // follow from their copies, here in the order they were picked.
        QCOMPARE(inv.llamadas[1].ids, (QStringList{"x", "c", "a"}));
        QCOMPARE(inv.vm->cantidadSeleccionados(), 3); // the selection stays after printing
        inv.vm->limpiarFicha();
        QVERIFY(!inv.vm->hayFicha());
    }

    // With nothing selected generarFicha() returns before doing any work: the busy flag does not
    // flicker, the branding is not requested and the generator is not called.
    void sinSeleccionNoHayFicha()
    {
        Inventario inv;
        inv.marca();
        QSignalSpy generando(inv.vm.get(), &InventarioCompletoViewModel::generandoFichaChanged);
        esperar(inv.vm->generarFicha());
        QCOMPARE(generando.size(), 0);
        QVERIFY(inv.llamadas.isEmpty());
        QCOMPARE(inv.cuantas("GET", QStringLiteral("/v1/empresa/marca")), 0);
    }

    // The branding is optional. When its request fails the generator still runs, with no
    // EmpresaMarca, and the user gets the file without an error message.
    void sinMarcaDeLaEmpresaLaFichaSaleIgual()
    {
        Inventario inv;
        inv.marca(500);
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.vm->seleccionarTodos();
        esperar(inv.vm->generarFicha());
        QCOMPARE(inv.llamadas.size(), 1);
        QVERIFY(!inv.llamadas[0].empresa);
        QVERIFY(inv.vm->hayFicha());
        QVERIFY(!inv.vm->error());
    }

    // Two ways to end without a file, a generator that returns nothing and no generator at all,
    // must look the same to the user.
    void sinArchivoSeAvisa_data()
    {
        QTest::addColumn<bool>("conGenerador");
        QTest::newRow("el generador no escribió el archivo") << true;
        QTest::newRow("sin generador instalado") << false;
    }
    void sinArchivoSeAvisa()
    {
        QFETCH(bool, conGenerador);
        Inventario inv(false, false);
        inv.conGenerador = conGenerador;
        inv.archivo.reset();
        // Built only now because construir() decides from conGenerador whether to install the
        // generator.
        inv.construir(false);
        inv.marca();
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.vm->seleccionarTodos();
        QSignalSpy generando(inv.vm.get(), &InventarioCompletoViewModel::generandoFichaChanged);
        esperar(inv.vm->generarFicha());
        // One change when the work starts and one when it ends. The second proves that the failure
        // path also releases the busy flag.
        QCOMPARE(generando.size(), 2);
        QCOMPARE(inv.vm->textoError(), "No se pudo generar la ficha. Intenta de nuevo.");
        QVERIFY(!inv.vm->hayFicha());
        QVERIFY(!inv.vm->generandoFicha());
    }

    // Walks the whole sale: pedirVenta() opens the sheet, confirmarVenta() reads the price and
    // sends the PATCH, and a GET of the same vehicle then replaces its row. The PATCH answer holds
    // only the id, so the new state and the seller in the row can come only from that GET.
    void venderRegistraLaVentaYRefrescaLaFila()
    {
        Inventario inv;
        inv.lista({"a", "b"});
        esperar(inv.vm->cargar());
        inv.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/b"), RespuestaPrueba::json(R"({"id":"b"})"));
        QJsonObject vendido = vehiculoJson(QStringLiteral("b"), QStringLiteral("VENDIDO"));
        vendido.insert("sales", QJsonObject{{"vendidoPor", "Ana Torres"}});
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/b"),
                                  RespuestaPrueba::json(QJsonDocument(vendido).toJson()));
        QStringList procesando;
        // Notes the id at each change: "b" when the sale starts, then an empty text when it is
        // over. The wait on this list below is thus a wait for the sale and its row refresh to
        // finish.
        connect(inv.vm.get(), &InventarioCompletoViewModel::procesandoIdChanged, this,
                [&] { procesando.append(inv.vm->textoProcesandoId()); });

        inv.vm->pedirVenta(QStringLiteral("b"));
        QVERIFY(inv.vm->vendiendo());
        QCOMPARE(inv.vm->tituloVenta(), "Nissan Versa 2021 \u00B7 VC-b");
        QVERIFY(inv.vm->confirmarVenta(QStringLiteral("Ana Torres"), QStringLiteral("245000.5")));
        QVERIFY(!inv.vm->vendiendo());
        QTRY_COMPARE(procesando, (QStringList{"b", ""}));

        // Request 0 is the list load, so the PATCH is request 1 and the row's GET comes after it.
        const PeticionGrabada venta = inv.banco.servidor.peticiones().at(1);
        QCOMPARE(venta.metodo, "PATCH");
        // Compares the whole body, so an extra field would fail too. The typed text "245000.5"
        // must arrive as a JSON number, not as a string.
        QCOMPARE(venta.json().toObject(),
                 (QJsonObject{{"status", QJsonObject{{"estado", "VENDIDO"},
                                                     {"vendidoPor", "Ana Torres"},
                                                     {"precioVentaFinal", 245000.5}}}}));
        const ModeloVehiculos *m = inv.vm->modelo();
        QCOMPARE(m->vehiculos().at(1).status.estado, "VENDIDO");
        QCOMPARE(m->data(m->index(1), ModeloVehiculos::VendidoPorRol).toString(), "Vendió: Ana Torres");
        QVERIFY(!inv.vm->error());
    }

    // The server's own message is shown when the error body has one. A rejected sale changed
    // nothing, so the row is not fetched again.
    void unaVentaFallidaAvisaYDejaLaFila()
    {
        Inventario inv;
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/a"),
                                  RespuestaPrueba::json(R"({"message":"La unidad ya está vendida"})", 409));
        // Copied before the sale so the row can be compared with its earlier contents afterwards.
        const VehiculoListado a = inv.vm->modelo()->vehiculos().at(0);
        esperar(inv.vm->marcarVendido(a, QStringLiteral("Ana"), Decimal::desdeEntero(1000)));
        QCOMPARE(inv.vm->textoError(), "La unidad ya está vendida");
        QCOMPARE(inv.vm->modelo()->vehiculos().at(0), a);
        QVERIFY(!inv.vm->procesandoId());
        QCOMPARE(inv.cuantas("GET", QStringLiteral("/v1/inventory/a")), 0);
    }

    // The sale counts although the refreshed row could not be fetched.
    void unaVentaSinRefrescoNoEsUnError()
    {
        Inventario inv;
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/a"), RespuestaPrueba::json(R"({"id":"a"})"));
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/a"), RespuestaPrueba::json("{}", 500));
        const VehiculoListado a = inv.vm->modelo()->vehiculos().at(0);
        esperar(inv.vm->marcarVendido(a, QStringLiteral("Ana"), Decimal::desdeEntero(1000)));
        QVERIFY(!inv.vm->error());
        // The row keeps its contents from before the sale, because no fresh copy arrived to
        // replace it.
        QCOMPARE(inv.vm->modelo()->vehiculos().at(0), a);
        QVERIFY(!inv.vm->procesandoId());
    }

    // The price is read before anything is sent. The currency sign and the comma make "$245,000"
    // unreadable, so confirmarVenta() returns false at once and leaves the sheet open for another
    // try.
    void unPrecioIlegibleNoSeEnvia()
    {
        Inventario inv;
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.vm->pedirVenta(QStringLiteral("a"));
        QVERIFY(!inv.vm->confirmarVenta(QStringLiteral("Ana"), QStringLiteral("$245,000")));
        QCOMPARE(inv.vm->textoError(), "El precio de venta no es un número válido.");
        QVERIFY(inv.vm->vendiendo()); // the sheet stays with what was typed
        QVERIFY(!inv.vm->procesandoId()); // a sale would be on its way from the call
        QCOMPARE(inv.cuantas("PATCH", QStringLiteral("/v1/inventory/a")), 0);
        inv.vm->descartarVenta();
        QVERIFY(!inv.vm->vendiendo());
    }

    // The vehicle the user confirmed is the one deleted, even when the rows
    // moved meanwhile (a reload put another vehicle at that position).
    void eliminarActuaSobreElVehiculoElegidoNoSobreLaPosicion()
    {
        Inventario inv;
        inv.lista({"a", "b", "c"});
        esperar(inv.vm->cargar());
        inv.vm->alternarSeleccionDe(QStringLiteral("b"));
        inv.vm->pedirEliminacion(QStringLiteral("b"));
        QVERIFY(inv.vm->confirmandoEliminacion());

        // "b" moves from row 1 to row 2 and "a" takes row 1. A deletion that remembered the
        // position would remove "a".
        inv.lista({"z", "a", "b", "c"});
        esperar(inv.vm->cargar());
        inv.banco.servidor.cuando("DELETE", QStringLiteral("/v1/inventory/b"), RespuestaPrueba::json("", 204));
        inv.vm->confirmarEliminacion();
        QVERIFY(!inv.vm->confirmandoEliminacion());
        // Checked without waiting: the id is set within the call itself, before the server has
        // answered.
        QCOMPARE(inv.vm->textoProcesandoId(), "b");
        QTRY_VERIFY(!inv.vm->procesandoId());
        QCOMPARE(inv.cuantas("DELETE", QStringLiteral("/v1/inventory/b")), 1);
        QCOMPARE(idsDe(*inv.vm->modelo()), (QStringList{"z", "a", "c"}));
        // Still selected: a later sheet prints it from its copy.
        QCOMPARE(inv.vm->seleccionados(), QSet<QString>{"b"});
        QCOMPARE(inv.vm->vehiculosParaFicha().constFirst().id, "b");
    }

    void cancelarLaEliminacionNoBorraNada()
    {
        Inventario inv;
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.vm->pedirEliminacion(QStringLiteral("a"));
        inv.vm->descartarEliminacion();
        QVERIFY(!inv.vm->confirmandoEliminacion());
        // Discarding forgets the chosen vehicle, so a late confirmation finds nothing to act on.
        inv.vm->confirmarEliminacion(); // nothing is waiting for confirmation
        QVERIFY(!inv.vm->procesandoId()); // a deletion would be on its way from the call
        QCOMPARE(inv.cuantas("DELETE", QStringLiteral("/v1/inventory/a")), 0);
        QCOMPARE(inv.vm->modelo()->cantidad(), 1);
    }

    // The row leaves the model only after the server accepts the deletion. With an empty error
    // body there is no message to show, so the text is built from the status code.
    void unaEliminacionFallidaDejaLaFila()
    {
        Inventario inv;
        inv.lista({"a"});
        esperar(inv.vm->cargar());
        inv.banco.servidor.cuando("DELETE", QStringLiteral("/v1/inventory/a"), RespuestaPrueba::json("", 500));
        esperar(inv.vm->eliminar(inv.vm->modelo()->vehiculos().at(0)));
        QCOMPARE(inv.vm->textoError(), "Error en la petición (500).");
        QCOMPARE(inv.vm->modelo()->cantidad(), 1);
        QVERIFY(!inv.vm->procesandoId());
    }

    void refrescarCambiaSoloEsaFila()
    {
        Inventario inv;
        inv.lista({"a", "b"});
        esperar(inv.vm->cargar());
        QJsonObject nuevo = vehiculoJson(QStringLiteral("b"), QStringLiteral("RESERVADO"));
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/b"),
                                  RespuestaPrueba::json(QJsonDocument(nuevo).toJson()));
        QSignalSpy cambios(inv.vm->modelo(), &QAbstractItemModel::dataChanged);
        esperar(inv.vm->refrescarVehiculo(QStringLiteral("b")));
        // Exactly one dataChanged, for row 1: the row is replaced in place and the rest of the
        // list is neither reset nor reloaded.
        QCOMPARE(cambios.size(), 1);
        QCOMPARE(cambios[0][0].toModelIndex().row(), 1);
        QCOMPARE(inv.vm->modelo()->vehiculos().at(1).status.estado, "RESERVADO");

        // A failure changes nothing and says nothing.
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/a"), RespuestaPrueba::json("{}", 404));
        esperar(inv.vm->refrescarVehiculo(QStringLiteral("a")));
        QCOMPARE(cambios.size(), 1);
        QVERIFY(!inv.vm->error());
    }

    void publicarUnaConsignaRecargaYPideAsesores()
    {
        Inventario inv(true);
        inv.lista({"c-1"});
        inv.banco.servidor.cuando("GET", QStringLiteral("/v1/citas/consignacion/asesores"),
                                  RespuestaPrueba::json(R"(["Ana Ruiz"])"));
        // The constructor's load has to finish first; otherwise clearing the log could mix it with
        // the requests that alPublicarConsigna() makes.
        QTRY_VERIFY(!inv.vm->cargando());
        inv.banco.servidor.limpiar();
        inv.vm->alPublicarConsigna();
        QTRY_COMPARE(inv.vm->asesores(), QStringList{"Ana Ruiz"});
        // The order is part of the check: the page that shows the new unit first, then the
        // advisers, who may have changed with it.
        QCOMPARE(inv.banco.servidor.peticiones().at(0).ruta, "/v1/inventory");
        QCOMPARE(inv.banco.servidor.peticiones().at(1).ruta, "/v1/citas/consignacion/asesores");
    }
};

VELOCARA_TEST_MAIN(TestInventarioCompleto)

} // namespace tst_inventariocompleto

#include "tst_inventariocompleto.moc"
