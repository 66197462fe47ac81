// The locations list, one unit's location and keys, the full unit sheet and
// the workshop history, against the recording server: every request exact,
// every late or overlapping reply kept in its place.

#include "ApoyoPruebas.h"
#include "ColoresSistema.h"
#include "ControlPrueba.h"
#include "Inactividad.h"
#include "control/FichaCompletaViewModel.h"
#include "control/PresentacionTaller.h"
#include "control/TallerDelAutoViewModel.h"
#include "control/UbicacionLlavesViewModel.h"
#include "control/UbicacionUnidadesViewModel.h"
#include "TextoAcotado.h"

#include <QGuiApplication>
#include <QClipboard>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QTimeZone>

namespace tst_ubicacionesyficha {

namespace {
// Runs the view models for the locations list, a unit's place and keys, the full sheet and the
// workshop history over a real repository or client, with a test server that scripts and records
// the traffic. Most tests set replies, start a load, wait for it to settle and compare rows with
// exact texts. Overlapping loads are staged by holding a reply and releasing it later, which
// proves that the newest load wins. Records go in as JSON through the application's own decoder,
// so missing, empty and filled fields reach the view models as they would from the server. One
// test uses the demo server instead.
struct Banco
{
    // Has to come before repo, whose initializer takes the client out of it.
    BancoDePruebas banco;
    std::shared_ptr<InventoryRepositoryImpl> repo = std::make_shared<InventoryRepositoryImpl>(banco.cliente.get());
};

// Builds one page of the list reply. The page size and the total of 99 are constants, so tests
// steer paging through page and totalPages alone. An empty list gives an empty data array.
QByteArray pagina(const QList<QByteArray> &unidades, int page, int totalPages)
{
    QByteArray datos;
    for (const QByteArray &u : unidades)
        datos += (datos.isEmpty() ? "" : ",") + u;
    return "{\"data\":[" + datos + "],\"pagination\":{\"page\":" + QByteArray::number(page)
        + ",\"pageSize\":25,\"total\":99,\"totalPages\":" + QByteArray::number(totalPages) + "}}";
}

// Returns the query strings sent to exactly this path, in recorded order, so one comparison checks
// the number, the order and the parameters of the requests.
QStringList consultas(const ServidorPrueba &s, const QString &ruta)
{
    QStringList lista;
    for (const PeticionGrabada &p : s.peticiones())
        if (p.ruta == ruta)
            lista.append(p.query);
    return lista;
}

// Uses the application's codec rather than filling fields by hand, so a test record has the same
// missing and empty values as a decoded reply.
VehiculoListado decodificar(const QByteArray &json)
{
    return codec::decodificar<VehiculoListado>(json);
}

// Takes one field from every row. A row without the key yields an empty string and keeps its
// position in the list.
QStringList textos(const QVariantList &filas, const char *clave)
{
    QStringList lista;
    for (const QVariant &f : filas)
        lista.append(f.toMap().value(QLatin1String(clave)).toString());
    return lista;
}

// "etiqueta=valor" per row of a sheet section, or "-" when the section is absent.
QStringList seccion(const FichaCompletaViewModel &vm, const QString &titulo)
{
    // The first section with this title is the one returned. One that exists without rows gives an
    // empty list, which stays different from the "-" of an absent one.
    for (const QVariant &s : vm.secciones()) {
        const QVariantMap m = s.toMap();
        if (m.value("titulo").toString() != titulo)
            continue;
        QStringList filas;
        for (const QVariant &f : m.value("filas").toList())
            filas.append(f.toMap().value("etiqueta").toString() + QLatin1Char('=') + f.toMap().value("valor").toString());
        return filas;
    }
    return {QStringLiteral("-")};
}

const QString kInventario = QStringLiteral("/v1/inventory");
} // namespace

class TestUbicacionesYFicha : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before the first test. Fixing Mexican Spanish as the default locale keeps
    // hours, month names and other QLocale texts independent of the machine's settings.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Mexico)); }

    // ---- Locations list -------------------------------------------------------------------

