#pragma once

#include "APIError.h"
#include "Codec.h"
#include "Perfil.h"

#include <QCoroTask>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <optional>

#include "NetworkMonitor.h"
class QNetworkAccessManager;
class QNetworkDiskCache;

// The server base address: API_URL unchanged when the environment has it
// (even empty), else the built-in address. Read once.
const QString &apiBaseURL();

// Percent-encodes a value as one path segment: "/", "?", "#" and ".." cannot
// change which endpoint is called. An empty value fails with
// APIError::invalidURL (it would name the collection instead).
QString segmento(const QString &valor);

// Percent-encodes one query value: only ASCII letters, digits and - . _ ~
// stay as they are, so a value can never add, end or change a parameter.
QString valorQuery(const QString &valor);

// The one REST client of the dealership application. Every operation checks
// the online flag first, then (keyed ones) the active profile, then the address,
// and sends with a whole-request limit of 60 s, 30 s without traffic and a
// cap on the size of the reply.
class APIClient : public QObject
{
    Q_OBJECT

public:
    using ProveedorCredenciales = std::function<std::optional<Perfil>()>;

    explicit APIClient(NetworkMonitor *monitor, QString base = apiBaseURL(), QObject *parent = nullptr);
    ~APIClient() override;

    void setCredentialsProvider(ProveedorCredenciales proveedor) { m_proveedor = std::move(proveedor); }
    const QString &base() const { return m_base; }
    NetworkMonitor *monitor() const { return m_monitor; }
    QNetworkAccessManager *manager() const { return m_manager; }
    // Whole-request limit (60 s), inactivity limit (30 s) and reply size
    // limit (limites::kRespuestaApi); tests shorten them.
    void setLimiteTotal(std::chrono::milliseconds limite) { m_limiteTotal = limite; }
    void setLimiteInactividad(std::chrono::milliseconds limite) { m_limiteInactividad = limite; }
    void setLimiteRespuesta(qint64 bytes) { m_limiteRespuesta = bytes; }

    // Keyed request: X-API-Key and X-Secret-Key of the active profile.
    template <class T>
    QCoro::Task<T> request(QString path, QByteArray method = "GET")
    {
        QNetworkRequest peticion = prepararConClave(path, method, /*conContentType=*/true);
        co_return decodeResponse<T>(co_await enviar(peticion, method, std::nullopt));
    }
    // A keyed GET whose reply keeps at most `largoTextos` characters of each
    // text a record marks as shown (codec::campoAcotable), for a list that
    // cuts them anyway: the whole texts are never built.
    template <class T>
    QCoro::Task<T> requestAcotada(QString path, qsizetype largoTextos)
    {
        QNetworkRequest peticion = prepararConClave(path, "GET", /*conContentType=*/true);
        co_return decodeResponse<T>(co_await enviar(peticion, "GET", std::nullopt), largoTextos);
    }
    template <class T, class B>
    QCoro::Task<T> request(QString path, QByteArray method, B cuerpo)
    {
        QNetworkRequest peticion = prepararConClave(path, method, true);
        QByteArray bytes = codec::codificar(cuerpo);
        co_return decodeResponse<T>(co_await enviar(peticion, method, bytes));
    }

    // Partner request: Authorization "Bearer " + token; a 401 is noAutorizado
    // before its body is read. Never answered from the cache.
    template <class T>
    QCoro::Task<T> requestBearer(QString path, QString token, QByteArray method = "GET")
    {
        QNetworkRequest peticion = prepararBearer(path, token);
        co_return decodeBearer<T>(co_await enviar(peticion, method, std::nullopt));
    }
    template <class T, class B>
    QCoro::Task<T> requestBearer(QString path, QString token, QByteArray method, B cuerpo)
    {
        QNetworkRequest peticion = prepararBearer(path, token);
        QByteArray bytes = codec::codificar(cuerpo);
        co_return decodeBearer<T>(co_await enviar(peticion, method, bytes));
    }

    // Partner write whose reply is not used: any 2xx succeeds, with or
    // without a body; a 401 is noAutorizado; other statuses as for every request.
    QCoro::Task<void> escribirBearer(QString path, QString token, QByteArray method,
                                     std::optional<QByteArray> cuerpo = std::nullopt);
    template <class B>
    QCoro::Task<void> escribirBearer(QString path, QString token, QByteArray method, B cuerpo)
    {
        std::optional<QByteArray> bytes = codec::codificar(cuerpo);
        co_await escribirBearer(std::move(path), std::move(token), std::move(method), std::move(bytes));
    }

    // Public POST: no credentials (sign-in).
    template <class T, class B>
    QCoro::Task<T> postPublic(QString path, B cuerpo)
    {
        QNetworkRequest peticion = prepararPublico(path);
        QByteArray bytes = codec::codificar(cuerpo);
        co_return decodeResponse<T>(co_await enviar(peticion, "POST", bytes));
    }

    // DELETE and PATCH: the key pair only, no body; any 2xx succeeds.
    QCoro::Task<void> deleteRequest(QString path);
    QCoro::Task<void> patch(QString path);

    // Building blocks for requests that build their own body (multipart upload).
    QNetworkRequest prepararConClave(const QString &path, const QByteArray &method, bool conContentType);
    QCoro::Task<RespuestaHttp> enviar(QNetworkRequest peticion, QByteArray method, std::optional<QByteArray> cuerpo);

private:
    template <class T>
    static T decodeBearer(const RespuestaHttp &r)
    {
        if (r.esHttp && r.status == 401)
            throw APIError::noAutorizado();
        return decodeResponse<T>(r);
    }

    QCoro::Task<void> sinCuerpo(QString path, QByteArray method);
    QNetworkRequest prepararBearer(const QString &path, const QString &token);
    QNetworkRequest prepararPublico(const QString &path);
    void comprobarEnLinea() const;
    QUrl construirUrl(const QString &path) const;
    QNetworkRequest nuevaPeticion(const QUrl &url, bool permitirCache) const;
    void separarCachePorCuenta(const Perfil &perfil);

    QPointer<NetworkMonitor> m_monitor;
    QString m_base;
    ProveedorCredenciales m_proveedor;
    QNetworkAccessManager *m_manager = nullptr;
    QNetworkDiskCache *m_cache = nullptr;
    std::optional<QUuid> m_cuentaDelCache;
    std::chrono::milliseconds m_limiteTotal{60000};
    std::chrono::milliseconds m_limiteInactividad{30000};
    qint64 m_limiteRespuesta;
};
