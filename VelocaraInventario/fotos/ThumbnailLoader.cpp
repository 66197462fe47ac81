#include "ThumbnailLoader.h"

#include "APIClient.h"
#include "DescargaImagen.h"

#ifdef Q_OS_LINUX
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif
#include <QBuffer>
#include <QCoroFuture>
#include <QCoroTimer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QPromise>
#include <QTemporaryFile>
#include <QStandardPaths>

#include <cmath>
#include <cstdio>
#include <limits>

class PromesaMiniatura
{
public:
    PromesaMiniatura() { m_promesa.start(); }
    ~PromesaMiniatura()
    {
        if (!m_cumplida)
            cumplir(QImage());
    }
    QFuture<QImage> futuro() { return m_promesa.future(); }
    void cumplir(const QImage &imagen)
    {
        if (m_cumplida)
            return;
        m_cumplida = true;
        m_promesa.addResult(imagen);
        m_promesa.finish();
    }

private:
    QPromise<QImage> m_promesa;
    bool m_cumplida = false;
};

struct ThumbnailLoader::Produccion
{
    QString clave;
    QFuture<QImage> futuro;
    int interesados = 0;
    // Set when nobody waits any more; the pool's jobs look at it before they start.
    std::shared_ptr<std::atomic_bool> cancelada = std::make_shared<std::atomic_bool>(false);
    QPointer<VigiaDescarga> vigia;
};

struct EstadoDisco
{
    QString carpeta;
    std::atomic<qint64> bytes{0};
    std::atomic<qint64> limite{ThumbnailLoader::kLimiteDisco};
    std::atomic_bool recortando{false};
};

namespace {
QPointer<ThumbnailLoader> g_compartido;

constexpr QFileDevice::Permissions kArchivoPrivado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kCarpetaPrivada =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Files being written: "<hash>.jpg.XXXXXX.parcial"; removed when a write fails.
const QString kParcial = QStringLiteral(".parcial");

// Qt's thread priorities change nothing for ordinary Linux threads, so each
// thread of the pool lowers its own nice value the first time it works: while
// the list scrolls, the GUI thread gets the processor first.
void cederAlaInterfaz()
{
#ifdef Q_OS_LINUX
    static thread_local bool hecho = false;
    if (!hecho) {
        hecho = true;
        setpriority(PRIO_PROCESS, id_t(syscall(SYS_gettid)), 10);
    }
#endif
}

// Runs `trabajo` on the pool unless `cancelada` is set by then; its result
// arrives through the future (null when skipped).
template <class F>
QFuture<QImage> enHilo(QThreadPool &hilos, std::shared_ptr<std::atomic_bool> cancelada, F trabajo)
{
    auto promesa = std::make_shared<PromesaMiniatura>();
    QFuture<QImage> futuro = promesa->futuro();
    hilos.start([promesa, cancelada, trabajo = std::move(trabajo)]() mutable {
        cederAlaInterfaz();
        promesa->cumplir(cancelada->load() ? QImage() : trabajo());
    });
    return futuro;
}

template <class F>
QCoro::Task<QImage> esperarFuturo(QFuture<QImage> futuro)
{
    co_return co_await futuro;
}

QCoro::Task<QImage> lista(QImage imagen)
{
    co_return imagen;
}

// The cached file, when it is a whole JPEG that decodes. A file that was cut
// short (a full disk, a crash) or cannot be read is removed: the thumbnail is
// made again.
QImage leerDeDisco(const QString &ruta)
{
    QFile archivo(ruta);
    if (!archivo.open(QIODevice::ReadOnly))
        return QImage();
    QByteArray bytes = archivo.readAll();
    const bool leido = archivo.error() == QFileDevice::NoError;
    // The file's time orders the trimming: recently used ones stay.
    archivo.setFileTime(QDateTime::currentDateTimeUtc(), QFileDevice::FileModificationTime);
    archivo.close();
    // Written here as JPEG: starts with SOI and ends with EOI.
    const bool entero = leido && bytes.size() > 4 && bytes.startsWith("\xFF\xD8") && bytes.endsWith("\xFF\xD9");
    QImage imagen;
    if (entero) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        QImageReader lector(&buffer, "jpg");
        imagen = lector.read();
    }
    if (imagen.isNull()) {
        QFile::remove(ruta);
        return QImage();
    }
    return imagen;
}

