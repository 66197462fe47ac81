/*
 * Turns picture files into JPEGs of bounded size, holds them in lists for the forms, and paints
 * encoded bytes. A picked batch goes from `agregarArchivos` to a photo thread, through `leerFoto`
 * and `normalizarFoto`, and returns as a queued call on the application's thread, which hands each
 * JPEG to `agregar` and words the notice. The worker has only copies of the paths, the generation
 * and the abandon token, so the list's members need no lock. `poner` and the destructor give up
 * what is still being read.
 */
#include "FotosOrden.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QPointer>
#include <QFileInfo>
#include <QLocale>
#include <QThreadPool>

#include <cmath>
#include <memory>

namespace Varteko {

// Draws the image scaled onto an opaque canvas and encodes that. With the default limit, 4000 x
// 3000 gets the factor 1600 / 4000 = 0.4 and becomes 1600 x 1200; 800 x 600 gets min(1, 2) = 1 and
// keeps its size.
QByteArray normalizarFoto(const QImage &imagen, double ladoMaximo, int calidad)
{
    // Written as a negation so that a NaN limit is refused together with zero and negative ones.
    if (imagen.isNull() || !(ladoMaximo > 0))
        return {};
    const double lado = std::max(imagen.width(), imagen.height());
    const double factor = std::min(1.0, ladoMaximo / lado);
    // A very thin picture would round to nothing: 8000 x 2 at factor 0.2 gives a height of 0.4, so
    // 0, and a canvas without pixels cannot be painted or encoded.
    const int ancho = std::max(1, int(std::lround(imagen.width() * factor)));
    const int alto = std::max(1, int(std::lround(imagen.height() * factor)));
    QImage destino(ancho, alto, QImage::Format_RGB32);
    destino.fill(Qt::white); // JPEG has no transparency
    {
        // The inner scope ends the painter before the encoder reads the canvas.
        QPainter p(&destino);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF(0, 0, ancho, alto), imagen);
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter escritor(&buffer, "jpeg");
    escritor.setQuality(calidad);
    if (!escritor.write(destino))
        return {};
    return bytes;
}

namespace {
// Decodes at the reduced size where it can, then leaves the white background and the encoding to
// `normalizarFoto`. It may throw; `leerFoto` is the wrapper that turns exceptions into a `Falla`.
FotoLeida leerYNormalizar(const QString &ruta, double ladoMaximo, int calidad, const lectura::Abandono &abandono)
{
    lectura::Bytes bytes = lectura::leer(ruta, abandono);
    switch (bytes.falla) {
    case lectura::Falla::ninguna:
        break;
    case lectura::Falla::noEsArchivo:
    case lectura::Falla::ilegible:
        return {{}, FotoLeida::Falla::noEsArchivo};
    case lectura::Falla::demasiadoGrande:
    case lectura::Falla::sinMemoria:
        return {{}, FotoLeida::Falla::demasiadoGrande};
    // The value hardly matters to a batch: one that was given up is dropped by `agregarArchivos`
    // before its failures are counted.
    case lectura::Falla::abandonada:
        return {{}, FotoLeida::Falla::noEsImagen};
    }
    // The buffer reads `bytes.datos` in place, so `bytes` has to outlive the reader.
    QBuffer copia(&bytes.datos);
    copia.open(QIODevice::ReadOnly);
    QImageReader lector(&copia);
    lector.setAutoTransform(true);
    // The stored size, from the file's header (before any rotation).
    const QSize tam = lector.size();
    // The size is the one before rotation, and so is the scaled size asked for. Both sides share
    // one factor taken from the longer side, so a later quarter turn still respects the limit.
    if (tam.isValid() && ladoMaximo > 0) {
        const double factor = ladoMaximo / std::max(tam.width(), tam.height());
        if (factor < 1.0)
            lector.setScaledSize(QSize(std::max(1, int(std::lround(tam.width() * factor))),
                                       std::max(1, int(std::lround(tam.height() * factor)))));
    }
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        // A header that gives a size is a picture; its pixels did not fit in
        // the reader's limit (a format that cannot decode scaled), or the
        // file is damaged.
        const qint64 limite = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
        // Estimates four bytes per pixel. With a limit of 256 MB (268,435,456 bytes), 10000 x 8000
        // needs 320,000,000 and counts as too large; a smaller picture that fails is taken as
        // damaged. A limit of 0 means none.
        const bool grande = tam.isValid() && limite > 0 && qint64(tam.width()) * tam.height() * 4 > limite;
        return {{}, grande ? FotoLeida::Falla::demasiadoGrande : FotoLeida::Falla::noEsImagen};
    }
    QByteArray jpeg = normalizarFoto(imagen, ladoMaximo, calidad);
    if (jpeg.isEmpty())
        return {{}, FotoLeida::Falla::noEsImagen};
    return {std::move(jpeg), FotoLeida::Falla::ninguna};
}
} // namespace

