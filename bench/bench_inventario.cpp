// The inventory lists and their thumbnails, each beside a bare-Qt baseline:
//  1. the list model over 5,000 decoded vehicles: filled at once and page by
//     page (200 pages of 25), and every row's texts read once, against a
//     QStandardItemModel holding the same texts;
//  2. a thumbnail of a 12-megapixel photo-like JPEG (noise and detail, a few
//     MiB): decoded straight to the cell's size against libjpeg-turbo's own
//     scaled decode (tjDecompress2 at the smallest scaling factor that still
//     covers the cell) followed by the same smooth scale;
//  3. the thumbnail cache for one new photo: cold (download, decode, disk
//     write) and warm (a restart: the disk copy), against a bare GET + decode +
//     scale and a bare read of the same small file.
// The list model keeps the decoded records (shared, copy-on-write) and works
// out a row's texts only when a view asks for them; a view asks only for the
// rows it shows, so reading all 5,000 rows is the worst case, not the usual one.
// Usage: bench_inventario [runs]   (default 15)

#include "FotoPrueba.h"
#include "Medicion.h"
#include "Codec.h"
#include "ModeloVehiculos.h"
#include "Paginado.h"
#include "PresentacionVehiculo.h"
#include "ServidorPrueba.h"
#include "ThumbnailLoader.h"
#include "VehiculoListado.h"

#include <QEventLoop>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImageReader>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QTextStream>

#include <turbojpeg.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {
QTextStream salida(stdout);

QJsonObject vehiculoSintetico(int i)
{
    static const char *marcas[] = {"Nissan", "Chevrolet", "Volkswagen", "Toyota", "Honda", "Mazda", "Kia", "Ford"};
    static const char *modelos[] = {"Versa", "Aveo", "Jetta", "Corolla", "CR-V", "Mazda 3", "Rio", "Lobo"};
    const QString id = QStringLiteral("veh-%1").arg(i, 5, 10, QLatin1Char('0'));
    QJsonArray fotos;
    for (int f = 0; f < 6; ++f)
        fotos.append(QJsonObject{{"id", QStringLiteral("%1-f%2").arg(id).arg(f)},
                                 {"orden", f},
                                 {"url", QStringLiteral("https://cdn.velocara.mx/fotos/%1/%2.jpg").arg(id).arg(f)},
                                 {"thumbnailUrl", QStringLiteral("https://cdn.velocara.mx/miniaturas/%1/%2.jpg").arg(id).arg(f)},
                                 {"esPrincipal", f == 1}});
    QJsonObject v{{"id", id},
                  {"ref", QStringLiteral("VC-%1").arg(i, 5, 10, QLatin1Char('0'))},
                  {"brand", QJsonObject{{"nombre", marcas[i % 8]}}},
                  {"model", QJsonObject{{"nombre", modelos[i % 8]}}},
                  {"year", 2012 + i % 13},
                  {"trim", QJsonObject{{"nombre", "Advance"}}},
                  {"media", QJsonObject{{"fotos", fotos}}},
                  {"status", QJsonObject{{"estado", i % 5 == 0 ? "VENDIDO" : "DISPONIBLE"}}},
                  {"pricing", QJsonObject{{"precioLista", QStringLiteral("%1.00").arg(150000 + i * 37)},
                                          {"precioVenta", QStringLiteral("%1.50").arg(145000 + i * 37)}}},
                  {"technical", QJsonObject{{"kilometraje", 10000 + i * 13}, {"colorExterior", "Rojo"}}},
                  {"classification", QJsonObject{{"asesorConsigna", "Ana Ruiz"}}},
                  {"ubicacion", QJsonObject{{"tipo", i % 9 == 0 ? "PRUEBA_DE_MANEJO" : "EN_SUCURSAL"},
                                            {"detalle", "Patio norte"}, {"minutosFuera", i % 200}}}};
    if (i % 5 == 0)
        v.insert("sales", QJsonObject{{"vendidoPor", "Ana Ruiz"}});
    return v;
}

QList<VehiculoListado> vehiculosDecodificados(int cuantos)
{
    QJsonArray data;
    for (int i = 0; i < cuantos; ++i)
        data.append(vehiculoSintetico(i));
    const QJsonObject pagina{{"data", data},
                             {"pagination", QJsonObject{{"page", 1}, {"pageSize", cuantos}, {"total", cuantos},
                                                        {"totalPages", 1}}}};
    return codec::decodificar<Paginado<VehiculoListado>>(QJsonDocument(pagina).toJson(QJsonDocument::Compact)).data;
}

void imprimir(const char *nombre, const Cifras &c)
{
    salida << QStringLiteral("  %1 min %2 ms   mediana %3 ms   máx %4 ms\n")
                  .arg(QString::fromUtf8(nombre), -44)
                  .arg(c.min, 9, 'f', 3)
                  .arg(c.mediana, 9, 'f', 3)
                  .arg(c.max, 9, 'f', 3);
}