// Written whole or not at all, readable by this user only. A cache needs no
// forced flush to the disk: what a crash loses is made again, and a file cut
// short is discarded when read. Returns the bytes written, 0 on failure.
qint64 guardarEnDisco(const QImage &imagen, const QString &ruta)
{
    QByteArray jpeg;
    {
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter escritor(&buffer, "jpg");
        escritor.setQuality(80);
        if (!escritor.write(imagen.hasAlphaChannel() ? imagen.convertToFormat(QImage::Format_RGB32) : imagen))
            return 0;
    }
    QTemporaryFile archivo(ruta + QStringLiteral(".XXXXXX") + kParcial); // created with mode 0600
    if (!archivo.open())
        return 0;
    const bool escrito = archivo.write(jpeg) == jpeg.size() && archivo.flush()
        && archivo.error() == QFileDevice::NoError && archivo.setPermissions(kArchivoPrivado);
    archivo.close();
    if (!escrito || archivo.error() != QFileDevice::NoError)
        return 0;
    // rename() replaces an existing file at once (QFile::rename would refuse).
    if (std::rename(QFile::encodeName(archivo.fileName()).constData(), QFile::encodeName(ruta).constData()) != 0)
        return 0;
    archivo.setAutoRemove(false);
    return jpeg.size();
}

// Counts the folder (making every file private and dropping pieces of
// unfinished writes) and, when it holds more than the limit, removes the
// least recently used files until it holds at most nine tenths of it.
void recortar(EstadoDisco &disco, bool inicial)
{
    QDir dir(disco.carpeta);
    const QFileInfoList archivos =
        dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Time | QDir::Reversed);
    qint64 total = 0;
    QList<QFileInfo> miniaturas;
    for (const QFileInfo &f : archivos) {
        if (f.fileName().endsWith(kParcial)) {
            if (inicial)
                QFile::remove(f.absoluteFilePath());
            continue;
        }
        if (inicial && f.permissions() != kArchivoPrivado)
            QFile::setPermissions(f.absoluteFilePath(), kArchivoPrivado);
        total += f.size();
        miniaturas.append(f);
    }
    const qint64 limite = disco.limite.load();
    if (total > limite) {
        for (const QFileInfo &f : std::as_const(miniaturas)) {
            if (total <= limite / 10 * 9)
                break;
            if (QFile::remove(f.absoluteFilePath()))
                total -= f.size();
        }
    }
    disco.bytes = total;
}

void contarEscritura(EstadoDisco &disco, qint64 escritos)
{
    if (escritos <= 0)
        return;
    const qint64 total = disco.bytes.fetch_add(escritos) + escritos;
    if (total > disco.limite.load() && !disco.recortando.exchange(true)) {
        recortar(disco, false);
        disco.recortando = false;
    }
}
} // namespace

ThumbnailLoader::ThumbnailLoader(QString carpetaDisco, QUrl baseServidor, QNetworkAccessManager *red,
                                 QObject *parent)
    : QObject(parent), m_carpeta(std::move(carpetaDisco)), m_base(std::move(baseServidor)),
      m_memoria(kMaximoEnMemoria), m_disco(std::make_shared<EstadoDisco>())
{
    if (!red)
        red = new QNetworkAccessManager(this);
    m_descarga = std::make_unique<DescargaImagen>(*red, m_base.toString());
    m_disco->carpeta = m_carpeta;
    // A small pool below the GUI's priority (see cederAlaInterfaz): scrolling stays smooth.
    m_hilos.setMaxThreadCount(kHilos);
    m_hilos.setThreadPriority(QThread::LowPriority);
}

