#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "inventario/GastosVehiculoViewModel.h"
#include "TextoAcotado.h"

#include <QAbstractNetworkCache>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTimeZone>

namespace tst_gastosvehiculo {

namespace {
const QByteArray kLista = R"({"total":"ignored"})";

QByteArray gasto(const char *id, const char *monto, const char *extra = "")
{
    return QByteArray(R"({"id":")") + id + R"(","vehiculoId":"veh-1","concepto":"Lavado","categoria":"DETALLADO",)"
        + R"("monto":")" + monto + R"(","fecha":"2026-03-05T18:00:00Z","createdAt":"2026-03-05T18:05:00Z")" + extra
        + "}";
}

QByteArray lista(const QByteArray &total, const QList<QByteArray> &gastos)
{
    QByteArray items;
    for (const QByteArray &g : gastos)
        items += (items.isEmpty() ? "" : ",") + g;
    return R"({"total":)" + total + R"(,"items":[)" + items + "]}";
}

const QString kRuta = QStringLiteral("/v1/inventory/veh-1/gastos");

struct Banco
{
    BancoDePruebas banco;
    std::shared_ptr<GastosRepositoryImpl> repo = std::make_shared<GastosRepositoryImpl>(banco.cliente.get());
    GastosVehiculoViewModel vm{QStringLiteral("veh-1"), repo};
};

QJsonObject cuerpo(const PeticionGrabada &p)
{
    return QJsonDocument::fromJson(p.cuerpo).object();
}
} // namespace

class TestGastosVehiculo : public QObject
{
    Q_OBJECT
private slots:
    void cargaLaListaConSuTotal()
    {
        Banco b;
        QVERIFY(b.vm.cargando()); // the first load shows the spinner at once
        b.banco.servidor.cuando(
            "GET", kRuta,
            RespuestaPrueba::json(lista("12850.5", {gasto("g1", "8500", R"(,"registradoPor":"","notas":"")"),
                                                    gasto("g2", "abc", R"(,"categoria":"TRAMITES")"),
                                                    gasto("g3", "2350.50", R"(,"notas":"Con cera")")})));
        esperar(b.vm.cargar());
        QVERIFY(!b.vm.cargando());
        QVERIFY(b.vm.hayDatos());
        QCOMPARE(b.vm.total(), QStringLiteral("$12,850.50"));
        const QVariantList filas = b.vm.gastos();
        QCOMPARE(filas.size(), 3);
        const QVariantMap uno = filas[0].toMap();
        QCOMPARE(uno.value("id").toString(), QStringLiteral("g1"));
        QCOMPARE(uno.value("monto").toString(), QStringLiteral("$8,500.00"));
        QCOMPARE(uno.value("categoria").toString(), QStringLiteral("Detallado"));
        QCOMPARE(uno.value("fecha").toString(), QStringLiteral("5 mar 2026"));
        QVERIFY(uno.value("hayRegistro").toBool()); // present even when empty
        const QVariantMap dos = filas[1].toMap();
        QCOMPARE(dos.value("monto").toString(), QStringLiteral("$0.00")); // not a number
        QCOMPARE(dos.value("categoria").toString(), QStringLiteral("Otro"));
        QVERIFY(!dos.value("hayRegistro").toBool());
        QCOMPARE(filas[2].toMap().value("notas").toString(), QStringLiteral("Con cera"));
    }