// The worker in `agregarArchivos` has no handler of its own, and an exception leaving a pool
// thread would end the program, so each one becomes a `Falla` here.
FotoLeida leerFoto(const QString &ruta, double ladoMaximo, int calidad, const lectura::Abandono &abandono)
{
    try {
        return leerYNormalizar(ruta, ladoMaximo, calidad, abandono);
    } catch (const std::bad_alloc &) {
        return {{}, FotoLeida::Falla::demasiadoGrande};
    } catch (...) {
        return {{}, FotoLeida::Falla::noEsImagen};
    }
}

ListaFotos::~ListaFotos()
{
    m_abandono.abandonar();
}

QByteArray leerFotoNormalizada(const QString &ruta, double ladoMaximo, int calidad)
{
    return leerFoto(ruta, ladoMaximo, calidad).jpeg;
}

QList<QByteArray> ListaFotos::datos() const
{
    QList<QByteArray> r;
    r.reserve(m_elementos.size());
    for (const Elemento &e : m_elementos)
        r.append(e.datos);
    return r;
}

QVariantList ListaFotos::fotosQml() const
{
    QVariantList r;
    r.reserve(m_elementos.size());
    for (const Elemento &e : m_elementos)
        r.append(e.datos);
    return r;
}

void ListaFotos::poner(QList<Elemento> elementos)
{
    m_elementos = std::move(elementos);
    // Noted before the count is zeroed, so that `cargandoChanged` goes out only when a batch was
    // really dropped, and after the list holds its new content.
    const bool cargaba = cargando();
    if (cargaba) {
        // Its readings are given up (a held file no longer holds a thread);
        // the next ones are given up apart.
        m_abandono.abandonar();
        m_abandono = lectura::Abandono();
        // A result still queued carries the old number and returns at its first check, adding
        // nothing to the new content.
        ++m_generacion;
        m_pendientes = 0;
    }
    emit cambiada();
    if (cargaba)
        emit cargandoChanged();
}

void ListaFotos::agregar(const QByteArray &jpeg)
{
    if (jpeg.isEmpty())
        return;
    if (alAgregar) {
        alAgregar(jpeg); // the owner reloads the list from the store
        return;
    }
    m_elementos.append({jpeg, 0});
    emit cambiada();
}

void ListaFotos::borrar(int indice)
{
    if (indice < 0 || indice >= m_elementos.size())
        return;
    if (alBorrar) {
        // The element stays in the list here; it goes when the owner reloads from the store, so a
        // refused deletion leaves it on screen.
        alBorrar(m_elementos.at(indice).fotoId);
        return;
    }
    m_elementos.removeAt(indice);
    emit cambiada();
}

void ListaFotos::setAviso(const QString &a)
{
    if (a == m_aviso)
        return;
    m_aviso = a;
    emit avisoChanged();
}

