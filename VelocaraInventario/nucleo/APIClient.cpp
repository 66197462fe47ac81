#include "APIClient.h"

#include "NetworkMonitor.h"
#include "VigiaDescarga.h"

#include <QCoroSignal>
#include <QDir>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QTimer>

namespace {
// Built-in server address when API_URL is not set.
constexpr auto kServidorPredeterminado = "https://api.velocara.mx";

bool esLoopback(const QString &host)
{
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QHostAddress direccion(host);
    return !direccion.isNull() && direccion.isLoopback();
}

// `escritura`: the request changes something on the server, which may have
// done it although its reply never came in time.
QString descripcionTransporte(QNetworkReply::NetworkError e, bool porTiempo, bool escritura = false)
{
    if ((porTiempo || e == QNetworkReply::TimeoutError) && escritura)
        return APIError::textoSinRespuesta();
    if (porTiempo)
        return QStringLiteral("El servidor tardó demasiado en responder.");
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("No se pudo conectar con el servidor.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("No se encontró el servidor.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("El servidor tardó demasiado en responder.");
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("La solicitud se canceló.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No se pudo establecer una conexión segura con el servidor.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("El servidor cerró la conexión.");
    case QNetworkReply::TooManyRedirectsError:
    case QNetworkReply::InsecureRedirectError:
        return QStringLiteral("El servidor redirigió la solicitud a otro sitio.");
    default:
        return QStringLiteral("Falló la conexión con el servidor.");
    }
}
// Qt drops a header whose value is a null byte array; an empty key is still sent.
QByteArray valorHeader(const QString &valor)
{
    QByteArray v = valor.toUtf8();
    return v.isNull() ? QByteArray("") : v;
}
// The disk cache keeps only replies that the server declared fresh for a while
// (Cache-Control max-age or Expires); anything else is always asked again.
class CacheSoloConPermiso : public QNetworkDiskCache
{
public:
    using QNetworkDiskCache::QNetworkDiskCache;
    QIODevice *prepare(const QNetworkCacheMetaData &meta) override
    {
        const QDateTime vence = meta.expirationDate();
        if (!vence.isValid() || vence <= QDateTime::currentDateTimeUtc())
            return nullptr;
        return QNetworkDiskCache::prepare(meta);
    }
};
} // namespace

const QString &apiBaseURL()
{
    static const QString base = qEnvironmentVariableIsSet("API_URL")
        ? qEnvironmentVariable("API_URL")
        : QString::fromLatin1(kServidorPredeterminado);
    return base;
}

QString segmento(const QString &valor)
{
    // An empty value would leave the segment out and name the collection
    // instead; "." and ".." stay visible so that the client refuses the address.
    if (valor.isEmpty())
        throw APIError::invalidURL();
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

QString valorQuery(const QString &valor)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(valor));
}

APIClient::APIClient(NetworkMonitor *monitor, QString base, QObject *parent)
    : QObject(parent), m_monitor(monitor), m_base(std::move(base)), m_proveedor([] { return std::nullopt; }),
      m_limiteRespuesta(limites::kRespuestaApi)
{
    m_manager = new QNetworkAccessManager(this);
    m_manager->setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
    m_cache = new CacheSoloConPermiso(m_manager);
    m_cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation)
                               + QStringLiteral("/http"));
    m_cache->setMaximumCacheSize(100LL * 1024 * 1024);
    m_manager->setCache(m_cache);
}

APIClient::~APIClient() = default;

void APIClient::comprobarEnLinea() const
{
    if (m_monitor && !m_monitor->isOnline())
        throw APIError::offline();
}

QUrl APIClient::construirUrl(const QString &path) const
{
    const QUrl url(m_base + path, QUrl::StrictMode);
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        throw APIError::invalidURL();
    // A "." or ".." segment (also percent-encoded) would be folded away and
    // change the endpoint: such an address is refused.
    for (const QString &parte : url.path(QUrl::FullyEncoded).split(QLatin1Char('/'))) {
        const QString decodificada = QUrl::fromPercentEncoding(parte.toLatin1());
        if (decodificada == QLatin1String(".") || decodificada == QLatin1String(".."))
            throw APIError::invalidURL();
    }
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return url;
    if (esquema == QLatin1String("http") && esLoopback(url.host()))
        return url;
    if (esquema == QLatin1String("http"))
        throw APIError::conexionInsegura();
    throw APIError::invalidURL();
}

QNetworkRequest APIClient::nuevaPeticion(const QUrl &url, bool permitirCache) const
{
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    // Redirects are followed by enviar(), which keeps every header (Qt drops
    // Content-Type when it follows a redirect itself).
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // Qt answers a 5xx reply with whatever its cache holds for the address,
    // as a success. So only a fresh entry stays (it is served without asking
    // the server); a stale one goes before the request does.
    const QNetworkCacheMetaData guardado = m_cache->metaData(url);
    const QDateTime vence = guardado.expirationDate();
    if (guardado.isValid() && (!permitirCache || !vence.isValid() || vence <= QDateTime::currentDateTimeUtc()))
        m_cache->remove(url);
    if (permitirCache) {
        peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferNetwork);
    } else {
        peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
        peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    }
    return peticion;
}

void APIClient::separarCachePorCuenta(const Perfil &perfil)
{
    // A cached reply of one account is never served to another.
    if (m_cuentaDelCache != perfil.id) {
        m_cache->clear();
        m_cuentaDelCache = perfil.id;
    }
}

