#include "ActualizacionApp.h"
#include "Aplicacion.h"
#include "CentroNotificaciones.h"
#include "FuenteTokenPush.h"
#include "InstanciaUnica.h"
#include "fotos/FotosSinSubir.h"
#include "IntegracionEscritorio.h"
#include "NotificationDelegate.h"
#include "PreparacionInterfaz.h"
#include "PushRegistrar.h"

#include <QGuiApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QThreadPool>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>


namespace {
// Calls `hacer` once, when the first frame drawn with the root screen in place
// (the window shows nothing until the keychain has answered) has been shown:
// from the event loop right after it, or, `enElCuadro`, there and then.
void alPrimerCuadroConRaiz(QQuickWindow *ventana, std::function<void()> hacer, bool enElCuadro = false)
{
    auto conexion = std::make_shared<QMetaObject::Connection>();
    *conexion = QObject::connect(ventana, &QQuickWindow::frameSwapped, ventana, [ventana, conexion, hacer, enElCuadro] {
        const QObject *raiz = ventana->findChild<QObject *>(QStringLiteral("raiz"));
        if (!raiz || !raiz->property("item").value<QObject *>())
            return;
        QObject::disconnect(*conexion);
        if (enElCuadro)
            hacer();
        else
            QTimer::singleShot(0, ventana, hacer);
    });
}

// The peak resident memory of the process so far, in KiB (0 when unreadable).
qint64 memoriaPicoKiB()
{
    QFile estado(QStringLiteral("/proc/self/status"));
    if (!estado.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linea : estado.readAll().split('\n'))
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').constFirst().toLongLong();
    return 0;
}

// The file names of the shared libraries mapped so far, space-separated.
QByteArray bibliotecasCargadas()
{
    QFile mapas(QStringLiteral("/proc/self/maps"));
    if (!mapas.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> nombres;
    for (const QByteArray &linea : mapas.readAll().split('\n')) {
        const QByteArray nombre = linea.mid(linea.lastIndexOf('/') + 1);
        if (linea.contains('/') && nombre.contains(".so") && !nombres.contains(nombre))
            nombres.append(nombre);
    }
    return nombres.join(' ');
}

// Start-up measurement (bench/bench_arranque): with VELOCARA_MEDIR_ARRANQUE=1
// the first frame drawn with the root screen in place is announced on stdout,
// with the peak memory so far, followed by the libraries then mapped, and the
// application quits.
void medirArranque(QQuickWindow *ventana)
{
    alPrimerCuadroConRaiz(
        ventana,
        [] {
            std::printf("primer-cuadro %lld\n", static_cast<long long>(memoriaPicoKiB()));
            std::fflush(stdout);
            std::printf("bibliotecas %s\n", bibliotecasCargadas().constData());
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        true);
}

// Another launch asked for the window: bring it up.
void traerAlFrente(QQmlApplicationEngine &engine)
{
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    for (QObject *raiz : engine.rootObjects()) {
        if (auto *ventana = qobject_cast<QQuickWindow *>(raiz)) {
            if (ventana->visibility() == QWindow::Minimized)
                ventana->showNormal();
            ventana->raise();
            ventana->requestActivate();
        }
    }
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velocara"));
    QCoreApplication::setApplicationName(QStringLiteral("VelocaraInventario"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELOCARA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELOCARA_APP_ID));
    prepararInterfaz(app, Traducciones::Despues);

    // One instance per user: a later launch hands its URLs over and ends.
    const QStringList urls = InstanciaUnica::urlsDeArgumentos(QCoreApplication::arguments());
    InstanciaUnica instancia(InstanciaUnica::nombrePorDefecto(), InstanciaUnica::carpetaPorDefecto());
    if (!instancia.iniciar())
        return instancia.entregar(urls) ? 0 : 1;
    // The long-lived objects: they live as long as the process. What needs the
    // system's services (keychain, network state, notices) answers without
    // blocking, or starts once the first frame is up.
    NetworkMonitor red(false);
    APIClient cliente(&red);
    ProfilesRepositoryImpl &perfiles = ProfilesRepositoryImpl::shared();
    // Every keyed request signs with the account active in the store at that moment.
    cliente.setCredentialsProvider([&perfiles] { return perfiles.activeProfile(); });
    // Reads the keychain without waiting for it; the root follows when it answers.
    Aplicacion aplicacion(perfiles, red, cliente);
    Aplicacion::establecerInstancia(&aplicacion);
    // Every opened URL goes to the home navigation path, whichever root is shown.
    dirigirUrls(instancia, *aplicacion.atajos(), urls);
    PushRegistrar push(cliente, perfiles);
    // Notices go to the desktop's notification service once the first frame is
    // up (below); the workshop module shows its notices and reminders through
    // the same service and reads back the taps the shell does not route itself.
    std::optional<CentroNotificacionesFreedesktop> centroAvisos;
    NotificationDelegate::shared().tallerAvisos = [&aplicacion](const QVariantMap &payload) {
        return aplicacion.procesarAvisoTaller(payload);
    };
    aplicacion.setAvisosTaller(Varteko::SalidaAvisos{
        [] {
            QDBusConnectionInterface *bus = QDBusConnection::sessionBus().interface();
            return bus && bus->isServiceRegistered(QString::fromLatin1(CentroNotificacionesFreedesktop::kServicio)).value();
        },
        [&centroAvisos](const QString &id, const QString &titulo, const QString &cuerpo, const QVariantMap &payload) {
            if (centroAvisos)
                centroAvisos->enviar(AvisoLocal{id, titulo, cuerpo, QString(), payload, true});
        }});
    conectarRegistroPush(aplicacion, push);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
    auto *ventana = engine.rootObjects().isEmpty() ? nullptr
                                                   : qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst());
    if (!ventana)
        return 1;
    recordarGeometria(ventana, QStringLiteral("ventana/geometria"));
    if (qEnvironmentVariable("VELOCARA_MEDIR_ARRANQUE") == QLatin1String("1"))
        medirArranque(ventana);
    QObject::connect(&instancia, &InstanciaUnica::urlRecibida, &engine, [&engine] { traerAlFrente(engine); });
    QObject::connect(&instancia, &InstanciaUnica::mostrarPedido, &engine, [&engine] { traerAlFrente(engine); });

    // Taps on the desktop's notices come back to the delegate. The desktop asks
    // no permission for notices.
    // No push service on this desktop: the source never yields a token, and
    // the registrar works with whatever token an earlier install stored.
    FuenteTokenPushEscritorio fuenteToken;
    QObject::connect(&fuenteToken, &FuenteTokenPush::tokenRecibido, &push, &PushRegistrar::guardarToken);

    // The rest waits for the first frame: Qt's Spanish texts, the window's
    // icon, the network state, the notices, the launcher with the scheme and
    // the tiles' actions (its file is written with a forced flush), the update
    // check and the push registration.
    auto despuesDelPrimerCuadro = [&] {
        // The photos a refused upload kept live as long as its notice, which
        // no later run has: what earlier runs left goes, off the window's thread.
        QThreadPool::globalInstance()->start([] { fotosSinSubir::borrarTodas(); });
        cargarTraduccionesDeQt(app);
        ponerIconoDelPrograma();
        red.observarSistema();
        centroAvisos.emplace(QDBusConnection::sessionBus(), QStringLiteral("Velocara Inventario"),
                             QStringLiteral(VELOCARA_APP_ID));
        NotificationDelegate &avisos = NotificationDelegate::shared();
        avisos.instalar(&*centroAvisos);
        avisos.registrarCategorias();
        // A tapped update notice installs a newer build without asking.
        avisos.alTocarActualizacion = [&aplicacion] { aplicacion.actualizacion()->instalarSinPreguntar(); };
        avisos.setFuenteToken(&fuenteToken);
        avisos.autorizacionConcedida(true);
        QObject::connect(&*centroAvisos, &CentroNotificaciones::activarAplicacion, ventana, [ventana] {
            ventana->show();
            ventana->raise();
            ventana->requestActivate();
        });
        // When the root first shows, the stored push token is registered.
        push.registrar();
        IntegracionEscritorio escritorio;
        escritorio.instalar(IntegracionEscritorio::carpetaPorDefecto(), ActualizacionApp::programaInstalado(),
                            IntegracionEscritorio::leerAtajos(engine));
        // Look for a newer build now and on every return to the foreground.
        aplicacion.actualizacion()->empezar(ventana);
    };
    alPrimerCuadroConRaiz(ventana, despuesDelPrimerCuadro);
    return app.exec();
}
