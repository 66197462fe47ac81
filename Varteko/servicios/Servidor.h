#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include "ErrorTaller.h"

#include <optional>

class QNetworkReply;

namespace Varteko {

// A failure of the workshop's server client, with its Spanish sentence.
class ErrorServidor : public ErrorTaller
{
public:
    enum class Tipo { servidor, sinConfigurar, sinSesion };
    explicit ErrorServidor(Tipo tipo, const QString &mensaje = {}) : ErrorTaller(texto(tipo, mensaje)), m_tipo(tipo) {}
    Tipo tipo() const { return m_tipo; }
    static QString texto(Tipo tipo, const QString &mensaje);

private:
    Tipo m_tipo;
};

struct Credenciales
{
    QString apiKey;
    QString apiSecret;
    bool operator==(const Credenciales &) const = default;
};

// Limits of one exchange with a server: the whole request (not only a silence)
// must end within `tiempoMs`, and a reply may hold at most `topeBytes`.
struct LimitesPeticion
{
    int tiempoMs = 60'000;
    qint64 topeBytes = 8 * 1024 * 1024;
};

// Waits for `reply` within `limites` and returns its HTTP status and body. A
// request that runs out of time, a reply past its size or a transport failure
// throws an `ErrorServidor::Tipo::servidor` with its Spanish sentence (status 0
// is never returned). Takes ownership of the reply.
QCoro::Task<QPair<int, QByteArray>> completarPeticion(QNetworkReply *reply, LimitesPeticion limites);

// The workshop module's REST client: base address + "/v1/" + path, the key
// pair headers, JSON content. The key pair travels only over https (plain http
// only to this machine's loopback, which the demo and test servers use) and a
// redirect may only stay on the same origin. A 401 forgets the credentials and
// the e-mail and is reported as an expired session. Callers put every
// identifier into a path through `segmento()`.
class Servidor : public QObject
{
    Q_OBJECT

public:
    static Servidor &shared();

    static constexpr int kTiempoJsonMs = 60'000;
    static constexpr int kTiempoSubidaMs = 90'000;
    // Replies of this client are small JSON documents.
    static constexpr qint64 kTopeRespuesta = 8 * 1024 * 1024;

    QString urlBase() const { return m_urlBase; }
    void setUrlBase(const QString &url) { m_urlBase = url; }
    std::optional<Credenciales> credenciales() const { return m_credenciales; }
    void setCredenciales(std::optional<Credenciales> c);
    std::optional<QString> correoSesion() const { return m_correo; }
    void setCorreoSesion(std::optional<QString> c);
    // A usable address (https, or http to the loopback) and a key pair.
    bool configurado() const;
    // The last reply was a 401 and nothing configured the client since.
    bool sesionExpirada() const { return m_expirada; }

    // One path segment, percent-encoded so that nothing in it ("/", "?", "#",
    // "..", spaces) can change which resource the path names.
    static QString segmento(const QString &identificador);
    // https anywhere, http only to a loopback host.
    static bool direccionSegura(const QUrl &url);

    // For tests: shorter whole-request limits.
    void setTiempos(int jsonMs, int subidaMs)
    {
        m_tiempoJson = jsonMs;
        m_tiempoSubida = subidaMs;
    }

    // `ruta` is below "/v1/", already encoded (identifiers through `segmento`).
    QCoro::Task<QByteArray> enviar(QString metodo, QString ruta, QList<QPair<QString, QString>> query,
                                   std::optional<QByteArray> cuerpo);
    // GET `ruta` and its body read as one JSON value (null included); a body
    // that is no JSON fails with `ErrorServidor::Tipo::servidor`.
    QCoro::Task<QJsonValue> obtener(QString ruta, QList<QPair<QString, QString>> query = {});
    // A multipart/form-data POST: the text fields (in key order), then one
    // file part. Field names, the file name and the type are checked first
    // (no quotes, line breaks or control characters).
    QCoro::Task<QByteArray> subir(QString ruta, QMap<QString, QString> campos, QString campo, QString nombreArchivo,
                                  QString tipo, QByteArray datos);

    // The multipart body `subir` sends, for `limite` (tests and benchmarks).
    static QByteArray cuerpoMultiparte(const QByteArray &limite, const QMap<QString, QString> &campos,
                                       const QString &campo, const QString &nombreArchivo, const QString &tipo,
                                       const QByteArray &datos);

signals:
    void cambiado();
    void sesionExpiro();

private:
    using QObject::QObject;

    // The URL of `ruta` after the same checks as every request.
    QUrl direccion(const QString &ruta) const;
    QCoro::Task<QByteArray> responder(QNetworkReply *reply, int tiempoMs);

    QString m_urlBase = QStringLiteral("https://api.velocara.mx");
    std::optional<Credenciales> m_credenciales;
    std::optional<QString> m_correo;
    bool m_expirada = false;
    int m_tiempoJson = kTiempoJsonMs;
    int m_tiempoSubida = kTiempoSubidaMs;
    QNetworkAccessManager m_red;
};

} // namespace Varteko
