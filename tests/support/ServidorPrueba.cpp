/*
 * Serves HTTP on localhost for tests, recording what arrives and answering from routes held in
 * memory. handleRequest copies the request into the record, takes a reply from alRecibir or
 * responderA, lets alResponder change it, and then streams it, leaves it hanging, holds it, delays
 * it or writes it at once. When escuchar finds a body limit set, connections come through
 * ServidorAcotado, which puts a VigiaCuerpos on each socket to follow the byte stream ahead of the
 * HTTP server and answer 413 or 431 itself. Limits must therefore be set before escuchar is
 * called.
 */
#include "ServidorPrueba.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <limits>

// With a repeated header the first one received wins. An empty result can also mean a header sent
// without a value; tieneHeader tells the two apart.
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
    // QJsonDocument expects an object or an array at the top, so wrapping lets bare values
    // through: `null` becomes `[null]` and gives its one element. An empty body makes `[]` and
    // `1,2` makes two elements; both give Undefined, as does text that does not parse.
    QByteArray envuelto = "[" + cuerpo + "]";
    const QJsonDocument doc = QJsonDocument::fromJson(envuelto);
    return doc.isArray() && doc.array().size() == 1 ? doc.array().at(0) : QJsonValue(QJsonValue::Undefined);
}

namespace {
// Follows the bytes of one connection as they arrive, before the HTTP server
// reads them, and refuses a request whose body would pass its limit: by the
// Content-Length it declares, or while its chunks arrive. The server reads
// every byte on each readyRead, after this has looked at them, so each call
// sees only new bytes. What it keeps is a header or a chunk-size line at most.
class VigiaCuerpos : public QObject
{
public:
    VigiaCuerpos(QTcpSocket *socket, qint64 tope, qint64 topeMultipart)
        : QObject(socket), m_socket(socket), m_tope(tope), m_topeMultipart(topeMultipart)
    {
        // Connected before the HTTP server's own reader: it runs first.
        connect(socket, &QTcpSocket::readyRead, this, &VigiaCuerpos::revisar);
    }

private:
    static constexpr qsizetype kTopeCabecera = 64 * 1024;
    static constexpr qsizetype kTopeLinea = 1024;
    // A plain body goes Cabecera, Cuerpo, Cabecera. Chunks go from Cabecera to TamanoTrozo, then
    // Trozo, FinTrozo and TamanoTrozo again for each one; size 0 leads to Remate, and its blank
    // line back to Cabecera for the next request on the connection.
    enum class Parte { Cabecera, Cuerpo, TamanoTrozo, Trozo, FinTrozo, Remate };

    void revisar()
    {
        // Peeking leaves the bytes in the socket for the HTTP server. One batch can hold the end
        // of a request and the start of the next, hence the loop; m_rechazada ends it after a
        // refusal.
        const QByteArray nuevos = m_socket->peek(m_socket->bytesAvailable());
        qsizetype i = 0;
        while (i < nuevos.size() && !m_rechazada)
            i += consumir(QByteArrayView(nuevos).sliced(i));
    }

    // Takes what it can of `b`; returns how many bytes it took (at least one).
    qsizetype consumir(QByteArrayView b)
    {
        switch (m_parte) {
        case Parte::Cabecera:
        case Parte::TamanoTrozo:
        case Parte::Remate: {
            const qsizetype fin = b.indexOf('\n');
            const qsizetype n = fin < 0 ? b.size() : fin + 1;
            // A line cut between two arrivals waits in m_linea for its newline. The limits are
            // checked even without one, so an endless line cannot grow without bound.
            m_linea += b.first(n);
            m_largoCabecera += m_parte == Parte::Cabecera ? n : 0;
            if (m_parte == Parte::Cabecera ? m_largoCabecera > kTopeCabecera : m_linea.size() > kTopeLinea) {
                rechazar(431, "Los encabezados de la petición son demasiado largos.");
                return n;
            }
            if (fin >= 0)
                lineaCompleta();
            return n;
        }
        case Parte::Cuerpo:
        case Parte::Trozo: {
            // m_restante is above 0 whenever these states are entered, so the loop in revisar
            // always advances. With 10 bytes left and 25 in hand, 10 are taken here and the other
            // 15 go to the next state.
            const qsizetype n = qsizetype(std::min<qint64>(m_restante, b.size()));
            m_restante -= n;
            if (m_restante == 0)
                m_parte = m_parte == Parte::Cuerpo ? Parte::Cabecera : Parte::FinTrozo;
            return n;
        }
        case Parte::FinTrozo:
            // The CRLF after a chunk's data.
            if (b.front() == '\n')
                m_parte = Parte::TamanoTrozo;
            return 1;
        }
        return b.size();
    }

