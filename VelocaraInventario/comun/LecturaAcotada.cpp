#include "LecturaAcotada.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <cerrno>
#include <new>

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace lectura {

namespace {

std::atomic_bool g_todasAbandonadas{false};

// A pipe is looked at again this often while its writer sends nothing.
constexpr int kPasoTuberiaMs = 50;
// A regular file is read in pieces this large, the abandonment looked at between them.
constexpr qint64 kPedazo = 4LL * 1024 * 1024;

struct Descriptor
{
    int fd = -1;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

bool tomable(const struct stat &datos)
{
    return S_ISREG(datos.st_mode) || S_ISFIFO(datos.st_mode);
}

} // namespace

bool Abandono::abandonada() const
{
    return m_hecho->load() || g_todasAbandonadas.load();
}

Bytes leer(const QString &ruta, const Abandono &abandono, qint64 tope)
{
    if (abandono.abandonada())
        return {{}, Falla::abandonada};
    const QByteArray nombre = QFile::encodeName(ruta);
    // Looked at before it is opened: opening a device can already act on it.
    struct stat antes {};
    if (nombre.isEmpty() || ::stat(nombre.constData(), &antes) != 0 || !tomable(antes))
        return {{}, Falla::noEsArchivo};
    if (S_ISREG(antes.st_mode) && antes.st_size > tope)
        return {{}, Falla::demasiadoGrande};
    Descriptor d;
    // Without blocking: opening a pipe no one writes returns at once.
    d.fd = ::open(nombre.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (d.fd < 0)
        return {{}, errno == ENOMEM ? Falla::sinMemoria : Falla::ilegible};
    // What was opened, in case the name changed meanwhile.
    struct stat abierto {};
    if (::fstat(d.fd, &abierto) != 0 || !tomable(abierto))
        return {{}, Falla::noEsArchivo};
    const bool tuberia = S_ISFIFO(abierto.st_mode);
    if (!tuberia && abierto.st_size > tope)
        return {{}, Falla::demasiadoGrande};
    try {
        QByteArray datos;
        qint64 leidos = 0;
        // One byte more than the cap tells a file that grew past it.
        const qint64 maximo = tope + 1;
        if (!tuberia)
            datos.resize(std::min<qint64>(abierto.st_size + 1, maximo));
        for (;;) {
            if (abandono.abandonada())
                return {{}, Falla::abandonada};
            if (tuberia) {
                pollfd espera{d.fd, POLLIN, 0};
                const int listo = ::poll(&espera, 1, kPasoTuberiaMs);
                if (listo == 0 || (listo < 0 && errno == EINTR))
                    continue;
                if (listo < 0)
                    return {{}, Falla::ilegible};
            }
            if (datos.size() <= leidos)
                datos.resize(std::min<qint64>(std::max<qint64>(leidos * 2, 64 * 1024), maximo));
            const qint64 cabe = std::min<qint64>(datos.size() - leidos, kPedazo);
            const ssize_t n = ::read(d.fd, datos.data() + leidos, size_t(cabe));
            if (n < 0) {
                if (errno == EINTR || errno == EAGAIN || errno == EWOULDBLOCK)
                    continue;
                return {{}, errno == ENOMEM ? Falla::sinMemoria : Falla::ilegible};
            }
            if (n == 0)
                break;
            leidos += n;
            if (leidos > tope)
                return {{}, Falla::demasiadoGrande};
        }
        datos.resize(leidos);
        return {std::move(datos), Falla::ninguna};
    } catch (const std::bad_alloc &) {
        return {{}, Falla::sinMemoria};
    }
}

QThreadPool *hilosFotos()
{
    // Never destroyed: a reading still going when the program ends is not
    // waited for by a destructor.
    static QThreadPool *const pool = [] {
        auto *p = new QThreadPool;
        p->setObjectName(QStringLiteral("hilosFotos"));
        // One core is left to the window: its thread and the software
        // renderer's fills then never wait behind the decodes.
        p->setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QCoreApplication::aboutToQuit, p, [p] {
                abandonarTodas();
                // A decode under way ends within a moment; a file that
                // does not answer is not waited for.
                p->waitForDone(1000);
            });
        return p;
    }();
    return pool;
}

void abandonarTodas()
{
    g_todasAbandonadas.store(true);
}

} // namespace lectura
