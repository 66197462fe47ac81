#include "ApoyoPruebas.h"
#include "alta/LoteCargaViewModel.h"
#include "VehiclesRepository.h"

#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonObject>

namespace tst_lotecarga {

namespace {
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

CrearVehiculoRequest cuerpo(const char *marca)
{
    CrearVehiculoRequest r;
    r.brandIds = {QString::fromUtf8(marca)};
    r.modelIds = {u("mod")};
    r.yearIds = {u("anio")};
    return r;
}

QImage foto()
{
    QImage f(64, 48, QImage::Format_RGB32);
    f.fill(Qt::blue);
    return f;
}

using Caso = VehiculoEnCola::EstadoCarga::Caso;

struct Banco
{
    BancoDePruebas b;
    LoteCargaViewModel lote{std::make_shared<VehiclesRepositoryImpl>(b.cliente.get())};
    QList<QPair<QString, QString>> avisos;
    int creados = 0;

    Banco()
    {
        lote.setNotificador([this](const QString &t, const QString &c) { avisos.append({t, c}); });
        // Each creation answers a new vehicle; the brand "falla" is refused.
        b.servidor.cuando("POST", QStringLiteral("/api/vehicles"), [this](const PeticionGrabada &p) {
            const QString marca = p.json().toObject().value(u("brandIds")).toArray().at(0).toString();
            if (marca == u("falla"))
                return RespuestaPrueba::json(R"({"message":"Marca inválida"})", 400);
            ++creados;
            const QByteArray id = "veh-" + QByteArray::number(creados);
            return RespuestaPrueba::json(R"({"id":")" + id + R"(","ref":"R-)" + QByteArray::number(creados)
                                             + R"(","qr":{"token":"t","url":"https://velocara.mx/u/t"}})",
                                         201);
        });
        b.servidor.cuandoPatron("POST", QStringLiteral("/v1/inventory/*/fotos"),
                                [](const PeticionGrabada &) { return RespuestaPrueba::json(R"({"id":"lote-1"})", 201); });
    }
};
} // namespace

class TestLoteCarga : public QObject
{
    Q_OBJECT
private slots:
    void colaVacia()
    {
        Banco k;
        esperar(k.lote.subirTodo());
        QVERIFY(!k.lote.subiendoTodo());
        QVERIFY(k.avisos.isEmpty());
        QCOMPARE(k.b.servidor.peticiones().size(), 0);
        QCOMPARE(k.lote.textoBotonSubir(), u("Subir 0 vehículos"));
    }

    void corridaConFallas()
    {
        Banco k;
        const QUuid a = k.lote.agregar(u("Nissan Versa 2019"), cuerpo("ok"), {foto(), foto()});
        const QUuid b = k.lote.agregar(u("Falla"), cuerpo("falla"), {});
        const QUuid c = k.lote.agregar(u("Kia Rio 2020"), cuerpo("ok"), {});
        QCOMPARE(k.lote.porSubir(), 3);
        QCOMPARE(k.lote.textoBotonSubir(), u("Subir 3 vehículos"));
        esperar(k.lote.subirTodo());
        QCOMPARE(k.lote.entrada(a)->estado, VehiculoEnCola::EstadoCarga::exito(u("R-1"), k.lote.entrada(a)->creado->qr));
        QCOMPARE(k.lote.entrada(b)->estado, VehiculoEnCola::EstadoCarga::error(u("Marca inválida")));
        QCOMPARE(k.lote.entrada(c)->estado.caso, Caso::Exito);
        QCOMPARE(k.lote.porSubir(), 1);
        QCOMPARE(k.lote.textoBotonSubir(), u("Subir 1 vehículo"));
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/v1/inventory/veh-1/fotos")), 1);
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/v1/inventory/veh-2/fotos")), 0);
        QCOMPARE(k.avisos.size(), 1);
        QCOMPARE(k.avisos.at(0).first, u("Cola de carga terminada"));
        QCOMPARE(k.avisos.at(0).second, u("Se subieron 2 de 3 — revisá los que fallaron."));

        // Fixing the failed one makes it pending; the next run only attempts it.
        k.lote.actualizar(b, cuerpo("ok"), {});
        QCOMPARE(k.lote.entrada(b)->estado.caso, Caso::Pendiente);
        k.lote.actualizar(a, cuerpo("otra"), {});
        QCOMPARE(k.lote.entrada(a)->datos, cuerpo("ok"));
        esperar(k.lote.subirTodo());
        QCOMPARE(k.avisos.at(1).second, u("Se subieron los 1 vehículo."));
        QCOMPARE(k.lote.porSubir(), 0);
        QCOMPARE(k.lote.entrada(b)->resumen, u("Falla"));
    }