QNetworkRequest APIClient::prepararConClave(const QString &path, const QByteArray &method, bool conContentType)
{
    comprobarEnLinea();
    const std::optional<Perfil> perfil = m_proveedor();
    if (!perfil)
        throw APIError::sinPerfilActivo();
    const QUrl url = construirUrl(path);
    // A credential with CR, LF or another control character would end its
    // header and start another: nothing is sent with it.
    if (!credencialesValidas(*perfil))
        throw APIError::noAutorizado();
    separarCachePorCuenta(*perfil);
    QNetworkRequest peticion = nuevaPeticion(url, method == "GET");
    if (conContentType)
        peticion.setRawHeader("Content-Type", "application/json");
    peticion.setRawHeader("X-API-Key", valorHeader(perfil->apiKey));
    peticion.setRawHeader("X-Secret-Key", valorHeader(perfil->apiSecret));
    return peticion;
}

QNetworkRequest APIClient::prepararBearer(const QString &path, const QString &token)
{
    comprobarEnLinea();
    if (!credencialValida(token))
        throw APIError::noAutorizado();
    QNetworkRequest peticion = nuevaPeticion(construirUrl(path), false);
    peticion.setRawHeader("Content-Type", "application/json");
    peticion.setRawHeader("Authorization", "Bearer " + token.toUtf8());
    return peticion;
}

QNetworkRequest APIClient::prepararPublico(const QString &path)
{
    comprobarEnLinea();
    QNetworkRequest peticion = nuevaPeticion(construirUrl(path), false);
    peticion.setRawHeader("Content-Type", "application/json");
    return peticion;
}

QCoro::Task<RespuestaHttp> APIClient::enviar(QNetworkRequest peticion, QByteArray method,
                                             std::optional<QByteArray> cuerpo)
{
    // Same-origin redirects are followed here, at most kMaxSaltos of them,
    // with the request's own headers; a redirect elsewhere is refused.
    constexpr int kMaxSaltos = 10;
    const bool escritura = method != "GET";
    for (int saltos = 0;; ++saltos) {
        // Without a body, methods other than GET still go out with an empty one
        // (Content-Length: 0): otherwise a PUT or POST waits for upload data.
        QNetworkReply *reply = method == "GET" && !cuerpo
            ? m_manager->get(peticion)
            : m_manager->sendCustomRequest(peticion, method, cuerpo.value_or(QByteArray()));
        // Time, inactivity and size are watched as the reply arrives.
        VigiaDescarga vigia(reply, {m_limiteRespuesta, m_limiteTotal, m_limiteInactividad});
        QPointer<QNetworkReply> guardia(reply);
        co_await qCoro(reply, &QNetworkReply::finished);
        if (!guardia)
            throw APIError::networkError(descripcionTransporte(QNetworkReply::OperationCanceledError, false));
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> dueno(reply,
                                                                         [](QNetworkReply *r) { r->deleteLater(); });

        if (vigia.corte() == VigiaDescarga::Corte::Tamano)
            throw APIError::networkError(QStringLiteral("La respuesta del servidor es demasiado grande."));
        const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
        if (vigia.porTiempo() || !status.isValid())
            throw APIError::networkError(descripcionTransporte(reply->error(), vigia.porTiempo(), escritura));
        const int codigo = status.toInt();
        const bool redirige = codigo == 301 || codigo == 302 || codigo == 303 || codigo == 307 || codigo == 308;
        const QByteArray ubicacion = reply->rawHeader("Location");
        if (!redirige || ubicacion.isEmpty())
            co_return RespuestaHttp{true, codigo, vigia.tomarCuerpo()};
        if (saltos >= kMaxSaltos)
            throw APIError::networkError(descripcionTransporte(QNetworkReply::TooManyRedirectsError, false));
        const QUrl origen = peticion.url();
        const QUrl destino = origen.resolved(QUrl::fromEncoded(ubicacion));
        if (!destino.isValid() || destino.scheme() != origen.scheme() || destino.host() != origen.host()
            || destino.port(origen.scheme() == QLatin1String("https") ? 443 : 80)
                != origen.port(origen.scheme() == QLatin1String("https") ? 443 : 80))
            throw APIError::networkError(descripcionTransporte(QNetworkReply::InsecureRedirectError, false));
        peticion.setUrl(destino);
        // As browsers do: a 303, or a 301/302 after a POST, goes on as a GET without body.
        if (codigo == 303 || ((codigo == 301 || codigo == 302) && method == "POST")) {
            method = "GET";
            cuerpo.reset();
        }
    }
}

QCoro::Task<void> APIClient::sinCuerpo(QString path, QByteArray method)
{
    QNetworkRequest peticion = prepararConClave(path, method, /*conContentType=*/false);
    checkResponse(co_await enviar(peticion, method, std::nullopt));
}

QCoro::Task<void> APIClient::deleteRequest(QString path)
{
    return sinCuerpo(std::move(path), "DELETE");
}

QCoro::Task<void> APIClient::patch(QString path)
{
    return sinCuerpo(std::move(path), "PATCH");
}

QCoro::Task<void> APIClient::escribirBearer(QString path, QString token, QByteArray method,
                                            std::optional<QByteArray> cuerpo)
{
    QNetworkRequest peticion = prepararBearer(path, token);
    const RespuestaHttp r = co_await enviar(peticion, method, cuerpo);
    if (r.esHttp && r.status == 401)
        throw APIError::noAutorizado();
    if (r.esHttp && r.status >= 200 && r.status <= 299)
        co_return;
    verificarEstado(r);
    throw APIError::unknown();
}
