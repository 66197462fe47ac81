#include "ApoyoPruebas.h"
#include "CentroNotificaciones.h"
#include "NotificationDelegate.h"

#include <QGuiApplication>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>

namespace tst_avisos_bus {

namespace {
const QString kServicio = QString::fromLatin1(CentroNotificacionesFreedesktop::kServicio);
const QString kRuta = QString::fromLatin1(CentroNotificacionesFreedesktop::kRuta);
const QString kInterfaz = QString::fromLatin1(CentroNotificacionesFreedesktop::kInterfaz);
const QString kEnlace = QStringLiteral("https://wa.me/526141234567?text=Confirmo");

// A notification service as a desktop runs one: it records every notice and
// answers or closes them when the test says so.
class ServicioFalso : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    struct Llamada
    {
        QString aplicacion;
        uint reemplaza = 0;
        QString icono;
        QString resumen;
        QString cuerpo;
        QStringList acciones;
        QVariantMap pistas;
        int expira = 0;
    };
    QStringList capacidades{QStringLiteral("actions"), QStringLiteral("body")};
    QList<Llamada> llamadas;
    uint siguienteId = 40;

public slots:
    QStringList GetCapabilities() { return capacidades; }
    uint Notify(const QString &aplicacion, uint reemplaza, const QString &icono, const QString &resumen,
                const QString &cuerpo, const QStringList &acciones, const QVariantMap &pistas, int expira)
    {
        llamadas.append({aplicacion, reemplaza, icono, resumen, cuerpo, acciones, pistas, expira});
        return siguienteId++;
    }
    void CloseNotification(uint) { }
    QString GetServerInformation(QString &fabricante, QString &version, QString &especificacion)
    {
        fabricante = QStringLiteral("Pruebas");
        version = QStringLiteral("1");
        especificacion = QStringLiteral("1.2");
        return QStringLiteral("falso");
    }
};

// Its own connection to the bus, as a separate program would have.
struct ServicioEnBus
{
    QString nombreConexion;
    QDBusConnection conexion;
    ServicioFalso servicio;

    explicit ServicioEnBus(bool registrarNombre = true)
        : nombreConexion(QStringLiteral("servicio-%1").arg(++contador)),
          conexion(QDBusConnection::connectToBus(QDBusConnection::SessionBus, nombreConexion))
    {
        conexion.registerObject(kRuta, &servicio, QDBusConnection::ExportAllSlots);
        if (registrarNombre && !conexion.registerService(kServicio))
            qFatal("No se pudo tomar el nombre del servicio de avisos");
    }
    ~ServicioEnBus()
    {
        conexion.unregisterService(kServicio);
        conexion.unregisterObject(kRuta);
        QDBusConnection::disconnectFromBus(nombreConexion);
    }
    void emitir(const char *senal, const QVariantList &argumentos)
    {
        QDBusMessage m = QDBusMessage::createSignal(kRuta, kInterfaz, QString::fromLatin1(senal));
        m.setArguments(argumentos);
        conexion.send(m);
    }
    static inline int contador = 0;
};

AvisoLocal aviso(const QString &titulo, const QString &categoria = {}, const QVariantMap &payload = {})
{
    AvisoLocal a;
    a.identificador = QUuid::createUuid().toString(QUuid::WithoutBraces);
    a.titulo = titulo;
    a.cuerpo = QStringLiteral("Cuerpo de ") + titulo;
    a.categoria = categoria;
    a.payload = payload;
    return a;
}

// Lets the bus deliver whatever is still on its way.
void dejarPasar()
{
    QTest::qWait(200);
}
} // namespace

