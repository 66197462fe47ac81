// The window's record of requests past their sheets, across accounts: a
// request belongs to the account active when it went out; its failure is
// listed only while that account is active, waits meanwhile, and goes with
// the account when it leaves this device. The questions name what is sent
// and never say the input is lost.

#include "APIError.h"
#include "Aplicacion.h"
#include "ApoyoPruebas.h"
#include "EnviosEnCamino.h"
#include "KeychainManager.h"
#include "FormulariosAbiertos.h"
#include "PantallaQml.h"

#include <QCoroSignal>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

namespace tst_envioscamino {

namespace {
const QString kA = QStringLiteral("A");
const QString kB = QStringLiteral("B");

// A page on a stack inside a root that can be replaced, a page that can go
// over it, and a sheet: each holds the listening view model `oyente` as a
// screen does, and says nothing else about the request.
const char *const kPantallas = R"(
import QtQuick
import QtQuick.Controls
import VelocaraComun
Item {
    id: raiz
    width: 500
    height: 400
    property QtObject oyente: null
    readonly property StackView pila: cargador.item
    function abrirPagina() { raiz.pila.push(pagina) }
    function otraEncima() { raiz.pila.push(vacia) }
    function volver() { raiz.pila.pop() }
    function abrirHoja() { hoja.open() }
    function cerrarHoja() { hoja.close() }
    function cambiarRaiz() { cargador.active = false }
    Loader {
        id: cargador
        anchors.fill: parent
        sourceComponent: StackView {
            initialItem: Page { header: BarraPantalla { titulo: "Inicio" } }
        }
    }
    Component {
        id: pagina
        Page {
            property QtObject vm: raiz.oyente
            header: BarraPantalla { titulo: "Auto" }
            TextField { objectName: "campo" }
        }
    }
    Component {
        id: vacia
        Page { header: BarraPantalla { titulo: "Otra" } }
    }
    DialogoFormulario {
        id: hoja
        property QtObject vm: raiz.oyente
        parent: Overlay.overlay
        width: 300
        height: 200
        TextField { objectName: "campoHoja" }
    }
}
)";

QStringList textos(const EnviosEnCamino &e)
{
    QStringList r;
    for (const QVariant &a : e.avisos())
        r.append(a.toMap().value(QStringLiteral("texto")).toString());
    return r;
}
} // namespace

// A screen's view model as the forms find one.
class ModeloPantalla : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool cambiosSinGuardar READ cambiosSinGuardar CONSTANT)

public:
    bool cambiosSinGuardar() const { return false; }
};

class TestEnviosEnCamino : public QObject
{
    Q_OBJECT

private slots:
    // Where the failure of a request sent under A is listed, by what happened
    // before and after it answered.
    void unaFallaQuedaConSuCuenta_data()
    {
        QTest::addColumn<QString>("alResponder");   // active account when it answers
        QTest::addColumn<QStringList>("quedan");    // accounts still on the device afterwards
        QTest::addColumn<QString>("despues");       // active account at the end
        QTest::addColumn<bool>("listada");
        QTest::newRow("misma cuenta") << kA << QStringList{kA, kB} << kA << true;
        QTest::newRow("otra cuenta, sin volver") << kB << QStringList{kA, kB} << kB << false;
        QTest::newRow("otra cuenta, de vuelta") << kB << QStringList{kA, kB} << kA << true;
        QTest::newRow("su cuenta se cerró") << kB << QStringList{kB} << kB << false;
        QTest::newRow("se cerró y volvió a entrar con otro id") << kB << QStringList{kB, QStringLiteral("C")}
                                                                << QStringLiteral("C") << false;
    }
    void unaFallaQuedaConSuCuenta()
    {
        QFETCH(QString, alResponder);
        QFETCH(QStringList, quedan);
        QFETCH(QString, despues);
        QFETCH(bool, listada);
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        AvisoDeEnvio aviso(EnvioFuera{&envios, QStringLiteral("la venta de Versa"),
                                      QStringLiteral("No se guardó la venta de Versa."), {}, {}});
        QVERIFY(envios.enCamino());
        envios.ponerCuenta(alResponder);
        // Another account does not cut it: it is still on its way.
        QVERIFY(envios.enCamino());
        aviso.terminar(QStringLiteral("Ya se vendió."), false);
        QVERIFY(!envios.enCamino());
        QCOMPARE(envios.hayAvisos(), alResponder == kA);
        envios.conservarCuentas(quedan);
        envios.ponerCuenta(despues);
        QCOMPARE(envios.hayAvisos(), listada);
        QCOMPARE(textos(envios),
                 listada ? QStringList{QStringLiteral("No se guardó la venta de Versa. Ya se vendió.")} : QStringList{});
    }

