#pragma once

// A picture file whose reading a test holds: a named pipe that no one has
// written yet, so its reader waits on it until the test writes the picture
// (`escribir`) or lets it go empty (`soltar`, also when the test ends).

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QString>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

struct TuberiaPrueba
{
    QString ruta;
    bool hecha = false;
    bool escrita = false;

    explicit TuberiaPrueba(const QString &r) : ruta(r)
    {
        hecha = ::mkfifo(QFile::encodeName(ruta).constData(), 0600) == 0;
    }
    ~TuberiaPrueba() { soltar(); }
    TuberiaPrueba(const TuberiaPrueba &) = delete;
    TuberiaPrueba &operator=(const TuberiaPrueba &) = delete;

    // Writes `imagen` as a PNG whole once its reader waits on it (false when
    // none comes): the reader gets it and reads on.
    bool escribir(const QImage &imagen)
    {
        QByteArray png;
        QBuffer b(&png);
        if (escrita || !b.open(QIODevice::WriteOnly) || !imagen.save(&b, "PNG"))
            return false;
        const int fd = abrirEscritura();
        if (fd < 0)
            return false;
        escrita = true;
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        qsizetype hecho = 0;
        while (hecho < png.size()) {
            const ssize_t n = ::write(fd, png.constData() + hecho, size_t(png.size() - hecho));
            if (n <= 0)
                break;
            hecho += n;
        }
        ::close(fd);
        return hecho == png.size();
    }

    // Lets a reader still waiting go: it reads an empty file.
    void soltar()
    {
        if (escrita || !hecha)
            return;
        escrita = true;
        if (const int fd = abrirEscritura(); fd >= 0)
            ::close(fd);
    }

private:
    // The writing end, once a reader holds the other (-1 when none comes:
    // its opening is waited for a while).
    int abrirEscritura() const
    {
        for (int vez = 0; vez < 500; ++vez) {
            const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_NONBLOCK);
            if (fd >= 0 || errno != ENXIO)
                return fd;
            QThread::msleep(20);
        }
        return -1;
    }
};