void comparar(const char *nuestro, const Cifras &c, const char *base, const Cifras &b)
{
    imprimir(base, b);
    imprimir(nuestro, c);
    salida << QStringLiteral("  proporción: %1× (medianas)\n\n").arg(QString::number(c.mediana / b.mediana, 'g', 3));
    salida.flush();
}

// The texts a row shows, as a plain model holds them.
QStandardItemModel *modeloBase(const QList<VehiculoListado> &vehiculos)
{
    auto *m = new QStandardItemModel;
    m->setItemRoleNames(ModeloVehiculos().roleNames());
    for (const VehiculoListado &v : vehiculos) {
        auto *item = new QStandardItem;
        item->setData(v.id, ModeloVehiculos::VehiculoIdRol);
        item->setData(tituloVehiculo(v), ModeloVehiculos::TituloRol);
        item->setData(v.ref, ModeloVehiculos::ReferenciaRol);
        const std::optional<QUrl> url = urlMiniatura(v);
        item->setData(url ? url->toString() : QString(), ModeloVehiculos::MiniaturaRol);
        item->setData(tituloEstado(v.status.estado), ModeloVehiculos::TituloEstadoRol);
        item->setData(textoPrecioLista(v),
                      ModeloVehiculos::PrecioListaRol);
        m->appendRow(item);
    }
    return m;
}

const QList<int> kRolesLeidos{ModeloVehiculos::VehiculoIdRol,  ModeloVehiculos::TituloRol,
                              ModeloVehiculos::ReferenciaRol,  ModeloVehiculos::MiniaturaRol,
                              ModeloVehiculos::TituloEstadoRol, ModeloVehiculos::PrecioListaRol};

qint64 leerTodo(const QAbstractItemModel &m)
{
    qint64 total = 0;
    for (int fila = 0; fila < m.rowCount(); ++fila) {
        const QModelIndex i = m.index(fila, 0);
        for (int rol : kRolesLeidos)
            total += m.data(i, rol).toString().size();
    }
    return total;
}

// A 4000 × 3000 JPEG that compresses like a photo: a scene with sensor-like
// noise and fine detail everywhere, saved at quality 90.
// Drives the event loop until `listo` holds.
void esperarHasta(const std::function<bool()> &listo)
{
    QEventLoop ciclo;
    while (!listo())
        ciclo.processEvents(QEventLoop::WaitForMoreEvents, 50);
}

QImage pedir(ThumbnailLoader &cache, const QUrl &url, QSizeF tamano)
{
    std::optional<QImage> resultado;
    cache.imagen(url, tamano, 2).then([&resultado](QImage img) { resultado = std::move(img); });
    esperarHasta([&] { return resultado.has_value(); });
    return *resultado;
}
} // namespace