// Runs on the list's thread up to the start of the worker. Addresses that are not local files are
// passed over, and a pick with none left changes nothing, not even the notice.
void ListaFotos::agregarArchivos(const QList<QUrl> &archivos)
{
    QStringList rutas;
    for (const QUrl &u : archivos)
        if (u.isLocalFile())
            rutas.append(u.toLocalFile());
    if (rutas.isEmpty())
        return;
    // Measured before the cut, so the notice can tell: of 14 files the first 10 are read and
    // `recortada` is true.
    const bool recortada = rutas.size() > kMaximoPorVez;
    if (recortada)
        rutas = rutas.mid(0, kMaximoPorVez);
    setAviso({});
    ++m_pendientes;
    emit cargandoChanged();
    QPointer<ListaFotos> yo(this);
    const quint64 generacion = m_generacion;
    lectura::hilosFotos()->start([yo, rutas, recortada, generacion, abandono = m_abandono] {
        auto listas = std::make_shared<QList<FotoLeida>>();
        for (const QString &r : rutas) {
            if (abandono.abandonada())
                return; // the form is gone: no one takes the rest
            listas->append(leerFoto(r, 1600, 60, abandono));
        }
        // Back on the list's thread; nothing happens when the form is gone.
        QMetaObject::invokeMethod(
            qApp,
            [yo, rutas, listas, recortada, generacion] {
                // The list may have been destroyed or loaded again while the files were read; the
                // null test has to come first.
                if (!yo || yo->m_generacion != generacion)
                    return;
                QStringList noArchivos;
                int omitidas = 0;
                int grandes = 0;
                // The worker appends one result per path, failures included, so index i names the
                // same file in both lists.
                for (qsizetype i = 0; i < listas->size(); ++i) {
                    const FotoLeida &f = listas->at(i);
                    if (f.falla == FotoLeida::Falla::demasiadoGrande)
                        ++grandes;
                    else if (f.falla == FotoLeida::Falla::noEsArchivo)
                        noArchivos.append(QStringLiteral("«") + QFileInfo(rutas.at(i)).fileName() + QStringLiteral("»"));
                    else if (f.jpeg.isEmpty())
                        ++omitidas;
                    else
                        yo->agregar(f.jpeg);
                }
                QStringList avisos;
                if (recortada)
                    avisos.append(QStringLiteral("Se agregan como máximo 10 fotos a la vez: se tomaron las primeras 10."));
                if (omitidas > 0)
                    avisos.append(omitidas == 1 ? QStringLiteral("Un archivo no es una imagen y no se agregó.")
                                                : QStringLiteral("%1 archivos no son imágenes y no se agregaron.").arg(omitidas));
                if (!noArchivos.isEmpty())
                    avisos.append(noArchivos.size() == 1
                                      ? QStringLiteral("%1 no es un archivo de imagen y no se agregó.").arg(noArchivos.constFirst())
                                      : QStringLiteral("%1 no son archivos de imagen y no se agregaron.")
                                            .arg(QLocale(QStringLiteral("es_MX")).createSeparatedList(noArchivos)));
                if (grandes > 0)
                    avisos.append(grandes == 1
                                      ? QStringLiteral("Una imagen es demasiado grande para abrirla y no se agregó.")
                                      : QStringLiteral("%1 imágenes son demasiado grandes para abrirlas y no se agregaron.").arg(grandes));
                // With nothing to tell, the joined text is empty and the notice stays blank.
                yo->setAviso(avisos.join(QLatin1Char(' ')));
                --yo->m_pendientes;
                emit yo->cargandoChanged();
                emit yo->agregadas();
            },
            Qt::QueuedConnection);
    });
}

ImagenBytes::ImagenBytes(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ImagenBytes::setDatos(const QByteArray &d)
{
    if (d == m_datos)
        return;
    // Decoded once here, so `paint` only draws. Bytes that are no image leave a null `m_imagen`,
    // which `valida` and `proporcion` read after the signal.
    m_datos = d;
    m_imagen = QImage::fromData(d);
    emit datosChanged();
    update();
}

void ImagenBytes::setRecortar(bool r)
{
    if (r == m_recortar)
        return;
    m_recortar = r;
    emit recortarChanged();
    update();
}

qreal ImagenBytes::proporcion() const
{
    return m_imagen.isNull() || m_imagen.height() == 0 ? 0 : qreal(m_imagen.width()) / m_imagen.height();
}

void ImagenBytes::paint(QPainter *pintor)
{
    if (m_imagen.isNull() || width() <= 0 || height() <= 0)
        return;
    pintor->setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF caja(width(), height());
    // For 1600 x 1200 in a 200 x 200 item, fitting gives 200 x 150 placed at y = 25; cropping
    // gives about 267 x 200 placed at x = -33, and the clip below cuts what sticks out.
    QSizeF tam = QSizeF(m_imagen.size()).scaled(caja, m_recortar ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF destino((caja.width() - tam.width()) / 2, (caja.height() - tam.height()) / 2, tam.width(), tam.height());
    pintor->setClipRect(QRectF(QPointF(0, 0), caja));
    pintor->drawImage(destino, m_imagen);
}

} // namespace Varteko
