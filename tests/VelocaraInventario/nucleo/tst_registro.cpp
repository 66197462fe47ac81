// The logging categories: silent by default; when enabled, a reply that fails
// to decode is logged with its member path and reason, never its values.

#include "ApoyoPruebas.h"
#include "Registro.h"

#include <QGuiApplication>

namespace tst_registro {

namespace {
// A reply type with a text and an integer member. One reply can then hold a readable model beside
// a year that fails, and the test can check that neither value reaches the log.
struct Auto
{
    QString modelo;
    qint64 anio = 0;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("modelo", &Auto::modelo), codec::campo("anio", &Auto::anio)};
    }
};

// Global because a Qt message handler is a plain function and can't capture a local list.
QStringList g_mensajes;
void guardar(QtMsgType, const QMessageLogContext &contexto, const QString &texto)
{
    // The category goes first, followed by a space, so a test can check where a message came from
    // with startsWith.
    g_mensajes.append(QString::fromLatin1(contexto.category) + QLatin1Char(' ') + texto);
}
} // namespace

class TestRegistro : public QObject
{
    Q_OBJECT

private slots:
    void sinValores_data()
    {
        QTest::addColumn<QString>("detalle");
        QTest::addColumn<QString>("resumen");
        QTest::newRow("importe") << "vehiculos: precio: Importe no reconocido: $350,000"
                                 << "vehiculos: precio: Importe no reconocido";
        QTest::newRow("entero no entero") << "anio: Se esperaba un entero y llegó 2019.5" << "anio: Se esperaba un entero";
        // Kept whole: "número" names the type that arrived. In the row above, 2019.5 is the value
        // itself, so the text is cut before "y llegó".
        QTest::newRow("tipo") << "modelo: Se esperaba texto y llegó número" << "modelo: Se esperaba texto y llegó número";
        QTest::newRow("fecha") << "creado: Fecha no reconocida: 2026-13-01" << "creado: Fecha no reconocida";
        QTest::newRow("falta") << "Falta el campo \"vin\"" << "Falta el campo \"vin\"";
        // A map key may itself be data. From the first path step that isn't a plain name, the rest
        // is replaced by a fixed phrase, so neither the key nor the code after it remains.
        QTest::newRow("clave de un mapa que no es nombre") << "extras: clave secreta 123: Código desconocido: X"
                                                           << "extras: motivo no reconocido";
    }
    void sinValores()
    {
        QFETCH(QString, detalle);
        QFETCH(QString, resumen);
        QCOMPARE(registro::sinValores(detalle), resumen);
    }

    void unaRespuestaIlegibleSeRegistraSoloSiSePide()
    {
        BancoDePruebas b;
        b.servidor.cuando("GET", QStringLiteral("/v1/auto"),
                          RespuestaPrueba::json(R"({"modelo":"Aveo","anio":"secreto-789"})"));
        const QtMessageHandler anterior = qInstallMessageHandler(guardar);
        g_mensajes.clear();
        esperarAPIError(b.cliente->request<Auto>(QStringLiteral("/v1/auto")));
        // The first failed request ran with the handler already installed, so an empty list means
        // the category was silent, not that nobody listened.
        QVERIFY(g_mensajes.isEmpty());

        QLoggingCategory::setFilterRules(QStringLiteral("velocara.*.debug=true"));
        esperarAPIError(b.cliente->request<Auto>(QStringLiteral("/v1/auto")));
        QLoggingCategory::setFilterRules(QString());
        // Put back before the checks below, because a failing check returns from the function at
        // once.
        qInstallMessageHandler(anterior);
        QCOMPARE(g_mensajes.size(), 1);
        QVERIFY2(g_mensajes.first().startsWith(QLatin1String("velocara.decodificacion ")), qPrintable(g_mensajes.first()));
        QVERIFY2(g_mensajes.first().contains(QLatin1String("anio: Se esperaba entero")), qPrintable(g_mensajes.first()));
        QVERIFY(!g_mensajes.first().contains(QLatin1String("secreto")));
        QVERIFY(!g_mensajes.first().contains(QLatin1String("Aveo")));
    }
};

VELOCARA_TEST_MAIN(TestRegistro)

} // namespace tst_registro

#include "tst_registro.moc"
