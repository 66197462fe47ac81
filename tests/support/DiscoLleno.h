#pragma once

// A tiny file system (tmpfs) that a test can fill up or make read-only, to see
// what writes do on a full or read-only disk. Mounting needs root; without it
// `montado()` is false.

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <sys/mount.h>
#include <unistd.h>

class DiscoLleno
{
public:
    explicit DiscoLleno(const QByteArray &tamano = "256k")
    {
        if (::geteuid() != 0 || !m_punto.isValid())
            return;
        const QByteArray opciones = "size=" + tamano + ",mode=0700";
        m_montado = ::mount("tmpfs", QFile::encodeName(m_punto.path()).constData(), "tmpfs", 0,
                            opciones.constData())
            == 0;
    }
    ~DiscoLleno()
    {
        if (m_montado)
            ::umount2(QFile::encodeName(m_punto.path()).constData(), MNT_DETACH);
    }
    DiscoLleno(const DiscoLleno &) = delete;
    DiscoLleno &operator=(const DiscoLleno &) = delete;

    bool montado() const { return m_montado; }
    QString ruta() const { return m_punto.path(); }

    // Makes the disk read-only (a remount); true when it is.
    bool soloLectura()
    {
        return m_montado
            && ::mount(nullptr, QFile::encodeName(m_punto.path()).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                       nullptr)
            == 0;
    }

    // Fills what is left with one file; true when the disk is full.
    bool llenar()
    {
        QFile relleno(ruta() + QStringLiteral("/relleno"));
        if (!relleno.open(QIODevice::WriteOnly | QIODevice::Append))
            return false;
        const QByteArray bloque(4096, 'r');
        while (relleno.write(bloque) == bloque.size() && relleno.flush()) {
        }
        relleno.close();
        // Smaller pieces until not even one byte fits.
        QFile resto(ruta() + QStringLiteral("/resto"));
        if (!resto.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return true;
        while (resto.write("x", 1) == 1) {
        }
        return true;
    }

private:
    QTemporaryDir m_punto;
    bool m_montado = false;
};
