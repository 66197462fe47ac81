// The "Vendido" sheet: the price reading, the suggestions, what it asks for
// before confirming, and the requests it makes.

#include "ApoyoPruebas.h"
#include "VehiculosPrueba.h"
#include "inventario/VendidoPorViewModel.h"

#include <QGuiApplication>
#include <QSignalSpy>
// Exercises the "Vendido" view model against a recorded fake server, from the price text up to the
// signals the sheet emits. The tests set the name and price, run confirmarTarea or
// cargarVendedoresTarea to the end through esperar, then compare the properties, the signals
// caught by the spies and the requests the server recorded. Two modes matter throughout: without
// registraVenta a confirmation only emits confirmado and cerrar and sends nothing, while with it a
// PATCH must succeed before the sheet reports the sale and closes. Canned answers have to be
// registered before the task that asks for them starts.
Q_DECLARE_METATYPE(LecturaPrecio::Motivo)

namespace tst_vendidopor {

namespace {
// The bench, a repository on its client, and a factory for the sheet. Tests declare it before the
// sheet, so the sheet is destroyed first and never outlives the repository it was given.
struct Entorno
{
    BancoDePruebas banco;
    // Must stay declared after banco: members are initialized in declaration order, and this one
    // takes the raw client pointer that banco holds.
    VehiclesRepositoryImpl vehiculos{banco.cliente.get()};

