#include "Aplicacion.h"
#include "CentroNotificaciones.h"
#include "FuenteTokenPush.h"
#include "InstanciaUnica.h"
#include "IntegracionEscritorio.h"
#include "NotificationDelegate.h"
#include "PreparacionInterfaz.h"
#include "PushRegistrar.h"

#include <QApplication>
#include <QDBusConnection>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>

Q_IMPORT_QML_PLUGIN(VelocaraInventarioPlugin)

namespace {
// Start-up measurement (bench/bench_arranque): with VELOCARA_MEDIR_ARRANQUE=1
// the first frame shown by the main window is announced on stdout and the
// application quits.
void medirArranque(QQmlApplicationEngine &engine)
{
    for (QObject *raiz : engine.rootObjects()) {
        if (auto *ventana = qobject_cast<QQuickWindow *>(raiz)) {
            QObject::connect(
                ventana, &QQuickWindow::frameSwapped, qApp,
                [] {
                    std::fputs("primer-cuadro\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::SingleShotConnection);
            return;
        }
    }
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
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Velocara"));
    QCoreApplication::setApplicationName(QStringLiteral("VelocaraInventario"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELOCARA_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(VELOCARA_APP_ID));
    prepararInterfaz(app);

    // One instance per user: a later launch hands its URLs over and ends.
    const QStringList urls = InstanciaUnica::urlsDeArgumentos(QCoreApplication::arguments());
    InstanciaUnica instancia(InstanciaUnica::nombrePorDefecto(), InstanciaUnica::carpetaPorDefecto());
    if (!instancia.iniciar())
        return instancia.entregar(urls) ? 0 : 1;

    // The long-lived objects: they live as long as the process.
    NetworkMonitor red;
    APIClient cliente(&red);
    ProfilesRepositoryImpl &perfiles = ProfilesRepositoryImpl::shared();
    // Every keyed request signs with the account active in the store at that moment.
    cliente.setCredentialsProvider([&perfiles] { return perfiles.activeProfile(); });
    Aplicacion aplicacion(perfiles, red, cliente);
    Aplicacion::establecerInstancia(&aplicacion);
    // Every opened URL goes to the home navigation path, whichever root is shown.
    dirigirUrls(instancia, *aplicacion.atajos(), urls);

    // Notices go to the desktop's notification service; taps on them come back
    // to the delegate. The desktop asks no permission for notices.
    CentroNotificacionesFreedesktop centroAvisos(QDBusConnection::sessionBus(), QStringLiteral("Velocara Inventario"),
                                                 QStringLiteral(VELOCARA_APP_ID));
    NotificationDelegate &avisos = NotificationDelegate::shared();
    avisos.instalar(&centroAvisos);
    avisos.registrarCategorias();
    // A tapped update notice installs a newer build without asking.
    avisos.alTocarActualizacion = [&aplicacion] { aplicacion.actualizacion()->instalarSinPreguntar(); };
    // No push service on this desktop: the source never yields a token, and
    // the registrar works with whatever token an earlier install stored.
    FuenteTokenPushEscritorio fuenteToken;
    PushRegistrar push(cliente, perfiles);
    QObject::connect(&fuenteToken, &FuenteTokenPush::tokenRecibido, &push, &PushRegistrar::guardarToken);
    avisos.setFuenteToken(&fuenteToken);
    avisos.autorizacionConcedida(true);
    conectarRegistroPush(aplicacion, push);

    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (auto *ventana = qobject_cast<QQuickWindow *>(engine.rootObjects().constFirst())) {
        recordarGeometria(ventana, QStringLiteral("ventana/geometria"));
        // When the root first shows, the stored push token is registered.
        QObject::connect(
            ventana, &QQuickWindow::frameSwapped, &push, [&push] { push.registrar(); }, Qt::SingleShotConnection);
        QObject::connect(&centroAvisos, &CentroNotificaciones::activarAplicacion, ventana, [ventana] {
            ventana->show();
            ventana->raise();
            ventana->requestActivate();
        });
    }
    QObject::connect(&instancia, &InstanciaUnica::urlRecibida, &engine, [&engine] { traerAlFrente(engine); });
    QObject::connect(&instancia, &InstanciaUnica::mostrarPedido, &engine, [&engine] { traerAlFrente(engine); });
    // The launcher with the scheme and the tiles' actions, once the window is up.
    QTimer::singleShot(0, &engine, [&engine] {
        IntegracionEscritorio escritorio;
        escritorio.instalar(IntegracionEscritorio::carpetaPorDefecto(), QCoreApplication::applicationFilePath(),
                            IntegracionEscritorio::leerAtajos(engine));
    });
    // The window is up: look for a newer build now and on every return to the foreground.
    aplicacion.actualizacion()->empezar();
    if (qEnvironmentVariable("VELOCARA_MEDIR_ARRANQUE") == QLatin1String("1"))
        medirArranque(engine);
    return app.exec();
}