class TestAvisosBus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        if (qEnvironmentVariable("VELOCARA_BUS_PRIVADO") != QLatin1String("1"))
            QSKIP("Sin dbus-run-session no hay bus privado: no se prueban los avisos del escritorio.");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("No hay bus de sesión: no se prueban los avisos del escritorio.");
    }

    void elAvisoDeCitaLlevaSusBotonesYVuelveConSuPayload()
    {
        ServicioEnBus bus;
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("Velocara Inventario"),
                                               QStringLiteral("mx.velocara.inventario"));
        centro.establecerCategorias(NotificationDelegate::categorias());
        const QVariantMap payload{{"tipo", "consigna_nueva"}, {"citaId", "c-1"}, {"whatsappUrl", kEnlace}};
        centro.enviar(aviso(QStringLiteral("Nueva consignación"), QStringLiteral("CITA_CONSIGNACION"), payload));
        QTRY_COMPARE(centro.avisosAbiertos(), 1);

        QCOMPARE(bus.servicio.llamadas.size(), 1);
        const auto &llamada = bus.servicio.llamadas.first();
        QCOMPARE(llamada.aplicacion, "Velocara Inventario");
        QCOMPARE(llamada.reemplaza, 0u);
        QCOMPARE(llamada.icono, "mx.velocara.inventario");
        QCOMPARE(llamada.resumen, "Nueva consignación");
        QCOMPARE(llamada.cuerpo, "Cuerpo de Nueva consignación");
        QCOMPARE(llamada.acciones,
                 QStringList({"default", "Abrir", "CONFIRMAR_WHATSAPP", "Confirmar por WhatsApp"}));
        QCOMPARE(llamada.pistas.value("desktop-entry").toString(), "mx.velocara.inventario");
        QCOMPARE(llamada.pistas.value("sound-name").toString(), "message-new-instant");
        QCOMPARE(llamada.expira, -1);

        QSignalSpy respuestas(&centro, &CentroNotificaciones::respuesta);
        QSignalSpy alFrente(&centro, &CentroNotificaciones::activarAplicacion);
        bus.emitir("ActionInvoked", {40u, QStringLiteral("CONFIRMAR_WHATSAPP")});
        QVERIFY(respuestas.wait());
        QCOMPARE(respuestas.first().at(0).toString(), "CONFIRMAR_WHATSAPP");
        QCOMPARE(respuestas.first().at(1).toMap(), payload);
        QCOMPARE(alFrente.size(), 1);

        bus.emitir("ActionInvoked", {40u, QStringLiteral("default")});
        QVERIFY(respuestas.wait());
        QCOMPARE(respuestas.at(1).at(0).toString(), "default");
        QCOMPARE(respuestas.at(1).at(1).toMap(), payload);
    }

    void soloCuentanLosBotonesQueElAvisoTenia()
    {
        ServicioEnBus bus;
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("Velocara Inventario"),
                                               QString());
        centro.establecerCategorias(NotificationDelegate::categorias());
        centro.enviar(aviso(QStringLiteral("Sin categoría"), {}, {{"tipo", "socio_pago"}}));
        QTRY_COMPARE(centro.avisosAbiertos(), 1);
        QCOMPARE(bus.servicio.llamadas.first().acciones, QStringList({"default", "Abrir"}));
        QVERIFY(!bus.servicio.llamadas.first().pistas.contains("desktop-entry"));

        QSignalSpy respuestas(&centro, &CentroNotificaciones::respuesta);
        bus.emitir("ActionInvoked", {40u, QStringLiteral("CONFIRMAR_WHATSAPP")});
        bus.emitir("ActionInvoked", {99u, QStringLiteral("default")}); // not ours
        bus.emitir("ActionInvoked", {40u, QStringLiteral("default")});
        QVERIFY(respuestas.wait());
        dejarPasar();
        QCOMPARE(respuestas.size(), 1);
        QCOMPARE(respuestas.first().at(0).toString(), "default");
    }

    void unAvisoCerradoYaNoResponde()
    {
        ServicioEnBus bus;
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("V"), QString());
        centro.enviar(aviso(QStringLiteral("Uno"), {}, {{"tipo", "socio_pago"}}));
        centro.enviar(aviso(QStringLiteral("Dos"), {}, {{"tipo", "taller_listo"}}));
        QTRY_COMPARE(centro.avisosAbiertos(), 2);
        bus.emitir("NotificationClosed", {40u, 2u});
        QTRY_COMPARE(centro.avisosAbiertos(), 1);

        QSignalSpy respuestas(&centro, &CentroNotificaciones::respuesta);
        bus.emitir("ActionInvoked", {40u, QStringLiteral("default")});
        bus.emitir("ActionInvoked", {41u, QStringLiteral("default")});
        QVERIFY(respuestas.wait());
        dejarPasar();
        QCOMPARE(respuestas.size(), 1);
        QCOMPARE(respuestas.first().at(1).toMap().value("tipo").toString(), "taller_listo");
    }

    // Only the owner of the service's name answers for the notices.
    void otroProgramaNoPuedeContestarPorElServicio()
    {
        ServicioEnBus bus;
        ServicioEnBus intruso(/*registrarNombre=*/false);
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("V"), QString());
        centro.enviar(aviso(QStringLiteral("Uno"), QStringLiteral("CITA_CONSIGNACION"),
                            {{"whatsappUrl", kEnlace}}));
        QTRY_COMPARE(centro.avisosAbiertos(), 1);
        QSignalSpy respuestas(&centro, &CentroNotificaciones::respuesta);
        intruso.emitir("ActionInvoked", {40u, QStringLiteral("default")});
        dejarPasar();
        QCOMPARE(respuestas.size(), 0);
        bus.emitir("ActionInvoked", {40u, QStringLiteral("default")});
        QVERIFY(respuestas.wait());
    }

    void elCuerpoSeEscapaSiElServicioLeeMarcado_data()
    {
        QTest::addColumn<bool>("marcado");
        QTest::addColumn<QString>("cuerpo");
        QTest::newRow("lee marcado") << true << "&lt;b&gt;Ana &amp; Luis&lt;/b&gt; &lt;a href=&quot;x&quot;&gt;";
        QTest::newRow("texto simple") << false << "<b>Ana & Luis</b> <a href=\"x\">";
    }
    void elCuerpoSeEscapaSiElServicioLeeMarcado()
    {
        QFETCH(bool, marcado);
        QFETCH(QString, cuerpo);
        ServicioEnBus bus;
        if (marcado)
            bus.servicio.capacidades << QStringLiteral("body-markup");
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("V"), QString());
        AvisoLocal a = aviso(QStringLiteral("Marcado"));
        a.cuerpo = QStringLiteral("<b>Ana & Luis</b> <a href=\"x\">");
        // Both wait for the service to tell what it can do, then go in order.
        centro.enviar(a);
        centro.enviar(aviso(QStringLiteral("Después")));
        QTRY_COMPARE(bus.servicio.llamadas.size(), 2);
        QCOMPARE(bus.servicio.llamadas.at(0).cuerpo, cuerpo);
        QCOMPARE(bus.servicio.llamadas.at(0).resumen, "Marcado");
        QCOMPARE(bus.servicio.llamadas.at(1).resumen, "Después");
    }

    void sinServicioElAvisoSeOmiteYLuegoVuelveAIntentarse()
    {
        CentroNotificacionesFreedesktop desconectado(QDBusConnection(QStringLiteral("no-existe")), QStringLiteral("V"),
                                                     QString());
        desconectado.enviar(aviso(QStringLiteral("Nada")));
        QCOMPARE(desconectado.avisosAbiertos(), 0);

        QVERIFY(!QDBusConnection::sessionBus().interface()->isServiceRegistered(kServicio));
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("V"), QString());
        centro.enviar(aviso(QStringLiteral("Perdido")));
        dejarPasar();
        QCOMPARE(centro.avisosAbiertos(), 0);

        ServicioEnBus bus;
        centro.enviar(aviso(QStringLiteral("Entregado")));
        QTRY_COMPARE(centro.avisosAbiertos(), 1);
        QCOMPARE(bus.servicio.llamadas.size(), 1);
        QCOMPARE(bus.servicio.llamadas.first().resumen, "Entregado");
    }

    // The whole road: a local notice goes out through the application's
    // delegate, and a click on it reaches the routing.
    void unAvisoLocalTocadoLlegaAlRuteo()
    {
        ServicioEnBus bus;
        CentroNotificacionesFreedesktop centro(QDBusConnection::sessionBus(), QStringLiteral("V"), QString());
        NotificationDelegate &delegado = NotificationDelegate::shared();
        delegado.instalar(&centro);
        delegado.registrarCategorias();
        QList<QVariantMap> alTaller;
        delegado.tallerAvisos = [&alTaller](const QVariantMap &p) {
            alTaller.append(p);
            return false;
        };
        NotificationDelegate::notificarLocal(QStringLiteral("Fotos subidas"), QStringLiteral("8 fotos del auto"));
        QTRY_COMPARE(centro.avisosAbiertos(), 1);
        QCOMPARE(bus.servicio.llamadas.first().resumen, "Fotos subidas");
        QCOMPARE(bus.servicio.llamadas.first().cuerpo, "8 fotos del auto");
        bus.emitir("ActionInvoked", {40u, QStringLiteral("default")});
        QTRY_COMPARE(alTaller.size(), 1);
        QVERIFY(alTaller.first().isEmpty());
        delegado.instalar(nullptr);
        delegado.tallerAvisos = nullptr;
    }
};

VELOCARA_TEST_MAIN(TestAvisosBus)

} // namespace tst_avisos_bus

#include "tst_avisos_bus.moc"
