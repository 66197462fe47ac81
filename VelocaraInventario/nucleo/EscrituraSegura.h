#pragma once

#include <QByteArray>
#include <QSaveFile>

// Writes `datos` through `archivo` (already open for writing) and commits only
// when every byte has reached the file. Qt 6.4's QSaveFile::commit() reports
// success after a buffered write that failed when it was flushed (a full
// disk), leaving a truncated file in place of the old one; so the write is
// flushed and checked first. On failure the target file stays as it was.
inline bool escribirYConfirmar(QSaveFile &archivo, const QByteArray &datos)
{
    if (archivo.write(datos) != datos.size() || !archivo.flush() || archivo.error() != QFileDevice::NoError) {
        archivo.cancelWriting();
        archivo.commit(); // discards the temporary file
        return false;
    }
    return archivo.commit();
}