    // A request whose account was signed out while it ran tells nobody,
    // not even the account that signs in next.
    void sinCuentaNoSeDice()
    {
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        AvisoDeEnvio aviso(EnvioFuera{&envios, QStringLiteral("el pago"), QStringLiteral("No se guardó el pago."), {}, {}});
        envios.conservarCuentas({});
        envios.ponerCuenta({});
        envios.conservarCuentas({kA});
        envios.ponerCuenta(kA);
        aviso.terminar(QStringLiteral("Sin conexión."), false);
        QVERIFY(!envios.enCamino());
        QVERIFY(!envios.hayAvisos());
    }

    // Closing or reopening a notice acts on the active account's only.
    void soloLaCuentaActivaCierraOReabre()
    {
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        AvisoDeEnvio aviso(EnvioFuera{&envios, QStringLiteral("la cita"), QStringLiteral("No se agendó la cita."), {},
                                      {QUrl(QStringLiteral("qrc:/hoja.qml")), {{QStringLiteral("dato"), 1}}, {}}});
        aviso.terminar(QStringLiteral("Ocupado."), false);
        const int id = envios.avisos().constFirst().toMap().value(QStringLiteral("id")).toInt();
        envios.ponerCuenta(kB);
        QSignalSpy cambios(&envios, &EnviosEnCamino::avisosChanged);
        envios.cerrarAviso(id);
        QCOMPARE(envios.reabrir(id).toMap(), QVariantMap{});
        QCOMPARE(cambios.count(), 0);
        envios.ponerCuenta(kA);
        const QVariantMap r = envios.reabrir(id).toMap();
        QCOMPARE(r.value(QStringLiteral("hoja")).toUrl(), QUrl(QStringLiteral("qrc:/hoja.qml")));
        const QVariantMap propiedades = r.value(QStringLiteral("propiedades")).toMap();
        QCOMPARE(propiedades.value(QStringLiteral("dato")).toInt(), 1);
        QCOMPARE(propiedades.value(QStringLiteral("fallaPrevia")).toString(), QStringLiteral("Ocupado."));
        QVERIFY(!envios.hayAvisos());
    }

    // The questions name what is on its way, and what leaving does to it.
    void laPreguntaNombraLoQueSeEnvia()
    {
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        QCOMPARE(envios.textoEnCamino(), QString());
        QCOMPARE(envios.textoCambioCuenta(), QString());
        AvisoDeEnvio uno(EnvioFuera{&envios, QStringLiteral("la venta de Versa"), QStringLiteral("x"), {}, {}});
        QCOMPARE(envios.textoEnCamino(), QStringLiteral("Se está enviando la venta de Versa: si sales ahora, no sabrás si llegó."));
        QCOMPARE(envios.textoCambioCuenta(),
                 QStringLiteral("Se está enviando la venta de Versa: sigue en camino y, si no llega, lo verás al volver a "
                                "esta cuenta."));
        AvisoDeEnvio dos(EnvioFuera{&envios, QStringLiteral("la cita de Ana"), QStringLiteral("x"), {}, {}});
        QVERIFY2(envios.textoEnCamino().startsWith(QStringLiteral("Se están enviando la cita de Ana y 1 más:")),
                 qPrintable(envios.textoEnCamino()));
        QVERIFY(!envios.textoEnCamino().contains(QStringLiteral("se pierde")));
        // Before another account is signed out: only that account's requests.
        envios.ponerCuenta(kB);
        QCOMPARE(envios.textoCierreDe(kB), QString());
        QCOMPARE(envios.textoCierreDe(kA),
                 QStringLiteral("Se están enviando la cita de Ana y 1 más: si cierras esta sesión, no sabrás si llegó."));
        QVERIFY(!envios.textoCambioCuenta().contains(QStringLiteral("se pierde")));
    }