// The folder is made private, counted and trimmed when the first thumbnail is
// asked for, not when the cache is made: the program starts without touching
// the disk or starting a thread for thumbnails it may never show.
void ThumbnailLoader::prepararDisco()
{
    m_discoPreparado = true;
    // The cache is this user's alone.
    QDir().mkpath(m_carpeta);
    QFile::setPermissions(m_carpeta, kCarpetaPrivada);
    m_hilos.start([disco = m_disco] {
        cederAlaInterfaz();
        recortar(*disco, true);
    });
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_cerrando = true;
    for (const std::shared_ptr<Produccion> &p : std::as_const(m_enCurso)) {
        p->cancelada->store(true);
        if (p->vigia)
            p->vigia->cancelar();
    }
    m_hilos.waitForDone();
}

ThumbnailLoader &ThumbnailLoader::compartido()
{
    if (!g_compartido)
        g_compartido = new ThumbnailLoader(carpetaPorDefecto(), QUrl(apiBaseURL()), nullptr, qApp);
    return *g_compartido;
}

void ThumbnailLoader::establecerCompartido(ThumbnailLoader *loader)
{
    g_compartido = loader;
}

QString ThumbnailLoader::carpetaPorDefecto()
{
    return QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/Miniaturas");
}

void ThumbnailLoader::setLimiteDescarga(qint64 bytes)
{
    m_descarga->setLimiteBytes(bytes);
}

void ThumbnailLoader::setLimiteDisco(qint64 bytes)
{
    m_disco->limite = bytes;
}

std::optional<QString> ThumbnailLoader::clave(const QUrl &url, QSizeF tamano, qreal escala)
{
    const double pixeles = std::trunc(double(tamano.width()) * double(escala));
    if (!std::isfinite(pixeles) || pixeles < double(std::numeric_limits<qint64>::min())
        || pixeles >= double(std::numeric_limits<qint64>::max()))
        return std::nullopt;
    return url.toString(QUrl::FullyEncoded) + QLatin1Char('#') + QString::number(qint64(pixeles));
}

QString ThumbnailLoader::rutaEnDisco(const QString &clave) const
{
    const QByteArray resumen = QCryptographicHash::hash(clave.toUtf8(), QCryptographicHash::Sha256).toHex();
    return m_carpeta + QLatin1Char('/') + QString::fromLatin1(resumen) + QStringLiteral(".jpg");
}

