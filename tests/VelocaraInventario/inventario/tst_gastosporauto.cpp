/*
 * Drives the view model that lists inventory vehicles page by page against a local test server,
 * and checks both the rows it shows and the requests it sends. Each test builds a Banco, sets the
 * server's answer for the inventory path before anything loads, and then acts through the view
 * model or its row model. An answer marked retenida stays on the server until soltarRetenidas lets
 * it go, which is how a test looks at the state while a request is still on its way.
 */
#include "ApoyoPruebas.h"
#include "inventario/GastosPorAutoViewModel.h"

#include <QAbstractItemModelTester>
#include <QAbstractNetworkCache>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QSignalSpy>
#include <QUrlQuery>

namespace tst_gastosporauto {

namespace {
// JSON for one available vehicle. The id fills both places marked %1, and fotos is joined in
// afterwards as it stands, so it has to be a valid JSON array.
QByteArray vehiculo(const QString &id, const QByteArray &fotos = "[]")
{
    return QStringLiteral(R"({"id":"%1","ref":"R-%1","brand":{"nombre":"Nissan"},"model":{"nombre":"Versa"},
        "year":2022,"media":{"fotos":)").arg(id).toUtf8()
        + fotos + R"(},"status":{"estado":"DISPONIBLE"}})";
}

// One page of the listing, where total is the number of pages. The count of 99 vehicles is fixed
// and does not agree with the rows, so a test that stops at the last page shows that the page
// numbers decide.
QByteArray pagina(int numero, int total, const QStringList &ids)
{
    QByteArray datos;
    for (const QString &id : ids)
        datos += (datos.isEmpty() ? "" : ",") + vehiculo(id);
    return "{\"data\":[" + datos + "],\"pagination\":{\"page\":" + QByteArray::number(numero)
        + ",\"pageSize\":25,\"total\":99,\"totalPages\":" + QByteArray::number(total) + "}}";
}

// The order of the members matters: the view model uses the client in banco, and the tester
// watches the view model's rows, so each has to be destroyed before the one above it. The tester
// checks the row model as it changes and reports a broken model rule as a test failure.
struct Banco
{
    BancoDePruebas banco;
    GastosPorAutoViewModel vm{std::make_shared<InventoryRepositoryImpl>(banco.cliente.get())};
    QAbstractItemModelTester probador{vm.filas(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    // Leaves out requests to other paths, so the counts in the tests speak of the listing alone.
    QList<PeticionGrabada> listados() const
    {
        QList<PeticionGrabada> r;
        for (const auto &p : banco.servidor.peticiones())
            if (p.ruta == QLatin1String("/v1/inventory"))
                r << p;
        return r;
    }
};

// A missing key and an empty value both give an empty string. Where the difference matters,
// hasQueryItem has to be used.
QString valor(const PeticionGrabada &p, const char *clave)
{
    return QUrlQuery(p.query).queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
}
} // namespace

class TestGastosPorAuto : public QObject
{
    Q_OBJECT
private slots:
    // Two choices in turn: the photo marked esPrincipal or else the first one, and then that
    // photo's thumbnail or else its full image. No photos give an empty address.
    void miniaturaDeUnaFila_data()
    {
        QTest::addColumn<QByteArray>("fotos");
        QTest::addColumn<QString>("url");
        QTest::newRow("sin fotos") << QByteArray("[]") << "";
        QTest::newRow("la principal") << QByteArray(R"([{"id":"1","orden":1,"url":"u1","thumbnailUrl":"t1","esPrincipal":false},
            {"id":"2","orden":2,"url":"u2","thumbnailUrl":"t2","esPrincipal":true}])") << "t2";
        QTest::newRow("sin principal, la primera") << QByteArray(R"([{"id":"1","orden":1,"url":"u1","thumbnailUrl":"t1","esPrincipal":false},
            {"id":"2","orden":2,"url":"u2","esPrincipal":false}])") << "t1";
        QTest::newRow("sin miniatura, la imagen") << QByteArray(R"([{"id":"1","orden":1,"url":"u1","esPrincipal":false}])") << "u1";
    }
    void miniaturaDeUnaFila()
    {
        QFETCH(QByteArray, fotos);
        QFETCH(QString, url);
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                                RespuestaPrueba::json("{\"data\":[" + vehiculo(QStringLiteral("v"), fotos)
                                                      + "],\"pagination\":{\"page\":1,\"pageSize\":25,\"total\":1,"
                                                        "\"totalPages\":1}}"));
        QVERIFY(esperar(b.vm.cargar()));
        ModeloVehiculos *m = b.vm.filas();
        // Roles are looked up by name, so the test does not depend on their numbers. key()
        // searches the hash by value and returns the role.
        QCOMPARE(m->data(m->index(0), m->roleNames().key("miniatura")).toString(), url);
        QCOMPARE(m->data(m->index(0), m->roleNames().key("titulo")).toString(), QStringLiteral("Nissan Versa 2022"));
        QCOMPARE(m->data(m->index(0), m->roleNames().key("referencia")).toString(), QStringLiteral("R-v"));
    }

