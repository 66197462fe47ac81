// Sixteen 6000×4000 photos chosen from files, read as the photo screens read
// them (each turned by its camera orientation and decoded at the upload's
// largest side), while a window is drawn: a QQuickWindow drawn by Qt's
// software renderer (as on every machine without 3D acceleration, and every
// offscreen run), with an animation that redraws most of it every frame.
// A: the reading the screens use, decoded on worker threads while the
// window's thread goes on. B: the same decoding of the same files on the
// window's thread, as a plain loop. Measured: the longest gap between two
// frames the window drew, the longest the window's thread went without
// running its events (a timer asks every 16 ms, the rate of a frame), and
// the whole reading. Run it under `taskset -c 0-3` for a 4-core machine.

#include "CompresionFotos.h"

#include <QCoroTask>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QThread>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

namespace {
// A 24-megapixel JPEG with detail and noise, as a camera gives.
QByteArray jpeg24Mpx()
{
    QImage imagen(6000, 4000, QImage::Format_RGB32);
    quint32 semilla = 4242;
    const auto azar = [&semilla] {
        semilla = semilla * 1664525u + 1013904223u;
        return semilla >> 8;
    };
    {
        QPainter p(&imagen);
        QLinearGradient cielo(0, 0, 0, 4000);
        cielo.setColorAt(0, QColor(120, 170, 225));
        cielo.setColorAt(1, QColor(150, 150, 145));
        p.fillRect(imagen.rect(), cielo);
        for (int i = 0; i < 6000; ++i) {
            p.setBrush(QColor::fromRgb(azar() & 0xffffff));
            p.setPen(QColor::fromRgb(azar() & 0xffffff));
            p.drawEllipse(QPointF(azar() % 6000, azar() % 4000), azar() % 80 + 2, azar() % 80 + 2);
        }
    }
    for (int y = 0; y < imagen.height(); ++y) {
        auto *fila = reinterpret_cast<QRgb *>(imagen.scanLine(y));
        for (int x = 0; x < imagen.width(); ++x) {
            const int ruido = int(azar() % 41) - 20;
            const QRgb c = fila[x];
            fila[x] = qRgb(std::clamp(qRed(c) + ruido, 0, 255), std::clamp(qGreen(c) + ruido, 0, 255),
                           std::clamp(qBlue(c) + ruido, 0, 255));
        }
    }
    return compresion::codificarJpeg(imagen, 90);
}

struct Vuelta
{
    double cuadroMaximo = 0; // ms between two frames drawn
    int cuadros = 0;
    double pausaMaxima = 0; // ms
    double total = 0;       // ms
    long long pixeles = 0;  // what was read, so neither side can skip it
};

// What the window shows: a full-window gradient under forty translucent
// rounded boxes and a large one turning, always animated.
constexpr const char *kEscena = R"(
import QtQuick
Rectangle {
    width: 1280; height: 800
    gradient: Gradient {
        GradientStop { position: 0; color: "steelblue" }
        GradientStop { position: 1; color: "white" }
    }
    Repeater {
        model: 40
        Rectangle {
            required property int index
            x: index * 30; y: (index * 17) % 700; width: 200; height: 100; radius: 10
            color: Qt.rgba(index / 40, 0.5, 0.5, 0.5)
        }
    }
    Rectangle {
        width: 700; height: 450; radius: 40; anchors.centerIn: parent; color: "orange"; opacity: 0.8
        RotationAnimation on rotation { from: 0; to: 360; duration: 2000; loops: Animation.Infinite }
    }
    Text { text: "Importando fotos… 3 de 16"; font.pixelSize: 48 }
}
)";

// Runs `leer` with the window drawing and a 16 ms timer on this thread, and
// tells the longest gap between two frames drawn and between two ticks (or
// between the start or the end and a tick).
template<typename Leer>
Vuelta medir(QQuickWindow &ventana, Leer leer)
{
    QElapsedTimer reloj;
    qint64 ultimo = 0;
    qint64 mayor = 0;
    qint64 ultimoCuadro = 0;
    qint64 mayorCuadro = 0;
    int cuadros = 0;
    QTimer latido;
    latido.setInterval(16);
    latido.setTimerType(Qt::PreciseTimer);
    QObject::connect(&latido, &QTimer::timeout, [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        mayor = std::max(mayor, ahora - ultimo);
        ultimo = ahora;
    });
    const QMetaObject::Connection dibujado = QObject::connect(&ventana, &QQuickWindow::frameSwapped, [&] {
        const qint64 ahora = reloj.nsecsElapsed();
        mayorCuadro = std::max(mayorCuadro, ahora - ultimoCuadro);
        ultimoCuadro = ahora;
        ++cuadros;
    });
    reloj.start();
    latido.start();
    Vuelta v;
    v.pixeles = leer();
    const qint64 fin = reloj.nsecsElapsed();
    QObject::disconnect(dibujado);
    mayor = std::max(mayor, fin - ultimo);
    mayorCuadro = std::max(mayorCuadro, fin - ultimoCuadro);
    v.total = fin / 1e6;
    v.pausaMaxima = mayor / 1e6;
    v.cuadroMaximo = mayorCuadro / 1e6;
    v.cuadros = cuadros;
    return v;
}

