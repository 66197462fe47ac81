// Routes of the recording server whose path has a variable segment.

#include "ApoyoPruebas.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tst_servidorpatrones {

// Checks which handler ServidorPrueba runs when exact routes, `*` patterns and a default compete.
// Each data row sends one request to a newly started server, and every handler replies with a
// fixed word, so the body tells which one was chosen. The recorded path must also equal the one
// sent.
class TestServidorPatrones : public QObject
{
    Q_OBJECT
private slots:
    void eligeLaRuta_data()
    {
        QTest::addColumn<QByteArray>("metodo");
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::newRow("un segmento variable") << QByteArray("PATCH") << "/v1/citas/c-1/cancelar" << QByteArray("patron");
        // `%2F` stays inside its segment; decoded before matching, it would add a segment and fall
        // to the default, like the row with `x`.
        QTest::newRow("segmento codificado") << QByteArray("PATCH") << "/v1/citas/a%2Fb/cancelar" << QByteArray("patron");
        QTest::newRow("la exacta gana") << QByteArray("PATCH") << "/v1/citas/fija/cancelar" << QByteArray("exacta");
        QTest::newRow("segmento vacío no coincide") << QByteArray("PATCH") << "/v1/citas//cancelar" << QByteArray("nada");
        QTest::newRow("otro método") << QByteArray("GET") << "/v1/citas/c-1/cancelar" << QByteArray("nada");
        QTest::newRow("más segmentos") << QByteArray("PATCH") << "/v1/citas/c-1/x/cancelar" << QByteArray("nada");
        // Both DELETE patterns match `/v1/a/b`, so registration order decides.
        QTest::newRow("primer patrón registrado") << QByteArray("DELETE") << "/v1/a/b" << QByteArray("primero");
    }
    void eligeLaRuta()
    {
        QFETCH(QByteArray, metodo);
        QFETCH(QString, ruta);
        QFETCH(QByteArray, respuesta);
        ServidorPrueba s;
        QVERIFY(s.escuchar() != 0);
        auto fijo = [](QByteArray texto) {
            // Captured by value because the handler runs after `fijo` has returned.
            return [texto](const PeticionGrabada &) { return RespuestaPrueba::json("\"" + texto + "\""); };
        };
        s.cuandoPatron("PATCH", "/v1/citas/*/cancelar", fijo("patron"));
        // Registered after the pattern that also matches it, so its win cannot come from order.
        s.cuando("PATCH", "/v1/citas/fija/cancelar", fijo("exacta"));
        s.cuandoPatron("DELETE", "/v1/*/b", fijo("primero"));
        s.cuandoPatron("DELETE", "/v1/a/*", fijo("segundo"));
        s.porDefecto(fijo("nada"));

        QNetworkAccessManager red;
        std::unique_ptr<QNetworkReply> r(
            red.sendCustomRequest(QNetworkRequest(QUrl(s.base() + ruta, QUrl::StrictMode)), metodo));
        QTRY_VERIFY(r->isFinished());
        // The quotes belong to the body, which is a JSON string.
        QCOMPARE(r->readAll(), "\"" + respuesta + "\"");
        QCOMPARE(s.ultima().ruta, ruta);
    }
};

VELOCARA_TEST_MAIN(TestServidorPatrones)

} // namespace tst_servidorpatrones

#include "tst_servidorpatrones.moc"
