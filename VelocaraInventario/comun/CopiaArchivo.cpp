#include "CopiaArchivo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

namespace CopiaArchivo {

QUrl carpetaSugerida()
{
    const QString documentos = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documentos.isEmpty() && QFileInfo(documentos).isDir())
        return QUrl::fromLocalFile(documentos);
    return QUrl::fromLocalFile(QDir::homePath());
}

QUrl archivoSugerido(const QString &nombre)
{
    return QUrl::fromLocalFile(carpetaSugerida().toLocalFile() + QLatin1Char('/') + nombre);
}

QString rutaElegida(const QUrl &destino, const QString &sufijo)
{
    QString ruta = destino.isLocalFile() ? destino.toLocalFile()
                   : destino.scheme().isEmpty() ? destino.path()
                                                : QString();
    if (ruta.isEmpty() || !QFileInfo(ruta).isAbsolute())
        return {};
    ruta = QDir::cleanPath(ruta);
    if (QFileInfo(ruta).suffix().isEmpty() && !QFileInfo(ruta).isDir())
        ruta += sufijo;
    return ruta;
}

namespace {
// Why writing `bytes` bytes at `destino` cannot work, looked at before and
// after a failed write (Qt's own error texts are in English).
QString causa(const QString &destino, qint64 bytes)
{
    const QFileInfo archivo(destino);
    const QFileInfo carpeta(archivo.absolutePath());
    if (!carpeta.exists())
        return QStringLiteral("la carpeta ") + QDir::toNativeSeparators(carpeta.absoluteFilePath())
             + QStringLiteral(" no existe");
    if (!carpeta.isDir())
        return QStringLiteral("lo que se eligió como carpeta es un archivo");
    if (archivo.isDir())
        return QStringLiteral("ya hay una carpeta con ese nombre");
    const QStorageInfo disco(carpeta.absoluteFilePath());
    if (disco.isValid() && disco.isReadOnly())
        return QStringLiteral("el disco de esa carpeta es de sólo lectura");
    if (!carpeta.isWritable())
        return QStringLiteral("no tienes permiso para guardar en esa carpeta");
    if (archivo.exists() && !archivo.isWritable())
        return QStringLiteral("ya hay un archivo con ese nombre y no se puede reemplazar (es de sólo lectura)");
    if (disco.isValid() && disco.bytesAvailable() < bytes + 64 * 1024)
        return QStringLiteral("no hay espacio suficiente en el disco");
    return QStringLiteral("no se pudo escribir el archivo");
}
} // namespace

Lugar lugar(const QString &origen, const QString &destino)
{
    const QFileInfo meta(destino);
    if (!meta.exists() && !meta.isSymLink())
        return Lugar::libre;
    if (meta.exists() && meta.canonicalFilePath() == QFileInfo(origen).canonicalFilePath())
        return Lugar::elMismo;
    return Lugar::ocupado;
}

namespace {
// Writes `bytes` to a new file beside the link `enlace` and renames it over
// the link: the link goes, whatever it points to stays as it was.
bool reemplazarEnlace(const QString &enlace, const QByteArray &bytes)
{
    const QFileInfo info(enlace);
    QTemporaryFile nuevo(info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".XXXXXX"));
    if (!nuevo.open())
        return false;
    const bool escrito = nuevo.write(bytes) == bytes.size() && nuevo.flush() && ::fsync(nuevo.handle()) == 0;
    // As a file written anew would be: readable by all, writable by its owner.
    if (!escrito
        || !nuevo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                 | QFileDevice::ReadOther))
        return false;
    nuevo.close();
    if (std::rename(QFile::encodeName(nuevo.fileName()).constData(), QFile::encodeName(enlace).constData()) != 0)
        return false;
    nuevo.setAutoRemove(false);
    return true;
}
} // namespace

QString copiar(const QString &origen, const QString &destino)
{
    QFile entrada(origen);
    if (!entrada.open(QIODevice::ReadOnly))
        return QStringLiteral("no se pudo leer el documento");
    const QByteArray bytes = entrada.readAll();
    if (entrada.error() != QFileDevice::NoError)
        return QStringLiteral("no se pudo leer el documento");
    if (QFileInfo(destino).isSymLink())
        return reemplazarEnlace(destino, bytes) ? QString() : causa(destino, bytes.size());
    QSaveFile salida(destino);
    bool ok = salida.open(QIODevice::WriteOnly);
    // A write that failed when flushed (a full disk) is a failure too: only
    // a file whose every byte reached the disk replaces the old one.
    if (ok)
        ok = salida.write(bytes) == bytes.size() && salida.flush() && salida.error() == QFileDevice::NoError;
    if (!ok) {
        if (salida.isOpen()) {
            salida.cancelWriting();
            salida.commit(); // discards the temporary file
        }
        return causa(destino, bytes.size());
    }
    if (!salida.commit())
        return causa(destino, bytes.size());
    return {};
}

} // namespace CopiaArchivo
