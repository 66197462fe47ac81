#pragma once

// The thumbnail cache behind every vehicle photo in the lists: decoded
// thumbnails in memory (300 of them) and as JPEG files in the cache folder
// "Miniaturas" (0700, files 0600, trimmed to a size limit), one download for
// every request of the same image at the same width, and a decode straight to
// the drawn size on a small low-priority pool, off the GUI thread. Work that
// nobody waits for any more (a row scrolled away) is dropped: its download is
// aborted and its decode skipped.
//
// Photos are fetched by the one image downloader (`DescargaImagen`), with its
// address rule and size and time limits.

#include <QCache>
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QThreadPool>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>

class DescargaImagen;
class QNetworkAccessManager;

class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximoEnMemoria = 300;
    static constexpr qint64 kLimiteDisco = 200LL * 1024 * 1024;
    static constexpr int kHilos = 2;
    // How long a photo that is neither in memory nor on disk waits before it
    // is downloaded: a row scrolled past in less never downloads it.
    static constexpr std::chrono::milliseconds kEsperaDescarga{120};

    // `carpetaDisco` is created when missing, once a thumbnail is first asked
    // for (a failure only means every disk read misses); `baseServidor` is the
    // API base address; `red` (long-lived) downloads the photos, else the
    // cache has a network manager of its own.
    ThumbnailLoader(QString carpetaDisco, QUrl baseServidor, QNetworkAccessManager *red = nullptr,
                    QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The process-wide cache the thumbnail views use: the one installed with
    // `establecerCompartido`, else one created on first use over the cache
    // folder and the API base address.
    static ThumbnailLoader &compartido();
    static void establecerCompartido(ThumbnailLoader *loader);
    // "Miniaturas" inside the user's cache folder.
    static QString carpetaPorDefecto();

    // A request on behalf of a cell: the image arrives through `imagen`, and
    // the work goes on while some request of the same key holds its `interes`.
    // When the last one lets go, the download is aborted, a decode not yet
    // started is skipped, and `imagen` gives a null image.
    struct Pedido
    {
        std::shared_ptr<void> interes;
        QCoro::Task<QImage> imagen;
    };
    Pedido pedir(const QUrl &url, QSizeF tamano, qreal escala);

    // The image of `url` for a cell `tamano` points large on a display of
    // scale `escala`, or a null image when it cannot be had. Never throws.
    QCoro::Task<QImage> imagen(QUrl url, QSizeF tamano, qreal escala);

    // The key: the URL's full text, "#", and the width in pixels truncated
    // toward zero (the height takes no part). None for a width that is not a
    // finite whole number of pixels.
    static std::optional<QString> clave(const QUrl &url, QSizeF tamano, qreal escala);
    // The key's file: lower-case hex SHA-256 of its UTF-8 bytes + ".jpg".
    QString rutaEnDisco(const QString &clave) const;
    // The bytes decoded at most `escala` × the larger side of `tamano` pixels
    // on their longer side (never enlarged), upright; null when they are no image.
    static QImage reducirMiniatura(const QByteArray &bytes, QSizeF tamano, qreal escala);
    // The one rule of image addresses (`DescargaImagen::permitida`) with this cache's server.
    bool urlPermitida(const QUrl &url) const;

    const QString &carpeta() const { return m_carpeta; }
    void setLimiteDescarga(qint64 bytes);
    // The folder is trimmed (oldest files first) when it holds more than this.
    void setLimiteDisco(qint64 bytes);
    // Forgets the thumbnails held in memory (the disk files stay).
    void vaciarMemoria() { m_memoria.clear(); }
    // Work under way: downloads and decodes that someone still waits for.
    int enCurso() const { return int(m_enCurso.size()); }
    // Waits until the pool is idle (tests, benchmarks).
    void esperarHilos() { m_hilos.waitForDone(); }

private:
    struct Produccion;
    std::shared_ptr<Produccion> iniciar(const QString &clave, const QUrl &url, QSizeF tamano, qreal escala);
    QCoro::Task<void> producir(std::shared_ptr<Produccion> produccion, QUrl url, QSizeF tamano, qreal escala,
                               std::shared_ptr<class PromesaMiniatura> promesa);
    void soltar(const std::weak_ptr<Produccion> &produccion);
    void prepararDisco();

    QString m_carpeta;
    QUrl m_base;
    std::unique_ptr<DescargaImagen> m_descarga;
    QCache<QString, QImage> m_memoria;
    // Work in progress, one per key; every request of the key waits on it.
    QHash<QString, std::shared_ptr<Produccion>> m_enCurso;
    bool m_cerrando = false;
    bool m_discoPreparado = false;
    // What the folder holds and its limit, shared with the pool's jobs.
    std::shared_ptr<struct EstadoDisco> m_disco;
    // Decoding, disk reads and disk writes.
    QThreadPool m_hilos;
};
