#include "ServidorPrueba.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

QByteArray PeticionGrabada::header(const QByteArray &nombre) const
{
    for (const auto &[k, v] : headers)
        if (k.compare(nombre, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

bool PeticionGrabada::tieneHeader(const QByteArray &nombre) const
{
    return posicionHeader(nombre) >= 0;
}

int PeticionGrabada::posicionHeader(const QByteArray &nombre) const
{
    for (int i = 0; i < headers.size(); ++i)
        if (headers[i].first.compare(nombre, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QJsonValue PeticionGrabada::json() const
{
    QByteArray envuelto = "[" + cuerpo + "]";
    const QJsonDocument doc = QJsonDocument::fromJson(envuelto);
    return doc.isArray() && doc.array().size() == 1 ? doc.array().at(0) : QJsonValue(QJsonValue::Undefined);
}

ServidorPrueba::ServidorPrueba(QObject *parent) : QAbstractHttpServer(parent) { }

ServidorPrueba::~ServidorPrueba() = default;

quint16 ServidorPrueba::escuchar(quint16 puerto)
{
    m_puerto = listen(QHostAddress::LocalHost, puerto);
    return m_puerto;
}

QString ServidorPrueba::base() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_puerto);
}

void ServidorPrueba::cuando(const QByteArray &metodo, const QString &ruta, RespuestaPrueba respuesta)
{
    cuando(metodo, ruta, [respuesta](const PeticionGrabada &) { return respuesta; });
}

void ServidorPrueba::cuando(const QByteArray &metodo, const QString &ruta, Manejador manejador)
{
    m_rutas.insert(QString::fromLatin1(metodo) + QLatin1Char(' ') + ruta, std::move(manejador));
}

void ServidorPrueba::cuandoPatron(const QByteArray &metodo, const QString &patron, Manejador manejador)
{
    m_patrones.append({metodo, patron.split(QLatin1Char('/')), std::move(manejador)});
}

int ServidorPrueba::cuantas(const QByteArray &metodo, const QString &ruta) const
{
    int n = 0;
    for (const auto &p : m_peticiones)
        if (p.metodo == metodo && (p.ruta == ruta || p.rutaConQuery() == ruta))
            ++n;
    return n;
}

RespuestaPrueba ServidorPrueba::responderA(const PeticionGrabada &p) const
{
    const QString metodo = QString::fromLatin1(p.metodo) + QLatin1Char(' ');
    if (auto it = m_rutas.find(metodo + p.rutaConQuery()); it != m_rutas.end())
        return (*it)(p);
    if (auto it = m_rutas.find(metodo + p.ruta); it != m_rutas.end())
        return (*it)(p);
    const QStringList segmentos = p.ruta.split(QLatin1Char('/'));
    for (const Patron &patron : m_patrones) {
        if (patron.metodo != p.metodo || patron.segmentos.size() != segmentos.size())
            continue;
        bool coincide = true;
        for (qsizetype i = 0; coincide && i < segmentos.size(); ++i)
            coincide = patron.segmentos[i] == segmentos[i]
                || (patron.segmentos[i] == QLatin1String("*") && !segmentos[i].isEmpty());
        if (coincide)
            return patron.manejador(p);
    }
    if (m_porDefecto)
        return m_porDefecto(p);
    return RespuestaPrueba::json(R"({"message":"Ruta no encontrada"})", 404);
}

namespace {
QByteArray nombreMetodo(QHttpServerRequest::Method m)
{
    const char *nombre = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(m));
    return nombre ? QByteArray(nombre).toUpper() : QByteArray("UNKNOWN");
}

void escribir(QHttpServerResponder &responder, const RespuestaPrueba &r)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(r.status));
    if (!r.tipo.isEmpty())
        responder.writeHeader("Content-Type", r.tipo);
    for (const auto &[k, v] : r.headers)
        responder.writeHeader(k, v);
    responder.writeHeader("Content-Length", QByteArray::number(r.cuerpo.size()));
    responder.writeBody(r.cuerpo);
}
} // namespace

bool ServidorPrueba::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    PeticionGrabada p;
    p.metodo = nombreMetodo(request.method());
    p.ruta = request.url().path(QUrl::FullyEncoded);
    p.query = request.url().query(QUrl::FullyEncoded);
    p.headers = request.headers();
    p.cuerpo = request.body();
    m_peticiones.append(p);
    emit peticionRecibida();

    RespuestaPrueba r = responderA(p);
    if (alResponder)
        alResponder(p, r);
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    if (r.goteoMs >= 0) {
        transmitir(socket, r);
        return true;
    }
    if (r.colgar) {
        m_colgadas.append({responder, QPointer<QObject>(socket)});
        return true;
    }
    QPointer<QTcpSocket> vivo(socket);
    QPointer<ServidorPrueba> yo(this);
    const QString ruta = p.rutaConQuery();
    const auto enviar = [responder, r, vivo, yo, ruta] {
        if (!vivo || vivo->state() != QAbstractSocket::ConnectedState)
            return;
        escribir(*responder, r);
        if (yo)
            emit yo->respuestaEnviada(ruta);
    };
    if (r.retenida) {
        m_retenidas.append(Retenida{enviar});
        return true;
    }
    if (r.demoraMs > 0) {
        QTimer::singleShot(r.demoraMs, this, enviar);
        return true;
    }
    enviar();
    return true;
}