    // A request handed over whole runs to its end on its own; its outcome
    // goes to the screen that listens while that screen is there, and is a
    // notice of its account otherwise, however the screen went.
    void unTrabajoSeDiceDondeToca_data()
    {
        QTest::addColumn<QString>("pantalla");   // what became of the listening screen
        QTest::addColumn<bool>("falla");
        QTest::addColumn<bool>("oido");          // the screen heard the outcome
        QTest::addColumn<int>("avisos");
        QTest::newRow("se queda, falla") << "queda" << true << true << 0;
        QTest::newRow("se queda, aceptado") << "queda" << false << true << 0;
        QTest::newRow("destruida, falla") << "destruida" << true << false << 1;
        QTest::newRow("soltada, falla") << "soltada" << true << false << 1;
        QTest::newRow("destruida, aceptado") << "destruida" << false << false << 0;
    }
    void unTrabajoSeDiceDondeToca()
    {
        QFETCH(QString, pantalla);
        QFETCH(bool, falla);
        QFETCH(bool, oido);
        QFETCH(int, avisos);
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        // The reply comes when the test says so.
        QObject respuesta;
        bool respondio = false;
        auto *vista = new QObject;
        TrabajoEnvio t{QStringLiteral("el precio de Versa"), QStringLiteral("No se guardó el precio de Versa."),
                  [&respuesta, &respondio, falla]() -> QCoro::Task<std::optional<QString>> {
                      co_await qCoro(&respuesta, &QObject::objectNameChanged);
                      respondio = true;
                      if (falla)
                          co_return QStringLiteral("El precio no es válido.");
                      co_return std::nullopt;
                  },
                  {QUrl(QStringLiteral("qrc:/x.qml")), {{QStringLiteral("precio"), 5}}, {}, true},
                  QStringLiteral("unidad:1")};
        QPointer<EnvioEnCurso> envio = envios.enviar(std::move(t), vista);
        QVERIFY(envio);
        QVERIFY(envios.enCaminoDe(QStringLiteral("unidad:1")));
        bool oyo = false;
        QObject::connect(envio, &EnvioEnCurso::terminado, vista, [&](bool, const QString &) { oyo = true; });
        if (pantalla == QLatin1String("destruida"))
            delete vista;
        else if (pantalla == QLatin1String("soltada"))
            envio->soltar();
        respuesta.setObjectName(QStringLiteral("ya"));
        QTRY_VERIFY(respondio);
        QCOMPARE(oyo, oido);
        QVERIFY(!envios.enCamino());
        QCOMPARE(envios.avisos().size(), avisos);
        if (avisos == 1) {
            QCOMPARE(textos(envios).value(0), QStringLiteral("No se guardó el precio de Versa. El precio no es válido."));
            const QVariantMap r = envios.reabrir(envios.avisos().value(0).toMap().value(QStringLiteral("id")).toInt())
                                      .toMap();
            const QVariantMap props = r.value(QStringLiteral("propiedades")).toMap();
            QCOMPARE(props.value(QStringLiteral("precio")).toInt(), 5);
            QCOMPARE(props.value(QStringLiteral("fallaPrevia")).toString(), QStringLiteral("El precio no es válido."));
        }
        QTRY_VERIFY(!envio);
        if (pantalla != QLatin1String("destruida"))
            delete vista;
    }

