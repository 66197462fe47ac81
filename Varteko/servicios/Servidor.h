#pragma once

#include <QByteArray>
#include <QList>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPair>
#include <QString>

#include <QCoroTask>

#include "ErrorTaller.h"

#include <optional>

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

// The workshop module's REST client: base address + "/v1/" + path, the key
// pair headers, JSON content. A 401 forgets the credentials and the e-mail and
// is reported as an expired session.
class Servidor : public QObject
{
    Q_OBJECT

public:
    static Servidor &shared();

    QString urlBase() const { return m_urlBase; }
    void setUrlBase(const QString &url) { m_urlBase = url; }
    std::optional<Credenciales> credenciales() const { return m_credenciales; }
    void setCredenciales(std::optional<Credenciales> c);
    std::optional<QString> correoSesion() const { return m_correo; }
    void setCorreoSesion(std::optional<QString> c);
    bool configurado() const;
    // The last reply was a 401 and nothing configured the client since.
    bool sesionExpirada() const { return m_expirada; }

    QCoro::Task<QByteArray> enviar(QString metodo, QString ruta, QList<QPair<QString, QString>> query,
                                   std::optional<QByteArray> cuerpo);

signals:
    void cambiado();
    void sesionExpiro();

private:
    using QObject::QObject;

    QString m_urlBase = QStringLiteral("https://api.velocara.mx");
    std::optional<Credenciales> m_credenciales;
    std::optional<QString> m_correo;
    bool m_expirada = false;
    QNetworkAccessManager m_red;
};

} // namespace Varteko