    void lineaCompleta()
    {
        const QByteArray linea = std::exchange(m_linea, {});
        if (m_parte == Parte::TamanoTrozo) {
            bool ok = false;
            // The size is hexadecimal and may carry an extension: `1A;x=1` is 26 bytes.
            const qint64 largo = linea.split(';').first().trimmed().toLongLong(&ok, 16);
            if (!ok || largo < 0)
                return; // the HTTP server refuses a malformed body itself
            // Adds up the chunks of this request, so many small ones reach the limit just as one
            // large one would.
            m_cuerpo += largo;
            if (m_cuerpo > topeActual())
                return rechazarPorTamano();
            m_restante = largo;
            m_parte = largo == 0 ? Parte::Remate : Parte::Trozo;
            return;
        }
        if (m_parte == Parte::Remate) {
            if (linea.trimmed().isEmpty())
                m_parte = Parte::Cabecera;
            return;
        }
        // A request's head, line by line until the empty one.
        if (!linea.trimmed().isEmpty() || m_cabecera.isEmpty()) {
            // Blank lines ahead of the request line are skipped; the blank one after it ends the
            // head.
            if (!linea.trimmed().isEmpty())
                m_cabecera.append(linea);
            return;
        }
        qint64 declarado = 0;
        bool trozos = false;
        m_multipart = false;
        for (qsizetype k = 1; k < m_cabecera.size(); ++k) {
            const QByteArray &h = m_cabecera[k];
            const qsizetype dos = h.indexOf(':');
            if (dos < 0)
                continue;
            const QByteArray nombre = h.first(dos).trimmed().toLower();
            const QByteArray valor = h.sliced(dos + 1).trimmed();
            if (nombre == "content-length")
                declarado = valor.toLongLong();
            else if (nombre == "transfer-encoding")
                trozos = valor.toLower().contains("chunked");
            else if (nombre == "content-type")
                m_multipart = valor.toLower().startsWith("multipart/");
        }
        // A kept-alive connection brings its next request through this same object, so the head's
        // state starts afresh. m_multipart stays, because topeActual needs it while chunks arrive.
        m_cabecera.clear();
        m_largoCabecera = 0;
        m_cuerpo = 0;
        if (trozos) {
            m_parte = Parte::TamanoTrozo;
            return;
        }
        if (declarado > topeActual())
            return rechazarPorTamano();
        m_restante = std::max<qint64>(0, declarado);
        m_parte = m_restante > 0 ? Parte::Cuerpo : Parte::Cabecera;
    }

    // A limit of 0 or less means none, separately for each kind of body: with m_tope at 0 and
    // m_topeMultipart at 1048576, only multipart bodies are bounded.
    qint64 topeActual() const
    {
        const qint64 tope = m_multipart ? m_topeMultipart : m_tope;
        return tope > 0 ? tope : std::numeric_limits<qint64>::max();
    }

    void rechazarPorTamano()
    {
        const qint64 megas = topeActual() / (1024 * 1024);
        rechazar(413, QStringLiteral("La petición es demasiado grande: el servidor acepta hasta %1 MB.").arg(megas));
    }

    // Answers `status` with `mensaje` and closes the connection once the client
    // has it: the rest of what it sends is read and dropped, never kept, and
    // the HTTP server no longer sees this connection's bytes.
    void rechazar(int status, const QString &mensaje)
    {
        m_rechazada = true;
        QTcpSocket *socket = m_socket;
        // Drops every readyRead connection of the socket, the HTTP server's reader and this
        // object's included. It must come before the new connection below, or that one would go
        // too.
        disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        // Inside an open read transaction the skipped bytes would be kept for a rollback;
        // committing first lets them go.
        if (socket->isTransactionStarted())
            socket->commitTransaction();
        socket->skip(socket->bytesAvailable());
        // Each arrival restarts the 5 seconds, so the socket is aborted only after that much
        // silence. Closing at once with input unread could reset the connection and lose the reply
        // on its way.
        auto *reposo = new QTimer(socket);
        reposo->setSingleShot(true);
        reposo->setInterval(5000);
        connect(reposo, &QTimer::timeout, socket, &QTcpSocket::abort);
        connect(socket, &QTcpSocket::readyRead, socket, [socket, reposo] {
            socket->skip(socket->bytesAvailable());
            reposo->start();
        });
        reposo->start();
        const QByteArray cuerpo = QJsonDocument(QJsonObject{{QStringLiteral("message"), mensaje}})
                                      .toJson(QJsonDocument::Compact);
        const QByteArray razon = status == 413 ? "Payload Too Large" : "Request Header Fields Too Large";
        socket->write("HTTP/1.1 " + QByteArray::number(status) + ' ' + razon
                      + "\r\nContent-Type: application/json\r\nContent-Length: " + QByteArray::number(cuerpo.size())
                      + "\r\nConnection: close\r\n\r\n" + cuerpo);
    }

