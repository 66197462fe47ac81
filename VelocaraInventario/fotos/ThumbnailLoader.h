#pragma once

// The thumbnail cache behind every vehicle photo in the lists: decoded
// thumbnails in memory (300 of them) and as JPEG files in the cache folder
// "Miniaturas", one download for every request of the same image at the same
// width, and a decode straight to the drawn size, off the GUI thread.
//
// Photo addresses come from the server; they are fetched only over https or
// from the server's own scheme and host, as plain GETs without the account's
// key headers, and never beyond a size limit.

#include <QCache>
#include <QCoroTask>
#include <QFuture>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QSizeF>
#include <QThreadPool>
#include <QUrl>

#include <optional>

class QNetworkAccessManager;
class QNetworkReply;

class ThumbnailLoader : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMaximoEnMemoria = 300;
    static constexpr qint64 kLimiteDescarga = 25 * 1024 * 1024;

    // `carpetaDisco` is created when missing (a failure only means every disk
    // read misses); `baseServidor` is the API base address.
    ThumbnailLoader(QString carpetaDisco, QUrl baseServidor, QObject *parent = nullptr);
    ~ThumbnailLoader() override;

    // The process-wide cache the thumbnail views use: the one installed with
    // `establecerCompartido`, else one created on first use over the cache
    // folder and the API base address.
    static ThumbnailLoader &compartido();
    static void establecerCompartido(ThumbnailLoader *loader);
    // "Miniaturas" inside the user's cache folder.
    static QString carpetaPorDefecto();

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
    // https anywhere, or the server's own scheme, host and port.
    bool urlPermitida(const QUrl &url) const;

    const QString &carpeta() const { return m_carpeta; }
    void setLimiteDescarga(qint64 bytes) { m_limiteDescarga = bytes; }
    // Forgets the thumbnails held in memory (the disk files stay).
    void vaciarMemoria() { m_memoria.clear(); }

private:
    QFuture<QImage> iniciar(const QString &clave, const QUrl &url, QSizeF tamano, qreal escala);
    QCoro::Task<void> producir(QString clave, QUrl url, QSizeF tamano, qreal escala,
                               std::shared_ptr<class PromesaMiniatura> promesa);
    QCoro::Task<QByteArray> descargar(QUrl url);

    QString m_carpeta;
    QUrl m_base;
    qint64 m_limiteDescarga = kLimiteDescarga;
    QNetworkAccessManager *m_red = nullptr;
    QCache<QString, QImage> m_memoria;
    // Downloads in progress, one per key; every request of the key waits on it.
    QHash<QString, QFuture<QImage>> m_enCurso;
    QList<QNetworkReply *> m_respuestas;
    bool m_cerrando = false;
    // Decoding, disk reads and disk writes.
    QThreadPool m_hilos;
};
