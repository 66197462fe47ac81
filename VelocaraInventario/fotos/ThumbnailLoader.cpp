#include "ThumbnailLoader.h"

#include "APIClient.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QCoroNetworkReply>
#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPromise>
#include <QSaveFile>
#include <QStandardPaths>

#include <cmath>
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

namespace {
QPointer<ThumbnailLoader> g_compartido;

// Runs `trabajo` on the pool; its result arrives through the future.
template <class F>
QFuture<QImage> enHilo(QThreadPool &hilos, F trabajo)
{
    auto promesa = std::make_shared<PromesaMiniatura>();
    QFuture<QImage> futuro = promesa->futuro();
    hilos.start([promesa, trabajo = std::move(trabajo)]() mutable { promesa->cumplir(trabajo()); });
    return futuro;
}

QImage leerDeDisco(const QString &ruta)
{
    if (!QFile::exists(ruta))
        return QImage();
    QImageReader lector(ruta);
    return lector.read();
}

// Written whole or not at all; a failure is ignored.
void guardarEnDisco(const QImage &imagen, const QString &ruta)
{
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly))
        return;
    QImageWriter escritor(&archivo, "jpg");
    escritor.setQuality(80);
    if (escritor.write(imagen.hasAlphaChannel() ? imagen.convertToFormat(QImage::Format_RGB32) : imagen))
        archivo.commit();
    else
        archivo.cancelWriting();
}

int puertoDe(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    return url.port(esquema == QLatin1String("https") ? 443 : esquema == QLatin1String("http") ? 80 : -1);
}
} // namespace

ThumbnailLoader::ThumbnailLoader(QString carpetaDisco, QUrl baseServidor, QObject *parent)
    : QObject(parent), m_carpeta(std::move(carpetaDisco)), m_base(std::move(baseServidor)),
      m_red(new QNetworkAccessManager(this)), m_memoria(kMaximoEnMemoria)
{
    QDir().mkpath(m_carpeta);
    // Every redirect is judged like the first address.
    m_red->setRedirectPolicy(QNetworkRequest::UserVerifiedRedirectPolicy);
    m_hilos.setMaxThreadCount(std::max(2, QThread::idealThreadCount()));
}

ThumbnailLoader::~ThumbnailLoader()
{
    m_cerrando = true;
    const QList<QNetworkReply *> activas = m_respuestas;
    for (QNetworkReply *r : activas)
        r->abort();
    m_hilos.waitForDone();
}

ThumbnailLoader &ThumbnailLoader::compartido()
{
    if (!g_compartido)
        g_compartido = new ThumbnailLoader(carpetaPorDefecto(), QUrl(apiBaseURL()), qApp);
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
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    return !m_base.scheme().isEmpty() && esquema == m_base.scheme().toLower()
        && url.host().compare(m_base.host(), Qt::CaseInsensitive) == 0 && puertoDe(url) == puertoDe(m_base);
}

QCoro::Task<QImage> ThumbnailLoader::imagen(QUrl url, QSizeF tamano, qreal escala)
{
    const std::optional<QString> llave = clave(url, tamano, escala);
    if (!llave)
        co_return QImage();
    if (const QImage *enMemoria = m_memoria.object(*llave))
        co_return *enMemoria;
    const auto enCurso = m_enCurso.constFind(*llave);
    const QFuture<QImage> futuro =
        enCurso != m_enCurso.cend() ? *enCurso : iniciar(*llave, url, tamano, escala);
    co_return co_await futuro;
}

QFuture<QImage> ThumbnailLoader::iniciar(const QString &clave, const QUrl &url, QSizeF tamano, qreal escala)
{
    auto promesa = std::make_shared<PromesaMiniatura>();
    const QFuture<QImage> futuro = promesa->futuro();
    m_enCurso.insert(clave, futuro);
    // Runs on its own: a view that stops waiting does not stop the download.
    producir(clave, url, tamano, escala, promesa);
    return futuro;
}

QCoro::Task<void> ThumbnailLoader::producir(QString clave, QUrl url, QSizeF tamano, qreal escala,
                                            std::shared_ptr<PromesaMiniatura> promesa)
{
    QPointer<ThumbnailLoader> yo(this);
    const QString ruta = rutaEnDisco(clave);
    // (Futures are named before they are awaited: g++ 12 destroys some
    // temporaries of a co_await expression twice.)
    const QFuture<QImage> delDisco = enHilo(m_hilos, [ruta] { return leerDeDisco(ruta); });
    QImage resultado = co_await delDisco;
    if (resultado.isNull() && yo && !m_cerrando && urlPermitida(url)) {
        const QByteArray bytes = co_await descargar(url);
        if (yo && !m_cerrando && !bytes.isEmpty()) {
            const QFuture<QImage> reducida = enHilo(m_hilos, [bytes, tamano, escala, ruta] {
                QImage miniatura = reducirMiniatura(bytes, tamano, escala);
                if (!miniatura.isNull())
                    guardarEnDisco(miniatura, ruta);
                return miniatura;
            });
            resultado = co_await reducida;
        }
    }
    if (yo) {
        m_enCurso.remove(clave);
        // A failure is not kept: the next request tries again.
        if (!resultado.isNull())
            m_memoria.insert(clave, new QImage(resultado));
    }
    promesa->cumplir(resultado);
}

QCoro::Task<QByteArray> ThumbnailLoader::descargar(QUrl url)
{
    QPointer<ThumbnailLoader> yo(this);
    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(30000);
    QNetworkReply *reply = m_red->get(peticion);
    m_respuestas.append(reply);
    bool rechazada = false;
    const qint64 limite = m_limiteDescarga;
    connect(reply, &QNetworkReply::redirected, reply, [this, reply, &rechazada](const QUrl &destino) {
        if (urlPermitida(reply->url().resolved(destino))) {
            emit reply->redirectAllowed();
        } else {
            rechazada = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limite, &rechazada] {
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > limite) {
            rechazada = true;
            reply->abort();
        }
    });
    connect(reply, &QNetworkReply::readyRead, reply, [reply, limite, &rechazada] {
        if (reply->bytesAvailable() > limite) {
            rechazada = true;
            reply->abort();
        }
    });
    QPointer<QNetworkReply> guardia(reply);
    co_await qCoro(reply, &QNetworkReply::finished);
    if (!guardia)
        co_return QByteArray();
    if (yo)
        m_respuestas.removeAll(reply);
    reply->deleteLater();
    // The status is not judged: an answer that is no image decodes to nothing.
    const bool huboRespuesta = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (rechazada || !huboRespuesta)
        co_return QByteArray();
    co_return reply->readAll();
}
