/*
 * Turns photos into JPEGs small enough to upload and reads chosen files into images. Compression
 * shrinks the picture with redimensionada, encodes it with codificarJpeg, and tries lower settings
 * until the size fits. Reading bounds and decodes each file in leerArchivo, and tomar sorts the
 * outcome into an ArchivosLeidos, from which avisoDe writes the message for the user. The
 * coroutines do the same work on the lectura::hilosFotos pool and hand back results in the order
 * given, whatever order the threads finish in.
 */
#include "CompresionFotos.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QFuture>
#include <QImageReader>
#include <QLocale>
#include <QPainter>
#include <QPromise>
#include <QSysInfo>
#include <QThreadPool>

#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace compresion {

// Fits the picture inside a square of ladoMaximo and never enlarges it: 4000×3000 at 1600 has
// factor 0.4 and becomes 1600×1200. Each side keeps at least one pixel, so a very thin strip does
// not round down to an empty image.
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
        // Converting to the format it already has only shares the pixels; detaching gives the
        // result its own copy.
        lienzo.detach();
        return lienzo;
    }
    if (!imagen.hasAlphaChannel()) {
        // A smooth scale of an opaque image is already the drawn bitmap.
        return imagen.scaled(nuevoAncho, nuevoAlto, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB32);
    }
    // JPEG has no transparency, so see-through areas are laid over white.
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
    // Null when TurboJPEG cannot start; codificarJpeg then returns an empty array.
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
    // A TurboJPEG handle must not be used by two threads at once, so each pool thread has its own
    // and reuses it from photo to photo.
    thread_local CompresorTurbo turbo;
    if (!turbo.h)
        return {};
    const bool gris = imagen.format() == QImage::Format_Grayscale8;
    const QImage fuente = gris || imagen.format() == QImage::Format_RGB32 ? imagen
                                                                           : imagen.convertToFormat(QImage::Format_RGB32);
    // RGB32 stores each pixel as one 32-bit word, so its bytes lie in memory as blue, green, red
    // and filler on a little-endian machine and in reverse on a big-endian one.
    const int formato = gris ? TJPF_GRAY : (QSysInfo::ByteOrder == QSysInfo::LittleEndian ? TJPF_BGRX : TJPF_XRGB);
    // Starting from null makes TurboJPEG allocate the output itself, which is why tjFree releases
    // it on both paths.
    unsigned char *salida = nullptr;
    unsigned long largo = 0;
    // The row length in bytes is passed on its own because QImage pads rows to four bytes: a grey
    // row 5 pixels wide takes 8.
    if (tjCompress2(turbo.h, fuente.constBits(), fuente.width(), int(fuente.bytesPerLine()), fuente.height(),
                    formato, &salida, &largo, gris ? TJSAMP_GRAY : TJSAMP_420, std::clamp(calidad, 0, 100),
                    TJFLAG_ACCURATEDCT)
        != 0) {
        tjFree(salida);
        return {};
    }
    // Copies the bytes, so the encoder's buffer can be freed right after.
    QByteArray datos(reinterpret_cast<const char *>(salida), qsizetype(largo));
    tjFree(salida);
    return datos;
}

// Tries every quality at one size before shrinking further, and returns the first JPEG within
// kLimiteBytes. If none fits, the last one encoded is returned although it exceeds the limit, so a
// value does not prove that it fits; nullopt means nothing could be encoded.
std::optional<QByteArray> comprimirParaSubir(const QImage &imagen, const Codificador &codificar)
{
    std::optional<QByteArray> ultima;
    for (double lado = kLadoInicial; lado >= kLadoMinimo; lado *= kFactorReduccion) {
        // Scales from the original each round, so the losses of one reduction do not pile up on
        // the next.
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
    lectura::hilosFotos()->start([promesa, foto = std::move(foto)]() mutable {
        // The pixels are let go before the future finishes, so whoever waits does not resume with
        // this copy still held.
        promesa->addResult(comprimirParaSubir(foto));
        foto = QImage();
        promesa->finish();
    });
    return futuro;
}
} // namespace

// Compresses one photo at a time: the next starts only when the previous one is done. A photo that
// yields no JPEG is left out, so the result can be shorter than the input and its positions need
// not match; progress still counts that photo.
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
// One chosen file, decoded, or why not.
struct Leida
{
    QImage imagen;
    // Has meaning only when imagen is null and abandonada is false; tomar checks in that order.
    Ilegible motivo = Ilegible::noEsImagen;
    bool abandonada = false;
};

