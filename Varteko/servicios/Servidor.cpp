/*
 * Sends the workshop's requests through Qt's network classes and turns each outcome into a value
 * or an ErrorServidor. A request starts in enviar or subir, which take the checked address from
 * direccion before they read the credentials, send, and hand the reply to responder. That one
 * waits through completarPeticion, which bounds time and size, and then sorts the status: 401 ends
 * the session, another status outside 200 to 299 becomes an error, and the rest give back the
 * body. obtener adds the reading of JSON on top of enviar. Credentials, e-mail and the expired
 * flag belong to the one shared object, so a 401 on one request also stops those started after it.
 */
#include "Servidor.h"

#include <QCoroNetworkReply>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>
#include <QUrlQuery>
#include <QUuid>

#include <memory>

namespace Varteko {

// `mensaje` counts only for Tipo::servidor; the other two kinds have a fixed sentence and drop it.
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

namespace {
// Which limit made completarPeticion abort the reply. The first cause set stays, because an abort
// by itself would look like an ordinary cancelled request.
enum class Corte { ninguno, tiempo, tamano };

// Deletes through the event loop: the coroutine can resume from inside one of the reply's own
// signals, where a direct delete would destroy the sender still at work.
struct BorrarDespues
{
    void operator()(QNetworkReply *r) const { r->deleteLater(); }
};

// The message of a failed reply's body: "message" as one text, or the first
// text of a list of texts (an empty list: the empty text). Anything else, or
// no readable object: none.
std::optional<QString> mensajeDe(const QByteArray &cuerpo)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(cuerpo, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return std::nullopt;
    const QJsonValue m = doc.object().value(QStringLiteral("message"));
    if (m.isString())
        return m.toString();
    if (!m.isArray())
        return std::nullopt;
    // One element that is no text discards the whole list: ["a", 3] gives none, while ["a", "b"]
    // gives "a". The empty text of an empty list still counts as a message, so the value_or in
    // responder does not replace it with the status sentence.
    const QJsonArray lista = m.toArray();
    for (const QJsonValue &x : lista)
        if (!x.isString())
            return std::nullopt;
    return lista.isEmpty() ? QString(QLatin1String("")) : lista.first().toString();
}

// Texts that go between quotation marks in a part's header.
bool nombreDeParteValido(const QString &nombre)
{
    // cuerpoMultiparte writes these names between quotes without escaping them, so a quote or a
    // line break would end the name or the header line early. The length counts UTF-16 units, not
    // bytes.
    if (nombre.isEmpty() || nombre.size() > 200)
        return false;
    for (const QChar c : nombre)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char('"') || c == QLatin1Char('\\')
            || c.category() == QChar::Other_Format || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return false;
    return true;
}

bool tipoValido(const QString &tipo)
{
    // Only visible ASCII passes, and no space: "image/jpeg" is accepted, "text/plain;
    // charset=utf-8" is not.
    if (tipo.isEmpty())
        return false;
    for (const QChar c : tipo)
        if (c.unicode() <= 0x20 || c.unicode() >= 0x7F || c == QLatin1Char('"'))
            return false;
    return true;
}

// Why a request did not reach the server, for the sentence "No se pudo
// conectar con el servidor: …" (Qt's own text is in English and names
// the address, not a cause the user can act on).
QString causaDeConexion(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("rechazó la conexión; puede estar apagado o en mantenimiento.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("no se encontró su dirección; revisa la conexión a internet.");
    case QNetworkReply::TimeoutError:
        return QStringLiteral("tardó demasiado en responder.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("cerró la conexión antes de responder.");
    // Not used for the aborts of completarPeticion itself, which throws its own sentence for those
    // before it asks for a cause.
    case QNetworkReply::OperationCanceledError:
        return QStringLiteral("se canceló la solicitud.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("no se pudo establecer una conexión segura; revisa la fecha y hora de la computadora.");
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
        return QStringLiteral("no hay conexión a internet.");
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
    case QNetworkReply::ProxyAuthenticationRequiredError:
    case QNetworkReply::UnknownProxyError:
        return QStringLiteral("falló el proxy de la red; revisa su configuración.");
    default:
        return QStringLiteral("falló la conexión; revisa la conexión a internet.");
    }
}

// Whether `reply` only read (a GET or HEAD, also sent by its verb).
bool esLectura(const QNetworkReply *reply)
{
    switch (reply->operation()) {
    case QNetworkAccessManager::GetOperation:
    case QNetworkAccessManager::HeadOperation:
        return true;
    // enviar sends even its GET through sendCustomRequest, so the operation alone does not tell a
    // read from a change. The comparison is exact: a verb in lower case counts as a change.
    case QNetworkAccessManager::CustomOperation: {
        const QByteArray verbo = reply->request().attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
        return verbo == "GET" || verbo == "HEAD";
    }
    default:
        return false;
    }
}

bool textoDeEncabezado(const QString &t)
{
    // A line break inside a header value could start another header. Characters beyond ASCII pass,
    // and so does an empty text.
    for (const QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
    return true;
}
} // namespace

QCoro::Task<QPair<int, QByteArray>> completarPeticion(QNetworkReply *reply, LimitesPeticion limites)
{
    // Owned from the first statement, so that each throw below, or a task destroyed while it
    // waits, still releases the reply.
    std::unique_ptr<QNetworkReply, BorrarDespues> dueno(reply);
    // Shared with the handlers below, as is the body: the reply is deleted later than this frame
    // ends, and a signal in between must not find them gone.
    auto corte = std::make_shared<Corte>(Corte::ninguno);
    // The whole exchange, not only a silence, must end in time. The timer is
    // the reply's own, so it goes with the reply: a single-shot timer only
    // bound to it would stay registered until it fired, and thousands of
    // quick requests (an upload of every order) would pile them up.
    auto *plazo = new QTimer(reply);
    plazo->setSingleShot(true);
    QObject::connect(plazo, &QTimer::timeout, reply, [reply, corte] {
        if (*corte == Corte::ninguno)
            *corte = Corte::tiempo;
        // Aborting finishes the reply, which wakes the co_await below; the cause has to be set
        // before.
        reply->abort();
    });
    plazo->start(limites.tiempoMs);
    // The body is read as it arrives, through a small buffer, and counted.
    const qint64 tope = limites.topeBytes;
    auto cuerpo = std::make_shared<QByteArray>();
    // Qt holds back once this much lies unread, so memory stays bounded by what leer has accepted
    // plus one buffer.
    reply->setReadBufferSize(256 * 1024);
    auto leer = [reply, corte, cuerpo, tope] {
        // abort() can emit further signals and enter here again; after a cut nothing more is read.
        if (*corte != Corte::ninguno)
            return;
        // A reply without a declared length gives 0 here, and then only the count of received
        // bytes limits it. With a limit of 8388608, a declared 9000000 is cut before its body is
        // collected; a body of exactly 8388608 bytes passes.
        const qint64 declarado = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
        if (declarado > tope || cuerpo->size() + reply->bytesAvailable() > tope) {
            *corte = Corte::tamano;
            reply->abort();
            return;
        }
        cuerpo->append(reply->readAll());
    };
    // The headers arrive with this signal, so a declared length that is too large is refused
    // without waiting for data.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, leer);
    QObject::connect(reply, &QNetworkReply::readyRead, reply, leer);
    if (!reply->isFinished())
        co_await reply;
    // Takes the bytes no readyRead handed over, such as those of a reply that had finished before
    // the handlers were connected. It can still find the body too large, so the causes are checked
    // after it.
    leer();
    // A change cut by the deadline may have been applied all the same: it
    // is not told as lost.
    if (*corte == Corte::tiempo)
        throw ErrorServidor(ErrorServidor::Tipo::servidor,
                            esLectura(reply) ? QStringLiteral("El servidor tardó demasiado en responder.")
                                : QStringLiteral("El servidor no respondió a tiempo: no se sabe si llegó."));
    if (*corte == Corte::tamano)
        throw ErrorServidor(ErrorServidor::Tipo::servidor,
                            QStringLiteral("La respuesta del servidor es demasiado grande."));
    // Qt also reports an error for statuses such as 404 or 500. The status is therefore looked at
    // first: with one, the pair goes back for the caller to judge, and only a reply without one is
    // told as a failed connection.
    const QVariant atributo = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!atributo.isValid() || atributo.toInt() == 0)
        throw ErrorServidor(ErrorServidor::Tipo::servidor,
                            QStringLiteral("No se pudo conectar con el servidor: ") + causaDeConexion(reply->error()));
    co_return qMakePair(atributo.toInt(), std::move(*cuerpo));
}

// Made on first use and never deleted, so its network manager is not torn down among the static
// objects at exit.
Servidor &Servidor::shared()
{
    static Servidor *s = new Servidor;
    return *s;
}

void Servidor::setCredenciales(std::optional<Credenciales> c)
{
    m_credenciales = std::move(c);
    // Only new credentials end the expired state; clearing them leaves the flag as it was. The
    // signal goes out even when the value is the same.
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

bool Servidor::direccionSegura(const QUrl &url)
{
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    if (esquema != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    if (host == QLatin1String("localhost"))
        return true;
    // No name is looked up: the host must itself be a numeric address. "::1" passes, while a name
    // such as "taller.local" gives a null address and is refused.
    const QHostAddress direccion(host);
    return !direccion.isNull() && direccion.isLoopback();
}

// Answers without throwing. direccion asks the same and also checks the key texts and the joined
// URL, so a request can still be refused after a true here.
bool Servidor::configurado() const
{
    const QUrl url(m_urlBase);
    return url.isValid() && !url.host().isEmpty() && direccionSegura(url) && m_credenciales.has_value();
}

QString Servidor::segmento(const QString &identificador)
{
    // For example "a/b c" becomes "a%2Fb%20c". The result is plain ASCII, so the Latin-1
    // conversion loses nothing.
    return QString::fromLatin1(QUrl::toPercentEncoding(identificador));
}

// The address is judged before the credentials, so with both missing the caller gets
// sinConfigurar, not sinSesion. Once this returns, m_credenciales holds a value, and enviar and
// subir dereference it on that ground.
QUrl Servidor::direccion(const QString &ruta) const
{
    const QUrl base(m_urlBase);
    if (!base.isValid() || base.host().isEmpty() || !direccionSegura(base))
        throw ErrorServidor(ErrorServidor::Tipo::sinConfigurar);
    if (!m_credenciales)
        throw ErrorServidor(ErrorServidor::Tipo::sinSesion);
    if (!textoDeEncabezado(m_credenciales->apiKey) || !textoDeEncabezado(m_credenciales->apiSecret))
        throw ErrorServidor(ErrorServidor::Tipo::sinSesion);
    // Plain concatenation: a base address that ends in a slash keeps it, so
    // the prefix then follows two slashes.
    const QUrl url(m_urlBase + QStringLiteral("/v1/") + ruta, QUrl::StrictMode);
    // Strict parsing refuses a path that was not encoded, for instance one with a raw space. The
    // host must still be that of the base that was checked above.
    if (!url.isValid() || url.host() != base.host())
        throw ErrorServidor(ErrorServidor::Tipo::sinConfigurar);
    return url;
}

QCoro::Task<QByteArray> Servidor::responder(QNetworkReply *reply, int tiempoMs)
{
    // The client may be destroyed while the reply is awaited; after the co_await, members are
    // touched only if this pointer is still set.
    QPointer<Servidor> yo(this);
    const LimitesPeticion limites{tiempoMs, kTopeRespuesta};
    const QPair<int, QByteArray> respuesta = co_await completarPeticion(reply, limites);
    const int estado = respuesta.first;
    if (estado == 401) {
        if (yo) {
            // All three fields change before the signals, so a slot that asks the client already
            // sees it signed out and expired. The body of a 401 is not read.
            m_credenciales.reset();
            m_correo.reset();
            m_expirada = true;
            emit cambiado();
            emit sesionExpiro();
        }
        throw ErrorServidor(ErrorServidor::Tipo::sinSesion);
    }
    // A 422 with {"message": ["a", "b"]} throws "a"; a 500 without a readable message throws
    // "Error del servidor (500)."
    if (estado < 200 || estado > 299)
        throw ErrorServidor(ErrorServidor::Tipo::servidor,
                            mensajeDe(respuesta.second).value_or(QStringLiteral("Error del servidor (%1).").arg(estado)));
    co_return respuesta.second;
}

// The parameters are taken by value because the coroutine's frame outlives the caller's
// temporaries. What direccion throws reaches the caller when it awaits the task.
QCoro::Task<QByteArray> Servidor::enviar(QString metodo, QString ruta, QList<QPair<QString, QString>> query,
                                         std::optional<QByteArray> cuerpo)
{
    QUrl url = direccion(ruta);
    if (!query.isEmpty()) {
        QUrlQuery q;
        // Names and values are encoded beforehand because QUrlQuery leaves a plus sign as it is,
        // which many servers read as a space: "a+b" goes out as "a%2Bb", and "a&b" stays one
        // value.
        for (const auto &p : query)
            q.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(p.first)),
                           QString::fromLatin1(QUrl::toPercentEncoding(p.second)));
        url.setQuery(q);
    }
    QNetworkRequest peticion(url);
    // Same origin means scheme, host and port alike, so a redirect from https to http is not
    // followed either and the key headers below stay with this server.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
    peticion.setRawHeader("X-API-Key", m_credenciales->apiKey.toUtf8());
    peticion.setRawHeader("X-Secret-Key", m_credenciales->apiSecret.toUtf8());
    const QByteArray verbo = metodo.toLatin1();
    // Presence decides, not length: an empty body that was given still goes through the overload
    // with a body.
    QNetworkReply *reply = cuerpo ? m_red.sendCustomRequest(peticion, verbo, *cuerpo)
                                  : m_red.sendCustomRequest(peticion, verbo);
    const int tiempo = m_tiempoJson;
    co_return co_await responder(reply, tiempo);
}

QCoro::Task<QJsonValue> Servidor::obtener(QString ruta, QList<QPair<QString, QString>> query)
{
    const QByteArray cuerpo = co_await enviar(QStringLiteral("GET"), ruta, query, std::nullopt);
    // One JSON value of any kind (a bare null included): read inside a list.
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson('[' + cuerpo + ']', &error);
    // The brackets would also let "1,2" parse, as two values, and an empty body, as none; the
    // count refuses both, while "null" gives exactly one.
    if (error.error != QJsonParseError::NoError || doc.array().size() != 1)
        throw ErrorServidor(ErrorServidor::Tipo::servidor, QStringLiteral("La respuesta del servidor no se pudo leer."));
    co_return doc.array().first();
}

// Only assembles: names and type must have been checked by the caller. The same arguments give the
// same bytes, since QMap runs in key order.
QByteArray Servidor::cuerpoMultiparte(const QByteArray &limite, const QMap<QString, QString> &campos,
                                      const QString &campo, const QString &nombreArchivo, const QString &tipo,
                                      const QByteArray &datos)
{
    QByteArray cuerpo;
    cuerpo.reserve(datos.size() + 512);
    for (auto i = campos.cbegin(); i != campos.cend(); ++i) {
        cuerpo += "--" + limite + "\r\n";
        cuerpo += "Content-Disposition: form-data; name=\"" + i.key().toUtf8() + "\"\r\n\r\n";
        cuerpo += i.value().toUtf8() + "\r\n";
    }
    cuerpo += "--" + limite + "\r\n";
    cuerpo += "Content-Disposition: form-data; name=\"" + campo.toUtf8() + "\"; filename=\"" + nombreArchivo.toUtf8()
        + "\"\r\n";
    cuerpo += "Content-Type: " + tipo.toUtf8() + "\r\n\r\n";
    cuerpo += datos;
    // The line break before the closing boundary belongs to the boundary, not to the file's data;
    // the final two hyphens mark the last part.
    cuerpo += "\r\n--" + limite + "--\r\n";
    return cuerpo;
}

QCoro::Task<QByteArray> Servidor::subir(QString ruta, QMap<QString, QString> campos, QString campo,
                                        QString nombreArchivo, QString tipo, QByteArray datos)
{
    const QUrl url = direccion(ruta);
    bool valido = nombreDeParteValido(campo) && nombreDeParteValido(nombreArchivo) && tipoValido(tipo);
    // Only the field names go into a part's header. The values travel in the part's body, where
    // quotes and line breaks do no harm, so they are not checked.
    for (auto i = campos.cbegin(); i != campos.cend(); ++i)
        valido = valido && nombreDeParteValido(i.key());
    if (!valido)
        throw ErrorServidor(ErrorServidor::Tipo::servidor, QStringLiteral("No se pudo preparar el archivo para enviarlo."));
    // A new random boundary for each upload, so that the file's bytes cannot be expected to
    // contain it. Its letters, digits and hyphens need no quotes in the header below.
    const QByteArray limite = "Limite-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    const QByteArray cuerpo = cuerpoMultiparte(limite, campos, campo, nombreArchivo, tipo, datos);
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    peticion.setRawHeader("X-API-Key", m_credenciales->apiKey.toUtf8());
    peticion.setRawHeader("X-Secret-Key", m_credenciales->apiSecret.toUtf8());
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("multipart/form-data; boundary=" + limite));
    QNetworkReply *reply = m_red.post(peticion, cuerpo);
    const int tiempo = m_tiempoSubida;
    co_return co_await responder(reply, tiempo);
}

} // namespace Varteko
