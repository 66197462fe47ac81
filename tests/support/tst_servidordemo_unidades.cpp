// Every route of a unit answers for every unit the demo server holds: one
// created through the API while the server runs has its record, workshop
// history, consignment, keys and expenses like the seeded ones; once it is
// deleted, none of them answers for it.

#include "ApoyoPruebas.h"
#include "ServidorDemo.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tst_servidordemo_unidades {

// Runs HTTP requests against a live ServidorDemo and judges it only by status codes and JSON. Each
// test gets a new server from `init`, and `pedir` turns every request into a Respuesta. The steps
// within a test depend on their order: the id returned by the creation builds the later paths, the
// listed expense gives the id to delete, and the unit itself goes last. A request that times out
// yields status 0, which none of the expectations accepts.
struct Respuesta
{
    int status = 0;
    QJsonValue json;
};

class TstServidorDemoUnidades : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServidorDemo> m_demo;
    // Shared by the tests while `init` replaces the server; `pedir` asks for base() on each
    // request, so paths follow the current one.
    QNetworkAccessManager m_red;

    Respuesta pedir(const QByteArray &metodo, const QString &ruta, const QByteArray &cuerpo = {})
    {
        QNetworkRequest peticion(QUrl(m_demo->base() + ruta));
        peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        peticion.setRawHeader("X-API-Key", "demo-key");
        peticion.setRawHeader("X-Secret-Key", "demo-secret");
        // An empty `cuerpo` picks the overload without data, so GET and DELETE send no body. The
        // unique_ptr also frees the reply on the timeout return below.
        std::unique_ptr<QNetworkReply> r(cuerpo.isEmpty() ? m_red.sendCustomRequest(peticion, metodo)
                                                          : m_red.sendCustomRequest(peticion, metodo, cuerpo));
        // qWaitFor keeps the event loop running, which the reply needs in order to progress.
        if (!QTest::qWaitFor([&] { return r->isFinished(); }, 30000))
            return {};
        const QByteArray leido = r->readAll();
        // The brackets make any JSON value parse as an array element: `{"id":"a"}` becomes
        // `[{"id":"a"}]` and at(0) gives the object back. An empty or malformed body leaves
        // nothing at 0, so `json` is undefined and toObject() is empty.
        return {r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                QJsonDocument::fromJson("[" + leido + "]").array().at(0)};
    }