    // Each vehicle's upload is heard by the window: while it runs it is on
    // its way. A queue without any screen (the queue on its own) is the one
    // that says its failures, in its rows: the window tells nothing. Who
    // tells them with the queue's screen on show or left is read from the
    // window (tst_ventanaeditarencola).
    void lasFallasLleganALaVentana()
    {
        Banco k;
        EnviosEnCamino envios;
        k.lote.ponerEnvios(&envios);
        k.lote.agregar(u("Nissan Versa 2019"), cuerpo("ok"), {foto()});
        k.lote.agregar(u("Mazda 3 2016"), cuerpo("falla"), {});
        QStringList enCamino;
        connect(&envios, &EnviosEnCamino::enCaminoChanged, this, [&] {
            if (envios.enCamino())
                enCamino.append(envios.textoEnCamino());
        });
        esperar(k.lote.subirTodo());
        QCOMPARE(enCamino.size(), 2);
        QVERIFY2(enCamino.at(0).startsWith(u("Se está enviando la carga de Nissan Versa 2019")), qPrintable(enCamino.at(0)));
        QVERIFY(!envios.enCamino());
        QVERIFY(!envios.hayAvisos());
        QCOMPARE(k.lote.filas().at(1).toMap().value(u("linea")).toString(), u("Marca inválida"));
    }

    // A failed photo upload is retried alone: the vehicle is never created twice.
    void reintentaSoloFotos()
    {
        Banco k;
        k.b.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-1/fotos"), RespuestaPrueba::json("{}", 500));
        const QUuid a = k.lote.agregar(u("Auto"), cuerpo("ok"), {foto()});
        esperar(k.lote.subirTodo());
        QCOMPARE(k.lote.entrada(a)->estado.caso, Caso::Error);
        QVERIFY(k.lote.entrada(a)->creado);
        k.b.servidor.cuando("POST", QStringLiteral("/v1/inventory/veh-1/fotos"), RespuestaPrueba::json(R"({"id":"lote-1"})", 201));
        esperar(k.lote.subirTodo());
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/api/vehicles")), 1);
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/v1/inventory/veh-1/fotos")), 2);
        QCOMPARE(k.lote.entrada(a)->estado.caso, Caso::Exito);
        QCOMPARE(k.lote.entrada(a)->estado.texto, u("R-1"));
        QCOMPARE(k.avisos.constLast().second, u("Se subieron los 1 vehículo."));
    }

    // While the run waits, the entry on its way cannot be removed, others
    // can, and entries added meanwhile wait for the next run.
    void cambiosDuranteLaCorrida()
    {
        Banco k;
        auto lenta = RespuestaPrueba::json(R"({"id":"veh-a","ref":"R-A"})", 201);
        lenta.demoraMs = 300;
        k.b.servidor.cuando("POST", QStringLiteral("/api/vehicles"), lenta);
        const QUuid a = k.lote.agregar(u("A"), cuerpo("ok"), {});
        const QUuid b = k.lote.agregar(u("B"), cuerpo("ok"), {});
        k.lote.iniciarSubida();
        QVERIFY(k.lote.subiendoTodo());
        k.lote.iniciarSubida(); // a second run does not start
        QCOMPARE(k.lote.entrada(a)->estado.caso, Caso::Subiendo);
        QVERIFY(!k.lote.quitarFila(a.toString()));
        QVERIFY(!k.lote.aviso().isEmpty());
        QVERIFY(k.lote.quitar(b));
        const QUuid c = k.lote.agregar(u("C"), cuerpo("ok"), {});
        QTRY_VERIFY(!k.lote.subiendoTodo());
        QCOMPARE(k.lote.entrada(a)->estado.caso, Caso::Exito);
        // The notice about the entry being uploaded is gone with its upload.
        QVERIFY(k.lote.aviso().isEmpty());
        QVERIFY(!k.lote.entrada(b));
        QCOMPARE(k.lote.entrada(c)->estado.caso, Caso::Pendiente);
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/api/vehicles")), 1);
        QCOMPARE(k.avisos.constLast().second, u("Se subieron los 1 vehículo."));
    }