long long pixelesDe(const compresion::ArchivosLeidos &leidos)
{
    long long n = 0;
    for (const QImage &i : leidos.imagenes)
        n += qint64(i.width()) * i.height();
    return n + leidos.ilegibles.size();
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}
} // namespace

int main(int argc, char **argv)
{
    // Qt's software renderer, offscreen unless a platform is asked for.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    QQmlEngine motor;
    QQmlComponent componente(&motor);
    componente.setData(kEscena, QUrl());
    std::unique_ptr<QQuickItem> escena(qobject_cast<QQuickItem *>(componente.create()));
    if (!escena) {
        std::printf("No se pudo crear la escena: %s\n", qPrintable(componente.errorString()));
        return 1;
    }
    QQuickWindow ventana;
    ventana.resize(1280, 800);
    escena->setParentItem(ventana.contentItem());
    ventana.show();
    {
        // Drawing before the first round.
        QEventLoop espera;
        QObject::connect(&ventana, &QQuickWindow::frameSwapped, &espera, &QEventLoop::quit);
        espera.exec();
    }
    constexpr int kRondas = 5;
    constexpr double kMetaMs = 100;
    QTemporaryDir carpeta;
    const QByteArray jpeg = jpeg24Mpx();
    QList<QUrl> archivos;
    for (int i = 0; i < compresion::kMaxArchivos; ++i) {
        const QString ruta = carpeta.filePath(QStringLiteral("foto-%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
        QFile f(ruta);
        if (!f.open(QIODevice::WriteOnly) || f.write(jpeg) != jpeg.size()) {
            std::printf("No se pudo escribir %s\n", qPrintable(ruta));
            return 1;
        }
        archivos.append(QUrl::fromLocalFile(ruta));
    }
    std::printf("Importar %d fotos de 6000×4000 (%.1f MB cada una), %d rondas alternadas A, B, con una ventana\n"
                "de 1280×800 dibujada por el renderizador de software de Qt (%d núcleos).\n"
                "A = lectura de las pantallas (en hilos de trabajo), B = la misma lectura en el hilo de la ventana.\n",
                int(archivos.size()), jpeg.size() / 1e6, kRondas, QThread::idealThreadCount());

    std::vector<double> pausaA, pausaB, totalA, totalB, cuadroA, cuadroB;
    long long testigo = 0;
    for (int r = 0; r < kRondas; ++r) {
        const Vuelta a = medir(ventana, [&] {
            long long pixeles = -1;
            QEventLoop ciclo;
            auto tarea = [&]() -> QCoro::Task<void> {
                const compresion::ArchivosLeidos leidos = co_await compresion::leerArchivosEnSegundoPlano(archivos);
                pixeles = pixelesDe(leidos);
                ciclo.quit();
            };
            QTimer::singleShot(0, [&] { tarea(); });
            ciclo.exec();
            return pixeles;
        });
        const Vuelta b = medir(ventana, [&] {
            long long pixeles = -1;
            QEventLoop ciclo;
            QTimer::singleShot(0, [&] {
                pixeles = pixelesDe(compresion::leerArchivos(archivos));
                ciclo.quit();
            });
            ciclo.exec();
            return pixeles;
        });
        if (a.pixeles != b.pixeles || a.pixeles <= 0) {
            std::printf("¡A y B no leyeron lo mismo! (%lld / %lld)\n", a.pixeles, b.pixeles);
            return 1;
        }
        testigo += a.pixeles + b.pixeles;
        cuadroA.push_back(a.cuadroMaximo);
        cuadroB.push_back(b.cuadroMaximo);
        std::printf("  ronda %d: A mayor espera entre cuadros %6.1f ms (%d cuadros) | B %6.1f ms\n", r + 1,
                    a.cuadroMaximo, a.cuadros, b.cuadroMaximo);
        pausaA.push_back(a.pausaMaxima);
        pausaB.push_back(b.pausaMaxima);
        totalA.push_back(a.total);
        totalB.push_back(b.total);
    }
    const auto [minA, maxA] = std::minmax_element(pausaA.begin(), pausaA.end());
    const auto [minCuadroA, maxCuadroA] = std::minmax_element(cuadroA.begin(), cuadroA.end());
    std::printf("  mayor espera entre dos cuadros      A mediana %7.1f ms (mín %.1f, máx %.1f) | B mediana %7.1f ms\n",
                mediana(cuadroA), *minCuadroA, *maxCuadroA, mediana(cuadroB));
    std::printf("  mayor pausa del hilo de la ventana  A mediana %7.1f ms (mín %.1f, máx %.1f) | B mediana %7.1f ms\n",
                mediana(pausaA), *minA, *maxA, mediana(pausaB));
    std::printf("  lectura completa                    A mediana %7.1f ms                     | B mediana %7.1f ms\n",
                mediana(totalA), mediana(totalB));
    const bool cumple = *maxA <= kMetaMs && *maxCuadroA <= kMetaMs;
    std::printf("Meta (ninguna pausa ni espera entre cuadros de A mayor de %.0f ms, en ninguna ronda): %s\n(testigo %lld)\n",
                kMetaMs, cumple ? "cumplida" : "NO cumplida", testigo);
    return 0;
}
