#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "AtajosCoordinator.h"
#include "KeychainManager.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
Q_DECLARE_METATYPE(std::optional<AtajoDestino>)

namespace tst_atajos {

namespace {
char *describir(const AtajoDestino &d)
{
    const char *nombres[] = {"porAnuncio", "porVin", "manual", "citasConsignacion", "tallerDeUnidad"};
    QByteArray texto = nombres[static_cast<int>(d.tipo())];
    if (d.tipo() == AtajoDestino::Tipo::TallerDeUnidad)
        texto += "(" + d.vehiculoId().toUtf8() + ")";
    return qstrdup(texto.constData());
}
} // namespace
} // namespace tst_atajos

namespace QTest {
template <>
char *toString(const std::optional<AtajoDestino> &d)
{
    return d ? tst_atajos::describir(*d) : qstrdup("ignorada");
}
template <>
char *toString(const QList<AtajoDestino> &lista)
{
    QByteArray texto = "[";
    for (const AtajoDestino &d : lista) {
        char *uno = tst_atajos::describir(d);
        texto += uno;
        texto += ' ';
        delete[] uno;
    }
    return qstrdup((texto.trimmed() + "]").constData());
}
} // namespace QTest

namespace tst_atajos {

class TestAtajos : public QObject
{
    Q_OBJECT
private slots:
    // The URL text exactly as the system hands it over: letter case, other
    // schemes and a missing host are judged on the text as written.
    void cadaUrlLlevaASuDestino_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<std::optional<AtajoDestino>>("destino");
        const std::optional<AtajoDestino> nada;
        const auto anuncio = std::optional(AtajoDestino::porAnuncio());
        const auto vin = std::optional(AtajoDestino::porVin());
        const auto manual = std::optional(AtajoDestino::manual());

        QTest::newRow("por anuncio") << "velocarainventario://poranuncio" << anuncio;
        QTest::newRow("por VIN") << "velocarainventario://porvin" << vin;
        QTest::newRow("manual") << "velocarainventario://manual" << manual;
        // Everything after the host plays no part.
        QTest::newRow("ruta y consulta") << "velocarainventario://porvin/paso/2?vin=3VWFE21C04M000001&x=1" << vin;
        QTest::newRow("barra final") << "velocarainventario://manual/" << manual;
        QTest::newRow("fragmento") << "velocarainventario://poranuncio#arriba" << anuncio;
        QTest::newRow("consulta sin ruta") << "velocarainventario://porvin?origen=widget" << vin;
        QTest::newRow("usuario y puerto") << "velocarainventario://ana:clave@porvin:8080/x" << vin;
        QTest::newRow("host escapado") << "velocarainventario://por%76in" << vin;
        // The host is compared exactly.
        QTest::newRow("host en mayúsculas") << "velocarainventario://PORVIN" << nada;
        QTest::newRow("host con mayúscula inicial") << "velocarainventario://Manual" << nada;
        QTest::newRow("host con punto final") << "velocarainventario://porvin." << nada;
        QTest::newRow("host más largo") << "velocarainventario://porvins" << nada;
        QTest::newRow("otro host") << "velocarainventario://inventario" << nada;
        QTest::newRow("citas no llegan por enlace") << "velocarainventario://citasconsignacion" << nada;
        QTest::newRow("taller no llega por enlace") << "velocarainventario://tallerdeunidad/v-1" << nada;
        // The scheme is compared exactly.
        QTest::newRow("esquema con mayúsculas") << "VelocaraInventario://porvin" << nada;
        QTest::newRow("esquema en mayúsculas") << "VELOCARAINVENTARIO://manual" << nada;
        QTest::newRow("otro esquema, host conocido") << "https://porvin" << nada;
        QTest::newRow("esquema parecido") << "velocarainventarios://porvin" << nada;
        // No host.
        QTest::newRow("sin autoridad") << "velocarainventario:porvin" << nada;
        QTest::newRow("autoridad vacía con ruta") << "velocarainventario:///porvin" << nada;
        QTest::newRow("sólo el esquema") << "velocarainventario://" << nada;
        QTest::newRow("sólo usuario") << "velocarainventario://porvin@" << nada;
        // Not a URL at all.
        QTest::newRow("vacío") << "" << nada;
        QTest::newRow("sin esquema") << "porvin" << nada;
        QTest::newRow("referencia de red") << "//porvin" << nada;
        QTest::newRow("espacio al inicio") << " velocarainventario://porvin" << nada;
        QTest::newRow("espacio dentro") << "velocarainventario://por vin" << nada;
        QTest::newRow("salto de línea") << "velocarainventario://porvin\n" << nada;
        QTest::newRow("escape roto") << "velocarainventario://porvin/%zz" << nada;
        QTest::newRow("puerto no numérico") << "velocarainventario://porvin:x" << nada;
        QTest::newRow("no ASCII") << "velocarainventario://porvín" << nada;
    }
    void cadaUrlLlevaASuDestino()
    {
        QFETCH(QString, url);
        QFETCH(std::optional<AtajoDestino>, destino);
        QCOMPARE(AtajosCoordinator::destinoDeUrl(url), destino);

        AtajosCoordinator atajos;
        atajos.agregar(AtajoDestino::citasConsignacion());
        QSignalSpy cambios(&atajos, &AtajosCoordinator::pathChanged);
        atajos.abrir(url);
        QList<AtajoDestino> esperado{AtajoDestino::citasConsignacion()};
        if (destino)
            esperado.append(*destino); // at the end, in one change
        QCOMPARE(atajos.path(), esperado);
        QCOMPARE(cambios.size(), destino ? 1 : 0);
    }

