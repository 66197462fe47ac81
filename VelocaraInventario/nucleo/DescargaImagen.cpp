/*
 * Fetches an image over the network and decodes it, ending in an empty result instead of an error
 * when a step fails. descargar parses the address text and awaits bytes, which checks the address,
 * runs the request under a VigiaDescarga and hands back status and body; decodificar then turns
 * the body into a picture within a size bound. The address rule is applied before the request,
 * handed to the watcher as its judge, and applied again to the final address.
 */
#include "DescargaImagen.h"

#include <QBuffer>
#include <QCoroSignal>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {
// An explicit port wins; otherwise the scheme's default stands in, so an https address with no
// port equals one with 443. Other schemes give -1.
int puertoDe(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    return url.port(esquema == QLatin1String("https") ? 443 : esquema == QLatin1String("http") ? 80 : -1);
}
} // namespace

DescargaImagen::DescargaImagen(QNetworkAccessManager &red, QString base, qint64 limiteBytes)
    : m_red(red), m_base(QUrl(base, QUrl::StrictMode)), m_limite(limiteBytes)
{
}

// https may go to any host; another scheme passes only when scheme, host and port all match the
// base. With an http base on port 8080, an http address on the same host without a port counts as
// 80 and is refused.
bool DescargaImagen::permitida(const QUrl &url, const QUrl &base)
{
    if (!url.isValid() || url.isRelative() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    return base.isValid() && !base.scheme().isEmpty() && esquema == base.scheme().toLower()
        && url.host().compare(base.host(), Qt::CaseInsensitive) == 0 && puertoDe(url) == puertoDe(base);
}

QCoro::Task<std::optional<DescargaImagen::Bytes>> DescargaImagen::bytes(QUrl url, QPointer<VigiaDescarga> *vigia)
{
    if (!permitida(url))
        co_return std::nullopt;
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Under this policy Qt holds each redirect until redirectAllowed is emitted on the reply.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);
    peticion.setMaximumRedirectsAllowed(5);
    QNetworkReply *respuesta = m_red.get(peticion);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> dueno(respuesta,
                                                                    [](QNetworkReply *r) { r->deleteLater(); });
    VigiaDescarga vigilante(respuesta, {m_limite, m_limiteTotal, m_limiteInactividad});
    const QUrl base = m_base;
    vigilante.setJuez([base](const QUrl &destino) { return permitida(destino, base); });
    if (vigia)
        *vigia = &vigilante;
    // The reply can be destroyed during the wait. The owner must then let go of its pointer, or
    // its deleter would call deleteLater on a dead object.
    QPointer<QNetworkReply> guardia(respuesta);
    co_await qCoro(respuesta, &QNetworkReply::finished);
    if (!guardia) {
        dueno.release();
        co_return std::nullopt;
    }
    const QVariant status = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A redirect may only have led to a place the first address could have named.
    if (vigilante.corte() != VigiaDescarga::Corte::Ninguno || !status.isValid() || !permitida(respuesta->url(), base))
        co_return std::nullopt;
    const QNetworkReply::NetworkError error = respuesta->error();
    // An HTTP error status (content and server errors) still has its body; a
    // transport, proxy or protocol failure does not.
    const bool estadoHttp = (error >= QNetworkReply::ContentAccessDenied && error <= QNetworkReply::UnknownContentError)
        || (error >= QNetworkReply::InternalServerError && error <= QNetworkReply::UnknownServerError);
    // A 404 passes with its body, leaving the caller to judge the status; a refused connection
    // ends here.
    if (error != QNetworkReply::NoError && !estadoHttp)
        co_return std::nullopt;
    co_return Bytes{status.toInt(), vigilante.tomarCuerpo()};
}

QImage DescargaImagen::decodificar(QByteArray bytes, QSize maximo)
{
    if (bytes.isEmpty())
        return QImage();
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    lector.setAutoTransform(true);
    const QSize tamano = lector.size();
    // Only shrinks: 4000x3000 within 800x800 is read as 800x600, while a smaller image or an
    // invalid maximum leaves the size alone.
    if (maximo.isValid() && tamano.isValid()
        && (tamano.width() > maximo.width() || tamano.height() > maximo.height()))
        lector.setScaledSize(tamano.scaled(maximo, Qt::KeepAspectRatio));
    return lector.read();
}

QCoro::Task<std::optional<QImage>> DescargaImagen::descargar(std::optional<QString> texto, QSize maximo,
                                                             bool cualquierEstado)
{
    if (!texto || texto->isEmpty())
        co_return std::nullopt;
    // Malformed text gives an invalid QUrl in strict mode.
    const QUrl url(*texto, QUrl::StrictMode);
    const std::optional<Bytes> bajada = co_await bytes(url);
    if (!bajada || (!cualquierEstado && (bajada->status < 200 || bajada->status > 299)))
        co_return std::nullopt;
    QImage imagen = decodificar(bajada->cuerpo, maximo);
    if (imagen.isNull())
        co_return std::nullopt;
    co_return imagen;
}
