// When the program is at rest: the wait returns only once what was set
// going is done (a reply, queued calls, a popup's or a page's transition),
// and the state right after it shows that.

#include "ApoyoPruebas.h"
#include "Inactividad.h"

#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

namespace tst_inactividad {

namespace {

// `n` calls, each queued by the one before it (a queued connection or a
// zero timer): none is left once the program is at rest.
void enCadena(QObject *contexto, int &hechas, int n, bool conTemporizador)
{
    auto siguiente = [contexto, &hechas, n, conTemporizador] {
        ++hechas;
        if (hechas < n)
            enCadena(contexto, hechas, n, conTemporizador);
    };
    if (conTemporizador)
        QTimer::singleShot(0, contexto, siguiente);
    else
        QMetaObject::invokeMethod(contexto, siguiente, Qt::QueuedConnection);
}

// A test server answering GET /v1/algo with `respuesta`, and a request to it.
struct Pedido
{
    explicit Pedido(const RespuestaPrueba &respuesta)
    {
        if (servidor.escuchar() == 0)
            qWarning("El servidor de prueba no escucha"); // a warning fails the test
        servidor.cuando("GET", "/v1/algo", respuesta);
        this->respuesta.reset(red.get(QNetworkRequest(QUrl(servidor.base() + "/v1/algo"))));
    }
    ServidorPrueba servidor;
    QNetworkAccessManager red;
    std::unique_ptr<QNetworkReply> respuesta;
};

} // namespace

class TestInactividad : public QObject
{
    Q_OBJECT
private slots:
    void esperaLaRespuestaEnCamino_data()
    {
        QTest::addColumn<int>("demoraMs");
        QTest::newRow("al instante") << 0;
        QTest::newRow("el servidor tarda") << 400;
    }
    void esperaLaRespuestaEnCamino()
    {
        QFETCH(int, demoraMs);
        RespuestaPrueba r = RespuestaPrueba::json("{}");
        r.demoraMs = demoraMs;
        Pedido p(r);
        const auto &respuesta = p.respuesta;
        QVERIFY(!enCurso(nullptr).isEmpty());
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QVERIFY(respuesta->isFinished());
        QCOMPARE(respuesta->readAll(), QByteArray("{}"));
    }

    // A reply the test's server holds, or never sends, is the test's: counted
    // apart, the program is at rest; not counted, it never is.
    void unaRespuestaRetenidaEsDeLaPrueba_data()
    {
        QTest::addColumn<bool>("colgar");
        QTest::newRow("retenida") << false;
        QTest::newRow("nunca enviada") << true;
    }
    void unaRespuestaRetenidaEsDeLaPrueba()
    {
        QFETCH(bool, colgar);
        RespuestaPrueba r = RespuestaPrueba::json("{}");
        r.retenida = !colgar;
        r.colgar = colgar;
        Pedido p(r);
        ServidorPrueba &s = p.servidor;
        const auto &respuesta = p.respuesta;
        const auto deLaPrueba = [&] { return s.retenidas() + s.colgadas(); };
        QVERIFY(esperarInactivo(nullptr, 5000, deLaPrueba));
        QCOMPARE(deLaPrueba(), 1);
        QVERIFY(!respuesta->isFinished());
        QVERIFY(!esperarInactivo(nullptr, 300));
        QVERIFY2(enCurso(nullptr).startsWith(QStringLiteral("1 respuesta(s) de la red en camino (http://127.0.0.1:")),
                 qPrintable(enCurso(nullptr)));
        if (colgar) {
            // The client gives up: nothing is held any more.
            respuesta->abort();
            QTRY_COMPARE(s.colgadas(), 0);
        } else {
            QCOMPARE(s.soltarRetenidas(), 1);
        }
        QVERIFY2(esperarInactivo(nullptr), qPrintable(enCurso(nullptr)));
        QVERIFY(respuesta->isFinished());
    }

    void esperaLasLlamadasEnCola_data()
    {
        QTest::addColumn<bool>("conTemporizador");
        QTest::newRow("conexión en cola") << false;
        QTest::newRow("temporizador en cero") << true;
    }
    void esperaLasLlamadasEnCola()
    {
        QFETCH(bool, conTemporizador);
        QObject contexto;
        int hechas = 0;
        enCadena(&contexto, hechas, 200, conTemporizador);
        QVERIFY(esperarInactivo(nullptr));
        QCOMPARE(hechas, 200);
    }

    // What moves in the window: a popup opening and closing with its
    // transitions, a page sliding into a navigation stack; not a busy
    // indicator, which never stops, nor a hidden item's Behavior.
    void esperaLoQueSeMueve()
    {
        QQmlEngine motor;
        QQmlComponent c(&motor);
        c.setData(R"(
import QtQuick
import QtQuick.Controls
Item {
    anchors.fill: parent
    property alias emergente: emergente
    property alias pila: pila
    Popup {
        id: emergente
        width: 100; height: 100
        enter: Transition { NumberAnimation { property: "opacity"; from: 0; to: 1; duration: 400 } }
        exit: Transition { NumberAnimation { property: "opacity"; from: 1; to: 0; duration: 400 } }
    }
    StackView {
        id: pila
        anchors.fill: parent
        initialItem: Item {}
        pushEnter: Transition { XAnimator { from: 300; to: 0; duration: 400 } }
    }
    // Turns for as long as it is shown: no sign of work.
    BusyIndicator { running: true }
    // Eases its opacity as it changes: the value is set at once, the
    // easing is only drawn.
    property alias oculto: oculto
    Rectangle { id: oculto; visible: false; Behavior on opacity { NumberAnimation { duration: 60000 } } }
    Component { id: pagina; Item { objectName: "pagina" } }
    function empujar() { pila.push(pagina) }
})",
                  QUrl(QStringLiteral("qrc:/prueba/Mueve.qml")));
        std::unique_ptr<QObject> raiz(c.create());
        QVERIFY2(raiz, qPrintable(c.errorString()));
        QQuickWindow ventana;
        ventana.resize(400, 300);
        auto *item = qobject_cast<QQuickItem *>(raiz.get());
        item->setParentItem(ventana.contentItem());
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        raiz->property("oculto").value<QObject *>()->setProperty("opacity", 0.5);
        QVERIFY2(esperarInactivo(&ventana, pruebas::kEspera), qPrintable(enCurso(&ventana)));

        QObject *emergente = raiz->property("emergente").value<QObject *>();
        QMetaObject::invokeMethod(emergente, "open");
        QVERIFY(!emergente->property("opened").toBool());
        QVERIFY2(esperarInactivo(&ventana), qPrintable(enCurso(&ventana)));
        QVERIFY(emergente->property("opened").toBool());
        QMetaObject::invokeMethod(emergente, "close");
        QVERIFY(emergente->property("visible").toBool());
        QVERIFY2(esperarInactivo(&ventana), qPrintable(enCurso(&ventana)));
        QVERIFY(!emergente->property("visible").toBool());

        QObject *pila = raiz->property("pila").value<QObject *>();
        QMetaObject::invokeMethod(raiz.get(), "empujar");
        QVERIFY(pila->property("busy").toBool());
        QVERIFY2(esperarInactivo(&ventana), qPrintable(enCurso(&ventana)));
        QVERIFY(!pila->property("busy").toBool());
        QCOMPARE(pila->property("depth").toInt(), 2);
    }
};

VELOCARA_TEST_MAIN(TestInactividad)

} // namespace tst_inactividad

#include "tst_inactividad.moc"
