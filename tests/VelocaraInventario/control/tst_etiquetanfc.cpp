// NFC tags: the token taken out of a scanned link, the reader and writer
// state, the programming controls (and their record on the server), and the
// scan screen's lookup behind the reader.

#include "ApoyoPruebas.h"
#include "ControlPrueba.h"
#include "Inactividad.h"
#include "control/EscanearNFCViewModel.h"

#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

namespace tst_etiquetanfc {

namespace {
// Drives the NFC code from both ends against a recording test server with scripted replies. The
// link parser and the result types are compared directly, while the programming and scan view
// models run over fake devices whose informar call delivers a read or write result at the moment
// the test picks. A successful result then leads to a server call, and the tests watch the view
// model's signals, its texts and the recorded requests. Tests that expect no request wait for the
// application to go idle before they count. Each test that needs a server builds its own fixture,
// so counts start from zero.
struct Banco
{
    // Must stay above repo: members are built in declaration order, and the initializer of repo
    // reads banco.cliente.
    BancoDePruebas banco;
    std::shared_ptr<InventoryRepositoryImpl> repo = std::make_shared<InventoryRepositoryImpl>(banco.cliente.get());
};

// Counts requests on any route, so a zero proves that nothing at all was sent, not just that one
// route stayed quiet. The cast gives QCOMPARE the same type on both sides.
int cuantasPeticiones(const ServidorPrueba &s)
{
    return int(s.peticiones().size());
}
} // namespace

class TestEtiquetaNFC : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix the parser's rules: the key is a lowercase t, the first one wins, the value is
    // percent-decoded before it is judged, and an empty value counts as no token.
    void tokenDelEnlace_data()
    {
        QTest::addColumn<QString>("enlace");
        QTest::addColumn<QString>("token"); // "-" for none
        QTest::newRow("uno") << "https://llaves.mx/u?t=tk-veh-001" << "tk-veh-001";
        QTest::newRow("el primero de dos") << "https://llaves.mx/u?a=1&t=primero&t=segundo" << "primero";
        QTest::newRow("mayuscula") << "https://llaves.mx/u?T=tk1" << "-";
        QTest::newRow("sin igual") << "https://llaves.mx/u?t" << "-";
        QTest::newRow("vacio") << "https://llaves.mx/u?t=" << "-";
        QTest::newRow("sin query") << "https://llaves.mx/u/tk1" << "-";
        // Neither scheme nor host is checked, only the query. The row also fixes underscore, dot
        // and tilde as accepted characters.
        QTest::newRow("esquema ajeno") << "velocara://x?t=abc_1.2~3" << "abc_1.2~3";
        // %2D decodes to a hyphen, which is allowed, so the decoded form is what comes out. The
        // next row decodes to a space and is refused.
        QTest::newRow("codificado") << "https://llaves.mx/u?t=tk%2Dveh" << "tk-veh";
        QTest::newRow("espacio") << "https://llaves.mx/u?t=tk%20veh" << "-";
        // Decodes to ../admin. The token becomes one segment of the /v1/inventory/por-qr/ path, so
        // a slash inside it would name another route.
        QTest::newRow("barra") << "https://llaves.mx/u?t=..%2Fadmin" << "-";
        // Dots are accepted inside a token, as abc_1.2~3 shows, so this needs a rule of its own
        // beyond the character set.
        QTest::newRow("punto punto") << "https://llaves.mx/u?t=.." << "-";
        // Made only of acceptable letters, so its 129 characters are the one reason to refuse it.
        QTest::newRow("largo") << "https://llaves.mx/u?t=" + QString(129, QLatin1Char('a')) << "-";
        // The UTF-8 bytes of ñ: a letter, yet outside the ASCII set that tokens may use.
        QTest::newRow("no ascii") << "https://llaves.mx/u?t=%C3%B1" << "-";
    }
    void tokenDelEnlace()
    {
        QFETCH(QString, enlace);
        QFETCH(QString, token);
        // A missing token becomes "-", so one string column covers both outcomes. An empty string
        // returned as a token would still fail, because it differs from "-".
        const std::optional<QString> obtenido = tokenDeEnlace(QUrl(enlace));
        QCOMPARE(obtenido.value_or(QStringLiteral("-")), token);
    }