private slots:
    // Qt Test calls this before each test function, so a unit deleted through one server object is
    // not asked for through the next.
    void init()
    {
        m_demo = std::make_unique<ServidorDemo>();
        QVERIFY(m_demo->escuchar() != 0);
    }

    void rutasDeUnaUnidadNueva()
    {
        const Respuesta alta = pedir("POST", QStringLiteral("/api/vehicles"),
                                     R"({"brandIds":["nissan"],"modelIds":["nissan-versa"],"yearIds":["2020"]})");
        QCOMPARE(alta.status, 201);
        const QString id = alta.json.toObject().value(QStringLiteral("id")).toString();
        // An empty id would leave the paths below without their unit segment, so the test stops
        // here.
        QVERIFY(!id.isEmpty());
        const QString unidad = QStringLiteral("/v1/inventory/") + id;

        // Each route of the unit, in the order a user reaches them; `leer`
        // names a member the answer has.
        struct Paso
        {
            QByteArray metodo;
            QString ruta;
            QByteArray cuerpo;
            int status;
            // Null skips the check, as for `/llaves`, where the status alone counts. Only the
            // member's presence is tested, not its value.
            const char *leer;
        };
        // The last step creates the single expense that the count after the loop expects.
        const Paso pasos[] = {
            {"GET", unidad, {}, 200, "id"},
            {"PATCH", unidad, R"({"year":2021})", 200, "id"},
            {"GET", unidad + QStringLiteral("/taller"), {}, 200, "ordenes"},
            {"GET", unidad + QStringLiteral("/consigna"), {}, 200, "esConsigna"},
            {"PATCH", unidad + QStringLiteral("/consigna"), R"({"duenoNombre":"Lu","duenoTelefono":"6141002000"})", 200,
             "dueno"},
            {"GET", unidad + QStringLiteral("/llaves"), {}, 200, nullptr},
            {"POST", unidad + QStringLiteral("/nfc"), R"({"programada":true})", 200, "programadoEn"},
            {"GET", unidad + QStringLiteral("/gastos"), {}, 200, "items"},
            {"POST", unidad + QStringLiteral("/gastos"), R"({"concepto":"Afinación","monto":1500,"categoria":"TALLER"})",
             201, "id"},
        };
        for (const Paso &p : pasos) {
            const Respuesta r = pedir(p.metodo, p.ruta, p.cuerpo);
            const QString paso = QString::fromLatin1(p.metodo) + QLatin1Char(' ') + p.ruta;
            // The message names the step and the status received, since all rows share this line.
            QVERIFY2(r.status == p.status, qPrintable(paso + QStringLiteral(": %1").arg(r.status)));
            if (p.leer)
                QVERIFY2(r.json.toObject().contains(QLatin1String(p.leer)), qPrintable(paso));
        }

        // The expense is kept, and goes when deleted.
        const auto gastos = [&] { return pedir("GET", unidad + QStringLiteral("/gastos")).json.toObject(); };
        const QJsonArray items = gastos().value(QStringLiteral("items")).toArray();
        QCOMPARE(items.size(), 1);
        QCOMPARE(items.at(0).toObject().value(QStringLiteral("vehiculoId")).toString(), id);
        // Sent as the number 1500, the amount comes back as text with two decimals; a JSON number
        // here would make toString() empty and fail.
        QCOMPARE(items.at(0).toObject().value(QStringLiteral("monto")).toString(), QStringLiteral("1500.00"));
        const QString gasto = items.at(0).toObject().value(QStringLiteral("id")).toString();
        QCOMPARE(pedir("DELETE", QStringLiteral("/v1/gastos/") + gasto).status, 200);
        QVERIFY(gastos().value(QStringLiteral("items")).toArray().isEmpty());

        // Deleted, the unit answers none of its routes.
        QCOMPARE(pedir("DELETE", unidad).status / 100, 2);
        for (const QString &ruta : {unidad, unidad + QStringLiteral("/taller"), unidad + QStringLiteral("/llaves"),
                                    unidad + QStringLiteral("/gastos")})
            QVERIFY2(pedir("GET", ruta).status == 404, qPrintable(ruta));
        QCOMPARE(pedir("POST", unidad + QStringLiteral("/gastos"), R"({"concepto":"Lavado","monto":100})").status, 404);
    }

    // A seeded unit keeps its own expenses and workshop history until it is
    // deleted; one the server never held has none to answer with.
    void unidadSembradaYUnaQueNoExiste()
    {
        const QString unidad = QStringLiteral("/v1/inventory/veh-001");
        const Respuesta gastos = pedir("GET", unidad + QStringLiteral("/gastos"));
        QCOMPARE(gastos.status, 200);
        QVERIFY(!gastos.json.toObject().value(QStringLiteral("items")).toArray().isEmpty());
        QCOMPARE(pedir("GET", unidad + QStringLiteral("/taller")).status, 200);
        // An unknown unit must give 404, not 200 with an empty list.
        QCOMPARE(pedir("GET", QStringLiteral("/v1/inventory/veh-999/gastos")).status, 404);
        // Deleted only after the checks above, which need the unit present.
        QCOMPARE(pedir("DELETE", unidad).status / 100, 2);
        for (const QString &ruta : {unidad + QStringLiteral("/gastos"), unidad + QStringLiteral("/taller")})
            QVERIFY2(pedir("GET", ruta).status == 404, qPrintable(ruta));
    }
};

VELOCARA_PRUEBA(TstServidorDemoUnidades)

} // namespace tst_servidordemo_unidades

#include "tst_servidordemo_unidades.moc"