    // A row gets what it can show of the server's texts; the id it deletes
    // by stays whole.
    void losTextosDeUnaFilaSeCortan()
    {
        Banco b;
        const QByteArray largo(100 * 1024, 'a');
        const QByteArray id = "g-" + QByteArray(400, '7');
        const QByteArray comillas("\"");
        QByteArray g = gasto(id.constData(), "1",
                             ",\"registradoPor\":" + comillas + largo + comillas + ",\"notas\":" + comillas + largo + comillas);
        g.replace("\"concepto\":\"Lavado\"", "\"concepto\":" + comillas + largo + comillas);
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json(lista("1", {g})));
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.gastos().size(), 1);
        const QVariantMap fila = b.vm.gastos().first().toMap();
        QCOMPARE(fila.value("id").toByteArray(), id);
        for (const char *campo : {"concepto", "registradoPor"}) {
            const QString texto = fila.value(campo).toString();
            QCOMPARE(texto.size(), kLargoFila);
            QVERIFY2(texto.startsWith(QStringLiteral("aaaa")) && texto.endsWith(QChar(0x2026)), campo);
        }
        QCOMPARE(fila.value("notas").toString().size(), 2 * kLargoFila);

        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/") + QString::fromLatin1(id),
                                RespuestaPrueba::json("", 204));
        esperar(b.vm.eliminar({fila.value("id").toString()}));
        QCOMPARE(b.banco.servidor.cuantas("DELETE", QStringLiteral("/v1/gastos/") + QString::fromLatin1(id)), 1);
    }

    void unaCargaFallidaConservaLaLista()
    {
        Banco b;
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json(lista("0", {})));
        esperar(b.vm.cargar());
        QVERIFY(b.vm.hayDatos());
        QVERIFY(b.vm.gastos().isEmpty());

        // The client's disk cache answers a server error on a URL it already
        // holds with the stored reply; start this second reply from an empty cache.
        b.banco.cliente->manager()->cache()->clear();
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json("{}", 500));
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.error(), QStringLiteral("Error del servidor (500)."));
        QVERIFY(b.vm.hayDatos());
        QVERIFY(!b.vm.cargando());

        b.banco.cliente->manager()->cache()->clear();
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json("[]"));
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.error(), QStringLiteral("No se pudo interpretar la respuesta del servidor."));
    }

    void laCargaMasNuevaGana()
    {
        Banco b;
        int n = 0;
        // The first load's reply is held until the second one is shown.
        b.banco.servidor.cuando("GET", kRuta, [&n](const PeticionGrabada &) {
            RespuestaPrueba r = RespuestaPrueba::json(lista(++n == 1 ? "1" : "2", {}));
            r.retenida = n == 1;
            return r;
        });
        b.vm.pedirCarga();
        QTRY_COMPARE(b.banco.servidor.retenidas(), 1);
        esperar(b.vm.cargar());
        QCOMPARE(b.vm.total(), QStringLiteral("$2.00"));
        QCOMPARE(b.banco.servidor.soltarRetenidas(), 1);
        // The older reply arrived and was read.
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QCOMPARE(b.vm.total(), QStringLiteral("$2.00"));
        QVERIFY(!b.vm.cargando());
    }

    void eliminaPorIdentificadorYRecarga()
    {
        Banco b;
        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/g1"), RespuestaPrueba::json("{}"));
        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/g2"),
                                RespuestaPrueba::json(R"({"message":"Gasto cerrado"})", 409));
        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/g3"), RespuestaPrueba::json("{}"));
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json("{}", 500));
        esperar(b.vm.eliminar({"g1", "g2", "g3"}));
        QStringList orden;
        for (const auto &p : b.banco.servidor.peticiones())
            orden << QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta;
        QCOMPARE(orden, (QStringList{"DELETE /v1/gastos/g1", "DELETE /v1/gastos/g2", "DELETE /v1/gastos/g3",
                                     "GET " + kRuta}));
        // The refusal is what the user must read, not the reload's failure.
        const QString rechazo = b.vm.error();
        QVERIFY2(rechazo != QStringLiteral("Error del servidor (500).") && !rechazo.isEmpty(), qPrintable(rechazo));

        // The refused expense comes back with a reload that succeeds, and the
        // refusal stays on show beside it.
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json(lista("350", {gasto("g2", "350")})));
        esperar(b.vm.eliminar({"g2"}));
        QVERIFY(b.vm.hayDatos());
        QCOMPARE(b.vm.gastos().size(), 1);
        QCOMPARE(b.vm.error(), rechazo);

        // A deletion that goes through, then a reload that succeeds, clear it.
        b.banco.servidor.cuando("DELETE", QStringLiteral("/v1/gastos/g2"), RespuestaPrueba::json("{}"));
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json(lista("0", {})));
        esperar(b.vm.eliminar({"g2"}));
        QVERIFY(!b.vm.hayError());
        QVERIFY(b.vm.gastos().isEmpty());
    }

    void cuandoSePuedeGuardar_data()
    {
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("monto");
        QTest::addColumn<bool>("puede");
        QTest::addColumn<bool>("aviso");
        QTest::newRow("monto con comas") << "Balatas" << "1,500.50" << true << false;
        QTest::newRow("coma como decimal") << "Balatas" << "12,5" << true << false;
        QTest::newRow("espacio antes") << "Balatas" << " 12" << false << true;
        QTest::newRow("espacio después") << "Balatas" << "12 " << false << true;
        QTest::newRow("inf") << "Balatas" << "inf" << false << true;
        QTest::newRow("nan") << "Balatas" << "nan" << false << true;
        QTest::newRow("sin monto") << "Balatas" << "" << false << false;
        QTest::newRow("concepto de espacios") << " \t " << "100" << false << false;
        QTest::newRow("concepto de saltos de línea") << "\n\n" << "100" << true << false;
    }
    void cuandoSePuedeGuardar()
    {
        QFETCH(QString, concepto);
        QFETCH(QString, monto);
        QFETCH(bool, puede);
        QFETCH(bool, aviso);
        Banco b;
        AgregarGastoViewModel vm(QStringLiteral("veh-1"), b.repo);
        vm.setConcepto(concepto);
        vm.setMonto(monto);
        QCOMPARE(vm.puedeGuardar(), puede);
        QCOMPARE(!vm.avisoMonto().isEmpty(), aviso);
    }

    void elGastoNuevoSeEnviaAsi_data()
    {
        QTest::addColumn<QString>("concepto");
        QTest::addColumn<QString>("monto");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<int>("categoria");
        QTest::addColumn<QByteArray>("esperado");
        QTest::newRow("otro por omisión, sin notas")
            << " Balatas\n" << "1,500.50" << "   " << -1
            << QByteArray(R"({"concepto":"Balatas","categoria":"OTRO","monto":1500.5,"fecha":"2026-03-05"})");
        QTest::newRow("coma como decimal se quita")
            << "Lavado" << "12,5" << " Con cera \n" << 0
            << QByteArray(
                   R"({"concepto":"Lavado","categoria":"TALLER","monto":125,"fecha":"2026-03-05","notas":"Con cera"})");
        QTest::newRow("concepto de saltos de línea")
            << "\n" << "1e3" << "" << 3
            << QByteArray(R"({"concepto":"","categoria":"GASOLINA","monto":1000,"fecha":"2026-03-05"})");
    }
    void elGastoNuevoSeEnviaAsi()
    {
        QFETCH(QString, concepto);
        QFETCH(QString, monto);
        QFETCH(QString, notas);
        QFETCH(int, categoria);
        QFETCH(QByteArray, esperado);
        Banco b;
        b.banco.servidor.cuando("POST", kRuta, RespuestaPrueba::json(gasto("g9", "1500.50"), 201));
        // 05:30 UTC on 6 March is still 5 March in Chihuahua.
        AgregarGastoViewModel vm(QStringLiteral("veh-1"), b.repo, QDateTime(QDate(2026, 3, 6), QTime(5, 30), Qt::UTC));
        QCOMPARE(vm.textoFecha(), QStringLiteral("5 mar 2026"));
        vm.setConcepto(concepto);
        vm.setMonto(monto);
        vm.setNotas(notas);
        if (categoria >= 0)
            vm.setCategoria(categoria);
        QList<QByteArray> orden;
        connect(&vm, &AgregarGastoViewModel::guardado, this, [&orden] { orden << "guardado"; });
        connect(&vm, &AgregarGastoViewModel::cerrar, this, [&orden] { orden << "cerrar"; });
        QVERIFY(esperar(vm.guardar()));
        QCOMPARE(orden, (QList<QByteArray>{"guardado", "cerrar"}));
        QVERIFY(!vm.guardando());
        const PeticionGrabada p = b.banco.servidor.ultima();
        QCOMPARE(p.metodo, QByteArray("POST"));
        QCOMPARE(cuerpo(p), QJsonDocument::fromJson(esperado).object());
    }

    void elDiaElegidoEsElQueSeEnvia()
    {
        Banco b;
        b.banco.servidor.cuando("POST", kRuta, RespuestaPrueba::json(gasto("g9", "10"), 201));
        AgregarGastoViewModel vm(QStringLiteral("veh-1"), b.repo);
        vm.setConcepto(QStringLiteral("Gasolina"));
        vm.setMonto(QStringLiteral("10"));
        vm.ponerFecha(2025, 12, 31);
        vm.ponerFecha(2025, 2, 30); // no such day: ignored
        QCOMPARE(vm.textoFecha(), QStringLiteral("31 dic 2025"));
        QVERIFY(esperar(vm.guardar()));
        QCOMPARE(cuerpo(b.banco.servidor.ultima()).value("fecha").toString(), QStringLiteral("2025-12-31"));
    }

    void unGuardadoFallidoConservaElFormulario()
    {
        Banco b;
        b.banco.servidor.cuando("POST", kRuta, RespuestaPrueba::json(R"({"message":"Monto fuera de rango"})", 400));
        AgregarGastoViewModel vm(QStringLiteral("veh-1"), b.repo);
        vm.setConcepto(QStringLiteral("Pintura"));
        vm.setMonto(QStringLiteral("900"));
        QSignalSpy cerrar(&vm, &AgregarGastoViewModel::cerrar);
        QVERIFY(!esperar(vm.guardar()));
        QCOMPARE(vm.error(), QStringLiteral("Monto fuera de rango"));
        QCOMPARE(vm.concepto(), QStringLiteral("Pintura"));
        QVERIFY(vm.puedeGuardar());
        QCOMPARE(cerrar.size(), 0);

        b.banco.servidor.cuando("POST", kRuta, RespuestaPrueba::json("{}", 502));
        vm.guardarGasto();
        QTRY_COMPARE(vm.error(), QStringLiteral("Error del servidor (502)."));

        vm.setMonto(QStringLiteral("9 00"));
        const int antes = b.banco.servidor.peticiones().size();
        QVERIFY(!esperar(vm.guardar())); // nothing readable: nothing sent, no new message
        QCOMPARE(b.banco.servidor.peticiones().size(), antes);
        QCOMPARE(vm.error(), QStringLiteral("Error del servidor (502)."));
    }

    void unGastoGuardadoRecargaLaLista()
    {
        Banco b;
        b.banco.servidor.cuando("POST", kRuta, RespuestaPrueba::json(gasto("g9", "10"), 201));
        b.banco.servidor.cuando("GET", kRuta, RespuestaPrueba::json(lista("10", {gasto("g9", "10")})));
        AgregarGastoViewModel *nuevo = b.vm.nuevoGasto();
        nuevo->setConcepto(QStringLiteral("Gasolina"));
        nuevo->setMonto(QStringLiteral("10"));
        nuevo->guardarGasto();
        QTRY_COMPARE(b.vm.gastos().size(), 1);
        delete nuevo;
    }
};

VELOCARA_TEST_MAIN(TestGastosVehiculo)

} // namespace tst_gastosvehiculo

#include "tst_gastosvehiculo.moc"
