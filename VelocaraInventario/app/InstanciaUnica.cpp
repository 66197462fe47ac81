#include "InstanciaUnica.h"

#include "AtajosCoordinator.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTimer>

#include <memory>
#include <optional>

#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr QByteArrayView kAbrir = "abrir ";
constexpr QByteArrayView kMostrar = "mostrar";
constexpr QByteArrayView kRespuesta = "ok\n";

// The user at the other end of a local socket must be this same user.
bool mismoUsuario(QLocalSocket *socket)
{
#ifdef SO_PEERCRED
    ucred credencial{};
    socklen_t largo = sizeof credencial;
    if (getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credencial, &largo) != 0)
        return false;
    return credencial.uid == geteuid();
#else
    Q_UNUSED(socket);
    return true;
#endif
}

// A message's text when it is one well-formed line, else nothing.
std::optional<QString> lineaValida(const QByteArray &datos)
{
    if (datos.size() > InstanciaUnica::kMaximoBytes || !datos.endsWith('\n'))
        return std::nullopt;
    const QByteArray cuerpo = datos.chopped(1);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString texto = utf8.decode(cuerpo);
    if (utf8.hasError())
        return std::nullopt;
    for (QChar c : texto) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            return std::nullopt;
    }
    return texto;
}

} // namespace

InstanciaUnica::InstanciaUnica(const QString &nombre, const QString &carpeta, QObject *parent, int maximoPares)
    : QObject(parent), m_ruta(QDir(carpeta).filePath(nombre)), m_maximoPares(std::max(maximoPares, 1))
{
}

InstanciaUnica::~InstanciaUnica()
{
    if (m_servidor)
        m_servidor->close();
}

QStringList InstanciaUnica::urlsDeArgumentos(const QStringList &argumentos)
{
    QStringList urls;
    for (qsizetype i = 1; i < argumentos.size(); ++i) {
        if (!argumentos.at(i).startsWith(u'-'))
            urls.append(argumentos.at(i));
    }
    return urls;
}

std::optional<QString> InstanciaUnica::lineaDeMensaje(const QByteArray &datos)
{
    return lineaValida(datos);
}

QString InstanciaUnica::nombrePorDefecto()
{
    return QStringLiteral(VELOCARA_APP_ID ".") + QString::number(geteuid());
}

QString InstanciaUnica::carpetaPorDefecto()
{
    // Qt makes sure this folder belongs to the user alone (mode 0700), and
    // creates a private one when the session has none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? QDir::tempPath() : runtime;
}

bool InstanciaUnica::esPrimaria() const
{
    return m_sinCandado || (m_candado && m_candado->isLocked());
}

bool InstanciaUnica::iniciar()
{
    if (esPrimaria())
        return true;
    m_candado = std::make_unique<QLockFile>(m_ruta + QStringLiteral(".lock"));
    // Never stale by age: a lock is only taken over when its process is gone.
    m_candado->setStaleLockTime(0);
    if (!m_candado->tryLock(0)) {
        const bool otraLoTiene = m_candado->error() == QLockFile::LockFailedError;
        m_candado.reset();
        if (otraLoTiene)
            return false;
        // The folder cannot hold the lock: this launch runs on its own rather
        // than not at all, and takes no URLs from other launches.
        m_sinCandado = true;
        return true;
    }
    m_servidor = new QLocalServer(this);
    m_servidor->setSocketOptions(QLocalServer::UserAccessOption);
    m_servidor->setMaxPendingConnections(m_maximoPares);
    connect(m_servidor, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = m_servidor->nextPendingConnection())
            atender(socket);
        vigilar();
    });
    // Without a socket this is still the running instance; later launches
    // find nobody to hand their URL to until it listens again.
    escuchar();
    m_vigilancia = new QTimer(this);
    m_vigilancia->setInterval(1000);
    connect(m_vigilancia, &QTimer::timeout, this, &InstanciaUnica::vigilar);
    m_vigilancia->start();
    return true;
}

void InstanciaUnica::escuchar()
{
    m_servidor->close();
    // A socket left behind by an instance that did not end cleanly, or one
    // that no longer answers. The lock says this instance owns the name.
    QLocalServer::removeServer(m_ruta);
    m_servidor->listen(m_ruta);
}

// Listens again when the server stopped or its socket file is gone.
void InstanciaUnica::vigilar()
{
    if (!m_servidor)
        return;
    if (!m_servidor->isListening() || !QFileInfo::exists(m_ruta))
        escuchar();
}