    // A request that fails before it waits on anything (no connection) is
    // still told to the screen that listens from the moment it is handed over.
    void unaFallaInmediataLaOyeSuPantalla()
    {
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        QObject vista;
        TrabajoEnvio t{QStringLiteral("el precio de Versa"), QStringLiteral("No se guardó el precio de Versa."),
                       []() -> QCoro::Task<std::optional<QString>> { co_return QStringLiteral("Sin conexión."); }};
        EnvioEnCurso *envio = envios.enviar(std::move(t), &vista);
        QString oida;
        QObject::connect(envio, &EnvioEnCurso::terminado, &vista, [&](bool, const QString &f) { oida = f; });
        QTRY_VERIFY(!envios.enCamino());
        QCOMPARE(oida, QStringLiteral("Sin conexión."));
        QVERIFY(envios.avisos().isEmpty());
    }

    // A request can be waited on to its answer, whoever listens; one the
    // user gave up is at once no longer on its way, and its answer, when it
    // comes, is told to nobody.
    void esperarYCancelar_data()
    {
        QTest::addColumn<bool>("cancelar");
        QTest::addColumn<bool>("falla");
        QTest::newRow("aceptado") << false << false;
        QTest::newRow("rechazado") << false << true;
        QTest::newRow("cancelado y luego rechazado") << true << true;
        QTest::newRow("cancelado y luego aceptado") << true << false;
    }
    void esperarYCancelar()
    {
        QFETCH(bool, cancelar);
        QFETCH(bool, falla);
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        QObject respuesta;
        QObject vista;
        QSignalSpy aceptados(&envios, &EnviosEnCamino::cambioAceptado);
        TrabajoEnvio t{QStringLiteral("la cuenta de Ana"), QStringLiteral("No se guardó la cuenta de Ana."),
                       [&respuesta, falla]() -> QCoro::Task<std::optional<QString>> {
                           co_await qCoro(&respuesta, &QObject::objectNameChanged);
                           if (falla)
                               co_return QStringLiteral("No.");
                           co_return std::nullopt;
                       },
                       {},
                       QStringLiteral("cuenta:1")};
        QPointer<EnvioEnCurso> envio = envios.enviar(std::move(t), &vista);
        bool oyo = false;
        QObject::connect(envio, &EnvioEnCurso::terminado, &vista, [&](bool, const QString &) { oyo = true; });
        std::optional<bool> esperado;
        [](QPointer<EnvioEnCurso> e, std::optional<bool> &r) -> QCoro::Task<void> {
            r = co_await EnvioEnCurso::esperar(e);
        }(envio, esperado);
        QVERIFY(!esperado);
        if (cancelar) {
            envio->cancelar();
            QVERIFY(!envios.enCamino());
            QTRY_VERIFY(esperado.has_value());
            QCOMPARE(*esperado, false);
        }
        respuesta.setObjectName(QStringLiteral("ya"));
        QTRY_VERIFY(!envio);
        QCOMPARE(oyo, !cancelar);
        QCOMPARE(*esperado, !cancelar && !falla);
        QVERIFY(!envios.enCamino());
        QVERIFY(!envios.hayAvisos());
        QCOMPARE(aceptados.size(), !cancelar && !falla ? 1 : 0);
    }

