/*
 * Fetches an image from an address and decodes it, answering with an empty optional on failure.
 * descargar checks the address with permitida, watches the size while bytes arrive, then checks
 * the final address and size again before decoding.
 */
#include "DescargaImagen.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QUrl>
#include <QCoroSignal>

DescargaImagen::DescargaImagen(QNetworkAccessManager &red, QString base, qint64 limiteBytes)
    : m_red(red), m_base(QUrl(base)), m_limite(limiteBytes)
{
}

bool DescargaImagen::permitida(const QUrl &url) const
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    return m_base.isValid() && url.scheme() == m_base.scheme() && url.host() == m_base.host()
        && url.port(-1) == m_base.port(-1);
}

QCoro::Task<std::optional<QImage>> DescargaImagen::descargar(std::optional<QString> texto)
{
    if (!texto || texto->isEmpty())
        co_return std::nullopt;
    const QUrl url(*texto, QUrl::StrictMode);
    if (!permitida(url))
        co_return std::nullopt;

    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(30000);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    peticion.setMaximumRedirectsAllowed(5);
    QNetworkReply *respuesta = m_red.get(peticion);
    QPointer<QNetworkReply> guardia(respuesta);
    bool excedida = false;
    const auto conexion = QObject::connect(respuesta, &QNetworkReply::downloadProgress, respuesta,
                                           [respuesta, &excedida, limite = m_limite](qint64 recibidos,
                                                                                      qint64 total) {
                                               // total is -1 while the length is unknown, so the
                                               // received count has to be checked too. Exactly the
                                               // limit is still accepted.
                                               if (recibidos > limite || total > limite) {
                                                   excedida = true;
                                                   respuesta->abort();
                                               }
                                           });
    co_await qCoro(respuesta, &QNetworkReply::finished);
    // The reply may have been destroyed during the wait; the lines below would then use a dangling
    // pointer.
    if (!guardia)
        co_return std::nullopt;
    QObject::disconnect(conexion);
    respuesta->deleteLater();
    // A redirect may only lead to a place the first address could have named.
    if (excedida || respuesta->error() != QNetworkReply::NoError || !permitida(respuesta->url()))
        co_return std::nullopt;
    QByteArray bytes = respuesta->readAll();
    // Checks what was really received, whatever the progress signals reported.
    if (bytes.size() > m_limite)
        co_return std::nullopt;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // Applies the orientation stored in the image's metadata.
    lector.setAutoTransform(true);
    QImage imagen = lector.read();
    if (imagen.isNull())
        co_return std::nullopt;
    co_return imagen;
}