    void resultadosSeComparanPorCasoYTexto()
    {
        QVERIFY(ResultadoEscritura::exito("a") == ResultadoEscritura::exito("a"));
        QVERIFY(!(ResultadoEscritura::exito("a") == ResultadoEscritura::exito("b")));
        // Same text, different case: comparing the text alone would take a failure for a success.
        QVERIFY(!(ResultadoEscritura::exito("a") == ResultadoEscritura::error("a")));
        QVERIFY(ResultadoEscritura{} == ResultadoEscritura{});
        // With an empty error text, the case is what has to tell the two apart.
        QVERIFY(!(ResultadoEscritura{} == ResultadoEscritura::error({})));
        QVERIFY(ResultadoLectura::exito(QUrl("https://a.mx/?t=1")) == ResultadoLectura::exito(QUrl("https://a.mx/?t=1")));
        QVERIFY(!(ResultadoLectura::exito(QUrl("https://a.mx/?t=1")) == ResultadoLectura::exito(QUrl("https://a.mx/?t=2"))));
    }

    // ---- Programming controls -----------------------------------------------------------

    void enEscritorioSoloElAvisoYNingunaPeticion()
    {
        Banco b;
        // The link and the unit are both filled in below, which leaves the missing writer as the
        // only thing that can stop programar.
        ControlesNFCViewModel vm(b.repo, std::make_shared<SinEscritorNFC>());
        QSignalSpy programada(&vm, &ControlesNFCViewModel::alProgramar);
        vm.setUrl(QStringLiteral("https://llaves.mx/u?t=tk1"));
        vm.setVehiculoId(QStringLiteral("veh-1"));
        vm.programar();
        QVERIFY(!vm.disponible());
        QVERIFY(!vm.trabajando());
        QCOMPARE(vm.casoResultado(), QString());
        QCOMPARE(vm.aviso(), QStringLiteral("Esta computadora no tiene lector NFC. Para programar etiquetas NFC conecta un lector NFC compatible."));
        // Requests leave asynchronously. Counting right after programar could read zero before an
        // unwanted one went out.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(programada.count(), 0);
        QCOMPARE(cuantasPeticiones(b.banco.servidor), 0);
    }

    // Follows one write from start to record: the fake writer keeps it open, informar ends it, the
    // view model posts the record, and alProgramar comes afterwards. The second round shows that
    // an identical result still counts as a new tag.
    void cadaEtiquetaProgramadaSeRegistraYAvisa()
    {
        Banco b;
        // The id veh/1 has to travel as a single encoded segment. Sent raw, its slash would split
        // the path and miss this reply.
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh%2F1/nfc"),
                                RespuestaPrueba::json(R"({"programadoEn":"2026-03-05T18:00:00Z"})"));
        auto escritor = std::make_shared<EscritorFalso>();
        ControlesNFCViewModel vm(b.repo, escritor);
        QSignalSpy programada(&vm, &ControlesNFCViewModel::alProgramar);
        vm.setUrl(QStringLiteral("https://llaves.mx/u?t=tk1"));
        vm.setVehiculoId(QStringLiteral("veh/1"));
        vm.setBloquear(true);

        vm.programar();
        // The fake writer reports nothing by itself, so the busy state lasts until informar and
        // can be checked here.
        QVERIFY(vm.trabajando());
        QCOMPARE(escritor->escrito, QUrl(QStringLiteral("https://llaves.mx/u?t=tk1")));
        QVERIFY(escritor->bloqueo);
        escritor->informar(ResultadoEscritura::exito(QStringLiteral("Etiqueta programada.")));
        // The result is applied inside informar, so the outcome is readable at once, before the
        // server has answered the record.
        QVERIFY(!vm.trabajando());
        QCOMPARE(vm.casoResultado(), QStringLiteral("exito"));
        QCOMPARE(vm.textoResultado(), QStringLiteral("Etiqueta programada."));
        QVERIFY(programada.wait(pruebas::kEspera));

