// The recording server's record of requests: every one, bodies included, by
// default (the tests read it); bounded to the last few, or to none, for a
// server left running (the demo program), which then still answers each.

#include "ApoyoPruebas.h"
#include "ServidorDemo.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>

namespace tst_servidorregistro {

class TestServidorRegistro : public QObject
{
    Q_OBJECT
private slots:
    void registro_data()
    {
        QTest::addColumn<int>("tope"); // -1: not bounded
        QTest::addColumn<QStringList>("quedan");
        const QStringList todas{"/r/1", "/r/2", "/r/3", "/r/4", "/r/5"};
        QTest::newRow("todas") << -1 << todas;
        QTest::newRow("las dos últimas") << 2 << QStringList{"/r/4", "/r/5"};
        QTest::newRow("ninguna") << 0 << QStringList{};
    }
    void registro()
    {
        QFETCH(int, tope);
        QFETCH(QStringList, quedan);
        ServidorPrueba s;
        if (tope >= 0)
            s.grabarHasta(tope);
        s.cuandoPatron("PUT", "/r/*", [](const PeticionGrabada &p) { return RespuestaPrueba::json(QByteArray::number(p.cuerpo.size())); });
        QVERIFY(s.escuchar() != 0);
        QNetworkAccessManager red;
        const QByteArray cuerpo(64 * 1024, 'x');
        for (int i = 1; i <= 5; ++i) {
            QNetworkRequest peticion(QUrl(s.base() + QStringLiteral("/r/%1").arg(i)));
            peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
            std::unique_ptr<QNetworkReply> r(red.put(peticion, cuerpo));
            QTRY_VERIFY(r->isFinished());
            // Answered by its route with the whole body, recorded or not.
            QCOMPARE(r->readAll(), QByteArray::number(cuerpo.size()));
        }
        QStringList rutas;
        for (const PeticionGrabada &p : s.peticiones()) {
            rutas << p.ruta;
            QCOMPARE(p.cuerpo, cuerpo);
        }
        QCOMPARE(rutas, quedan);
    }

    // Bounded after the fact, the record lets go of what is past the bound.
    void acotarDespues()
    {
        ServidorDemo demo;
        QVERIFY(demo.escuchar() != 0);
        QNetworkAccessManager red;
        for (int i = 0; i < 3; ++i) {
            std::unique_ptr<QNetworkReply> r(red.get(QNetworkRequest(QUrl(demo.base() + QStringLiteral("/v1/inventory")))));
            QTRY_VERIFY(r->isFinished());
        }
        QCOMPARE(demo.peticiones().size(), 3);
        demo.grabarHasta(1);
        QCOMPARE(demo.peticiones().size(), 1);
        demo.grabarHasta(0);
        QVERIFY(demo.peticiones().isEmpty());
    }
};

VELOCARA_TEST_MAIN(TestServidorRegistro)

} // namespace tst_servidorregistro

#include "tst_servidorregistro.moc"