    void laListaPideLasFueraPrimeroYFiltraPorUbicacion()
    {
        Banco b;
        // Answers every request the same way, with page 1 of 2, so the differences between loads
        // are seen in the recorded queries and not in the rows.
        b.banco.servidor.porDefecto([](const PeticionGrabada &) {
            return RespuestaPrueba::json(pagina({unidadJson(QStringLiteral("veh-1"))}, 1, 2));
        });
        UbicacionUnidadesViewModel vm(b.repo);
        vm.recargar();
        // Also waits for the row, because "not loading" alone would be true for a list that had
        // not started yet.
        QVERIFY(QTest::qWaitFor([&] { return !vm.unidades()->cargando() && vm.unidades()->cantidad() == 1; }, pruebas::kEspera));
        QCOMPARE(vm.unidades()->data(vm.unidades()->index(0), ModeloUbicaciones::TituloRol).toString(),
                 QStringLiteral("Volkswagen Jetta 2021"));
        // A unit without a photo gives an empty thumbnail.
        QCOMPARE(vm.unidades()->data(vm.unidades()->index(0), ModeloUbicaciones::MiniaturaRol).toString(), QString());

        // A chip reloads at once; the same chip again, or "Todas" twice, sends nothing.
        vm.elegirUbicacion(2);
        vm.elegirUbicacion(2);
        QVERIFY(QTest::qWaitFor([&] { return !vm.unidades()->cargando(); }, pruebas::kEspera));
        // The empty-list text depends on the chosen chip, so it can be read here although the list
        // has a row.
        QCOMPARE(vm.textoVacio(), QStringLiteral("Ninguna unidad está en esta ubicación."));
        vm.elegirUbicacion(-1);
        vm.elegirUbicacion(-1);
        QVERIFY(QTest::qWaitFor([&] { return !vm.unidades()->cargando(); }, pruebas::kEspera));
        QCOMPARE(vm.textoVacio(), QStringLiteral("No se encontraron unidades."));
        // Three requests for five calls: the first load, the change to the workshop and the change
        // back. The two repeated choices add none.
        QCOMPARE(consultas(b.banco.servidor, kInventario),
                 QStringList({"page=1&pageSize=25&sort=out_since", "page=1&pageSize=25&sort=out_since&ubicacion=TALLER",
                              "page=1&pageSize=25&sort=out_since"}));

        // The last row asks for page 2 once; a page equal to its total ends paging.
        b.banco.servidor.porDefecto([](const PeticionGrabada &) {
            return RespuestaPrueba::json(pagina({unidadJson(QStringLiteral("veh-2"))}, 2, 2));
        });
        // The last answer was page 1 of 2, so there is more to fetch.
        QVERIFY(vm.unidades()->canFetchMore({}));
        vm.unidades()->fetchMore({});
        // Called while page 2 is still on its way; it must not ask for that page again.
        vm.unidades()->fetchMore({});
        QVERIFY(QTest::qWaitFor([&] { return vm.unidades()->cantidad() == 2; }, pruebas::kEspera));
        QVERIFY(!vm.unidades()->canFetchMore({}));
        QCOMPARE(consultas(b.banco.servidor, kInventario).last(), QStringLiteral("page=2&pageSize=25&sort=out_since"));
        // The three earlier requests plus a single one for page 2, which confirms that the doubled
        // fetchMore was absorbed.
        QCOMPARE(consultas(b.banco.servidor, kInventario).size(), 4);
    }