    QTcpSocket *m_socket;
    qint64 m_tope;
    qint64 m_topeMultipart;
    Parte m_parte = Parte::Cabecera;
    QByteArray m_linea;
    QList<QByteArray> m_cabecera;
    qsizetype m_largoCabecera = 0;
    bool m_multipart = false;
    qint64 m_restante = 0;
    // Bytes announced so far by the chunks of the current request.
    qint64 m_cuerpo = 0;
    bool m_rechazada = false;
};

// A TCP server whose every connection is watched by a VigiaCuerpos.
class ServidorAcotado : public QTcpServer
{
public:
    ServidorAcotado(qint64 tope, qint64 topeMultipart, QObject *parent)
        : QTcpServer(parent), m_tope(tope), m_topeMultipart(topeMultipart)
    {
    }

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The watcher must exist before addPendingConnection hands the socket on, so that its
        // readyRead slot is connected first. As a child of the socket it is deleted with it.
        new VigiaCuerpos(socket, m_tope, m_topeMultipart);
        addPendingConnection(socket);
    }

private:
    qint64 m_tope;
    qint64 m_topeMultipart;
};
} // namespace

ServidorPrueba::ServidorPrueba(QObject *parent) : QAbstractHttpServer(parent) { }

ServidorPrueba::~ServidorPrueba() = default;

quint16 ServidorPrueba::escuchar(quint16 puerto)
{
    // One limit above 0 is enough to take the watched path. ServidorAcotado gets copies of both,
    // so a later limitarCuerpos does not reach it.
    if (m_topeCuerpo <= 0 && m_topeMultipart <= 0) {
        m_puerto = listen(QHostAddress::LocalHost, puerto);
        return m_puerto;
    }
    auto *tcp = new ServidorAcotado(m_topeCuerpo, m_topeMultipart, this);
    if (!tcp->listen(QHostAddress::LocalHost, puerto)) {
        delete tcp;
        return m_puerto = 0;
    }
    bind(tcp);
    m_puerto = tcp->serverPort();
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
    // The key reads like `GET /v1/citas?dia=2`; setting the same one again replaces the earlier
    // handler.
    m_rutas.insert(QString::fromLatin1(metodo) + QLatin1Char(' ') + ruta, std::move(manejador));
}

void ServidorPrueba::grabarHasta(qsizetype cuantas)
{
    // A negative count becomes 0, since -1 would mean no bound. The oldest go first: with 10 kept
    // and a bound of 3, the first 7 are removed.
    m_tope = std::max<qsizetype>(cuantas, 0);
    if (m_peticiones.size() > m_tope)
        m_peticiones.remove(0, m_peticiones.size() - m_tope);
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
    // With -1 the record grows without bound and with 0 it stays empty. The signal comes
    // afterwards, so a slot already finds a recorded request in peticiones().
    if (m_tope != 0) {
        m_peticiones.append(p);
        if (m_tope > 0 && m_peticiones.size() > m_tope)
            m_peticiones.remove(0, m_peticiones.size() - m_tope);
    }
    emit peticionRecibida();

    // A reply from alRecibir keeps the route's handler from running. alResponder sees either kind
    // and can still change how it leaves, since `r` is examined after it.
    std::optional<RespuestaPrueba> rechazo = alRecibir ? alRecibir(p) : std::nullopt;
    RespuestaPrueba r = rechazo ? *std::move(rechazo) : responderA(p);
    if (alResponder)
        alResponder(p, r);
    auto responder = std::make_shared<QHttpServerResponder>(makeResponder(request, socket));
    // The order of these checks sets the precedence: streaming, hanging, holding, delay. A held
    // reply thus ignores demoraMs, and a streamed or hung one does not emit respuestaEnviada.
    if (r.goteoMs >= 0) {
        transmitir(socket, r);
        return true;
    }
    if (r.colgar) {
        m_colgadas.append({responder, QPointer<QObject>(socket)});
        return true;
    }
    // The reply may leave long after this call, so guarded pointers tell the lambda whether the
    // client and the server still exist.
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
    // Entries stay in the list after their client leaves, so the socket's state decides what
    // counts.
    return int(std::count_if(m_colgadas.cbegin(), m_colgadas.cend(), [](const Colgada &c) {
        const auto *socket = qobject_cast<const QTcpSocket *>(c.socket.data());
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

int ServidorPrueba::soltarRetenidas()
{
    // The list is emptied before sending, because a slot of respuestaEnviada could lead to another
    // held reply while the loop runs. The result also counts replies whose client has already
    // gone.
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
    // Shared, because `siguiente` is copied into the slots below and every copy must advance the
    // same position.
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
        // Ten bytes in pieces of 4 leave as 4, 4 and 2; the fourth call finds the end and closes
        // once pending bytes are written. With sinFin it starts again from 0.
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
            // The queue is checked before each write, so the last piece may pass the mark by
            // almost `trozo` bytes. When the client stops reading, bytesWritten stops too, and
            // with it the writing.
            while (vivo && vivo->bytesToWrite() < 1024 * 1024)
                if (!siguiente())
                    return;
        };
        connect(socket, &QTcpSocket::bytesWritten, socket, llenar);
        llenar();
        return;
    }
    // A child of the socket, so it ends with the connection. The first piece leaves after one
    // interval, not at once.
    auto *reloj = new QTimer(socket);
    connect(reloj, &QTimer::timeout, socket, [reloj, siguiente] {
        if (!siguiente())
            reloj->stop();
    });
    reloj->start(r.goteoMs);
}
