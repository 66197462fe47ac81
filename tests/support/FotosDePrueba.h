#pragma once

// Photo files for tests that read them: a picture's bytes, and the writing
// end of a named pipe that holds a reading until the test writes it.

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
