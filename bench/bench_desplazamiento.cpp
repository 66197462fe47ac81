// Scrolling a list of 5,000 rows, each with a vehicle thumbnail, as fast as a
// flicked wheel would: every frame the list moves on and the window is drawn
// (software renderer, offscreen). Reported: frame times (median, 95th
// percentile, maximum) and the frames over 16.7 ms, beside the same list
// whose rows carry a flat rectangle instead of a thumbnail. The photos (1600 ×
// 1200 JPEGs) come from a server on 127.0.0.1, one address per row, through
// the real thumbnail cache; rows scrolled away drop their downloads and decodes.
// Usage: bench_desplazamiento [pixels per frame]   (default 120)

#include "ServidorPrueba.h"
#include "ThumbnailLoader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <vector>


namespace {
QTextStream salida(stdout);

QByteArray foto()
{
    QImage imagen(1600, 1200, QImage::Format_RGB32);
    QPainter p(&imagen);
    QLinearGradient g(0, 0, 1600, 1200);
    g.setColorAt(0, QColor(90, 140, 200));
    g.setColorAt(1, QColor(200, 80, 60));
    p.fillRect(imagen.rect(), g);
    for (int i = 0; i < 400; ++i) {
        p.setBrush(QColor::fromHsv((i * 37) % 360, 180, 200));
        p.drawEllipse(QPointF((i * 131) % 1600, (i * 71) % 1200), 20 + i % 40, 10 + i % 30);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter(&buffer, "jpg").write(imagen);
    return bytes;
}

const char *kLista = R"(
import QtQuick
import QtQuick.Controls
import VelocaraInventario
ListView {
    id: lista
    width: 900; height: 640
    required property string base
    required property bool conMiniaturas
    model: 5000
    reuseItems: true
    delegate: Item {
        id: fila
        required property int index
        width: ListView.view.width
        height: 72
        Loader {
            x: 12; y: 8; width: 56; height: 56
            active: lista.conMiniaturas
            sourceComponent: ThumbnailImageView {
                tamano: Qt.size(56, 56)
                radio: 8
                url: lista.base + "/fotos/" + fila.index + ".jpg"
            }
        }
        Rectangle {
            x: 12; y: 8; width: 56; height: 56; radius: 8
            visible: !lista.conMiniaturas
            color: "#e0e0e4"
        }
        Label { x: 80; y: 14; text: "Vehículo " + fila.index; font.pixelSize: 15 }
        Label { x: 80; y: 40; text: "VC-" + fila.index + " · Disponible"; opacity: 0.6 }
    }
}
)";

struct Resultado
{
    double p50, p95, max;
    int lentos, cuadros;
};

Resultado desplazar(QQmlEngine &motor, const QString &base, bool conMiniaturas, int paso)
{
    QQuickWindow ventana;
    ventana.resize(900, 640);
    QQmlComponent componente(&motor);
    componente.setData(kLista, QUrl(QStringLiteral("qrc:/bench/Lista.qml")));
    std::unique_ptr<QObject> objeto(componente.createWithInitialProperties(
        {{"base", base}, {"conMiniaturas", conMiniaturas}}));
    auto *lista = qobject_cast<QQuickItem *>(objeto.get());
    if (!lista) {
        salida << componente.errorString() << '\n';
        return {};
    }
    lista->setParentItem(ventana.contentItem());
    ventana.show();
    ventana.grabWindow();

    std::vector<double> ms;
    const qreal fin = lista->property("contentHeight").toReal() - 640;
    for (qreal y = 0; y < fin; y += paso) {
        QElapsedTimer reloj;
        reloj.start();
        lista->setProperty("contentY", y);
        QCoreApplication::processEvents();
        ventana.grabWindow(); // polish, sync and render of one frame
        ms.push_back(double(reloj.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const int lentos = int(std::count_if(ms.begin(), ms.end(), [](double t) { return t > 16.7; }));
    return {ms[ms.size() / 2], ms[ms.size() * 95 / 100], ms.back(), lentos, int(ms.size())};
}

void imprimir(const char *nombre, const Resultado &r)
{
    salida << QStringLiteral("  %1  p50 %2 ms   p95 %3 ms   máx %4 ms   cuadros > 16,7 ms: %5 de %6\n")
                  .arg(QLatin1String(nombre), -28)
                  .arg(r.p50, 7, 'f', 2)
                  .arg(r.p95, 7, 'f', 2)
                  .arg(r.max, 7, 'f', 2)
                  .arg(r.lentos)
                  .arg(r.cuadros);
    salida.flush();
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int paso = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 120;

    ServidorPrueba servidor;
    servidor.escuchar();
    RespuestaPrueba respuesta;
    respuesta.cuerpo = foto();
    respuesta.tipo = "image/jpeg";
    servidor.porDefecto([&respuesta](const PeticionGrabada &) { return respuesta; });

    QTemporaryDir carpeta;
    ThumbnailLoader cache(carpeta.filePath(QStringLiteral("Miniaturas")), QUrl(servidor.base()));
    ThumbnailLoader::establecerCompartido(&cache);
    QQmlEngine motor;
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));

    salida << QStringLiteral("Desplazar 5000 filas de 72 px a %1 px por cuadro (renderizador de software)\n").arg(paso);
    const Resultado base = desplazar(motor, servidor.base(), false, paso);
    imprimir("filas sin miniatura", base);
    const Resultado conFotos = desplazar(motor, servidor.base(), true, paso);
    imprimir("filas con miniatura", conFotos);
    salida << QStringLiteral("  proporción p95: %1×\n").arg(QString::number(conFotos.p95 / base.p95, 'g', 3));
    salida << QStringLiteral("  fotos pedidas al servidor: %1 de 5000 filas; trabajo en curso al final: %2\n")
                  .arg(servidor.peticiones().size())
                  .arg(cache.enCurso());
    ThumbnailLoader::establecerCompartido(nullptr);
    return 0;
}