    // A request that lets an exception out failed for a reason the program
    // names: the exception's own description, else the words for an
    // unexpected failure. The screen that listens hears it, and a notice
    // (no screen to tell) says it after its first sentence.
    void unaExcepcionDiceSuRazon_data()
    {
        QTest::addColumn<bool>("descrita"); // the exception carries its own description
        QTest::addColumn<QString>("razon");
        QTest::newRow("sin descripción") << false << QStringLiteral("Ocurrió un error inesperado.");
        QTest::newRow("descrita") << true << QStringLiteral("Error del servidor (503).");
    }
    void unaExcepcionDiceSuRazon()
    {
        QFETCH(bool, descrita);
        QFETCH(QString, razon);
        QTemporaryDir carpeta;
        BancoDePruebas banco;
        ProfilesRepositoryImpl repo{std::make_shared<KeychainManager>(std::make_unique<AlmacenEnMemoria>(),
                                                                      carpeta.path() + QStringLiteral("/c.json"))};
        Aplicacion app(repo, banco.monitor, *banco.cliente);
        EnviosEnCamino &envios = *app.envios();
        // The replies come when the test says so.
        QObject respuesta;
        const auto trabajo = [&respuesta, descrita] {
            return TrabajoEnvio{QStringLiteral("el precio de Versa"), QStringLiteral("No se guardó el precio de Versa."),
                                [&respuesta, descrita]() -> QCoro::Task<std::optional<QString>> {
                                    co_await qCoro(&respuesta, &QObject::objectNameChanged);
                                    if (descrita)
                                        throw APIError::serverError(503);
                                    throw std::runtime_error("sin texto");
                                }};
        };
        QObject vista;
        EnvioEnCurso *oido = envios.enviar(trabajo(), &vista);
        std::optional<QString> oida;
        QObject::connect(oido, &EnvioEnCurso::terminado, &vista, [&](bool, const QString &f) { oida = f; });
        envios.enviar(trabajo(), nullptr);
        respuesta.setObjectName(QStringLiteral("ya"));
        QTRY_VERIFY(!envios.enCamino());
        QCOMPARE(oida, std::optional<QString>(razon));
        QCOMPARE(textos(envios), QStringList{QStringLiteral("No se guardó el precio de Versa. ") + razon});
    }

    // Whether the screen is on show is read from the screens: its view
    // model, alive all along, hears the outcome, and a refusal is the
    // window's notice too once its page left the stack or is covered by
    // another, its sheet closed or its root was replaced (another account);
    // the screen says nothing of its own about it.
    // A page also shows what it only holds in a property (a queue with no
    // input of its own, which outlives its page).
    void laPantallaSeLeeDeLasPantallas_data()
    {
        QTest::addColumn<QString>("abrir");
        QTest::addColumn<QString>("luego");
        QTest::addColumn<bool>("aLaVista");
        QTest::addColumn<bool>("conCambios"); // the model says whether it holds input
        QTest::newRow("página a la vista") << "abrirPagina" << "" << true << true;
        QTest::newRow("otra página encima") << "abrirPagina" << "otraEncima" << false << true;
        QTest::newRow("página quitada de la pila") << "abrirPagina" << "volver" << false << true;
        QTest::newRow("raíz cambiada") << "abrirPagina" << "cambiarRaiz" << false << true;
        QTest::newRow("hoja abierta") << "abrirHoja" << "" << true << true;
        QTest::newRow("hoja cerrada") << "abrirHoja" << "cerrarHoja" << false << true;
        QTest::newRow("página a la vista, modelo sin entradas") << "abrirPagina" << "" << true << false;
        QTest::newRow("otra página encima, modelo sin entradas") << "abrirPagina" << "otraEncima" << false << false;
        QTest::newRow("página quitada de la pila, modelo sin entradas") << "abrirPagina" << "volver" << false << false;
    }
    void laPantallaSeLeeDeLasPantallas()
    {
        QFETCH(QString, abrir);
        QFETCH(QString, luego);
        QFETCH(bool, aLaVista);
        QFETCH(bool, conCambios);
        PantallaQml pantalla(kPantallas, QSize(500, 400));
        QVERIFY2(pantalla.listo, qPrintable(pantalla.listaDeAvisos()));
        ModeloPantalla conEntradas;
        QObject sinEntradas;
        QObject &modelo = conCambios ? static_cast<QObject &>(conEntradas) : sinEntradas;
        pantalla.raiz->setProperty("oyente", QVariant::fromValue(&modelo));
        QVERIFY(QMetaObject::invokeMethod(pantalla.raiz.get(), abrir.toLatin1().constData()));
        QTRY_VERIFY(FormulariosAbiertos::muestra(&modelo));

        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        QObject respuesta;
        TrabajoEnvio t{QStringLiteral("el precio de Versa"), QStringLiteral("No se guardó el precio de Versa."),
                       [&respuesta]() -> QCoro::Task<std::optional<QString>> {
                           co_await qCoro(&respuesta, &QObject::objectNameChanged);
                           co_return QStringLiteral("El precio no es válido.");
                       },
                       {QUrl(QStringLiteral("qrc:/x.qml")), {}, {}, true}};
        QPointer<EnvioEnCurso> envio = envios.enviar(std::move(t), &modelo);
        bool oyo = false;
        QObject::connect(envio, &EnvioEnCurso::terminado, &modelo, [&](bool, const QString &) { oyo = true; });
        if (!luego.isEmpty()) {
            QVERIFY(QMetaObject::invokeMethod(pantalla.raiz.get(), luego.toLatin1().constData()));
            // The way out has ended (its transition, the items it let go).
            QVERIFY(VentanaPrueba::esperar([&] { return FormulariosAbiertos::muestra(&modelo) == aLaVista; }));
            QVERIFY(esperarInactivo(&pantalla.ventana));
        }
        respuesta.setObjectName(QStringLiteral("ya"));
        QTRY_VERIFY(!envio);
        QVERIFY(oyo);
        QCOMPARE(envios.avisos().size(), aLaVista ? 0 : 1);
    }