    // Repeated links collapse into the page already on top until the user
    // works in the program; another screen in between gets its own page.
    void laMismaUrlRepetidaEsUnaSolaPantalla()
    {
        AtajosCoordinator atajos;
        QSignalSpy cambios(&atajos, &AtajosCoordinator::pathChanged);
        for (int i = 0; i < 250; ++i)
            atajos.abrir(QStringLiteral("velocarainventario://manual"));
        QCOMPARE(atajos.path(), QList<AtajoDestino>{AtajoDestino::manual()});
        QCOMPARE(cambios.size(), 1);

        atajos.abrir(QStringLiteral("velocarainventario://porvin"));
        atajos.abrir(QStringLiteral("velocarainventario://porvin?otra=1"));
        atajos.abrir(QStringLiteral("velocarainventario://manual"));
        const QList<AtajoDestino> esperado{AtajoDestino::manual(), AtajoDestino::porVin(), AtajoDestino::manual()};
        QCOMPARE(atajos.path(), esperado);

        // Once the user has typed or clicked, the same link gives a fresh page
        // on top; a flood after that is again one page.
        QObject destinatario;
        for (const QEvent::Type tipo : {QEvent::KeyPress, QEvent::MouseButtonPress}) {
            QEvent evento(tipo);
            QCoreApplication::sendEvent(&destinatario, &evento);
            for (int i = 0; i < 3; ++i)
                atajos.abrir(QStringLiteral("velocarainventario://manual"));
        }
        const QList<AtajoDestino> despues =
            esperado + QList<AtajoDestino>{AtajoDestino::manual(), AtajoDestino::manual()};
        QCOMPARE(atajos.path(), despues);
    }

    void igualdadYHashDeLosDestinos()
    {
        const AtajoDestino a = AtajoDestino::tallerDeUnidad(QStringLiteral("v-1"));
        QCOMPARE(a, AtajoDestino::tallerDeUnidad(QStringLiteral("v-1")));
        QCOMPARE(qHash(a, 7), qHash(AtajoDestino::tallerDeUnidad(QStringLiteral("v-1")), 7));
        QVERIFY(a != AtajoDestino::tallerDeUnidad(QStringLiteral("V-1"))); // exact text
        QVERIFY(a != AtajoDestino::tallerDeUnidad(QStringLiteral("v-2")));
        QVERIFY(AtajoDestino::porVin() != AtajoDestino::manual());
        QVERIFY(AtajoDestino::tallerDeUnidad(QString()) != AtajoDestino::citasConsignacion());

        const QSet<AtajoDestino> conjunto{AtajoDestino::porAnuncio(),
                                          AtajoDestino::porVin(),
                                          AtajoDestino::manual(),
                                          AtajoDestino::citasConsignacion(),
                                          a,
                                          AtajoDestino::tallerDeUnidad(QStringLiteral("v-2")),
                                          AtajoDestino::tallerDeUnidad(QStringLiteral("v-1")),
                                          AtajoDestino::porVin()};
        QCOMPARE(conjunto.size(), 6);
    }

