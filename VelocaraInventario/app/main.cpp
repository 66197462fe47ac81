#include <QApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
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
} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    engine.load(QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/app/Main.qml")));
    if (engine.rootObjects().isEmpty())
        return 1;
    if (qEnvironmentVariable("VELOCARA_MEDIR_ARRANQUE") == QLatin1String("1"))
        medirArranque(engine);
    return app.exec();
}