QImage ThumbnailLoader::reducirMiniatura(const QByteArray &bytes, QSizeF tamano, qreal escala)
{
    const double maximo = std::floor(double(escala) * std::max(double(tamano.width()), double(tamano.height())));
    if (!std::isfinite(maximo) || maximo < 1 || maximo > 100000 || bytes.isEmpty())
        return QImage();
    const int lado = int(maximo);
    QByteArray copia = bytes;
    QBuffer buffer(&copia);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setAutoTransform(true);
    const QSize original = lector.size();
    if (original.isValid() && std::max(original.width(), original.height()) > lado)
        lector.setScaledSize(original.scaled(lado, lado, Qt::KeepAspectRatio));
    QImage imagen = lector.read();
    if (imagen.isNull())
        return QImage();
    // Formats that cannot decode at a smaller size are reduced after reading.
    if (std::max(imagen.width(), imagen.height()) > lado)
        imagen = imagen.scaled(lado, lado, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return imagen;
}

bool ThumbnailLoader::urlPermitida(const QUrl &url) const
{
    return m_descarga->permitida(url);
}

ThumbnailLoader::Pedido ThumbnailLoader::pedir(const QUrl &url, QSizeF tamano, qreal escala)
{
    const std::optional<QString> llave = clave(url, tamano, escala);
    if (!llave)
        return {nullptr, lista(QImage())};
    if (const QImage *enMemoria = m_memoria.object(*llave))
        return {nullptr, lista(*enMemoria)};
    std::shared_ptr<Produccion> produccion = m_enCurso.value(*llave);
    if (!produccion)
        produccion = iniciar(*llave, url, tamano, escala);
    ++produccion->interesados;
    QPointer<ThumbnailLoader> yo(this);
    std::weak_ptr<Produccion> debil = produccion;
    std::shared_ptr<void> interes(nullptr, [yo, debil](void *) {
        if (yo)
            yo->soltar(debil);
    });
    return {std::move(interes), esperarFuturo<void>(produccion->futuro)};
}

QCoro::Task<QImage> ThumbnailLoader::imagen(QUrl url, QSizeF tamano, qreal escala)
{
    // The request is held until the image is here.
    Pedido pedido = pedir(url, tamano, escala);
    QImage resultado = co_await std::move(pedido.imagen);
    co_return resultado;
}

void ThumbnailLoader::soltar(const std::weak_ptr<Produccion> &debil)
{
    const std::shared_ptr<Produccion> produccion = debil.lock();
    if (!produccion || --produccion->interesados > 0)
        return;
    produccion->cancelada->store(true);
    if (produccion->vigia)
        produccion->vigia->cancelar();
    // A later request of the key starts afresh.
    if (m_enCurso.value(produccion->clave) == produccion)
        m_enCurso.remove(produccion->clave);
}

std::shared_ptr<ThumbnailLoader::Produccion> ThumbnailLoader::iniciar(const QString &clave, const QUrl &url,
                                                                      QSizeF tamano, qreal escala)
{
    if (!m_discoPreparado)
        prepararDisco();
    auto promesa = std::make_shared<PromesaMiniatura>();
    auto produccion = std::make_shared<Produccion>();
    produccion->clave = clave;
    produccion->futuro = promesa->futuro();
    m_enCurso.insert(clave, produccion);
    // Runs on its own until it is done or nobody waits any more.
    producir(produccion, url, tamano, escala, promesa);
    return produccion;
}

QCoro::Task<void> ThumbnailLoader::producir(std::shared_ptr<Produccion> produccion, QUrl url, QSizeF tamano,
                                            qreal escala, std::shared_ptr<PromesaMiniatura> promesa)
{
    QPointer<ThumbnailLoader> yo(this);
    const QString ruta = rutaEnDisco(produccion->clave);
    const std::shared_ptr<std::atomic_bool> cancelada = produccion->cancelada;
    const auto sigue = [&] { return yo && !m_cerrando && !cancelada->load(); };
    // (Futures are named before they are awaited: g++ 12 destroys some
    // temporaries of a co_await expression twice.)
    const QFuture<QImage> delDisco = enHilo(m_hilos, cancelada, [ruta] { return leerDeDisco(ruta); });
    QImage resultado = co_await delDisco;
    if (resultado.isNull() && sigue()) {
        // Rows flicked past let go before this wait is over: their photos are
        // never asked for, and the GUI thread neither starts nor aborts their
        // downloads while the list moves.
        co_await QCoro::sleepFor(kEsperaDescarga);
    }
    if (resultado.isNull() && sigue()) {
        const std::optional<DescargaImagen::Bytes> bajada = co_await m_descarga->bytes(url, &produccion->vigia);
        if (sigue() && bajada && !bajada->cuerpo.isEmpty()) {
            const QByteArray bytes = bajada->cuerpo;
            const std::shared_ptr<EstadoDisco> disco = m_disco;
            const QFuture<QImage> reducida = enHilo(m_hilos, cancelada, [bytes, tamano, escala, ruta, disco] {
                QImage miniatura = reducirMiniatura(bytes, tamano, escala);
                if (!miniatura.isNull())
                    contarEscritura(*disco, guardarEnDisco(miniatura, ruta));
                return miniatura;
            });
            resultado = co_await reducida;
        }
    }
    if (yo) {
        if (m_enCurso.value(produccion->clave) == produccion)
            m_enCurso.remove(produccion->clave);
        // A failure is not kept: the next request tries again.
        if (!resultado.isNull())
            m_memoria.insert(produccion->clave, new QImage(resultado));
    }
    promesa->cumplir(resultado);
}
