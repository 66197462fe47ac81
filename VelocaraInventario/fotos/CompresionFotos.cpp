#include "CompresionFotos.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFile>
#include <QFuture>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QSysInfo>
#include <QThreadPool>

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace compresion {

QImage redimensionada(const QImage &imagen, double ladoMaximo)
{
    if (imagen.isNull())
        return {};
    const double ancho = imagen.width();
    const double alto = imagen.height();
    const double factor = std::min(1.0, ladoMaximo / std::max(ancho, alto));
    const int nuevoAncho = std::max(1, static_cast<int>(std::round(ancho * factor)));
    const int nuevoAlto = std::max(1, static_cast<int>(std::round(alto * factor)));

    QImage lienzo(nuevoAncho, nuevoAlto, QImage::Format_RGB32);
    if (!imagen.hasAlphaChannel() && nuevoAncho == imagen.width() && nuevoAlto == imagen.height()) {
        lienzo = imagen.convertToFormat(QImage::Format_RGB32);
        lienzo.detach();
        return lienzo;
    }
    if (!imagen.hasAlphaChannel()) {
        // A smooth scale of an opaque image is already the drawn bitmap.
        return imagen.scaled(nuevoAncho, nuevoAlto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    lienzo.fill(Qt::white);
    QPainter pintor(&lienzo);
    pintor.setRenderHint(QPainter::SmoothPixmapTransform);
    pintor.drawImage(QRectF(0, 0, nuevoAncho, nuevoAlto), imagen);
    pintor.end();
    return lienzo;
}

namespace {
// One encoder per thread, kept for the thread's life.
struct CompresorTurbo
{
    tjhandle h = tjInitCompress();
    ~CompresorTurbo()
    {
        if (h)
            tjDestroy(h);
    }
};
} // namespace

QByteArray codificarJpeg(const QImage &imagen, int calidad)
{
    // libjpeg-turbo set up as Qt's JPEG writer sets up libjpeg (4:2:0 colour,
    // baseline, the same 0–100 quality scale, the accurate DCT that TurboJPEG
    // only uses when asked; grey images stay grey), without the writer's
    // row-by-row conversion: the same bytes as Qt's writer.
    if (imagen.isNull())
        return {};
    thread_local CompresorTurbo turbo;
    if (!turbo.h)
        return {};
    const bool gris = imagen.format() == QImage::Format_Grayscale8;
    const QImage fuente = gris || imagen.format() == QImage::Format_RGB32 ? imagen
                                                                           : imagen.convertToFormat(QImage::Format_RGB32);
    const int formato = gris ? TJPF_GRAY : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB);
    unsigned char *salida = nullptr;
    unsigned long largo = 0;
    if (tjCompress2(turbo.h, fuente.constBits(), fuente.width(), int(fuente.bytesPerLine()), fuente.height(),
                    formato, &salida, &largo, gris ? TJSAMP_GRAY : TJSAMP_420, std::clamp(calidad, 0, 100),
                    TJFLAG_ACCURATEDCT)
        != 0) {
        tjFree(salida);
        return {};
    }
    QByteArray datos(reinterpret_cast<const char *>(salida), qsizetype(largo));
    tjFree(salida);
    return datos;
}

std::optional<QByteArray> comprimirParaSubir(const QImage &imagen, const Codificador &codificar)
{
    std::optional<QByteArray> ultima;
    for (double lado = kLadoInicial; lado >= kLadoMinimo; lado *= kFactorReduccion) {
        const QImage reducida = redimensionada(imagen, lado);
        if (reducida.isNull())
            return ultima;
        for (int calidad : kCalidades) {
            QByteArray jpeg = codificar(reducida, calidad);
            if (jpeg.isEmpty())
                continue;
            if (jpeg.size() <= kLimiteBytes)
                return jpeg;
            ultima = std::move(jpeg);
        }
    }
    return ultima;
}

namespace {
QFuture<std::optional<QByteArray>> comprimirEnHilo(QImage foto)
{
    auto promesa = std::make_shared<QPromise<std::optional<QByteArray>>>();
    QFuture<std::optional<QByteArray>> futuro = promesa->future();
    promesa->start();
    QThreadPool::globalInstance()->start([promesa, foto = std::move(foto)]() mutable {
        promesa->addResult(comprimirParaSubir(foto));
        foto = QImage();
        promesa->finish();
    });
    return futuro;
}
} // namespace

QCoro::Task<QList<QByteArray>> comprimirEnSegundoPlano(QList<QImage> fotos, std::function<void(int, int)> avance)
{
    QList<QByteArray> jpegs;
    const int total = static_cast<int>(fotos.size());
    for (int i = 0; i < total; ++i) {
        QImage foto = fotos.at(i);
        auto futuro = comprimirEnHilo(std::move(foto));
        co_await futuro;
        const std::optional<QByteArray> jpeg = futuro.result();
        if (jpeg)
            jpegs.append(*jpeg);
        if (avance)
            avance(i + 1, total);
    }
    co_return jpegs;
}

namespace {
// One chosen file, decoded: turned as its camera orientation says and read at
// no more than the upload's largest side. Null when it is no readable image
// (or no local file). Safe on any thread.
QImage leerArchivo(const QUrl &url)
{
    if (!url.isLocalFile())
        return {};
    const QString ruta = url.toLocalFile();
    QImageReader lector(ruta);
    // A file that cannot seek (a pipe) is read whole first: the readers go
    // back over what they have read.
    QFile archivo(ruta);
    QBuffer copia;
    if (archivo.open(QIODevice::ReadOnly) && archivo.isSequential()) {
        copia.setData(archivo.readAll());
        copia.open(QIODevice::ReadOnly);
        lector.setDevice(&copia);
    }
    lector.setAutoTransform(true);
    // Larger than any upload: decoded straight at the upload's largest
    // side (JPEG scales while decoding), not at full size and then scaled.
    const QSize original = lector.size();
    const int lado = std::max(original.width(), original.height());
    if (lado > kLadoInicial) {
        const double factor = kLadoInicial / lado;
        lector.setScaledSize(QSize(std::max(1, int(std::round(original.width() * factor))),
                                   std::max(1, int(std::round(original.height() * factor)))));
    }
    return lector.read();
}

QString nombreDe(const QUrl &url)
{
    return url.fileName().isEmpty() ? url.toDisplayString() : url.fileName();
}

QFuture<QImage> leerEnHilo(QUrl url)
{
    auto promesa = std::make_shared<QPromise<QImage>>();
    QFuture<QImage> futuro = promesa->future();
    promesa->start();
    QThreadPool::globalInstance()->start([promesa, url = std::move(url)] {
        promesa->addResult(leerArchivo(url));
        promesa->finish();
    });
    return futuro;
}
} // namespace

ArchivosLeidos leerArchivos(const QList<QUrl> &archivos)
{
    ArchivosLeidos leidos;
    const qsizetype cuantos = std::min<qsizetype>(archivos.size(), kMaxArchivos);
    leidos.sobrantes = int(archivos.size() - cuantos);
    for (qsizetype i = 0; i < cuantos; ++i) {
        QImage imagen = leerArchivo(archivos.at(i));
        if (!imagen.isNull())
            leidos.imagenes.append(std::move(imagen));
        else
            leidos.ilegibles.append(nombreDe(archivos.at(i)));
    }
    return leidos;
}

QCoro::Task<ArchivosLeidos> leerArchivosEnSegundoPlano(QList<QUrl> archivos, std::function<void(int, int)> avance)
{
    ArchivosLeidos leidos;
    const qsizetype cuantos = std::min<qsizetype>(archivos.size(), kMaxArchivos);
    leidos.sobrantes = int(archivos.size() - cuantos);
    archivos.resize(cuantos);
    // All started at once (the pool runs as many as there are cores); taken
    // back in the order chosen.
    QList<QFuture<QImage>> futuros;
    futuros.reserve(cuantos);
    for (const QUrl &url : std::as_const(archivos))
        futuros.append(leerEnHilo(url));
    if (avance)
        avance(0, int(cuantos));
    for (qsizetype i = 0; i < cuantos; ++i) {
        QFuture<QImage> futuro = futuros.at(i);
        co_await futuro;
        QImage imagen = futuro.result();
        futuros[i] = QFuture<QImage>();
        if (!imagen.isNull())
            leidos.imagenes.append(std::move(imagen));
        else
            leidos.ilegibles.append(nombreDe(archivos.at(i)));
        if (avance)
            avance(int(i + 1), int(cuantos));
    }
    co_return leidos;
}

QString textoImportando(int hechas, int total)
{
    return QStringLiteral("Importando fotos… %1 de %2").arg(hechas).arg(total);
}

QList<QImage> imagenesDeArchivos(const QList<QUrl> &archivos)
{
    return leerArchivos(archivos).imagenes;
}

QString avisoDe(const ArchivosLeidos &leidos)
{
    QStringList partes;
    QStringList citados;
    for (const QString &n : leidos.ilegibles)
        citados.append(QStringLiteral("«") + n + QStringLiteral("»"));
    if (citados.size() == 1)
        partes.append(QStringLiteral("No se pudo leer %1: no es una imagen o está dañada.").arg(citados.constFirst()));
    else if (citados.size() > 1)
        partes.append(QStringLiteral("No se pudieron leer %1: no son imágenes o están dañadas.")
                          .arg(QLocale(QStringLiteral("es_MX")).createSeparatedList(citados)));
    if (leidos.sobrantes > 0)
        partes.append(QStringLiteral("Solo se toman los primeros %1 archivos; %2 quedaron fuera.")
                          .arg(kMaxArchivos)
                          .arg(leidos.sobrantes));
    return partes.join(QLatin1Char(' '));
}

} // namespace compresion