void InstanciaUnica::atender(QLocalSocket *socket)
{
    // However it ends (closed by the peer, aborted here), the socket goes.
    connect(socket, &QLocalSocket::stateChanged, socket, [socket](QLocalSocket::LocalSocketState estado) {
        if (estado == QLocalSocket::UnconnectedState)
            socket->deleteLater();
    });
    if (!mismoUsuario(socket)) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    // Room for the newcomer: the oldest peer goes.
    while (m_pares.size() >= m_maximoPares) {
        QLocalSocket *viejo = m_pares.takeFirst();
        viejo->abort();
        viejo->deleteLater();
    }
    m_pares.append(socket);
    connect(socket, &QObject::destroyed, this, [this, socket] { m_pares.removeOne(socket); });
    auto *plazo = new QTimer(socket);
    plazo->setSingleShot(true);
    connect(plazo, &QTimer::timeout, socket, &QLocalSocket::abort);
    plazo->start(m_plazoLecturaMs);
    auto recibido = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, recibido] { leer(socket, *recibido); });
    if (socket->bytesAvailable() > 0)
        leer(socket, *recibido);
}

void InstanciaUnica::leer(QLocalSocket *socket, QByteArray &recibido)
{
    if (recibido.endsWith('\n')) {
        socket->abort(); // nothing may follow the one message
        return;
    }
    // Never hold more than one message and one byte: more is already too long.
    recibido += socket->read(kMaximoBytes + 1 - recibido.size());
    const qsizetype fin = recibido.indexOf('\n');
    if (fin < 0) {
        if (recibido.size() > kMaximoBytes)
            socket->abort();
        return;
    }
    if (fin != recibido.size() - 1 || socket->bytesAvailable() > 0) {
        socket->abort();
        return;
    }
    const std::optional<QString> linea = lineaValida(recibido);
    const QByteArray crudo = recibido.chopped(1);
    const bool mostrar = linea && crudo == kMostrar;
    const bool abrir = linea && crudo.startsWith(kAbrir) && crudo.size() > kAbrir.size();
    if (!mostrar && !abrir) {
        socket->abort();
        return;
    }
    socket->write(kRespuesta.data(), kRespuesta.size());
    socket->disconnectFromServer();
    if (abrir)
        emit urlRecibida(linea->sliced(kAbrir.size()));
    else
        emit mostrarPedido();
}

bool InstanciaUnica::entregar(const QStringList &urls, int esperaMs)
{
    QList<QByteArray> mensajes;
    for (const QString &url : urls) {
        // A text the wire cannot carry names no screen either: it is left out.
        QByteArray mensaje = kAbrir.toByteArray() + url.toUtf8() + '\n';
        if (!url.isEmpty() && lineaValida(mensaje))
            mensajes.append(std::move(mensaje));
    }
    if (mensajes.isEmpty())
        mensajes.append(kMostrar.toByteArray() + '\n');
    for (const QByteArray &mensaje : mensajes) {
        if (!enviar(mensaje, esperaMs))
            return false;
    }
    return true;
}

bool InstanciaUnica::enviar(const QByteArray &mensaje, int esperaMs)
{
    // The running instance may hold the lock a moment before it listens:
    // connecting is retried until the time is up.
    QEventLoop ciclo;
    QLocalSocket socket;
    QTimer plazo;
    plazo.setSingleShot(true);
    QTimer reintento;
    reintento.setSingleShot(true);
    QByteArray respuesta;
    bool conectado = false;
    bool tomado = false;

    connect(&plazo, &QTimer::timeout, &ciclo, &QEventLoop::quit);
    connect(&reintento, &QTimer::timeout, &socket, [&] { socket.connectToServer(m_ruta); });
    connect(&socket, &QLocalSocket::errorOccurred, &ciclo, [&](QLocalSocket::LocalSocketError) {
        if (!conectado)
            reintento.start(50);
    });
    connect(&socket, &QLocalSocket::connected, &ciclo, [&] {
        conectado = true;
        if (!mismoUsuario(&socket)) {
            socket.abort();
            ciclo.quit();
            return;
        }
        socket.write(mensaje);
    });
    connect(&socket, &QLocalSocket::readyRead, &ciclo, [&] {
        respuesta += socket.read(kRespuesta.size() + 1 - respuesta.size());
        if (respuesta.size() >= kRespuesta.size()) {
            tomado = respuesta == kRespuesta;
            ciclo.quit();
        }
    });
    connect(&socket, &QLocalSocket::disconnected, &ciclo, &QEventLoop::quit);

    plazo.start(esperaMs);
    socket.connectToServer(m_ruta);
    ciclo.exec();
    socket.abort();
    return tomado;
}

void dirigirUrls(InstanciaUnica &instancia, AtajosCoordinator &atajos, const QStringList &alArrancar)
{
    for (const QString &url : alArrancar)
        atajos.abrir(url);
    QObject::connect(&instancia, &InstanciaUnica::urlRecibida, &atajos, &AtajosCoordinator::abrir);
}
