// Scrolling the full inventory list: 5,000 vehicles in the real list model
// (InventarioCompletoViewModel, its pages read from a server) drawn by the real
// row (FilaInventario), moved on every frame of a 60 Hz screen as fast as a
// flicked wheel would, and drawn (software renderer, offscreen). Each vehicle's thumbnail comes from
// a 12-megapixel JPEG (4000 × 3000) served on 127.0.0.1, one address per row,
// through the real thumbnail cache, which starts empty every round.
//
// Baseline: the same model and the same rows for vehicles without photos,
// which draw the placeholder instead of a thumbnail. The two take turns, round
// by round. Reported per kind: the frame time's median, 95th percentile and
// maximum, and the frames over 16.7 ms; round by round, min/median/max. Goal:
// no frame over 16.7 ms with thumbnails.
//
// A frame can be late without the program's doing: a virtual machine's CPU may
// be taken away by its host for tens of milliseconds. So each round also takes
// a turn with the same frame clock and nothing to draw (what the machine alone
// misses), and every frame's CPU time on the GUI thread is kept: the work from
// the end of the previous frame to the end of this one, downloads and decoded
// thumbnails delivered in between included.
//
// The server answers from a thread of its own, as a real one would not share
// the program's GUI thread.
//
// Usage: bench_desplazamiento [rounds] [pixels per frame]   (defaults 7, 240)

#include "APIClient.h"
#include "ApoyoPruebas.h"
#include "InventarioCompletoViewModel.h"
#include "InventoryRepository.h"
#include "EmpresaRepository.h"
#include "CitasRepository.h"
#include "VehiclesRepository.h"
#include "Medicion.h"
#include "ServidorPrueba.h"
#include "ThumbnailLoader.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUrlQuery>

#include <ctime>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

namespace {
QTextStream salida(stdout);

constexpr int kFilas = 5000;
constexpr int kPorPagina = 25;
constexpr int kFotosDistintas = 6;
constexpr qint64 kCuadroNs = 16'666'667;
constexpr double kCuadroMs = 16.7;

// CPU time of the calling thread, in nanoseconds.
qint64 cpuDelHilo()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// A 12-megapixel photo with detail all over it, as a phone camera takes them.
QByteArray foto(int semilla)
{
    QImage imagen(4000, 3000, QImage::Format_RGB32);
    QPainter p(&imagen);
    QLinearGradient g(0, 0, 4000, 3000);
    g.setColorAt(0, QColor::fromHsv((semilla * 53) % 360, 120, 210));
    g.setColorAt(1, QColor::fromHsv((semilla * 97 + 180) % 360, 160, 120));
    p.fillRect(imagen.rect(), g);
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 2500; ++i) {
        p.setBrush(QColor::fromHsv((i * 37 + semilla * 11) % 360, 180, 200));
        p.drawEllipse(QPointF((i * 131 + semilla * 7) % 4000, (i * 71) % 3000), 10 + i % 60, 8 + i % 45);
    }
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpg");
    escritor.setQuality(90);
    escritor.write(imagen);
    return bytes;
}

QJsonObject vehiculo(int i, const QString &base, bool conFoto)
{
    QJsonArray fotos;
    if (conFoto)
        fotos.append(QJsonObject{{"id", QStringLiteral("f%1").arg(i)},
                                 {"orden", 0},
                                 {"url", QStringLiteral("%1/fotos/%2.jpg").arg(base).arg(i)},
                                 {"esPrincipal", true}});
    return QJsonObject{{"id", QStringLiteral("v-%1").arg(i)},
                       {"ref", QStringLiteral("VC-%1").arg(i)},
                       {"brand", QJsonObject{{"nombre", "Nissan"}}},
                       {"model", QJsonObject{{"nombre", "Versa"}}},
                       {"year", 2015 + i % 10},
                       {"price", QJsonObject{{"listPrice", 189900 + i}}},
                       {"media", QJsonObject{{"fotos", fotos}}},
                       {"status", QJsonObject{{"estado", i % 7 == 0 ? "APARTADO" : "DISPONIBLE"}}}};
}