    // Typing starts a pause before the request, so three quick edits end as one query with the
    // last text. A chip does not wait: it sends its own request at once and takes the typed text
    // along.
    void laBusquedaEsperaYUnChipLaLlevaDeUnaVez()
    {
        Banco b;
        b.banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json(pagina({}, 1, 1)); });
        UbicacionUnidadesViewModel vm(b.repo);
        vm.unidades()->escribirBusqueda(QStringLiteral("j"));
        vm.unidades()->escribirBusqueda(QStringLiteral("je"));
        vm.unidades()->escribirBusqueda(QStringLiteral("jet"));
        // Nothing is asked while the search waits out its pause.
        QVERIFY(vm.unidades()->busquedaEnPausa());
        qsizetype duranteLaPausa = 0;
        // The condition doubles as a probe: each time it runs during the pause it notes the
        // highest request count seen. It returns before counting once the pause is over, so the
        // request that follows the pause is not held against it.
        QVERIFY(QTest::qWaitFor([&] {
            if (!vm.unidades()->busquedaEnPausa())
                return true;
            duranteLaPausa = std::max(duranteLaPausa, consultas(b.banco.servidor, kInventario).size());
            return false;
        }, pruebas::kEspera));
        QCOMPARE(duranteLaPausa, 0);
        QVERIFY(QTest::qWaitFor([&] { return consultas(b.banco.servidor, kInventario).size() == 1; }, pruebas::kEspera));
        QCOMPARE(consultas(b.banco.servidor, kInventario).first(), QStringLiteral("page=1&pageSize=25&sort=out_since&search=jet"));

        // A chip while a search waits: one request at once with both; the
        // pending search has nothing left to ask.
        vm.unidades()->escribirBusqueda(QStringLiteral("jetta"));
        vm.elegirUbicacion(1);
        QVERIFY(QTest::qWaitFor([&] { return !vm.unidades()->busquedaEnPausa(); }, pruebas::kEspera));
        // Without this wait a second request, coming from the search that was pending, could
        // arrive after the comparison.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        // Skips the request for jet. Exactly one must remain, with both location and search in it.
        QCOMPARE(consultas(b.banco.servidor, kInventario).mid(1),
                 QStringList({"page=1&pageSize=25&sort=out_since&ubicacion=PRUEBA_DE_MANEJO&search=jetta"}));
    }

    void cargasEncimadasNoSeMezclan()
    {
        Banco b;
        // The first load's reply is held and leaves after the second's.
        int n = 0;
        // The counter tells the first request from later ones. It is read for the id and then
        // raised in the line that sets the hold, so only the first reply, with the id vieja, is
        // kept back.
        b.banco.servidor.porDefecto([&n](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(pagina({unidadJson(n == 0 ? QStringLiteral("vieja") : QStringLiteral("nueva"))}, 1, 1));
            r.retenida = n++ == 0;
            return r;
        });
        UbicacionUnidadesViewModel vm(b.repo);
        vm.recargar();
        // The chip is pressed only after the server has the first request, which makes sure that
        // the two loads overlap.
        QVERIFY(QTest::qWaitFor([&] { return b.banco.servidor.retenidas() == 1; }, pruebas::kEspera));
        vm.elegirUbicacion(0);
        QVERIFY(QTest::qWaitFor([&] { return vm.unidades()->cantidad() == 1; }, pruebas::kEspera));
        b.banco.servidor.soltarRetenidas();
        // The old reply is out now and has to be processed before the list is checked, otherwise
        // its being ignored would prove nothing.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(vm.unidades()->vehiculos().size(), 1);
        QCOMPARE(vm.unidades()->vehiculos().first().id, QStringLiteral("nueva"));
    }

    // Chips have shorter words than the place titles, Taller instead of En taller. They come in
    // the order that elegirUbicacion indexes.
    void lasEtiquetasDeLosChips()
    {
        QStringList etiquetas;
        for (UbicacionTipo t : todasLasUbicaciones())
            etiquetas.append(UbicacionUnidadesViewModel::etiquetaChip(t));
        QCOMPARE(etiquetas, QStringList({"Sucursal", "Prueba de manejo", "Taller", "Otra sucursal / agencia",
                                         "Consignación / dueño"}));
    }

    // ---- Location and keys of one unit ----------------------------------------------------

    void cargaUnidadYLlavesALaVez()
    {
        // The unit and its key movements come from two routes. Holding the unit's reply shows that
        // the second request does not wait for the first.
        Banco b;
        // The departure is set to now, while the minutes away say 130. The screen must show the
        // server's figure rather than work one out from the departure.
        const QByteArray ubicacion =
            ",\"ubicacion\":{\"tipo\":\"PRUEBA_DE_MANEJO\",\"detalle\":\"\",\"salioEn\":\""
            + QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1() + "\",\"minutosFuera\":130},"
            "\"qr\":{\"token\":\"tk1\",\"url\":\"https://llaves.mx/u?t=tk1\"}";
        RespuestaPrueba unidad = RespuestaPrueba::json(unidadJson(QStringLiteral("veh-1"), ubicacion));
        unidad.retenida = true;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1"), unidad);
        // The movements differ on purpose: the second has its type in lower case, the third has a
        // destination that repeats the person apart from case and outer spaces.
        b.banco.servidor.cuando(
            "GET", QStringLiteral("/v1/inventory/veh-1/llaves"),
            RespuestaPrueba::json(R"([{"id":"m1","tipo":"SALIDA","persona":"Ana","registradoPor":"Ana","destinoTexto":"Prueba","registradoEn":"2026-03-05T18:30:00Z"},)"
                                  R"({"id":"m2","tipo":"salida","persona":"Luis","registradoPor":"Caja","registradoEn":"2026-03-04T16:00:00Z"},)"
                                  R"({"id":"m3","tipo":"SALIDA","persona":"Taller Norte","destinoTexto":" taller norte ","registradoEn":"2026-03-03T16:00:00Z"}])"));
        UbicacionLlavesViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"))), b.repo, {});
        // Loading is already true before anything is asked, so the first paint shows the indicator
        // and not the texts for a unit in the branch or without movements.
        QVERIFY(vm.cargando());
        QVERIFY(vm.muestraIndicador());
        QVERIFY(!vm.muestraEnSucursal());
        QVERIFY(!vm.muestraSinMovimientos());
        vm.pedirCarga();
        // Both requests are out while the unit's reply is still held.
        QVERIFY(QTest::qWaitFor([&] { return b.banco.servidor.cuantas("GET", QStringLiteral("/v1/inventory/veh-1/llaves")) == 1; }, pruebas::kEspera));
        // The unit's reply is still held at this point, so the keys request went out without it.
        QCOMPARE(b.banco.servidor.retenidas(), 1);
        b.banco.servidor.soltarRetenidas();
        QVERIFY(QTest::qWaitFor([&] { return !vm.cargando(); }, pruebas::kEspera));

        QCOMPARE(vm.titulo(), QStringLiteral("Volkswagen Jetta"));
        QCOMPARE(vm.lugar().value("titulo").toString(), QStringLiteral("En prueba de manejo"));
        const QVariantList filas = vm.filasUbicacion();
        // The detail was sent as an empty string and gets no row. Holder, departure and time away
        // remain.
        QCOMPARE(textos(filas, "titulo"), QStringList({"Llaves con", "Salió a las", "Tiempo fuera"}));
        // Nobody is named as holding the keys, and the row stays with a dash.
        QCOMPARE(filas[0].toMap().value("valor").toString(), QStringLiteral("—"));
        // The unit left today, so the value is the hour alone; finding the year in it would mean
        // that a date was added.
        QVERIFY(!filas[1].toMap().value("valor").toString().contains(QString::number(QDate::currentDate().year())));
        // 130 minutes is 2 hours of 60 plus 10. On a test drive that is over the limit, hence the
        // highlight checked next.
        QCOMPARE(filas[2].toMap().value("valor").toString(), QStringLiteral("2 h 10 min"));
        QVERIFY(filas[2].toMap().value("resaltado").toBool());
        QCOMPARE(vm.urlEnlace(), QStringLiteral("https://llaves.mx/u?t=tk1"));
        const QVariantList movimientos = vm.movimientos();
        // The type is matched exactly: only SALIDA in capitals reads as taking the keys, so the
        // lower-case one falls to the other wording.
        QCOMPARE(textos(movimientos, "etiqueta"), QStringList({"Tomó llaves", "Entregó llaves", "Tomó llaves"}));
        // A destination that repeats who took the keys is not said twice.
        QCOMPARE(textos(movimientos, "persona"), QStringList({"Ana · Prueba", "Luis", "Taller Norte"}));
        // Who recorded a movement is shown only when it adds something. Ana recorded her own, the
        // third names nobody, and only Caja differs from the person.
        QCOMPARE(textos(movimientos, "registro"), QStringList({"", "Lo registró Caja", ""}));
    }

    // Loads once with success and then lets the keys route fail. The screen must fall back to the
    // last place it loaded, not to the older record it was opened with.
    void unaRecargaFallidaNoDevuelveUnaUbicacionVieja()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1"),
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-1"), R"(,"ubicacion":{"tipo":"TALLER","llavesTomadasPor":"Taller Norte"})")));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/llaves"),
                                RespuestaPrueba::json(R"([{"id":"m1","tipo":"SALIDA","persona":"Taller Norte","registradoEn":"2026-03-05T18:30:00Z"}])"));
        // The list record still says the unit is in the branch.
        UbicacionLlavesViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"), R"(,"ubicacion":{"tipo":"EN_SUCURSAL"})")),
                                    b.repo, {});
        // esperar runs the load to its end, so the values below are those of the finished load.
        esperar(vm.cargar());
        QCOMPARE(vm.ubicacion()->tipo, UbicacionTipo::taller);

        // Only the keys route changes; the unit's route still answers. A failure in one of the
        // pair is enough to report an error.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/llaves"), RespuestaPrueba::json("{}", 500));
        esperar(vm.cargar());
        QCOMPARE(vm.error(), QStringLiteral("Error del servidor (500)."));
        QCOMPARE(vm.ubicacion()->tipo, UbicacionTipo::taller);
        // The movement from the first load is still there: a failed refresh does not empty the
        // history.
        QCOMPARE(vm.historial().size(), 1);
    }

    // Nothing has been loaded before, so the record from the list is what remains to show. Both
    // routes fail with different errors to settle which message is used.
    void unaPrimeraCargaFallidaMuestraElRegistroDeLaLista()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1"),
                                RespuestaPrueba::json(R"({"message":"La unidad ya no existe."})", 404));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/llaves"), RespuestaPrueba::json("{}", 500));
        UbicacionLlavesViewModel vm(
            decodificar(unidadJson(QStringLiteral("veh-1"), R"(,"ubicacion":{"tipo":"CONSIGNACION_DUENO","llavesTomadasPor":"Dueño","minutosFuera":500},"qr":{"token":"t","url":"no es enlace"})")),
            b.repo, {});
        esperar(vm.cargar());
        QCOMPARE(vm.error(), QStringLiteral("La unidad ya no existe.")); // the unit's message first
        // For a unit with its owner the holder's row is titled Responsable instead of Llaves con.
        QCOMPARE(textos(vm.filasUbicacion(), "titulo"), QStringList({"Responsable", "Tiempo fuera"}));
        // 500 minutes would be over the limit on a test drive, but a unit with its owner is not
        // highlighted.
        QVERIFY(!vm.filasUbicacion()[1].toMap().value("resaltado").toBool());
        QCOMPARE(vm.urlEnlace(), QString()); // no tag section for a link that is no address
        // The load has ended, if badly, so the text for no movements replaces the indicator.
        QVERIFY(vm.muestraSinMovimientos());
    }

    // The hour alone for a unit that left today; a unit out since another day says which.
    void laSalidaDiceElDiaSiNoEsHoy_data()
    {
        QTest::addColumn<int>("diasAtras");
        QTest::addColumn<QString>("titulo");
        QTest::newRow("hoy") << 0 << QStringLiteral("Salió a las");
        QTest::newRow("hace días") << 3 << QStringLiteral("Salió el");
        QTest::newRow("el año pasado") << 400 << QStringLiteral("Salió el");
    }
    void laSalidaDiceElDiaSiNoEsHoy()
    {
        QFETCH(int, diasAtras);
        QFETCH(QString, titulo);
        Banco b;
        // Kept in local time, because the expected hour and date below are formatted from this
        // same value.
        const QDateTime salio = QDateTime::currentDateTime().addDays(-diasAtras);
        // Sent in UTC, as a server would, so the view model has to convert it back to local time.
        // No minutes are given, which leaves two rows.
        const QByteArray ubicacion = ",\"ubicacion\":{\"tipo\":\"TALLER\",\"llavesTomadasPor\":\"Luis\",\"salioEn\":\""
            + salio.toUTC().toString(Qt::ISODate).toLatin1() + "\"}";
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1"),
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-1"), ubicacion)));
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory/veh-1/llaves"), RespuestaPrueba::json("[]"));
        UbicacionLlavesViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"), ubicacion)), b.repo, {});
        esperar(vm.cargar());
        const QVariantList filas = vm.filasUbicacion();
        QCOMPARE(textos(filas, "titulo"), QStringList({"Llaves con", titulo}));
        const QString valor = filas[1].toMap().value("valor").toString();
        const QString hora = QLocale().toString(salio.time(), QLocale::ShortFormat);
        const QString fecha = QLocale().toString(salio.date(), QStringLiteral("d 'de' MMMM yyyy"));
        // Today's value is the hour alone; any other day puts the full date, a comma and a space
        // before it.
        QCOMPARE(valor, diasAtras == 0 ? hora : fecha + QStringLiteral(", ") + hora);
    }

    // Copying and opening follow different rules: any of these links can be copied, but only http
    // and https are handed to the browser.
    void elEnlaceSeCopiaYSoloSeAbreSiEsWeb_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("abre");
        QTest::newRow("https") << "https://llaves.mx/u?t=tk1" << true;
        QTest::newRow("http") << "http://127.0.0.1:8080/u?t=tk1" << true;
        QTest::newRow("archivo") << "file:///etc/passwd?t=tk1" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
    }
    void elEnlaceSeCopiaYSoloSeAbreSiEsWeb()
    {
        QFETCH(QString, url);
        QFETCH(bool, abre);
        Banco b;
        QList<QUrl> abiertos;
        const QByteArray qr = ",\"qr\":{\"token\":\"tk1\",\"url\":\"" + url.toUtf8() + "\"}";
        // Stands in for the browser: it notes each address it is given, so the test can tell that
        // a refused link never got this far.
        UbicacionLlavesViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"), qr)), b.repo, [&](const QUrl &u) {
            abiertos.append(u);
            return true;
        });
        // With every request failing, the link under test is the one in the list record, not one
        // from a reply.
        b.banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("{}", 500); });
        esperar(vm.cargar());
        vm.abrirEnlace();
        QCOMPARE(abiertos.size(), abre ? 1 : 0);
        if (abre)
            QCOMPARE(abiertos.first(), QUrl(url));
        else
            QCOMPARE(vm.aviso(), QStringLiteral("Este enlace no se puede abrir en el navegador."));
        vm.compartirEnlace();
        // Checked for every row, including the two that cannot be opened.
        QCOMPARE(QGuiApplication::clipboard()->text(), url);
    }

    // ---- Demo server ---------------------------------------------------------------------

    // The demo's key page moves a unit; the unit's screen then shows where it
    // went and who took the keys, and its workshop history is there.
    void enLaDemoSeMueveUnaUnidadYSeVeSuTaller()
    {
        // Here the replies are not scripted: the demo server keeps state, so a change made through
        // its web page has to be visible through the API.
        BancoDemo demo;
        auto repo = std::make_shared<InventoryRepositoryImpl>(demo.cliente.get());
        // Fetched before the keys are taken. Whatever the screen shows about the move must
        // therefore come from its own load, not from this record.
        const VehiculoListado unidad = esperar(repo->buscarPorQR(QStringLiteral("tk-veh-012")));
        QCOMPARE(unidad.id, QStringLiteral("veh-012"));

        QNetworkAccessManager red;
        // The form goes out through a plain network manager, the way a browser would send it, and
        // not through the application's client.
        QNetworkRequest pedido(QUrl(demo.servidor.base() + QStringLiteral("/u/llaves")));
        pedido.setHeader(QNetworkRequest::ContentTypeHeader, "application/x-www-form-urlencoded");
        QUrlQuery form;
        form.addQueryItem(QStringLiteral("t"), QStringLiteral("tk-veh-012"));
        form.addQueryItem(QStringLiteral("accion"), QStringLiteral("tomar"));
        form.addQueryItem(QStringLiteral("tipo"), QStringLiteral("PRUEBA_DE_MANEJO"));
        form.addQueryItem(QStringLiteral("persona"), QStringLiteral("Marta Ruiz"));
        form.addQueryItem(QStringLiteral("detalle"), QStringLiteral("Con cliente"));
        QNetworkReply *respuesta = red.post(pedido, form.query(QUrl::FullyEncoded).toUtf8());
        // The spy can be attached after the post because finished is not emitted until the event
        // loop runs, which happens in the wait below.
        QSignalSpy terminado(respuesta, &QNetworkReply::finished);
        QVERIFY(terminado.wait(pruebas::kEspera));
        QVERIFY(respuesta->readAll().contains("Llaves tomadas."));
        respuesta->deleteLater();

        UbicacionLlavesViewModel vm(unidad, repo, {});
        esperar(vm.cargar());
        QVERIFY(!vm.hayError());
        QCOMPARE(vm.lugar().value("titulo").toString(), QStringLiteral("En prueba de manejo"));
        // The detail comes first, then who has the keys. The remaining rows depend on the clock
        // and are left out of the comparison.
        QCOMPARE(textos(vm.filasUbicacion(), "valor").mid(0, 2), QStringList({"Con cliente", "Marta Ruiz"}));
        const QVariantMap ultimo = vm.movimientos().first().toMap();
        QCOMPARE(ultimo.value("etiqueta").toString(), QStringLiteral("Tomó llaves"));
        QCOMPARE(ultimo.value("persona").toString(), QStringLiteral("Marta Ruiz · Con cliente"));

        APIClient *cliente = demo.cliente.get();
        // The callback does the fetching, so the view model itself knows only the id and this
        // function.
        TallerDelAutoViewModel taller(unidad.id, [cliente](QString id) { return obtenerTallerDeUnidad(*cliente, id); });
        esperar(taller.cargar());
        QCOMPARE(taller.listaOrdenes().size(), 2);
    }

    // ---- Full unit sheet ------------------------------------------------------------------

    void unaUnidadSinRegistrosMuestraLoMinimo()
    {
        // The empty VIN counts as missing and gets no row. Sections without data are left out,
        // except the equipment, which is listed as not yet reviewed.
        Banco b;
        FichaCompletaViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"), R"(,"vin":"")")), b.repo);
        QCOMPARE(seccion(vm, "Identificación"),
                 QStringList({"Vehículo=Volkswagen Jetta 2021", "Referencia=VC-0042", "Estado=DISPONIBLE"}));
        QCOMPARE(seccion(vm, "Precio"), QStringList({"-"}));
        QCOMPARE(seccion(vm, "Especificaciones"), QStringList({"-"}));
        // The last entry is a remark with no value, so the helper writes it with nothing after the
        // equals sign.
        QCOMPARE(seccion(vm, "Equipamiento"),
                 QStringList({"Birlo de seguridad=Sin revisar", "Llanta de refacción=Sin revisar",
                              "Kit de herramientas=Sin revisar", "Sin revisar todavía.="}));
        QVERIFY(!vm.enTaller());
    }

    // Texts of 100 KB from the server: the location list keeps its records
    // cut as rows, the sheet shows a line of a row or a block of text cut to
    // its place (the record for the edit form stays whole), and each workshop
    // order comes worded with its texts cut the same way.
    void losTextosLargosDelServidorLleganCortados()
    {
        // Eight characters repeated 100 * 1024 / 8 = 12800 times, which makes 102400.
        const QString largo = QStringLiteral("Velocara").repeated(100 * 1024 / 8);
        const QByteArray l = largo.toUtf8();
        const QByteArray extra = ",\"vin\":\"" + l + "\",\"technical\":{\"motor\":\"" + l
            + "\"},\"classification\":{\"descripcion\":\"" + l + "\"},\"equipment\":{\"notas\":\"" + l + "\"}";
        const QByteArray unidad = unidadJson(QStringLiteral("veh-1"), extra);

        Banco b;
        b.banco.servidor.porDefecto([&](const PeticionGrabada &) { return RespuestaPrueba::json(pagina({unidad}, 1, 1)); });
        UbicacionUnidadesViewModel lista(b.repo);
        lista.recargar();
        QVERIFY(QTest::qWaitFor([&] { return !lista.unidades()->cargando() && lista.unidades()->cantidad() == 1; }, pruebas::kEspera));
        // The list holds the record itself in cut form, so its fields are measured directly
        // instead of through a display text.
        const VehiculoListado &fila = lista.unidades()->vehiculos().first();
        QCOMPARE(fila.id, QStringLiteral("veh-1"));
        QCOMPARE(fila.vin->size(), kLargoFila);
        QCOMPARE(fila.classification->descripcion->size(), kLargoFila);
        // The cut keeps the beginning of the text.
        QVERIFY(fila.vin->startsWith(QStringLiteral("VelocaraVelocara")));

        FichaCompletaViewModel ficha(decodificar(unidad), b.repo);
        // Not cut: a shortened value here would be written back when the edit form saves.
        QCOMPARE(ficha.vehiculo().vin, largo);
        // Finds a value by its label. If the row is missing it returns "-", whose length of 1 then
        // fails the size comparison.
        const auto valor = [&](const QString &titulo, const QString &etiqueta) {
            for (const QString &f : seccion(ficha, titulo))
                if (f.startsWith(etiqueta + QLatin1Char('=')))
                    return f.mid(etiqueta.size() + 1);
            return QStringLiteral("-");
        };
        QCOMPARE(valor(QStringLiteral("Identificación"), QStringLiteral("VIN")).size(), kLargoFila);
        QCOMPARE(valor(QStringLiteral("Especificaciones"), QStringLiteral("Motor")).size(), kLargoFila);
        // The description and the notes are blocks of text and get the larger limit, unlike the
        // one-line rows above.
        QCOMPARE(valor(QStringLiteral("Clasificación"), QStringLiteral("Descripción")).size(), kLargoDetalle);
        QCOMPARE(valor(QStringLiteral("Equipamiento"), QStringLiteral("Notas")).size(), kLargoDetalle);

        OrdenDeTaller orden;
        orden.id = QStringLiteral("o1");
        orden.folio = 7;
        orden.taller = largo;
        orden.estadoEtiqueta = largo;
        orden.queSeHace = largo;
        orden.diagnostico = largo;
        orden.trabajosRealizados = largo;
        // A long job next to a short one, so the check covers both the cut and a text that has to
        // pass untouched.
        orden.trabajos = {largo, QStringLiteral("Afinación")};
        CambioDeEstado cambio;
        cambio.etiqueta = largo;
        cambio.en = QDateTime(QDate(2026, 1, 5), QTime(12, 0), QTimeZone::utc());
        orden.historial = {cambio};
        const QVariantMap m = presentarOrden(orden);
        QCOMPARE(m.value("filas").toList().first().toMap().value("valor").toString().size(), kLargoFila);
        QCOMPARE(m.value("estado").toString().size(), kLargoFila);
        // These three are shown as blocks, so they use the detail limit and not the row limit.
        for (const char *bloque : {"queSeHace", "diagnostico", "trabajosRealizados"})
            QCOMPARE(m.value(bloque).toString().size(), kLargoDetalle);
        // The job is cut first and the bullet added afterwards, so the finished line is two
        // characters longer than the row limit.
        QCOMPARE(m.value("trabajos").toStringList(),
                 QStringList({QStringLiteral("• ") + textoAcotado(largo, kLargoFila), QStringLiteral("• Afinación")}));
        QCOMPARE(textos(m.value("historial").toList(), "etiqueta"), QStringList({textoAcotado(largo, kLargoFila)}));
    }

    // Mixes empty, missing, false and filled fields, because each of them is shown in its own way.
    void lasFilasDeLaFichaSiguenSusDatos()
    {
        Banco b;
        const QByteArray extra =
            R"(,"vin":"3VW1","pricing":{"precioLista":"350000.5","precioVenta":"$329,900"},)"
            R"("technical":{"kilometraje":45000,"motor":"","transmision":"","puertas":4},)"
            R"("classification":{"categoria":"","segmento":"","descripcion":"Único dueño"},)"
            R"("equipment":{"birloSeguridad":false,"birloSeguridadUbicacion":"Guantera","llantaRefaccion":true})";
        FichaCompletaViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"), extra)), b.repo);
        // The price arrives as text, 350000.5, and is written with thousands separators and two
        // decimals. The sale price is sent too, but the section holds only the list price.
        QCOMPARE(seccion(vm, "Precio"), QStringList({"Precio de lista=$350,000.50"}));
        // The two empty texts differ: an empty motor loses its row, while an empty transmission
        // keeps one with no value.
        QCOMPARE(seccion(vm, "Especificaciones"), QStringList({"Kilometraje=45000 km", "Transmisión=", "Puertas=4"}));
        QCOMPARE(seccion(vm, "Clasificación"), QStringList({"Carrocería=", "Descripción=Único dueño"}));
        // Each item has three states: false is No, true is Sí and a missing field is Sin revisar.
        // With something reviewed, the closing remark is gone.
        QCOMPARE(seccion(vm, "Equipamiento"),
                 QStringList({"Birlo de seguridad=No", "Llanta de refacción=Sí", "Kit de herramientas=Sin revisar"}));
    }

    // A unit with a usable tag is read again by its token, any other by its id. The token ../x is
    // not a valid one, so that row expects the id route.
    void despuesDeGuardarRecargaPorEtiquetaOPorId_data()
    {
        QTest::addColumn<QByteArray>("qr");
        QTest::addColumn<QString>("ruta");
        QTest::newRow("con etiqueta") << QByteArray(",\"qr\":{\"token\":\"tk-1\",\"url\":\"https://x.mx/u?t=tk-1\"}")
                                      << QStringLiteral("/v1/inventory/por-qr/tk-1");
        QTest::newRow("sin etiqueta") << QByteArray() << QStringLiteral("/v1/inventory/veh-1");
        QTest::newRow("token raro") << QByteArray(",\"qr\":{\"token\":\"../x\",\"url\":\"https://x.mx/u\"}")
                                    << QStringLiteral("/v1/inventory/veh-1");
    }
    void despuesDeGuardarRecargaPorEtiquetaOPorId()
    {
        QFETCH(QByteArray, qr);
        QFETCH(QString, ruta);
        Banco b;
        // Only the expected route is given the sold unit, so the new status can appear only if the
        // reload asked there.
        b.banco.servidor.cuando("GET", ruta,
                                RespuestaPrueba::json(unidadJson(QStringLiteral("veh-1"), R"(,"status":{"estado":"VENDIDO"})")));
        FichaCompletaViewModel vm(decodificar(unidadJson(QStringLiteral("veh-1"), qr)), b.repo);
        esperar(vm.recargar());
        // One request in total: the tag route and the id route are not both tried.
        QCOMPARE(b.banco.servidor.peticiones().size(), 1);
        QCOMPARE(b.banco.servidor.ultima().ruta, ruta);
        QCOMPARE(vm.vehiculo().status.estado, QStringLiteral("VENDIDO"));
    }

    void unaRecargaFallidaNoCambiaNada()
    {
        Banco b;
        b.banco.servidor.porDefecto([](const PeticionGrabada &) { return RespuestaPrueba::json("{}", 500); });
        const VehiculoListado antes = decodificar(unidadJson(QStringLiteral("veh-1")));
        FichaCompletaViewModel vm(antes, b.repo);
        esperar(vm.recargar());
        // Compares the whole record, so a failed reload may not leave even one field changed.
        QVERIFY(vm.vehiculo() == antes);
    }

    // ---- Workshop ----------------------------------------------------------------------

    void laSeccionDelTallerActual()
    {
        TallerInfo t;
        t.folio = 12345;
        t.tipo = QStringLiteral("GARANTIA");
        t.estado = QStringLiteral("LISTO");
        // A name that is present but empty, which is shown as it is. The reset further down
        // removes it, and only then does Sin nombre appear.
        t.nombre = QString();
        t.trabajos = {QStringLiteral("Balatas")};
        QVariantMap m = presentarSeccionTaller(t);
        // The folio is written without thousands separators, and the known type and state codes
        // turn into their own wording.
        QCOMPARE(textos(m.value("filas").toList(), "valor"), QStringList({"", "#12345 · Garantía", "Listo para entrega"}));
        QCOMPARE(m.value("trabajos").toStringList(), QStringList({"• Balatas"}));
        t.nombre.reset();
        // Not one of the worded states, so the code itself is shown with each word capitalised.
        t.estado = QStringLiteral("EN ESPERA");
        t.desde = QDateTime(QDate(2026, 1, 5), QTime(22, 30), QTimeZone::utc());
        m = presentarSeccionTaller(t);
        // The entry row appears now because a date was set; without one, as above, there are three
        // rows.
        QCOMPARE(textos(m.value("filas").toList(), "titulo"), QStringList({"Taller", "Orden", "Estado", "Entró"}));
        QCOMPARE(m.value("filas").toList()[0].toMap().value("valor").toString(), QStringLiteral("Sin nombre"));
        QCOMPARE(m.value("filas").toList()[2].toMap().value("valor").toString(), QStringLiteral("En Espera"));
        // The entry time is shown without its year.
        QVERIFY(!m.value("filas").toList()[3].toMap().value("valor").toString().contains(QLatin1String("2026")));
    }

    void elHistorialDelTaller()
    {
        Banco b;
        // The id contains a space, which has to be encoded in the path for this reply to match.
        const QString ruta = QStringLiteral("/v1/inventory/veh%201/taller");
        b.banco.servidor.cuando(
            "GET", ruta,
            RespuestaPrueba::json(R"({"ordenes":[{"id":"o1","folio":12345,"tipo":"SERVICIO","estado":"RECIBIDO","estadoEtiqueta":"Recibido",)"
                                  R"("queSeHace":"","diagnostico":"","trabajos":[],"entregadoEn":"2026-01-05T18:00:00Z",)"
                                  "\"historial\":[],\"fotos\":[{\"id\":\"f1\",\"categoria\":\"x\",\"grupo\":\"listo\",\"fecha\":\"2026-01-05T18:00:00Z\",\"url\":\"https://x.mx/1.jpg\"},"
                                  "{\"id\":\"f2\",\"categoria\":\"x\",\"grupo\":\"LLEGADA\",\"fecha\":\"2026-01-05T18:00:00Z\",\"url\":\"https://x.mx/2.jpg\"}]}]}"));
        auto *cliente = b.banco.cliente.get();
        // The callback keeps a bare pointer to the client, which stays valid because the fixture
        // was declared first and is destroyed last.
        TallerDelAutoViewModel vm(QStringLiteral("veh 1"), [cliente](QString id) { return obtenerTallerDeUnidad(*cliente, id); });
        QVERIFY(vm.muestraIndicador());
        esperar(vm.cargar());
        QVERIFY(!vm.cargando());
        QCOMPARE(b.banco.servidor.ultima().ruta, ruta);
        const QVariantMap orden = vm.ordenes().first().toMap();
        QCOMPARE(orden.value("encabezado").toString(), QStringLiteral("Orden #12345 · Servicio / mantenimiento"));
        // No entry date was sent, so only the workshop and the delivery have rows.
        QCOMPARE(textos(orden.value("filas").toList(), "titulo"), QStringList({"Taller", "Se entregó"}));
        QCOMPARE(orden.value("filas").toList()[0].toMap().value("valor").toString(), QStringLiteral("Sin nombre"));
        QCOMPARE(orden.value("colorEstado").value<QColor>(), colorDe(ColorNombrado::azul));
        // Photo groups are matched by their exact lower-case name: listo gets a section, and
        // LLEGADA in capitals does not.
        QCOMPARE(textos(orden.value("grupos").toList(), "titulo"), QStringList({"Fotos de listo"}));

        // A failed refresh keeps the orders under its message; the next good one clears it.
        b.banco.servidor.cuando("GET", ruta, RespuestaPrueba::json("{}", 503));
        esperar(vm.cargar());
        QCOMPARE(vm.error(), QStringLiteral("Error del servidor (503)."));
        QCOMPARE(vm.listaOrdenes().size(), 1);
        // The empty-list text depends on the orders still held, so a failed refresh must not bring
        // it up.
        QVERIFY(!vm.muestraVacio());
        b.banco.servidor.cuando("GET", ruta, RespuestaPrueba::json(R"({"ordenes":[]})"));
        esperar(vm.cargar());
        QVERIFY(!vm.hayError());
        QVERIFY(vm.muestraVacio());
        QVERIFY(!vm.muestraIndicador());
    }

    // The order of outcomes is the unusual one: the old load succeeds late, and the newer one has
    // already failed. The late success must not wipe the newer error.
    void unaRespuestaViejaDelTallerNoPisaLaNueva()
    {
        Banco b;
        int n = 0;
        // The first request gets an empty list with status 200 and is held; the ones after it get
        // a 500 at once.
        b.banco.servidor.porDefecto([&n](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(n == 0 ? R"({"ordenes":[]})" : "{}", n == 0 ? 200 : 500);
            r.retenida = n++ == 0;
            return r;
        });
        auto *cliente = b.banco.cliente.get();
        TallerDelAutoViewModel vm(QStringLiteral("veh-1"), [cliente](QString id) { return obtenerTallerDeUnidad(*cliente, id); });
        vm.pedirCarga();
        QVERIFY(QTest::qWaitFor([&] { return b.banco.servidor.retenidas() == 1; }, pruebas::kEspera));
        // Starts the second load while the first is still held, and ends with the error from the
        // 500.
        esperar(vm.cargar());
        QVERIFY(vm.hayError());
        b.banco.servidor.soltarRetenidas();
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        // Same check as before the release: the old reply has come in by now and changed nothing.
        QVERIFY(vm.hayError());
    }
};

VELOCARA_TEST_MAIN(TestUbicacionesYFicha)

} // namespace tst_ubicacionesyficha

#include "tst_ubicacionesyficha.moc"