    // The name and price given here are initial texts. They do not show in nombre() and precio()
    // at construction, only once cargarVendedoresTarea has started, so tests that never load the
    // names set both by hand.
    std::unique_ptr<VendidoPorViewModel> hoja(bool registraVenta = false, const QString &nombre = {},
                                              const QString &precio = {}, VehiculoListado v = jettaDePrueba())
    {
        // The button text and the flag are separate constructor arguments. This helper keeps them
        // paired: "Guardar" when the sheet records the sale itself, "Listo" when it only hands the
        // data over.
        return std::make_unique<VendidoPorViewModel>(vehiculos, std::move(v), nombre, precio,
                                                     registraVenta ? QStringLiteral("Guardar") : QStringLiteral("Listo"),
                                                     registraVenta);
    }
};

// A repository whose sale fails with something that carries no sentence of its own.
class VentaQueFalla : public VehiclesRepositoryImpl
{
public:
    using VehiclesRepositoryImpl::VehiclesRepositoryImpl;
    // Overrides only the sale, so the view model runs its real confirmation path up to the
    // failure.
    QCoro::Task<void> marcarVendido(QString, std::optional<QString>, std::optional<Decimal>) override
    {
        throw std::runtime_error("disco lleno");
        // Never reached, but its presence makes the function a coroutine. The throw is then stored
        // in the task and comes out where the task is awaited; without this line it would leave
        // the call itself.
        co_return;
    }
};
} // namespace

// Qt Test runs each private slot as a test, and calls a slot ending in _data first to fill the
// rows of its namesake. Every test builds its own bench, so none depends on the order or leftovers
// of another.
class TestVendidoPor : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs a typed text with the expected reason and price. The price column is filled
    // for Valido alone, which the test uses to tell whether a price must be present.
    void lecturaDelPrecio_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<LecturaPrecio::Motivo>("motivo");
        QTest::addColumn<QString>("precio"); // the price to the cent, as decimal text
        using M = LecturaPrecio::Motivo;
        QTest::newRow("signo y comas") << "$250,000" << M::Valido << "250000.00";
        // Outer spaces go and the third decimal is rounded: 1234.567 becomes 1234.57.
        QTest::newRow("espacios y tres decimales") << "  1234.567 " << M::Valido << "1234.57";
        QTest::newRow("tabuladores") << "\t12\t" << M::Valido << "12.00";
        // Needs decimal arithmetic: as a binary double 1.005 lies slightly below the half cent and
        // would round to 1.00 instead of 1.01.
        QTest::newRow("medio centavo hacia arriba") << "1.005" << M::Valido << "1.01";
        QTest::newRow("menos de medio centavo") << "1.00499999" << M::Valido << "1.00";
        // Commas are dropped wherever they stand and the point is always the decimal mark, so
        // "1.234,50" reads as 1.23450 and gives 1.23, not 1234.50.
        QTest::newRow("a la manera continental") << "1.234,50" << M::Valido << "1.23";
        QTest::newRow("signo después") << "250000$" << M::Valido << "250000.00";
        QTest::newRow("signo más") << "+300" << M::Valido << "300.00";
        QTest::newRow("exponente") << "2.5e5" << M::Valido << "250000.00";
        QTest::newRow("punto al final") << "15." << M::Valido << "15.00";
        QTest::newRow("uno exacto") << "1" << M::Valido << "1.00";
        // The upper limit is inclusive, as "1" above shows for the lower one.
        QTest::newRow("el máximo") << "999,999,999" << M::Valido << "999999999.00";
        QTest::newRow("el máximo con ceros") << "999999999.000" << M::Valido << "999999999.00";
        QTest::newRow("medio peso") << "0.5" << M::FueraDeRango << "";
        // The range is checked on the value as typed, before rounding: 0.999 would round to 1.00
        // and pass otherwise.
        QTest::newRow("casi uno") << "0.999" << M::FueraDeRango << "";
        QTest::newRow("cero") << "0" << M::FueraDeRango << "";
        QTest::newRow("negativo") << "-5" << M::FueraDeRango << "";
        QTest::newRow("mil millones") << "1000000000" << M::FueraDeRango << "";
        // The same order at the top end: rounded first, 999999999.004 would become 999999999.00
        // and be accepted.
        QTest::newRow("apenas sobre el máximo") << "999999999.004" << M::FueraDeRango << "";
        // Too large for a double, yet a well-formed number, so the reason is the range and not an
        // unreadable text. The next row does the same for a value too small for a double.
        QTest::newRow("exponente enorme") << "1e400" << M::FueraDeRango << "";
        QTest::newRow("exponente diminuto") << "5e-400" << M::FueraDeRango << "";
        // Words that common number parsers accept as floating-point values must count as text
        // here.
        QTest::newRow("infinito") << "inf" << M::Ilegible << "";
        QTest::newRow("infinity") << "Infinity" << M::Ilegible << "";
        QTest::newRow("nan") << "nan" << M::Ilegible << "";
        QTest::newRow("letras") << "doscientos mil" << M::Ilegible << "";
        QTest::newRow("dos puntos") << "12.3.4" << M::Ilegible << "";
        // Only outer spaces are ignored; one between digits makes the text unreadable.
        QTest::newRow("espacio en medio") << "250 000" << M::Ilegible << "";
        // Tabs at the ends are accepted in an earlier row, but a line break is not, so a plain
        // whitespace trim would fail this row.
        QTest::newRow("salto de línea") << "250000\n" << M::Ilegible << "";
        QTest::newRow("hexadecimal") << "0x10" << M::Ilegible << "";
        QTest::newRow("exponente sin cifras") << "5e" << M::Ilegible << "";
        QTest::newRow("solo punto") << "." << M::Ilegible << "";
        QTest::newRow("vacío") << "" << M::Vacio << "";
        // Once signs, commas and spaces are taken out nothing is left, which counts as empty
        // rather than unreadable.
        QTest::newRow("solo signos y espacios") << " $ , " << M::Vacio << "";
    }
    void lecturaDelPrecio()
    {
        QFETCH(QString, texto);
        QFETCH(LecturaPrecio::Motivo, motivo);
        QFETCH(QString, precio);
        const LecturaPrecio l = LecturaPrecio::leer(texto);
        QCOMPARE(l.motivo, motivo);
        // Ties the two fields together: a price exists exactly when the row expects one, so a
        // rejected text cannot carry a leftover value.
        QCOMPARE(l.precio.has_value(), !precio.isEmpty());
        if (l.precio)
            QCOMPARE(l.precio->aTexto(), precio);
    }

    void precioComoLoGuardaElFormulario()
    {
        // textoDePrecio drops trailing zeros, unlike aTexto, which the price test above expects
        // with two decimals: 250000 has no point and 1234.50 becomes "1234.5".
        QCOMPARE(VendidoPorViewModel::textoDePrecio(pesos(250000)), QStringLiteral("250000"));
        QCOMPARE(VendidoPorViewModel::textoDePrecio(pesos(1234, 57)), QStringLiteral("1234.57"));
        QCOMPARE(VendidoPorViewModel::textoDePrecio(pesos(1234, 50)), QStringLiteral("1234.5"));
        QCOMPARE(VendidoPorViewModel::tituloDe(jettaDePrueba()), QStringLiteral("Volkswagen Jetta 2021 · VC-0042"));
    }

    // What is missing is listed; a price that cannot be taken says why.
    void validacionYAvisos_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("precio");
        QTest::addColumn<bool>("puede");
        QTest::addColumn<QString>("faltantes");
        QTest::addColumn<QString>("aviso");
        const QString rango = QStringLiteral("El precio debe estar entre $1 y $999,999,999.");
        QTest::newRow("todo vacío") << "" << "" << false << "Falta: nombre, precio." << "";
        // A name made only of blanks and line breaks counts as missing, because it is trimmed
        // before the check.
        QTest::newRow("nombre en blanco") << "  \n " << "250000" << false << "Falta: nombre." << "";
        QTest::newRow("sin precio") << "Ana" << "" << false << "Falta: precio." << "";
        // An unreadable price is not a missing one: faltantes stays empty and the notice quotes
        // the text as typed. The two messages never appear together in these rows.
        QTest::newRow("precio ilegible")
            << "Ana" << "doscientos" << false << ""
            << "No se entiende el precio «doscientos». Escríbelo solo con números, por ejemplo 250000 o $250,000.50.";
        QTest::newRow("precio bajo") << "Ana" << "0.5" << false << "" << rango;
        QTest::newRow("precio alto") << "Ana" << "1,000,000,000" << false << "" << rango;
        QTest::newRow("infinito") << "Ana" << "inf" << false << ""
                                  << "No se entiende el precio «inf». Escríbelo solo con números, por ejemplo 250000 "
                                     "o $250,000.50.";
        QTest::newRow("completo") << " Ana López " << "$250,000" << true << "" << "";
    }
    // Uses the mode that records nothing, so whatever the row, the server must see no request.
    void validacionYAvisos()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, precio);
        QFETCH(bool, puede);
        QFETCH(QString, faltantes);
        QFETCH(QString, aviso);
        Entorno e;
        auto hoja = e.hoja();
        QSignalSpy confirmados(hoja.get(), &VendidoPorViewModel::confirmado);
        QSignalSpy cerrar(hoja.get(), &VendidoPorViewModel::cerrar);
        hoja->setNombre(nombre);
        hoja->setPrecio(precio);
        QCOMPARE(hoja->puedeConfirmar(), puede);
        QCOMPARE(hoja->faltantes(), faltantes);
        QCOMPARE(hoja->avisoPrecio(), aviso);
        // confirmarTarea applies the same condition as puedeConfirmar: it returns false for an
        // incomplete form and emits neither signal, even when called directly and not through the
        // button.
        QCOMPARE(esperar(hoja->confirmarTarea()), puede);
        QCOMPARE(confirmados.size(), puede ? 1 : 0);
        QCOMPARE(cerrar.size(), puede ? 1 : 0);
        QVERIFY(e.banco.servidor.peticiones().isEmpty());
    }

    // Confirming hands over the trimmed name and the price, rounded to the cent.
    void confirmarEntregaNombreYPrecio()
    {
        Entorno e;
        auto hoja = e.hoja();
        QSignalSpy confirmados(hoja.get(), &VendidoPorViewModel::confirmado);
        QSignalSpy cerrar(hoja.get(), &VendidoPorViewModel::cerrar);
        QSignalSpy vendidos(hoja.get(), &VendidoPorViewModel::vendido);
        hoja->setNombre(QStringLiteral("  Autos del Valle \n"));
        // The sign, comma and outer spaces go, and 1234.567 is rounded, so the signal carries
        // 1234.57.
        hoja->setPrecio(QStringLiteral(" $1,234.567 "));
        QVERIFY(esperar(hoja->confirmarTarea()));
        QCOMPARE(confirmados.size(), 1);
        QCOMPARE(confirmados.first().at(0).toString(), QStringLiteral("Autos del Valle"));
        QCOMPARE(confirmados.first().at(1).toString(), QStringLiteral("1234.57"));
        QCOMPARE(cerrar.size(), 1);
        // vendido belongs to the mode in which the sheet records the sale itself; here it must
        // stay silent.
        QCOMPARE(vendidos.size(), 0);
        QVERIFY(e.banco.servidor.peticiones().isEmpty()); // the presenter records the sale
    }

    // When shown: the initial texts, then the names already registered.
    void alMostrarseCargaLosVendedores()
    {
        Entorno e;
        e.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                                RespuestaPrueba::json(R"(["Ana López","Autos del Valle","José Pérez"])"));
        auto hoja = e.hoja(false, QStringLiteral("Ana"), QStringLiteral("250000"));
        QCOMPARE(hoja->textoBoton(), QStringLiteral("Listo"));
        QCOMPARE(hoja->tituloAuto(), QStringLiteral("Volkswagen Jetta 2021 · VC-0042"));
        // Still empty although the sheet was built with "Ana": the initial texts are put in place
        // by the load that follows.
        QCOMPARE(hoja->nombre(), QString());
        esperar(hoja->cargarVendedoresTarea());
        QCOMPARE(hoja->nombre(), QStringLiteral("Ana"));
        QCOMPARE(hoja->precio(), QStringLiteral("250000"));
        QCOMPARE(hoja->sugerencias(), (QStringList{"Ana López", "Autos del Valle", "José Pérez"}));
        // Only the suggestions that contain the initial name are shown.
        QCOMPARE(hoja->sugerenciasFiltradas(), QStringList{"Ana López"});
        const PeticionGrabada p = e.banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("GET"));
        QCOMPARE(p.rutaConQuery(), QStringLiteral("/v1/inventory/vendedores"));
        QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
        QCOMPARE(p.header("X-Secret-Key"), QByteArray("secreto-456"));
        QVERIFY(p.cuerpo.isEmpty());
    }

    // Three ways for the names not to arrive: an error status, a 200 whose body is an object where
    // a list of names is expected, and no connection. All must end with empty lists and without an
    // error text.
    void sinVendedoresNoHaySugerencias_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("enLinea");
        QTest::newRow("error del servidor") << 500 << true;
        QTest::newRow("respuesta ilegible") << 200 << true;
        QTest::newRow("sin conexión") << 200 << false;
    }
    void sinVendedoresNoHaySugerencias()
    {
        QFETCH(int, status);
        QFETCH(bool, enLinea);
        Entorno e;
        e.banco.monitor.setIsOnline(enLinea);
        e.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                                RespuestaPrueba::json(R"({"nombres":[]})", status));
        auto hoja = e.hoja();
        esperar(hoja->cargarVendedoresTarea());
        QVERIFY(hoja->sugerencias().isEmpty());
        QVERIFY(hoja->sugerenciasFiltradas().isEmpty());
        QVERIFY(hoja->error().isEmpty()); // no message: typing goes on as usual
    }

    // Names that arrive after the user typed leave the typed texts alone.
    void losNombresTardiosNoTocanLoEscrito()
    {
        Entorno e;
        RespuestaPrueba tarde = RespuestaPrueba::json(R"(["Ana López"])");
        // Holds the answer back long enough for the texts to be typed while the request is still
        // pending.
        tarde.demoraMs = 200;
        e.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"), tarde);
        auto hoja = e.hoja(false, QStringLiteral("Inicial"), QStringLiteral("100"));
        // The task starts running at the call, before anyone waits for it. That is why the initial
        // name is already in place on the next line, and why later typing is not overwritten when
        // the answer comes.
        auto tarea = hoja->cargarVendedoresTarea();
        QCOMPARE(hoja->nombre(), QStringLiteral("Inicial"));
        hoja->setNombre(QStringLiteral("an"));
        hoja->setPrecio(QStringLiteral("5000"));
        esperar(std::move(tarea));
        QCOMPARE(hoja->nombre(), QStringLiteral("an"));
        QCOMPARE(hoja->precio(), QStringLiteral("5000"));
        // The late names are filtered by what is typed now: "an" matches "Ana López" regardless of
        // case, while the initial name would have matched nothing.
        QCOMPARE(hoja->sugerenciasFiltradas(), QStringList{"Ana López"});
    }

    // Matching ignores case and accents and looks anywhere in the name, as "Autos JOSE" shows.
    // Results keep the server's order.
    void filtroDeSugerencias_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QStringList>("esperadas");
        QTest::newRow("vacío: todas") << "" << QStringList{"José Pérez", "Joselyn Ruiz", "Autos JOSE", "María", "Jose"};
        QTest::newRow("blancos: todas") << "  " << QStringList{"José Pérez", "Joselyn Ruiz", "Autos JOSE", "María", "Jose"};
        QTest::newRow("sin acentos ni mayúsculas")
            << "jose" << QStringList{"José Pérez", "Joselyn Ruiz", "Autos JOSE", "Jose"};
        QTest::newRow("con acento") << "MARÍA" << QStringList{"María"};
        // Leaving out the chosen name is stricter than matching: "Jose" hides only the entry
        // spelled exactly so, whereas "jose" in the row above still offers it.
        QTest::newRow("el nombre elegido sale de la lista") << "Jose"
                                                            << QStringList{"José Pérez", "Joselyn Ruiz", "Autos JOSE"};
        // The typed name is trimmed before both comparisons. It matches "José Pérez" alone, which
        // is then left out as already chosen, so the list ends up empty.
        QTest::newRow("elegido con espacios alrededor") << " José Pérez " << QStringList{};
        QTest::newRow("nada coincide") << "Zulema" << QStringList{};
    }
    void filtroDeSugerencias()
    {
        QFETCH(QString, nombre);
        QFETCH(QStringList, esperadas);
        Entorno e;
        e.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                                RespuestaPrueba::json(R"(["José Pérez","Joselyn Ruiz","Autos JOSE","María","Jose"])"));
        auto hoja = e.hoja();
        esperar(hoja->cargarVendedoresTarea());
        hoja->setNombre(nombre);
        QCOMPARE(hoja->sugerenciasFiltradas(), esperadas);
    }

    // Picking a suggestion must not confirm the sheet or touch the price, which here comes from
    // the initial text.
    void elegirUnaSugerenciaSoloCambiaElNombre()
    {
        Entorno e;
        e.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/vendedores"),
                                RespuestaPrueba::json(R"(["Ana","Ana López"])"));
        auto hoja = e.hoja(false, QString(), QStringLiteral("1500"));
        esperar(hoja->cargarVendedoresTarea());
        QSignalSpy confirmados(hoja.get(), &VendidoPorViewModel::confirmado);
        hoja->elegirSugerencia(QStringLiteral("Ana"));
        QCOMPARE(hoja->nombre(), QStringLiteral("Ana"));
        QCOMPARE(hoja->precio(), QStringLiteral("1500"));
        QCOMPARE(hoja->sugerenciasFiltradas(), QStringList{"Ana López"}); // the longer one stays
        QCOMPARE(confirmados.size(), 0);
    }

    // Recording the sale: the exact request, then the sheet reports and closes.
    void registrarLaVentaEnElServidor()
    {
        Entorno e;
        e.banco.servidor.cuandoPatron("PATCH", QStringLiteral("/v1/inventory/*"),
                                      [](const PeticionGrabada &) { return RespuestaPrueba::json(R"({"id":"veh/1"})"); });
        VehiculoListado v = jettaDePrueba();
        // The slash is deliberate: unescaped in the request path it would add a segment and
        // address another resource. The path is therefore expected as veh%2F1, while vendido must
        // carry the plain id.
        v.id = QStringLiteral("veh/1");
        auto hoja = e.hoja(true, QString(), QString(), v);
        QCOMPARE(hoja->textoBoton(), QStringLiteral("Guardar"));
        QSignalSpy confirmados(hoja.get(), &VendidoPorViewModel::confirmado);
        QSignalSpy vendidos(hoja.get(), &VendidoPorViewModel::vendido);
        QSignalSpy cerrar(hoja.get(), &VendidoPorViewModel::cerrar);
        QSignalSpy guardando(hoja.get(), &VendidoPorViewModel::guardandoChanged);
        hoja->setNombre(QStringLiteral(" Ana López "));
        hoja->setPrecio(QStringLiteral("$250,000.505"));
        QVERIFY(esperar(hoja->confirmarTarea()));

        // Exactly one request: the names were never loaded in this test, so nothing but the sale
        // reaches the server.
        QCOMPARE(e.banco.servidor.peticiones().size(), 1);
        const PeticionGrabada p = e.banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("PATCH"));
        QCOMPARE(p.ruta, QStringLiteral("/v1/inventory/veh%2F1"));
        // Compared byte by byte, so key order and spacing count too. The price travels as a JSON
        // number, with 250000.505 rounded up to 250000.51, and the name goes trimmed.
        QCOMPARE(p.cuerpo, QByteArray(R"({"status":{"estado":"VENDIDO","precioVentaFinal":250000.51,"vendidoPor":"Ana López"}})"));
        QCOMPARE(p.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(p.header("X-API-Key"), QByteArray("clave-123"));
        QCOMPARE(vendidos.size(), 1);
        QCOMPARE(vendidos.first().at(0).toString(), QStringLiteral("veh/1"));
        QCOMPARE(confirmados.first().at(1).toString(), QStringLiteral("250000.51"));
        QCOMPARE(cerrar.size(), 1);
        // One change when the sending starts and one when it ends; a third would mean the state
        // flickered in between.
        QCOMPARE(guardando.size(), 2);
        QVERIFY(!hoja->guardando());
        QVERIFY(hoja->error().isEmpty());
    }

    // A refused sale keeps the sheet open with what was typed and says why.
    void unaVentaRechazadaDejaLaHojaAbierta_data()
    {
        // Each row gives the server's answer and the sentence the sheet must show.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("cuerpo");
        QTest::addColumn<bool>("enLinea");
        QTest::addColumn<QString>("error");
        QTest::newRow("rechazo con mensaje") << 400 << QByteArray(R"({"message":"La unidad ya está vendida."})")
                                             << true << "La unidad ya está vendida.";
        QTest::newRow("rechazo sin mensaje") << 409 << QByteArray("{}") << true << "Error en la petición (409).";
        QTest::newRow("error del servidor") << 503 << QByteArray("{}") << true << "Error del servidor (503).";
        QTest::newRow("credenciales vencidas") << 401 << QByteArray("{}") << true
                                               << "Las credenciales de este perfil ya no son válidas.";
        QTest::newRow("sin conexión") << 200 << QByteArray("{}") << false << "Sin conexión a internet.";
    }
    void unaVentaRechazadaDejaLaHojaAbierta()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, cuerpo);
        QFETCH(bool, enLinea);
        QFETCH(QString, error);
        Entorno e;
        e.banco.monitor.setIsOnline(enLinea);
        e.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-1"), RespuestaPrueba::json(cuerpo, status));
        auto hoja = e.hoja(true);
        QSignalSpy confirmados(hoja.get(), &VendidoPorViewModel::confirmado);
        QSignalSpy cerrar(hoja.get(), &VendidoPorViewModel::cerrar);
        hoja->setNombre(QStringLiteral("Ana"));
        hoja->setPrecio(QStringLiteral("250000"));
        QVERIFY(!esperar(hoja->confirmarTarea()));
        QCOMPARE(hoja->error(), error);
        QCOMPARE(confirmados.size(), 0);
        QCOMPARE(cerrar.size(), 0);
        QCOMPARE(hoja->nombre(), QStringLiteral("Ana"));
        QCOMPARE(hoja->precio(), QStringLiteral("250000"));
        QVERIFY(!hoja->guardando());
        QVERIFY(hoja->puedeConfirmar());

        // A second try that goes through clears the message.
        e.banco.monitor.setIsOnline(true);
        e.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-1"), RespuestaPrueba::json(R"({"id":"veh-1"})"));
        QVERIFY(esperar(hoja->confirmarTarea()));
        QVERIFY(hoja->error().isEmpty());
        QCOMPARE(cerrar.size(), 1);
    }

    void unaFallaSinFraseUsaLaPropia()
    {
        BancoDePruebas banco;
        VentaQueFalla repo(banco.cliente.get());
        VendidoPorViewModel hoja(repo, jettaDePrueba(), QString(), QString(), QStringLiteral("Guardar"), true);
        hoja.setNombre(QStringLiteral("Ana"));
        hoja.setPrecio(QStringLiteral("1000"));
        QVERIFY(!esperar(hoja.confirmarTarea()));
        QCOMPARE(hoja.error(), QStringLiteral("No se pudo marcar como vendido."));
    }

    // While the sale is on its way the sheet cannot be confirmed again.
    void noSeConfirmaDosVeces()
    {
        Entorno e;
        RespuestaPrueba lenta = RespuestaPrueba::json(R"({"id":"veh-1"})");
        lenta.demoraMs = 150;
        e.banco.servidor.cuando("PATCH", QStringLiteral("/v1/inventory/veh-1"), lenta);
        auto hoja = e.hoja(true, QStringLiteral("Ana"), QStringLiteral("1000"));
        hoja->setNombre(QStringLiteral("Ana"));
        hoja->setPrecio(QStringLiteral("1000"));
        auto primera = hoja->confirmarTarea();
        QVERIFY(hoja->guardando());
        QVERIFY(!hoja->puedeConfirmar());
        QVERIFY(!esperar(hoja->confirmarTarea()));
        QVERIFY(esperar(std::move(primera)));
        QCOMPARE(e.banco.servidor.peticiones().size(), 1);
    }
};

VELOCARA_TEST_MAIN(TestVendidoPor)

} // namespace tst_vendidopor

#include "tst_vendidopor.moc"
