#include "CompresionFotos.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFuture>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QPromise>
#include <QThreadPool>

#include <cmath>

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

QByteArray codificarJpeg(const QImage &imagen, int calidad)
{
    QByteArray datos;
    QBuffer buffer(&datos);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(calidad);
    if (!escritor.write(imagen))
        return {};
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

QList<QImage> imagenesDeArchivos(const QList<QUrl> &archivos)
{
    QList<QImage> imagenes;
    const qsizetype cuantos = std::min<qsizetype>(archivos.size(), kMaxArchivos);
    for (qsizetype i = 0; i < cuantos; ++i) {
        const QUrl &url = archivos.at(i);
        if (!url.isLocalFile())
            continue;
        QImageReader lector(url.toLocalFile());
        lector.setAutoTransform(true);
        QImage imagen = lector.read();
        if (!imagen.isNull())
            imagenes.append(std::move(imagen));
    }
    return imagenes;
}

} // namespace compresion