        // A second tag on the same screen: a second record and a second call.
        vm.programar();
        escritor->informar(ResultadoEscritura::exito(QStringLiteral("Etiqueta programada.")));
        // Waits on the running total instead of on the next emission, so it also holds if the
        // signal has already arrived.
        QVERIFY(QTest::qWaitFor([&] { return programada.count() == 2; }, pruebas::kEspera));
        QCOMPARE(b.banco.servidor.cuantas("POST", QStringLiteral("/v1/inventory/veh%2F1/nfc")), 2);
        const PeticionGrabada p = b.banco.servidor.ultima();
        // Compares the whole object, so an added field would fail. The lock option was on for this
        // write and is not part of the body.
        QCOMPARE(QJsonDocument::fromJson(p.cuerpo).object(), QJsonObject({{"programada", true}}));
        QCOMPARE(vm.nfc()->programaciones(), 2);
    }

    void unaFallaDeEscrituraNoRegistraNiAvisa()
    {
        Banco b;
        auto escritor = std::make_shared<EscritorFalso>();
        ControlesNFCViewModel vm(b.repo, escritor);
        QSignalSpy programada(&vm, &ControlesNFCViewModel::alProgramar);
        vm.setUrl(QStringLiteral("https://llaves.mx/u?t=tk1"));
        vm.setVehiculoId(QStringLiteral("veh-1"));
        vm.programar();
        // The failure ends the write as a success would, but the chain stops there: no record is
        // posted and alProgramar stays silent.
        escritor->informar(ResultadoEscritura::error(QStringLiteral("La etiqueta no acepta escritura.")));
        QCOMPARE(vm.casoResultado(), QStringLiteral("error"));
        QCOMPARE(vm.textoResultado(), QStringLiteral("La etiqueta no acepta escritura."));
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(programada.count(), 0);
        QCOMPARE(cuantasPeticiones(b.banco.servidor), 0);
    }

    // Recording is secondary to the write. Without a unit there is nothing to post, and with a
    // failing server one post is tried; the signal is expected in both rows.
    void sinUnidadOSinServidorIgualAvisa_data()
    {
        QTest::addColumn<QString>("vehiculoId");
        QTest::addColumn<int>("peticiones");
        QTest::newRow("sin unidad") << QString() << 0;
        QTest::newRow("servidor con falla") << QStringLiteral("veh-1") << 1;
    }
    void sinUnidadOSinServidorIgualAvisa()
    {
        QFETCH(QString, vehiculoId);
        QFETCH(int, peticiones);
        Banco b;
        b.banco.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-1/nfc"), RespuestaPrueba::json("{}", 500));
        auto escritor = std::make_shared<EscritorFalso>();
        ControlesNFCViewModel vm(b.repo, escritor);
        QSignalSpy programada(&vm, &ControlesNFCViewModel::alProgramar);
        vm.setUrl(QStringLiteral("https://llaves.mx/u?t=tk1"));
        vm.setVehiculoId(vehiculoId);
        vm.programar();
        escritor->informar(ResultadoEscritura::exito(QStringLiteral("Listo.")));
        // qWaitFor tests its condition before it waits, so a signal emitted during informar counts
        // too. QSignalSpy::wait would only accept a later one.
        QVERIFY(QTest::qWaitFor([&] { return programada.count() == 1; }, pruebas::kEspera));
        QCOMPARE(cuantasPeticiones(b.banco.servidor), peticiones);
        QCOMPARE(vm.casoResultado(), QStringLiteral("exito")); // the record's failure is not shown
    }

    // ---- Scan screen ----------------------------------------------------------------------

    void enEscritorioElBotonNoLee()
    {
        Banco b;
        EscanearNFCViewModel vm(b.repo, std::make_shared<SinLectorNFC>());
        QVERIFY(!vm.puedeEscanear());
        QCOMPARE(vm.textoBoton(), QStringLiteral("Escanear etiqueta NFC"));
        // Called although puedeEscanear is false: the method itself has to refuse and leave the
        // notice, not only the button.
        vm.escanear();
        QVERIFY(!vm.nfc()->trabajando());
        QCOMPARE(vm.aviso(), QStringLiteral("Esta computadora no tiene lector NFC. Para escanear etiquetas NFC conecta un lector NFC compatible."));
    }

    // Walks a scan through its states: ready, reading, looking up, done. Each state changes the
    // button text or whether a scan may start.
    void unEnlaceConTokenAbreLaFicha()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/por-qr/tk-veh-001"),
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-1"))));
        auto lector = std::make_shared<LectorFalso>();
        EscanearNFCViewModel vm(b.repo, lector);
        QSignalSpy ficha(&vm, &EscanearNFCViewModel::mostrarFicha);
        QVERIFY(vm.puedeEscanear());
        vm.escanear();
        QVERIFY(vm.nfc()->trabajando());
        QCOMPARE(vm.textoBoton(), QStringLiteral("Escaneando…"));
        QVERIFY(!vm.puedeEscanear());
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk-veh-001"))));
        // The lookup begins inside informar, so the searching state is visible before the event
        // loop has run.
        QVERIFY(vm.buscando());
        QCOMPARE(vm.textoBoton(), QStringLiteral("Buscando la unidad…"));
        QVERIFY(ficha.wait(pruebas::kEspera));
        QVERIFY(!vm.buscando());
        // The outer first is the first emission, the inner one its first argument.
        QCOMPARE(ficha.first().first().value<VehiculoListado>().id, QStringLiteral("veh-1"));
        QCOMPARE(vm.vehiculo()->id, QStringLiteral("veh-1"));

        // The same link again, with nothing in between, is no new result.
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk-veh-001"))));
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        // Still 1 after two scans of the same link: the repeated result started no second lookup.
        QCOMPARE(b.banco.servidor.cuantas("GET", QStringLiteral("/v1/inventory/por-qr/tk-veh-001")), 1);
        // A failed read shows nothing here.
        vm.escanear();
        lector->informar(ResultadoLectura::error(QStringLiteral("Lectura cancelada.")));
        QVERIFY(!vm.hayError());
    }

    // A link with no query, one with an empty token and one whose token decodes to ../../users
    // must all end in the same message, without a lookup.
    void unEnlaceSinTokenNoPregunta_data()
    {
        QTest::addColumn<QString>("enlace");
        QTest::newRow("sin query") << "https://llaves.mx/u";
        QTest::newRow("vacio") << "https://llaves.mx/u?t=";
        QTest::newRow("ruta dentro del token") << "https://llaves.mx/u?t=..%2F..%2Fusers";
    }
    void unEnlaceSinTokenNoPregunta()
    {
        QFETCH(QString, enlace);
        Banco b;
        auto lector = std::make_shared<LectorFalso>();
        EscanearNFCViewModel vm(b.repo, lector);
        QSignalSpy ficha(&vm, &EscanearNFCViewModel::mostrarFicha);
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(enlace)));
        QCOMPARE(vm.error(), QStringLiteral("Esta etiqueta no tiene un enlace de unidad reconocible."));
        QVERIFY(!vm.buscando());
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(cuantasPeticiones(b.banco.servidor), 0);
        QCOMPARE(ficha.count(), 0);
    }

    // The optional callback gets the unit first. Returning true means the caller has taken it and
    // the sheet stays closed; returning false lets mostrarFicha go out.
    void quienPidioLaUnidadDecideSiSeAbreLaFicha_data()
    {
        QTest::addColumn<bool>("tomada");
        QTest::newRow("la toma") << true;
        QTest::newRow("no la toma") << false;
    }
    void quienPidioLaUnidadDecideSiSeAbreLaFicha()
    {
        QFETCH(bool, tomada);
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/por-qr/tk1"),
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-9"), R"(,"vin":"3VW1K7AJ5FM123456")")));
        auto lector = std::make_shared<LectorFalso>();
        // Declared before the view model because the callback writes to it by reference.
        QString recibido;
        EscanearNFCViewModel vm(b.repo, lector, [&](const VehiculoListado &v) {
            recibido = v.vin.value_or(QString());
            return tomada;
        });
        QSignalSpy ficha(&vm, &EscanearNFCViewModel::mostrarFicha);
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk1"))));
        QVERIFY(QTest::qWaitFor([&] { return !vm.buscando(); }, pruebas::kEspera));
        QCOMPARE(recibido, QStringLiteral("3VW1K7AJ5FM123456"));
        QCOMPARE(ficha.count(), tomada ? 0 : 1);
    }

    void unaBusquedaViejaQueLlegaTardeNoCuenta()
    {
        Banco b;
        RespuestaPrueba vieja = RespuestaPrueba::json(unidadJson(QStringLiteral("veh-viejo")));
        // A held reply stays on the server until soltarRetenidas, which lets the first lookup
        // finish after the second.
        vieja.retenida = true;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/por-qr/tk1"), vieja);
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/por-qr/tk2"),
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-nuevo"))));
        auto lector = std::make_shared<LectorFalso>();
        EscanearNFCViewModel vm(b.repo, lector);
        QSignalSpy ficha(&vm, &EscanearNFCViewModel::mostrarFicha);
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk1"))));
        // The first request must have reached the server before the second scan, or the two would
        // not overlap in the intended order.
        QVERIFY(QTest::qWaitFor([&] { return b.banco.servidor.retenidas() == 1; }, pruebas::kEspera));
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk2"))));
        QVERIFY(ficha.wait(pruebas::kEspera));
        b.banco.servidor.soltarRetenidas();
        // Gives the late reply time to be handled. Checking earlier would pass without testing
        // anything.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(ficha.count(), 1);
        QCOMPARE(vm.vehiculo()->id, QStringLiteral("veh-nuevo"));
        QVERIFY(!vm.buscando());
    }

    // A good lookup followed by a 404: the error text comes from the message in the reply's body,
    // and the unit found before stays in place without a second mostrarFicha.
    void unaBusquedaFallidaConservaLaUnidadAnterior()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/por-qr/tk1"),
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-1"))));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/por-qr/tk2"),
                                RespuestaPrueba::json(R"({"message":"La etiqueta no corresponde a ninguna unidad."})", 404));
        auto lector = std::make_shared<LectorFalso>();
        EscanearNFCViewModel vm(b.repo, lector);
        QSignalSpy ficha(&vm, &EscanearNFCViewModel::mostrarFicha);
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk1"))));
        QVERIFY(ficha.wait(pruebas::kEspera));
        vm.escanear();
        lector->informar(ResultadoLectura::exito(QUrl(QStringLiteral("https://llaves.mx/u?t=tk2"))));
        QVERIFY(QTest::qWaitFor([&] { return vm.hayError(); }, pruebas::kEspera));
        QCOMPARE(vm.error(), QStringLiteral("La etiqueta no corresponde a ninguna unidad."));
        QVERIFY(!vm.buscando());
        QCOMPARE(vm.vehiculo()->id, QStringLiteral("veh-1"));
        QCOMPARE(ficha.count(), 1);
    }
};

VELOCARA_TEST_MAIN(TestEtiquetaNFC)

} // namespace tst_etiquetanfc

#include "tst_etiquetanfc.moc"