// One chosen file, read within the bounds of `lectura::leer` and decoded
// from those bytes: turned as its camera orientation says and read at no
// more than the upload's largest side. Safe on any thread; never throws.
Leida leerArchivo(const QUrl &url, const lectura::Abandono &abandono)
{
    // Remote addresses are refused before anything is opened.
    if (!url.isLocalFile())
        return {{}, Ilegible::noEsArchivo};
    try {
        lectura::Bytes bytes = lectura::leer(url.toLocalFile(), abandono);
        switch (bytes.falla) {
        case lectura::Falla::ninguna:
            break;
        case lectura::Falla::abandonada:
            return {{}, Ilegible::noEsImagen, true};
        case lectura::Falla::noEsArchivo:
            return {{}, Ilegible::noEsArchivo};
        case lectura::Falla::demasiadoGrande:
            return {{}, Ilegible::demasiadoGrande};
        case lectura::Falla::ilegible:
            return {{}, Ilegible::sinAcceso};
        case lectura::Falla::sinMemoria:
            return {{}, Ilegible::sinMemoria};
        }
        // The buffer reads these bytes in place, so they must outlive the reader.
        QBuffer copia(&bytes.datos);
        copia.open(QIODevice::ReadOnly);
        QImageReader lector(&copia);
        lector.setAutoTransform(true);
        // Larger than any upload: decoded straight at the upload's largest
        // side (JPEG scales while decoding), not at full size and then scaled.
        const QSize original = lector.size();
        // An unknown size comes as -1×-1, which skips the scaling and lets read decide. The size
        // is the one before the orientation is applied, but a quarter turn does not change the
        // longest side.
        const int lado = std::max(original.width(), original.height());
        if (lado > kLadoInicial) {
            const double factor = kLadoInicial / lado;
            lector.setScaledSize(QSize(std::max(1, int(std::round(original.width() * factor))),
                                       std::max(1, int(std::round(original.height() * factor)))));
        }
        QImage imagen = lector.read();
        if (imagen.isNull())
            return {{}, Ilegible::noEsImagen};
        return {std::move(imagen)};
    } catch (const std::bad_alloc &) {
        // Exceptions stop here: one that escaped on a pool thread would skip addResult and finish
        // in leerEnHilo.
        return {{}, Ilegible::sinMemoria};
    } catch (...) {
        return {{}, Ilegible::noEsImagen};
    }
}

QString nombreDe(const QUrl &url)
{
    // A URL ending in a slash has no file name, so the whole address is shown to keep the notice
    // from quoting nothing.
    return url.fileName().isEmpty() ? url.toDisplayString() : url.fileName();
}

QFuture<Leida> leerEnHilo(QUrl url, lectura::Abandono abandono)
{
    auto promesa = std::make_shared<QPromise<Leida>>();
    QFuture<Leida> futuro = promesa->future();
    promesa->start();
    lectura::hilosFotos()->start([promesa, url = std::move(url), abandono = std::move(abandono)] {
        promesa->addResult(leerArchivo(url, abandono));
        promesa->finish();
    });
    return futuro;
}

void tomar(ArchivosLeidos &leidos, Leida leida, const QUrl &url)
{
    if (leida.abandonada)
        leidos.abandonada = true;
    else if (!leida.imagen.isNull())
        leidos.imagenes.append(std::move(leida.imagen));
    else {
        // Both lists grow together, so the same index gives a file and its reason; avisoDe relies
        // on that.
        leidos.ilegibles.append(nombreDe(url));
        leidos.motivos.append(leida.motivo);
    }
}
} // namespace

ArchivosLeidos leerArchivos(const QList<QUrl> &archivos)
{
    ArchivosLeidos leidos;
    const qsizetype cuantos = std::min<qsizetype>(archivos.size(), kMaxArchivos);
    // Files past kMaxArchivos are not opened, only counted: five too many give sobrantes 5, which
    // avisoDe reports.
    leidos.sobrantes = int(archivos.size() - cuantos);
    const lectura::Abandono nunca;
    for (qsizetype i = 0; i < cuantos; ++i)
        tomar(leidos, leerArchivo(archivos.at(i), nunca), archivos.at(i));
    return leidos;
}