    // The next page is asked when the view reaches the last row, once while
    // it is on its way, and never past the last page.
    void laPaginaSiguienteSoloUnaVezYHastaLaUltima()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            const int n = valor(p, "page").toInt();
            RespuestaPrueba r = RespuestaPrueba::json(
                pagina(n, 2, {QStringLiteral("p%1a").arg(n), QStringLiteral("p%1b").arg(n)}));
            // Only page 2 is held back: page 1 arrives by itself, and the state during the second
            // load can be looked at for as long as needed.
            r.retenida = n == 2;
            return r;
        });
        b.vm.alAparecer();
        QTRY_COMPARE(b.vm.cantidad(), 2);
        QCOMPARE(valor(b.listados()[0], "page"), QStringLiteral("1"));
        QVERIFY(!valor(b.listados()[0], "sort").isEmpty());
        QVERIFY(!QUrlQuery(b.listados()[0].query).hasQueryItem(QStringLiteral("search")));

        ModeloVehiculos *m = b.vm.filas();
        QVERIFY(m->canFetchMore({}));
        m->fetchMore({});
        QVERIFY(b.vm.cargandoMas());
        QVERIFY(!m->canFetchMore({}));
        m->fetchMore({}); // already on its way: no second request
        // Waits until the request has reached the server. Released earlier, there would be nothing
        // to let go, and the count below could miss a request still under way.
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        QCOMPARE(b.listados().size(), 2);
        b.banco.servidor.soltarRetenidas();
        QTRY_COMPARE(b.vm.cantidad(), 4);
        QCOMPARE(valor(b.listados()[1], "page"), QStringLiteral("2"));
        QVERIFY(!b.vm.cargandoMas());
        // The last page is in.
        QVERIFY(!m->canFetchMore({}));
        // Called although canFetchMore said no, to show that fetchMore itself also stops at the
        // last page.
        m->fetchMore({});
        QVERIFY(!b.vm.cargandoMas());
        QCOMPARE(b.listados().size(), 2);
    }

    // Shown again (back from a vehicle's expenses): the list already there
    // stays as it was, pages and all; an empty one loads.
    void mostrarDeNuevoNoRecarga()
    {
        Banco b;
        int veces = 0;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [&veces](const PeticionGrabada &) {
            ++veces;
            // Every answer carries a new id, so a second load would show as v2 in the row.
            RespuestaPrueba r = RespuestaPrueba::json(pagina(1, 1, {QStringLiteral("v%1").arg(veces)}));
            // Keeps the answer out of the client's disk cache. A reload served from there would
            // not reach the server and would go uncounted.
            r.conHeader("Cache-Control", "no-store");
            return r;
        });
        b.vm.alAparecer();
        QTRY_COMPARE(b.vm.cantidad(), 1);
        // The first load has to be over before the list is shown again; otherwise a load still
        // running could be what prevents the second one.
        QTRY_VERIFY(!b.vm.cargando());
        b.vm.alAparecer();
        QVERIFY(!b.vm.cargando());
        QCOMPARE(b.listados().size(), 1);
        QCOMPARE(b.vm.filas()->vehiculos().constFirst().id, QStringLiteral("v1"));
    }

    void laBusquedaEsperaAlUltimoTecleo()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                                RespuestaPrueba::json(pagina(1, 1, {QStringLiteral("x")})));
        // The three texts are set without going back to the event loop, so the pause cannot end
        // between them and nothing has been sent when the next lines look.
        for (const char *texto : {"v", "ve", "ver"})
            b.vm.setBusqueda(QString::fromLatin1(texto));
        QVERIFY(b.vm.filas()->busquedaEnPausa());
        QVERIFY(b.listados().isEmpty());
        QTRY_COMPARE(b.listados().size(), 1);
        QCOMPARE(valor(b.listados()[0], "search"), QStringLiteral("ver"));
        QVERIFY(!b.vm.filas()->busquedaEnPausa());
    }

    void unaBusquedaViejaNoPisaLaNueva()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            const bool vieja = valor(p, "search") == QLatin1String("vieja");
            RespuestaPrueba r = RespuestaPrueba::json(pagina(1, 3, {vieja ? QStringLiteral("v1") : QStringLiteral("n1")}));
            r.retenida = vieja;
            return r;
        });
        b.vm.filas()->setBusqueda(QStringLiteral("vieja"));
        // The task is kept and not waited for, because its answer is held back and waiting here
        // would not end. cargar sends the request at once, without the typing pause.
        QCoro::Task<bool> vieja = b.vm.cargar();
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        b.vm.setBusqueda(QStringLiteral("nueva")); // typed: page 1 after the pause
        QTRY_COMPARE(b.listados().size(), 2);
        // The old request is still held at this point, so the loading flag has to follow the
        // newest load and not the number of open requests.
        QTRY_VERIFY(!b.vm.cargando());
        QCOMPARE(b.vm.filas()->vehiculos().constFirst().id, QStringLiteral("n1"));
        // The old search's reply leaves the server only now, and is dropped.
        QSignalSpy enviada(&b.banco.servidor, &ServidorPrueba::respuestaEnviada);
        QCOMPARE(b.banco.servidor.soltarRetenidas(), 1);
        QCOMPARE(enviada.size(), 1);
        // Waiting for the old task makes sure its answer has been dealt with before the rows are
        // checked again. It ends with false because its result was not used.
        QVERIFY(!esperar(std::move(vieja)));
        QCOMPARE(b.vm.cantidad(), 1);
        QCOMPARE(b.vm.filas()->vehiculos().constFirst().id, QStringLiteral("n1"));
        QVERIFY(!b.vm.cargando());
    }

    void unaFallaConservaLasFilas()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                                RespuestaPrueba::json(pagina(1, 1, {QStringLiteral("x")})));
        esperar(b.vm.cargar());
        // The client's disk cache answers a server error on a URL it already
        // holds with the stored reply; start this second reply from an empty cache.
        b.banco.cliente->manager()->cache()->clear();
        // Takes the place of the answer set above for the same path, so the second load fails
        // while the row from the first is still there.
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), RespuestaPrueba::json("{}", 500));
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.cantidad(), 1);
        QCOMPARE(b.vm.error(), QStringLiteral("Error del servidor (500)."));
        QVERIFY(b.vm.hayError());
        QVERIFY(!b.vm.cargando());
    }
};

VELOCARA_TEST_MAIN(TestGastosPorAuto)

} // namespace tst_gastosporauto

#include "tst_gastosporauto.moc"