// A test server living on a thread of its own: listing pages of `kFilas`
// vehicles (with a photo each, or none) and the photos.
class ServidorEnHilo
{
public:
    ServidorEnHilo(bool conFotos, const std::vector<QByteArray> &fotos)
    {
        m_hilo.start();
        m_ancla.moveToThread(&m_hilo);
        QMetaObject::invokeMethod(
            &m_ancla,
            [this, conFotos, &fotos] {
                m_servidor = new ServidorPrueba;
                m_servidor->escuchar();
                m_base = m_servidor->base();
                const QString base = m_base;
                m_servidor->porDefecto([base, conFotos, fotos](const PeticionGrabada &p) {
                    if (p.ruta.startsWith(QLatin1String("/fotos/"))) {
                        RespuestaPrueba r;
                        r.cuerpo = fotos[size_t(p.ruta.mid(7).section(u'.', 0, 0).toInt()) % fotos.size()];
                        r.tipo = "image/jpeg";
                        return r;
                    }
                    if (p.ruta == QLatin1String("/v1/inventory")) {
                        const int pagina = qMax(1, QUrlQuery(p.query).queryItemValue(QStringLiteral("page")).toInt());
                        QJsonArray data;
                        for (int i = (pagina - 1) * kPorPagina; i < qMin(kFilas, pagina * kPorPagina); ++i)
                            data.append(vehiculo(i, base, conFotos));
                        const QJsonObject cuerpo{{"data", data},
                                                 {"pagination", QJsonObject{{"page", pagina},
                                                                            {"pageSize", kPorPagina},
                                                                            {"total", kFilas},
                                                                            {"totalPages", kFilas / kPorPagina}}}};
                        return RespuestaPrueba::json(QJsonDocument(cuerpo).toJson(QJsonDocument::Compact));
                    }
                    return RespuestaPrueba::json(R"({"message":"no"})", 404);
                });
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServidorEnHilo()
    {
        QMetaObject::invokeMethod(&m_ancla, [this] { delete m_servidor; }, Qt::BlockingQueuedConnection);
        m_hilo.quit();
        m_hilo.wait();
    }
    QString base() const { return m_base; }

private:
    QThread m_hilo;
    QObject m_ancla;
    ServidorPrueba *m_servidor = nullptr;
    QString m_base;
};

const char *kLista = R"(
import QtQuick
import QtQuick.Controls
import VelocaraInventario
ListView {
    id: lista
    width: 900; height: 640
    required property InventarioCompletoViewModel vm
    clip: true
    model: lista.vm.vehiculos
    reuseItems: true
    boundsBehavior: Flickable.StopAtBounds
    delegate: FilaInventario {
        vm: lista.vm
        soloConsigna: false
    }
}
)";

struct Ronda
{
    double p50 = 0, p95 = 0, max = 0;
    int lentos = 0, cuadros = 0;
    double cpuMax = 0;  // the GUI thread's busiest frame, ms of CPU
    int cpuLentos = 0;  // frames with more than 16.7 ms of CPU on the GUI thread
};

// Frames due every 16.7 ms, as on a 60 Hz screen, `dibujar` run for each until
// it says to stop. A frame's time runs from when it was due to when
// `dibujar` returns, so work that holds the GUI thread past a frame's time
// (events handled between frames included) counts against it.
Ronda alCompas(const std::function<bool()> &dibujar)
{
    std::vector<double> ms, cpu;
    QElapsedTimer reloj;
    reloj.start();
    QEventLoop ciclo;
    qint64 debido = 0;
    qint64 cpuAnterior = cpuDelHilo();
    std::function<void()> cuadro = [&] {
        const bool seguir = dibujar();
        const qint64 ahora = reloj.nsecsElapsed();
        const qint64 cpuAhora = cpuDelHilo();
        ms.push_back(double(ahora - debido) / 1e6);
        cpu.push_back(double(cpuAhora - cpuAnterior) / 1e6);
        cpuAnterior = cpuAhora;
        if (!seguir) {
            ciclo.quit();
            return;
        }
        debido += kCuadroNs;
        QTimer::singleShot(std::max<qint64>(0, (debido - reloj.nsecsElapsed()) / 1000000), Qt::PreciseTimer,
                           &ciclo, cuadro);
    };
    QTimer::singleShot(0, &ciclo, cuadro);
    ciclo.exec();
    Ronda r;
    r.cuadros = int(ms.size());
    r.lentos = int(std::count_if(ms.begin(), ms.end(), [](double t) { return t > kCuadroMs; }));
    r.cpuLentos = int(std::count_if(cpu.begin(), cpu.end(), [](double t) { return t > kCuadroMs; }));
    r.cpuMax = *std::max_element(cpu.begin(), cpu.end());
    std::sort(ms.begin(), ms.end());
    r.p50 = ms[ms.size() / 2];
    r.p95 = ms[ms.size() * 95 / 100];
    r.max = ms.back();
    return r;
}

// One round: a fresh cache and model over `servidor`, every page read, then
// the list scrolled from top to bottom, `paso` pixels a frame.
Ronda desplazar(QQmlEngine &motor, const ServidorEnHilo &servidor, int paso)
{
    QTemporaryDir carpeta;
    NetworkMonitor monitor{false};
    APIClient cliente(&monitor, servidor.base());
    std::optional<Perfil> perfil = perfilDePrueba();
    cliente.setCredentialsProvider([&perfil] { return perfil; });
    ThumbnailLoader cache(carpeta.filePath(QStringLiteral("Miniaturas")), QUrl(servidor.base()));
    ThumbnailLoader::establecerCompartido(&cache);
    Ronda r;
    {
        InventarioCompletoViewModel vm(false, std::make_shared<InventoryRepositoryImpl>(&cliente),
                                       std::make_shared<VehiclesRepositoryImpl>(&cliente),
                                       std::make_shared<EmpresaRepositoryImpl>(&cliente),
                                       std::make_shared<CitasRepositoryImpl>(&cliente), GeneradorFichas{});
        vm.alAparecer();
        QElapsedTimer espera;
        espera.start();
        auto *modelo = vm.modelo();
        while (modelo->rowCount() < kFilas && espera.elapsed() < 60000) {
            if (!vm.cargando() && !vm.cargandoMas())
                modelo->pedirSiguiente();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        if (modelo->rowCount() < kFilas)
            qFatal("El modelo no recibió las %d filas (%d)", kFilas, modelo->rowCount());

        QQuickWindow ventana;
        ventana.resize(900, 640);
        QQmlComponent componente(&motor);
        componente.setData(kLista, QUrl(QStringLiteral("qrc:/bench/Lista.qml")));
        std::unique_ptr<QObject> objeto(componente.createWithInitialProperties({{"vm", QVariant::fromValue(&vm)}}));
        auto *lista = qobject_cast<QQuickItem *>(objeto.get());
        if (!lista)
            qFatal("%s", qPrintable(componente.errorString()));
        lista->setParentItem(ventana.contentItem());
        ventana.show();
        ventana.grabWindow();

        // Between frames the event loop delivers downloads and decoded thumbnails.
        const qreal fin = lista->property("contentHeight").toReal() - 640;
        qreal y = 0;
        r = alCompas([&] {
            lista->setProperty("contentY", y);
            ventana.grabWindow(); // polish, sync and render of one frame
            y += paso;
            return y < fin;
        });
        objeto.reset();
    }
    ThumbnailLoader::establecerCompartido(nullptr);
    return r;
}

QString tres(const std::vector<double> &v, int decimales = 2)
{
    const Cifras c = cifrasDe(v);
    return QStringLiteral("%1 / %2 / %3")
        .arg(c.min, 0, 'f', decimales)
        .arg(c.mediana, 0, 'f', decimales)
        .arg(c.max, 0, 'f', decimales);
}

void informar(const char *nombre, const std::vector<Ronda> &rondas)
{
    std::vector<double> p50, p95, max, lentos, cpuMax, cpuLentos;
    for (const Ronda &r : rondas) {
        p50.push_back(r.p50);
        p95.push_back(r.p95);
        max.push_back(r.max);
        lentos.push_back(r.lentos);
        cpuMax.push_back(r.cpuMax);
        cpuLentos.push_back(r.cpuLentos);
    }
    salida << QStringLiteral("  %1 (%2 cuadros por ronda)\n").arg(QLatin1String(nombre)).arg(rondas.front().cuadros)
           << QStringLiteral("    mediana del cuadro, ms (mín/mediana/máx):   %1\n").arg(tres(p50))
           << QStringLiteral("    percentil 95, ms:                           %1\n").arg(tres(p95))
           << QStringLiteral("    cuadro más lento, ms:                       %1\n").arg(tres(max))
           << QStringLiteral("    cuadros de más de 16,7 ms:                  %1\n").arg(tres(lentos, 0))
           << QStringLiteral("    CPU del hilo de la interfaz, cuadro más ocupado, ms: %1\n").arg(tres(cpuMax))
           << QStringLiteral("    cuadros con más de 16,7 ms de CPU:          %1\n").arg(tres(cpuLentos, 0));
}
} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    QGuiApplication app(argc, argv);
    const int rondas = std::max(argc > 1 ? QByteArray(argv[1]).toInt() : 7, kRondasMinimas);
    const int paso = argc > 2 ? qMax(1, QByteArray(argv[2]).toInt()) : 240;

    std::vector<QByteArray> fotos;
    for (int i = 0; i < kFotosDistintas; ++i)
        fotos.push_back(foto(i));
    ServidorEnHilo conFotos(true, fotos);
    ServidorEnHilo sinFotos(false, fotos);
    QQmlEngine motor;
    motor.addImportPath(QStringLiteral("qrc:/qt/qml"));

    salida << QStringLiteral("Desplazar %1 filas reales del inventario a %2 px por cuadro, %3 rondas alternadas "
                             "(renderizador de software); fotos de 4000 × 3000 (%4 KB cada una)\n")
                  .arg(kFilas)
                  .arg(paso)
                  .arg(rondas)
                  .arg(fotos.front().size() / 1024);
    salida.flush();
    // One unmeasured round of each: first use of code, QML types and pools.
    // The machine's turn runs as many frames as a scroll takes.
    const int cuadrosPorRonda = desplazar(motor, sinFotos, paso).cuadros;
    desplazar(motor, conFotos, paso);
    std::vector<Ronda> base, medido, maquina;
    std::vector<double> proporcion;
    // The three kinds take turns, each round starting with the next one.
    const std::function<void()> turnos[] = {
        [&] { base.push_back(desplazar(motor, sinFotos, paso)); },
        [&] { medido.push_back(desplazar(motor, conFotos, paso)); },
        [&] {
            int quedan = cuadrosPorRonda;
            maquina.push_back(alCompas([&] { return --quedan > 0; }));
        },
    };
    for (int i = 0; i < rondas; ++i) {
        for (int k = 0; k < 3; ++k)
            turnos[(i + k) % 3]();
        proporcion.push_back(medido.back().p95 / base.back().p95);
    }
    informar("base: las mismas filas sin foto", base);
    informar("con miniaturas de 12 MP", medido);
    std::vector<double> perdidosMaquina;
    for (const Ronda &r : maquina)
        perdidosMaquina.push_back(r.lentos);
    int peor = 0, peorCpu = 0;
    for (const Ronda &r : medido) {
        peor = std::max(peor, r.lentos);
        peorCpu = std::max(peorCpu, r.cpuLentos);
    }
    salida << QStringLiteral("  la máquina sola (el mismo reloj de cuadros, nada que dibujar), cuadros de más de "
                             "16,7 ms: %1\n")
                  .arg(tres(perdidosMaquina, 0))
           << QStringLiteral("  proporción del percentil 95 (con / sin), mín/mediana/máx: %1×\n").arg(tres(proporcion))
           << QStringLiteral("  meta: ningún cuadro de más de 16,7 ms con miniaturas: %1\n")
                  .arg(peor == 0 ? QStringLiteral("cumplida") : QStringLiteral("no cumplida"))
           << QStringLiteral("  ningún cuadro con más de 16,7 ms de trabajo del hilo de la interfaz: %1\n")
                  .arg(peorCpu == 0 ? QStringLiteral("sí") : QStringLiteral("no"));
    return 0;
}
