// The updater's prompts on the real window: the offer of a newer build
// ("Ahora no" by mouse, Escape by keyboard) and the failure alert, against the
// demo server's manifest.

#include "ApoyoPruebas.h"
#include "Inactividad.h"
#include "VentanaPrueba.h"

#include <QDesktopServices>
#include <QJsonDocument>
#include <QJsonObject>

namespace tst_ventanaactualizacion {

// Takes the addresses the program would open in the browser.
class Navegador : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> abiertas;
public slots:
    void abrir(const QUrl &url) { abiertas << url; }
};

namespace {
// A manifest that publishes a build newer than this one, its zip on the demo server.
void publicarNueva(VentanaPrueba &v)
{
    const QJsonObject paquete{{"url", v.demo.base() + QStringLiteral("/descargas/velocara.zip")},
                            {"sha256", QString(64, QLatin1Char('a'))},
                            {"bytes", 2000000}};
    const QJsonObject manifiesto{{"build", ActualizacionApp::buildActual() + 1},
                                 {"ios", "https://velocara.mx/ios"},
                                 {"mac", "https://velocara.mx/mac.zip"},
                                 {"linux", paquete}};
    v.demo.cuando("GET", QStringLiteral("/app/version.json"),
                  RespuestaPrueba::json(QJsonDocument(manifiesto).toJson()));
}
} // namespace

class TestVentanaActualizacion : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        prepararHogarDePrueba();
        QDesktopServices::setUrlHandler(QStringLiteral("http"), &m_navegador, "abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &m_navegador, "abrir");
    }
    void cleanupTestCase()
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    }

    // The prompt names the offer; "Ahora no" closes it and this build is not
    // offered again in this run; a newer check finds nothing to ask.
    void ahoraNoConElRaton()
    {
        VentanaPrueba v;
        publicarNueva(v);
        QVERIFY(v.abrir());
        v.app->actualizacion()->empezar(); // what the program does after its first frame
        QQuickItem *mensaje = v.esperarItem(QStringLiteral("mensajeVersionNueva"));
        QVERIFY2(mensaje, qPrintable(v.avisos()));
        QVERIFY(!mensaje->property("text").toString().isEmpty());
        QVERIFY(v.buscarTexto(QStringLiteral("Hay una versión nueva")));
        v.captura(QStringLiteral("actualizacion-aviso.png"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonAhoraNo"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("mensajeVersionNueva")); }));

        // The next check (the program back in the foreground) does not ask again.
        const int antes = v.demo.cuantas("GET", QStringLiteral("/app/version.json"));
        esperar(v.app->actualizacion()->comprobar(true));
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/app/version.json")), antes + 1);
        QVERIFY2(v.esperarInactiva(), qPrintable(enCurso(v.ventana)));
        QVERIFY(!v.buscar(QStringLiteral("mensajeVersionNueva")));
        QVERIFY(m_navegador.abiertas.isEmpty());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // By the keyboard: Escape closes the prompt (and the build is offered
    // again later); Tab to "Actualizar" and Space. This copy cannot replace
    // itself (it runs from the build folder): the alert says so, the download
    // opens in the browser, and "Entendido" closes the alert.
    void actualizarConElTecladoYLaAlerta()
    {
        m_navegador.abiertas.clear();
        VentanaPrueba v;
        publicarNueva(v);
        QVERIFY(v.abrir());
        v.app->actualizacion()->empezar();
        QVERIFY(v.esperarItem(QStringLiteral("mensajeVersionNueva")));
        v.tecla(Qt::Key_Escape);
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("mensajeVersionNueva")); }));

        esperar(v.app->actualizacion()->comprobar(true));
        QVERIFY(v.esperarItem(QStringLiteral("mensajeVersionNueva")));
        QQuickItem *actualizar = v.buscar(QStringLiteral("botonActualizar"));
        QVERIFY(v.tabHasta(actualizar, 10));
        v.tecla(Qt::Key_Space);
        QQuickItem *error = v.esperarItem(QStringLiteral("mensajeErrorActualizacion"));
        QVERIFY(error);
        QVERIFY(error->property("text").toString().startsWith(QStringLiteral("Esta copia de la app no se puede actualizar sola.")));
        QVERIFY(v.buscarTexto(QStringLiteral("No se pudo actualizar")));
        QCOMPARE(m_navegador.abiertas, QList<QUrl>{QUrl(v.demo.base() + QStringLiteral("/descargas/velocara.zip"))});
        QCOMPARE(v.demo.cuantas("GET", QStringLiteral("/descargas/velocara.zip")), 0); // nothing downloaded
        v.captura(QStringLiteral("actualizacion-error.png"));
        QVERIFY(v.clic(v.buscar(QStringLiteral("botonEntendido"))));
        QVERIFY(v.esperar([&] { return !v.buscar(QStringLiteral("mensajeErrorActualizacion")); }));
        QVERIFY(!v.app->actualizacion()->hayError());
        QVERIFY2(v.avisosQml.isEmpty(), qPrintable(v.avisos()));
    }

    // A download address from the manifest reaches the browser with nothing
    // a shell would read as a command, and still names the same file.
    void laDescargaLlegaSinOrdenes()
    {
        m_navegador.abiertas.clear();
        const QUrl descarga(QStringLiteral("https://velocara.mx/d/$(touch%20x)`id`;ls*.zip"));
        PlataformaActualizacion().abrirDescarga(descarga);
        QCOMPARE(m_navegador.abiertas.size(), 1);
        const QByteArray enviada = m_navegador.abiertas.constFirst().toEncoded();
        for (const char c : {'$', '(', ')', '`', ';', '*', ' '})
            QVERIFY2(!enviada.contains(c), enviada.constData());
        QCOMPARE(QUrl::fromPercentEncoding(enviada), QUrl::fromPercentEncoding(descarga.toEncoded()));
    }

private:
    Navegador m_navegador;
};

VELOCARA_TEST_MAIN(TestVentanaActualizacion)

} // namespace tst_ventanaactualizacion

#include "tst_ventanaactualizacion.moc"
