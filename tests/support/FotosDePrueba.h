#pragma once

// Photo files for tests that read them: a picture's bytes, and the named
// pipes that hold a reading until the test writes them or lets them go.

#include "LecturaAcotada.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QString>
#include <QThreadPool>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fotos_prueba {

// A plain picture `ancho` × 30 of one colour, as PNG bytes.
inline QByteArray pngDeAncho(int ancho, QColor color = Qt::darkCyan)
{
    QImage imagen(ancho, 30, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return datos;
}

// The pipe's writing end, opened without blocking once its reader holds the
// other end; -1 when no reader comes (its reading was given up or never began).
inline int escritorDeTuberia(const QString &ruta, int ms = 10000)
{
    int fd = -1;
    (void)QTest::qWaitFor([&] {
        fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        return fd >= 0 || errno != ENXIO;
    }, ms);
    return fd;
}

// Lets go of a pipe a reading may still wait on (it then reads it empty), if
// one does; whatever the test did, at the end of its scope.
struct TuberiaSoltada
{
    QString ruta;
    ~TuberiaSoltada()
    {
        const int fd = ::open(QFile::encodeName(ruta).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0)
            ::close(fd);
    }
};

// A picture file whose reading a test holds: a named pipe made here that no
// one has written yet, so its reader waits on it until the test writes the
// picture (`escribir`) or lets it go empty (`soltar`, also when the test ends).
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
        const int fd = escritorDeTuberia(ruta);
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
        if (const int fd = escritorDeTuberia(ruta); fd >= 0)
            ::close(fd);
    }
};

// Whether no photo is being read, after the QML engine collected what no
// screen holds (and what it let go was deleted): a reading given up with its
// form has ended. Asked again and again by a test's wait.
inline bool lecturasTerminadasTrasRecolectar(QQmlEngine &motor)
{
    motor.collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return lectura::hilosFotos()->activeThreadCount() == 0;
}

} // namespace fotos_prueba
