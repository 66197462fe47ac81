#pragma once

// The memory benchmarks read this process's own figures from /proc.

#include <QByteArray>
#include <QFile>
#include <QList>

// "VmRSS" or "VmHWM" of this process, in MiB (-1 when unreadable).
inline double memoria(const char *clave)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linea : f.readAll().split('\n'))
        if (linea.startsWith(clave))
            return linea.mid(int(qstrlen(clave)) + 1).trimmed().split(' ').first().toDouble() / 1024.0;
    return -1;
}
