// A bare Qt Quick program for bench_arranque: shows its one window, prints
// "primer-cuadro" and its peak memory so far (KiB) on its first frame and quits.

#include "../MemoriaProceso.h"

#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickWindow>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication app(argc, argv);
    QQmlApplicationEngine engine;
    engine.load(QUrl(QStringLiteral(ARRANQUE_QML)));
    auto *ventana = engine.rootObjects().isEmpty() ? nullptr
                                                   : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!ventana)
        return 1;
    QObject::connect(
        ventana, &QQuickWindow::frameSwapped, &app,
        [] {
            std::printf("primer-cuadro %.0f\n", memoria("VmHWM") * 1024);
            std::fflush(stdout);
            QCoreApplication::quit();
        },
        Qt::SingleShotConnection);
    return app.exec();
}
