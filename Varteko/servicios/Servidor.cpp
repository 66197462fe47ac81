#include "Servidor.h"

#include <QCoroNetworkReply>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QUrlQuery>

namespace Varteko {

QString ErrorServidor::texto(Tipo tipo, const QString &mensaje)
{
    switch (tipo) {
    case Tipo::sinConfigurar:
        return QStringLiteral("Falta configurar la conexión con el servidor.");
    case Tipo::sinSesion:
        return QStringLiteral("La sesión expiró. Vuelve a iniciar sesión.");
    case Tipo::servidor:
        break;
    }
    return mensaje;
}

Servidor &Servidor::shared()
{
    static Servidor *s = new Servidor;
    return *s;
}

void Servidor::setCredenciales(std::optional<Credenciales> c)
{
    m_credenciales = std::move(c);
    if (m_credenciales)
        m_expirada = false;
    emit cambiado();
}

void Servidor::setCorreoSesion(std::optional<QString> c)
{
    if (c == m_correo)
        return;
    m_correo = std::move(c);
    emit cambiado();
}

bool Servidor::configurado() const
{
    const QUrl url(m_urlBase);
    return url.isValid() && !url.host().isEmpty() && m_credenciales.has_value();
}

QCoro::Task<QByteArray> Servidor::enviar(QString metodo, QString ruta, QList<QPair<QString, QString>> query,
                                         std::optional<QByteArray> cuerpo)
{
    QUrl url(m_urlBase);
    if (!url.isValid() || url.host().isEmpty())
        throw ErrorServidor(ErrorServidor::Tipo::sinConfigurar);
    if (!m_credenciales)
        throw ErrorServidor(ErrorServidor::Tipo::sinSesion);
    QString base = m_urlBase;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    url = QUrl(base + QStringLiteral("/v1/") + ruta);
    if (!url.isValid())
        throw ErrorServidor(ErrorServidor::Tipo::sinConfigurar);
    if (!query.isEmpty()) {
        QUrlQuery q;
        for (const auto &p : query)
            q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(p.first)),
                           QString::fromLatin1(QUrl::toPercentEncoding(p.second)));
        url.setQuery(q);
    }
    QNetworkRequest peticion(url);
    peticion.setTransferTimeout(60000);
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    peticion.setRawHeader("X-API-Key", m_credenciales->apiKey.toUtf8());
    peticion.setRawHeader("X-Secret-Key", m_credenciales->apiSecret.toUtf8());
    const QByteArray datos = cuerpo.value_or(QByteArray());
    QNetworkReply *reply = cuerpo ? m_red.sendCustomRequest(peticion, metodo.toLatin1(), datos)
                                  : m_red.sendCustomRequest(peticion, metodo.toLatin1());
    QPointer<Servidor> yo(this);
    co_await reply;
    reply->deleteLater();
    const int estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray respuesta = reply->readAll();
    if (estado == 0)
        throw ErrorServidor(ErrorServidor::Tipo::servidor, QStringLiteral("No se pudo conectar con el servidor: ")
                                                               + reply->errorString());
    if (estado == 401) {
        if (yo) {
            m_credenciales.reset();
            m_correo.reset();
            m_expirada = true;
            emit cambiado();
            emit sesionExpiro();
        }
        throw ErrorServidor(ErrorServidor::Tipo::sinSesion);
    }
    if (estado < 200 || estado > 299) {
        const QJsonValue m = QJsonDocument::fromJson(respuesta).object().value(QStringLiteral("message"));
        QString texto = m.isString() ? m.toString() : QString();
        if (m.isArray())
            for (const QJsonValue &x : m.toArray())
                if (x.isString()) {
                    texto = x.toString();
                    break;
                }
        if (texto.isEmpty())
            texto = QStringLiteral("Error del servidor (%1).").arg(estado);
        throw ErrorServidor(ErrorServidor::Tipo::servidor, texto);
    }
    co_return respuesta;
}

} // namespace Varteko