    // Each queued vehicle is its account's: with another account active the
    // queue shows and uploads none of it; a run stops before the next step
    // once another account is made active (a created vehicle's photos wait,
    // the next vehicle stays pending), and back on the first account the
    // run goes on from there, never creating a vehicle twice.
    void cadaCuentaSubeLoSuyo()
    {
        Banco k;
        QString cuenta = u("cuenta-a");
        k.lote.ponerCuentaActiva([&cuenta] { return cuenta; });
        const QUuid a = k.lote.agregar(u("Nissan Versa 2019"), cuerpo("ok"), {foto()});
        const QUuid b = k.lote.agregar(u("Kia Rio 2020"), cuerpo("ok"), {});
        QCOMPARE(k.lote.porSubir(), 2);

        cuenta = u("cuenta-b");
        k.lote.cuentaCambiada();
        QCOMPARE(k.lote.porSubir(), 0);
        QVERIFY(k.lote.filas().isEmpty());
        k.lote.iniciarSubida();
        esperar(k.lote.subirTodo());
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/api/vehicles")), 0);

        // The first creation is held; meanwhile the other account is made active.
        cuenta = u("cuenta-a");
        k.lote.cuentaCambiada();
        QCOMPARE(k.lote.porSubir(), 2);
        bool retenida = false;
        k.b.servidor.alResponder = [&retenida](const PeticionGrabada &p, RespuestaPrueba &r) {
            if (p.metodo == "POST" && p.ruta == QStringLiteral("/api/vehicles") && !retenida)
                r.retenida = retenida = true;
        };
        k.lote.iniciarSubida();
        QTRY_COMPARE(k.b.servidor.retenidas(), 1);
        cuenta = u("cuenta-b");
        k.lote.cuentaCambiada();
        QCOMPARE(k.b.servidor.soltarRetenidas(), 1);
        QTRY_VERIFY(!k.lote.subiendoTodo());
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/api/vehicles")), 1);
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/v1/inventory/veh-1/fotos")), 0);
        QVERIFY(k.lote.entrada(a)->creado);
        QCOMPARE(k.lote.entrada(a)->estado.caso, Caso::Error);
        QCOMPARE(k.lote.entrada(b)->estado.caso, Caso::Pendiente);

        cuenta = u("cuenta-a");
        k.lote.cuentaCambiada();
        esperar(k.lote.subirTodo());
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/api/vehicles")), 2);
        QCOMPARE(k.b.servidor.cuantas("POST", QStringLiteral("/v1/inventory/veh-1/fotos")), 1);
        QCOMPARE(k.lote.entrada(a)->estado.caso, Caso::Exito);
        QCOMPARE(k.lote.entrada(a)->estado.texto, u("R-1"));
        QCOMPARE(k.lote.entrada(b)->estado.caso, Caso::Exito);
    }

    void filasParaLaPantalla()
    {
        Banco k;
        CrearVehiculoRequest r = cuerpo("ok");
        r.listPrice = codec::Monto(Decimal::desdeEntero(250000));
        k.lote.agregar(u("Con precio"), r, {foto()});
        const QVariantMap f = k.lote.filas().at(0).toMap();
        QCOMPARE(f.value(u("linea")).toString(), u("Pendiente"));
        QCOMPARE(f.value(u("fotos")).toInt(), 1);
        QCOMPARE(f.value(u("precio")).toString(), u("$250,000"));
        QVERIFY(f.value(u("editable")).toBool());
        esperar(k.lote.subirTodo());
        const QVariantMap g = k.lote.filas().at(0).toMap();
        QCOMPARE(g.value(u("linea")).toString(), u("Subido — ref. R-1"));
        QCOMPARE(g.value(u("urlEtiqueta")).toString(), u("https://velocara.mx/u/t"));
        QVERIFY(!g.value(u("editable")).toBool());
    }
};

VELOCARA_TEST_MAIN(TestLoteCarga)

} // namespace tst_lotecarga

#include "tst_lotecarga.moc"