int ServidorPrueba::colgadas() const
{
    return int(std::count_if(m_colgadas.cbegin(), m_colgadas.cend(), [](const Colgada &c) {
        const auto *socket = qobject_cast<const QTcpSocket *>(c.socket.data());
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

int ServidorPrueba::soltarRetenidas()
{
    const QList<Retenida> salen = std::exchange(m_retenidas, {});
    for (const Retenida &r : salen)
        r.enviar();
    return int(salen.size());
}

void ServidorPrueba::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    auto responder = makeResponder(request, socket);
    escribir(responder, RespuestaPrueba::json(R"({"message":"Ruta no encontrada"})", 404));
}

void ServidorPrueba::transmitir(QTcpSocket *socket, const RespuestaPrueba &r)
{
    QByteArray cabecera = "HTTP/1.1 " + QByteArray::number(r.status) + " Respuesta\r\n";
    if (!r.tipo.isEmpty())
        cabecera += "Content-Type: " + r.tipo + "\r\n";
    for (const auto &[k, v] : r.headers)
        cabecera += k + ": " + v + "\r\n";
    if (!r.sinFin)
        cabecera += "Content-Length: " + QByteArray::number(r.cuerpo.size()) + "\r\n";
    cabecera += "Connection: close\r\n\r\n";
    socket->write(cabecera);

    struct Estado
    {
        QByteArray cuerpo;
        qsizetype posicion = 0;
    };
    auto estado = std::make_shared<Estado>();
    estado->cuerpo = r.cuerpo.isEmpty() && r.sinFin ? QByteArray(r.trozo, 'x') : r.cuerpo;
    QPointer<QTcpSocket> vivo(socket);
    QPointer<ServidorPrueba> yo(this);
    const int trozo = std::max(1, r.trozo);
    const bool sinFin = r.sinFin;
    // Writes the next piece; false when the body is over.
    auto siguiente = [estado, vivo, yo, trozo, sinFin]() {
        if (!vivo || vivo->state() != QAbstractSocket::ConnectedState)
            return false;
        if (estado->posicion >= estado->cuerpo.size()) {
            if (!sinFin || estado->cuerpo.isEmpty()) {
                vivo->disconnectFromHost();
                return false;
            }
            estado->posicion = 0;
        }
        const QByteArray pieza = estado->cuerpo.mid(estado->posicion, trozo);
        estado->posicion += pieza.size();
        vivo->write(pieza);
        if (yo)
            yo->m_enviados += pieza.size();
        return true;
    };
    if (r.goteoMs == 0) {
        // As fast as the peer takes it, never more than 1 MiB queued.
        auto llenar = [vivo, siguiente] {
            while (vivo && vivo->bytesToWrite() < 1024 * 1024)
                if (!siguiente())
                    return;
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, llenar);
        llenar();
        return;
    }
    auto *reloj = new QTimer(socket);
    connect(reloj, &QTimer::timeout, socket, [reloj, siguiente] {
        if (!siguiente())
            reloj->stop();
    });
    reloj->start(r.goteoMs);
}