    // The home menu's side: pushes of its own, back navigation, popping to the root.
    void elMenuApilaYRetrocede()
    {
        AtajosCoordinator atajos;
        QSignalSpy cambios(&atajos, &AtajosCoordinator::pathChanged);
        atajos.agregar(AtajoDestino::Tipo::CitasConsignacion);
        atajos.agregar(AtajoDestino::Tipo::TallerDeUnidad, QStringLiteral("v-9"));
        atajos.abrir(QStringLiteral("velocarainventario://poranuncio"));
        QCOMPARE(atajos.path(), (QList<AtajoDestino>{AtajoDestino::citasConsignacion(),
                                                    AtajoDestino::tallerDeUnidad(QStringLiteral("v-9")),
                                                    AtajoDestino::porAnuncio()}));
        QCOMPARE(atajos.destino(1).vehiculoId(), "v-9");
        QCOMPARE(cambios.size(), 3);

        atajos.quitarUltimo();
        QCOMPARE(atajos.cantidad(), 2);
        atajos.recortar(5); // deeper than the path: nothing to drop
        QCOMPARE(cambios.size(), 4);
        atajos.recortar(1);
        QCOMPARE(atajos.path(), QList<AtajoDestino>{AtajoDestino::citasConsignacion()});
        atajos.vaciar();
        QVERIFY(atajos.path().isEmpty());
        QCOMPARE(cambios.size(), 6);
        atajos.quitarUltimo();
        atajos.vaciar();
        atajos.setPath({});
        QCOMPARE(cambios.size(), 6); // no change, no notice
        atajos.setPath({AtajoDestino::manual(), AtajoDestino::porVin()});
        QCOMPARE(cambios.size(), 7);
        QCOMPARE(atajos.destino(1), AtajoDestino::porVin());
        QCOMPARE(atajos.destino(2), AtajoDestino()); // out of range
    }

    // A link opened while the sign-in screen is shown waits on the path: the
    // coordinator belongs to the application, not to a screen.
    void elCaminoSobreviveAlCambioDeRaiz()
    {
        QTemporaryDir carpeta;
        BancoDePruebas banco;
        ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                      carpeta.path() + QStringLiteral("/c.json"))};
        Aplicacion app(repo, banco.monitor, *banco.cliente);
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Login);
        AtajosCoordinator *atajos = app.atajos();
        atajos->abrir(QStringLiteral("velocarainventario://porvin"));

        Perfil agencia = perfilDePrueba();
        agencia.tipoCuenta = QStringLiteral("AGENCIA");
        repo.save(agencia);
        app.perfiles()->recargar();
        QCOMPARE(app.raiz(), Aplicacion::Raiz::Inicio);
        QCOMPARE(app.atajos(), atajos);
        QCOMPARE(atajos->path(), QList<AtajoDestino>{AtajoDestino::porVin()});
    }

    // What the home menu's QML sees: the singleton's path, its entries and the kinds.
    void qmlLeeElCamino()
    {
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".+")));
        QTemporaryDir carpeta;
        BancoDePruebas banco;
        ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                      carpeta.path() + QStringLiteral("/c.json"))};
        Aplicacion app(repo, banco.monitor, *banco.cliente);
        Aplicacion::establecerInstancia(&app);
        app.atajos()->agregar(AtajoDestino::tallerDeUnidad(QStringLiteral("v-3")));
        app.atajos()->abrir(QStringLiteral("velocarainventario://manual"));

        QQmlEngine motor;
        motor.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent componente(&motor);
        componente.setData(R"(
            import QtQml
            import VelocaraInventario
            QtObject {
                readonly property int cantidad: Aplicacion.atajos.cantidad
                readonly property bool primeroEsTaller: Aplicacion.atajos.destino(0).tipo === AtajoDestino.TallerDeUnidad
                readonly property string vehiculo: Aplicacion.atajos.cantidad > 0 ? Aplicacion.atajos.destinos[0].vehiculoId : ""
                readonly property bool segundoEsManual: Aplicacion.atajos.destinos.length > 1 && Aplicacion.atajos.destinos[1].tipo === AtajoDestino.Manual
                function apilarCitas() { Aplicacion.atajos.agregar(AtajoDestino.CitasConsignacion) }
                function retroceder() { Aplicacion.atajos.quitarUltimo() }
            })",
                           QUrl(QStringLiteral("qrc:/prueba.qml")));
        std::unique_ptr<QObject> objeto(componente.create());
        QVERIFY2(objeto, qPrintable(componente.errorString()));
        QCOMPARE(objeto->property("cantidad").toInt(), 2);
        QVERIFY(objeto->property("primeroEsTaller").toBool());
        QCOMPARE(objeto->property("vehiculo").toString(), "v-3");
        QVERIFY(objeto->property("segundoEsManual").toBool());
        QMetaObject::invokeMethod(objeto.get(), "apilarCitas");
        QCOMPARE(app.atajos()->path().last(), AtajoDestino::citasConsignacion());
        QCOMPARE(objeto->property("cantidad").toInt(), 3);
        QMetaObject::invokeMethod(objeto.get(), "retroceder");
        QMetaObject::invokeMethod(objeto.get(), "retroceder");
        QCOMPARE(app.atajos()->path(), QList<AtajoDestino>{AtajoDestino::tallerDeUnidad(QStringLiteral("v-3"))});
    }
};

VELOCARA_TEST_MAIN(TestAtajos)

} // namespace tst_atajos

#include "tst_atajos.moc"