// A page that is already there: the list engine takes it without waiting,
// so the model fills through its own page path, without a server.
QCoro::Task<Paginado<VehiculoListado>> paginaYaLista(QList<VehiculoListado> filas, int pagina, int paginas)
{
    Paginado<VehiculoListado> p;
    p.data = std::move(filas);
    p.pagination.page = pagina;
    p.pagination.pageSize = 25;
    p.pagination.total = 5000;
    p.pagination.totalPages = paginas;
    co_return p;
}

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int corridas = argc > 1 ? qMax(1, QByteArray(argv[1]).toInt()) : 15;
    qint64 testigo = 0;

    // 1. The list model.
    const QList<VehiculoListado> vehiculos = vehiculosDecodificados(5000);
    QList<QList<VehiculoListado>> paginas;
    for (qsizetype i = 0; i < vehiculos.size(); i += 25)
        paginas.append(vehiculos.mid(i, 25));
    salida << QStringLiteral("Modelo de la lista: 5000 vehículos decodificados, %1 corridas\n").arg(corridas);
    const Cifras baseLlenar = medir(corridas, [&] {
        std::unique_ptr<QStandardItemModel> m(modeloBase(vehiculos));
        return qint64(m->rowCount());
    }, testigo);
    const Cifras llenar = medir(corridas, [&] {
        ModeloVehiculos m;
        m.ponerFuente([&vehiculos](int pagina) { return paginaYaLista(vehiculos, pagina, 1); });
        m.cargar();
        return qint64(m.rowCount());
    }, testigo);
    comparar("ModeloVehiculos: página 1 de 5000", llenar, "QStandardItemModel con los textos", baseLlenar);
    const Cifras porPaginas = medir(corridas, [&] {
        ModeloVehiculos m;
        m.ponerFuente([&paginas](int pagina) {
            return paginaYaLista(paginas.at(pagina - 1), pagina, int(paginas.size()));
        });
        m.cargar();
        while (m.canFetchMore({}))
            m.fetchMore({});
        return qint64(m.rowCount());
    }, testigo);
    comparar("ModeloVehiculos: 200 páginas de 25", porPaginas, "QStandardItemModel con los textos", baseLlenar);
    std::unique_ptr<QStandardItemModel> base(modeloBase(vehiculos));
    ModeloVehiculos nuestro;
    nuestro.ponerFuente([&vehiculos](int pagina) { return paginaYaLista(vehiculos, pagina, 1); });
    nuestro.cargar();
    const Cifras baseLeer = medir(corridas, [&] { return leerTodo(*base); }, testigo);
    const Cifras leer = medir(corridas, [&] { return leerTodo(nuestro); }, testigo);
    comparar("ModeloVehiculos: 6 textos de cada fila", leer, "QStandardItemModel: 6 textos de cada fila", baseLeer);

    // 2. Decoding a 12-megapixel photo for a 56-point cell at scale 2.
    QTemporaryDir carpeta;
    const QByteArray foto = jpeg12Mpx(carpeta.filePath(QStringLiteral("foto.jpg")));
    const QSizeF celda(56, 56);
    salida << QStringLiteral("Miniatura de un JPEG de 4000 × 3000 (%1 KiB) para una celda de 56 pt a escala 2\n")
                  .arg(foto.size() / 1024);
    tjhandle turbo = tjInitDecompress();
    const Cifras escaladaTurbo = medir(corridas, [&] { return qint64(decodificadaTurbo(turbo, foto, 112, TJFLAG_FASTDCT).scaled(112, 112, Qt::KeepAspectRatio, Qt::SmoothTransformation).width()); },
                                       testigo);
    tjDestroy(turbo);
    const Cifras reducida = medir(corridas, [&] {
        return qint64(ThumbnailLoader::reducirMiniatura(foto, celda, 2).width());
    }, testigo);
    comparar("reducirMiniatura (decodifica a 112 px)", reducida, "tjDecompress2 escalado + escalar", escaladaTurbo);

    // 3. The cache for one new photo: cold and after a restart.
    ServidorPrueba servidor;
    servidor.escuchar();
    RespuestaPrueba respuesta;
    respuesta.cuerpo = foto;
    respuesta.tipo = "image/jpeg";
    int n = 0;
    servidor.porDefecto([&respuesta](const PeticionGrabada &) { return respuesta; });
    QNetworkAccessManager red;
    salida << QStringLiteral("Caché de miniaturas con una foto nueva servida en 127.0.0.1\n");
    const Cifras baseFria = medir(corridas, [&] {
        QNetworkReply *r = red.get(QNetworkRequest(QUrl(servidor.base() + QStringLiteral("/base/%1.jpg").arg(n++))));
        esperarHasta([r] { return r->isFinished(); });
        const QImage img =
            QImage::fromData(r->readAll()).scaled(112, 112, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        r->deleteLater();
        return qint64(img.width());
    }, testigo);
    const Cifras fria = medir(corridas, [&] {
        ThumbnailLoader cache(carpeta.filePath(QStringLiteral("Miniaturas")), QUrl(servidor.base()));
        return qint64(pedir(cache, QUrl(servidor.base() + QStringLiteral("/fria/%1.jpg").arg(n++)), celda).width());
    }, testigo);
    comparar("ThumbnailLoader sin copia (fría)", fria, "GET + decodificar completa + escalar", baseFria);

    const QUrl tibia(servidor.base() + QStringLiteral("/tibia.jpg"));
    {
        ThumbnailLoader cache(carpeta.filePath(QStringLiteral("Miniaturas")), QUrl(servidor.base()));
        pedir(cache, tibia, celda);
    }
    ThumbnailLoader referencia(carpeta.filePath(QStringLiteral("Miniaturas")), QUrl(servidor.base()));
    const QString archivo = referencia.rutaEnDisco(*ThumbnailLoader::clave(tibia, celda, 2));
    const Cifras baseTibia = medir(corridas, [&] { return qint64(QImageReader(archivo).read().width()); }, testigo);
    // Nothing in memory, as after a restart: the disk copy is read on the pool.
    const Cifras caliente = medir(corridas, [&] {
        referencia.vaciarMemoria();
        return qint64(pedir(referencia, tibia, celda).width());
    }, testigo);
    comparar("ThumbnailLoader sin memoria (del disco)", caliente, "leer el mismo archivo con QImageReader",
             baseTibia);
    const Cifras enMemoria = medir(corridas, [&] { return qint64(pedir(referencia, tibia, celda).width()); }, testigo);
    comparar("ThumbnailLoader con la miniatura en memoria", enMemoria, "leer el mismo archivo con QImageReader",
             baseTibia);
    salida << QStringLiteral("Descargas al servidor: %1\n").arg(servidor.peticiones().size());
    salida << QStringLiteral("(testigo %1)\n").arg(testigo);
    return 0;
}
