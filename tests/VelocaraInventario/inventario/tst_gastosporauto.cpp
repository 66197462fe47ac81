#include "ApoyoPruebas.h"
#include "inventario/GastosPorAutoViewModel.h"

#include <QApplication>
#include <QAbstractNetworkCache>
#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QUrlQuery>

namespace {
QByteArray vehiculo(const QString &id, const QByteArray &fotos = "[]")
{
    return QStringLiteral(R"({"id":"%1","ref":"R-%1","brand":{"nombre":"Nissan"},"model":{"nombre":"Versa"},
        "year":2022,"media":{"fotos":)").arg(id).toUtf8()
        + fotos + R"(},"status":{"estado":"DISPONIBLE"}})";
}

QByteArray pagina(int numero, int total, const QStringList &ids)
{
    QByteArray datos;
    for (const QString &id : ids)
        datos += (datos.isEmpty() ? "" : ",") + vehiculo(id);
    return "{\"data\":[" + datos + "],\"pagination\":{\"page\":" + QByteArray::number(numero)
        + ",\"pageSize\":25,\"total\":99,\"totalPages\":" + QByteArray::number(total) + "}}";
}

VehiculoListado conFotos(const QByteArray &fotos)
{
    return codec::decodificar<VehiculoListado>(vehiculo(QStringLiteral("v"), fotos));
}

struct Banco
{
    BancoDePruebas banco;
    GastosPorAutoViewModel vm{std::make_shared<InventoryRepositoryImpl>(banco.cliente.get())};

    QList<PeticionGrabada> listados() const
    {
        QList<PeticionGrabada> r;
        for (const auto &p : banco.servidor.peticiones())
            if (p.ruta == QLatin1String("/v1/inventory"))
                r << p;
        return r;
    }
};

QString valor(const PeticionGrabada &p, const char *clave)
{
    return QUrlQuery(p.query).queryItemValue(QString::fromLatin1(clave), QUrl::FullyDecoded);
}
} // namespace

class TestGastosPorAuto : public QObject
{
    Q_OBJECT
private slots:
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
        QCOMPARE(urlMiniaturaDe(conFotos(fotos)), url);
    }

    void paginaAlMostrarLaUltimaFila()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            const int n = valor(p, "page").toInt();
            RespuestaPrueba r = RespuestaPrueba::json(
                pagina(n, 2, {QStringLiteral("p%1a").arg(n), QStringLiteral("p%1b").arg(n)}));
            r.demoraMs = n == 2 ? 100 : 0;
            return r;
        });
        b.vm.pedirSiVacio();
        QTRY_COMPARE(b.vm.cantidad(), 2);
        QCOMPARE(valor(b.listados()[0], "page"), QStringLiteral("1"));
        QVERIFY(!valor(b.listados()[0], "sort").isEmpty());
        QVERIFY(!QUrlQuery(b.listados()[0].query).hasQueryItem(QStringLiteral("search")));

        b.vm.filaMostrada(QStringLiteral("p1a")); // not the last row
        QCOMPARE(b.listados().size(), 1);
        b.vm.filaMostrada(QStringLiteral("p1b"));
        QVERIFY(b.vm.cargandoMas());
        b.vm.filaMostrada(QStringLiteral("p1b")); // already loading: no second request
        QTRY_COMPARE(b.vm.cantidad(), 4);
        QCOMPARE(b.listados().size(), 2);
        QCOMPARE(valor(b.listados()[1], "page"), QStringLiteral("2"));
        QVERIFY(!b.vm.cargandoMas());
        QVERIFY(!b.vm.hayMasPaginas());
        b.vm.filaMostrada(QStringLiteral("p2b"));
        QTest::qWait(50);
        QCOMPARE(b.listados().size(), 2);

        b.vm.pedirSiVacio(); // rows are there: nothing reloads
        QTest::qWait(50);
        QCOMPARE(b.listados().size(), 2);
    }

    void laBusquedaEsperaAlUltimoTecleo()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"),
                                RespuestaPrueba::json(pagina(1, 1, {QStringLiteral("x")})));
        QElapsedTimer reloj;
        reloj.start();
        for (const char *texto : {"v", "ve", "ver"}) {
            b.vm.setBusqueda(QString::fromLatin1(texto));
            QTest::qWait(100);
        }
        QTRY_COMPARE(b.listados().size(), 1);
        QVERIFY(reloj.elapsed() >= 200 + GastosPorAutoViewModel::kEsperaBusquedaMs);
        QCOMPARE(valor(b.listados()[0], "search"), QStringLiteral("ver"));
        QTest::qWait(GastosPorAutoViewModel::kEsperaBusquedaMs + 100);
        QCOMPARE(b.listados().size(), 1);
    }

    void unaBusquedaViejaNoPisaLaNueva()
    {
        Banco b;
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), [](const PeticionGrabada &p) {
            const bool vieja = valor(p, "search") == QLatin1String("vieja");
            RespuestaPrueba r = RespuestaPrueba::json(pagina(1, 3, {vieja ? QStringLiteral("v1") : QStringLiteral("n1")}));
            r.demoraMs = vieja ? 400 : 0;
            return r;
        });
        b.vm.setBusqueda(QStringLiteral("vieja"));
        QTRY_COMPARE(b.listados().size(), 1);
        b.vm.setBusqueda(QStringLiteral("nueva"));
        QTRY_COMPARE(b.vm.cantidad(), 1);
        QTRY_VERIFY(!b.vm.cargando());
        QTest::qWait(500);
        QCOMPARE(b.vm.filas()->vehiculos().front().id, QStringLiteral("n1"));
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
        b.banco.servidor.cuando("GET", QStringLiteral("/v1/inventory"), RespuestaPrueba::json("{}", 500));
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.cantidad(), 1);
        QCOMPARE(b.vm.error(), QStringLiteral("Error del servidor (500)."));
        QVERIFY(!b.vm.cargando());
    }
};

VELOCARA_TEST_MAIN(TestGastosPorAuto)
#include "tst_gastosporauto.moc"