    // A screen that a form on show held once (as a queue whose page was on
    // show for its first upload) sends again after its page left: no form
    // holds it now, so a refusal is the window's notice, as it would be had
    // its page left while the request was on its way. One that no form ever
    // held stays the one that says it.
    void unaPantallaQueUnFormularioTuvoNoSeDaPorVistaSinEl_data()
    {
        QTest::addColumn<bool>("tenida");
        QTest::newRow("tenida por su página") << true;
        QTest::newRow("nunca en un formulario") << false;
    }
    void unaPantallaQueUnFormularioTuvoNoSeDaPorVistaSinEl()
    {
        QFETCH(bool, tenida);
        PantallaQml pantalla(kPantallas, QSize(500, 400));
        QVERIFY2(pantalla.listo, qPrintable(pantalla.listaDeAvisos()));
        ModeloPantalla cola;
        EnviosEnCamino envios;
        envios.ponerCuenta(kA);
        const auto rechazo = [](QObject *respuesta) -> QCoro::Task<std::optional<QString>> {
            if (respuesta)
                co_await qCoro(respuesta, &QObject::objectNameChanged);
            co_return QStringLiteral("Marca inválida");
        };
        if (tenida) {
            pantalla.raiz->setProperty("oyente", QVariant::fromValue(static_cast<QObject *>(&cola)));
            QVERIFY(QMetaObject::invokeMethod(pantalla.raiz.get(), "abrirPagina"));
            QTRY_VERIFY(FormulariosAbiertos::muestra(&cola));
            // Told on the page that shows it.
            QPointer<EnvioEnCurso> primero = envios.enviar(
                {QStringLiteral("la carga de Versa"), QStringLiteral("No se subió Versa."), [&] { return rechazo(nullptr); }},
                &cola);
            QTRY_VERIFY(!primero);
            QVERIFY(!envios.hayAvisos());
            QVERIFY(QMetaObject::invokeMethod(pantalla.raiz.get(), "volver"));
            QVERIFY(VentanaPrueba::esperar([&] { return !FormulariosAbiertos::muestra(&cola); }));
            QVERIFY(esperarInactivo(&pantalla.ventana));
        }
        QObject respuesta;
        QPointer<EnvioEnCurso> segundo = envios.enviar(
            {QStringLiteral("la carga de Rio"), QStringLiteral("No se subió Rio."), [&] { return rechazo(&respuesta); }},
            &cola);
        bool oyo = false;
        QObject::connect(segundo, &EnvioEnCurso::terminado, &cola, [&](bool, const QString &) { oyo = true; });
        respuesta.setObjectName(QStringLiteral("ya"));
        QTRY_VERIFY(!segundo);
        QVERIFY(oyo);
        QCOMPARE(textos(envios), tenida ? QStringList{QStringLiteral("No se subió Rio. Marca inválida")} : QStringList{});
    }
};

VELOCARA_PRUEBA(TestEnviosEnCamino)

} // namespace tst_envioscamino

#include "tst_envioscamino.moc"