QCoro::Task<ArchivosLeidos> leerArchivosEnSegundoPlano(QList<QUrl> archivos, std::function<void(int, int)> avance,
                                                       lectura::Abandono abandono)
{
    ArchivosLeidos leidos;
    const qsizetype cuantos = std::min<qsizetype>(archivos.size(), kMaxArchivos);
    leidos.sobrantes = int(archivos.size() - cuantos);
    // The surplus is dropped before the tasks start, so no thread spends time on files that will
    // not be taken.
    archivos.resize(cuantos);
    // All started at once (the pool runs as many as there are cores); taken
    // back in the order chosen.
    QList<QFuture<Leida>> futuros;
    futuros.reserve(cuantos);
    for (const QUrl &url : std::as_const(archivos))
        futuros.append(leerEnHilo(url, abandono));
    if (avance)
        avance(0, int(cuantos));
    for (qsizetype i = 0; i < cuantos; ++i) {
        QFuture<Leida> futuro = futuros.at(i);
        // Waits in the order chosen, so a later file that is ready early is counted only when its
        // turn comes.
        co_await futuro;
        Leida leida = futuro.result();
        // Drops the list's hold on this result once taken, so the futures do not keep every
        // decoded image until the end.
        futuros[i] = QFuture<Leida>();
        // Given up: nothing of it is taken, and the rest is not waited for.
        if (leida.abandonada || abandono.abandonada()) {
            // A fresh result is returned so that images already taken do not leak out of a reading
            // that was given up.
            ArchivosLeidos nada;
            nada.abandonada = true;
            co_return nada;
        }
        tomar(leidos, std::move(leida), archivos.at(i));
        if (avance)
            avance(int(i + 1), int(cuantos));
    }
    co_return leidos;
}

QString textoImportando(int hechas, int total)
{
    return QStringLiteral("Importando fotos… %1 de %2").arg(hechas).arg(total);
}

// Reads on the caller's thread and discards the reasons for files that failed.
QList<QImage> imagenesDeArchivos(const QList<QUrl> &archivos)
{
    return leerArchivos(archivos).imagenes;
}

QString avisoDe(const ArchivosLeidos &leidos)
{
    // One sentence per reason, in this order, each naming its files.
    struct Razon
    {
        Ilegible motivo;
        const char *una;
        const char *varias;
    };
    // The order here is the order of the sentences. A reason missing from this table would leave
    // its files out of the notice.
    static const Razon razones[] = {
        {Ilegible::noEsImagen, "no es una imagen o está dañada", "no son imágenes o están dañadas"},
        {Ilegible::noEsArchivo, "no es un archivo de imagen", "no son archivos de imagen"},
        {Ilegible::demasiadoGrande, "pasa de %1 MB", "pasan de %1 MB"},
        {Ilegible::sinAcceso, "el sistema no deja abrirlo", "el sistema no deja abrirlos"},
        {Ilegible::sinMemoria, "no hay memoria para abrirlo", "no hay memoria para abrirlos"},
    };
    // A fixed locale joins the names the Spanish way, as in "a, b y c", whatever language the
    // system uses.
    const QLocale mexico(QStringLiteral("es_MX"));
    QStringList partes;
    for (const Razon &r : razones) {
        QStringList citados;
        for (qsizetype i = 0; i < leidos.ilegibles.size(); ++i)
            if (leidos.motivos.value(i, Ilegible::noEsImagen) == r.motivo)
                citados.append(QStringLiteral("«") + leidos.ilegibles.at(i) + QStringLiteral("»"));
        if (citados.isEmpty())
            continue;
        // Only the size reasons contain the marker; the others pass through unchanged.
        const QString porQue = QString::fromUtf8(citados.size() == 1 ? r.una : r.varias)
                                   .replace(QStringLiteral("%1"), QString::number(lectura::kTopeBytes / (1024 * 1024)));
        // Both texts go in with a single arg call, so a file name that itself contains "%2" is not
        // taken for a marker.
        partes.append(citados.size() == 1
                          ? QStringLiteral("No se pudo leer %1: %2.").arg(citados.constFirst(), porQue)
                          : QStringLiteral("No se pudieron leer %1: %2.").arg(mexico.createSeparatedList(citados), porQue));
    }
    if (leidos.sobrantes > 0)
        partes.append(QStringLiteral("Solo se toman los primeros %1 archivos; %2 quedaron fuera.")
                          .arg(kMaxArchivos)
                          .arg(leidos.sobrantes));
    // Empty when there is nothing to report, which callers can test for.
    return partes.join(QLatin1Char(' '));
}

} // namespace compresion
