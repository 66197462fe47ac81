/*
 * Exports a vehicle's photos as files: guardar() prepares the folder, then takes one photo at a
 * time through download, decoding and writing, and counts those that reached the disk. A photo
 * that fails at one of these steps is passed over and the loop goes on; an ExportError is thrown
 * when the list is empty, the folder cannot be used or nothing was saved. The reference goes
 * through nombreCarpeta() before it becomes part of a path, and escribirSinReemplazar() claims a
 * free name before it writes.
 */
#include "GalleryExporter.h"

#include "EscrituraSegura.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QSaveFile>

#include <algorithm>

QString GalleryExporter::ExportError::descripcion() const
{
    switch (m_caso) {
    case Caso::sinPermiso:
        return QStringLiteral("No se pudo crear la carpeta de fotos en Imágenes — revisá los permisos de esa carpeta.");
    case Caso::sinFotos:
        return QStringLiteral("Este vehículo no tiene fotos para descargar.");
    case Caso::ningunaSePudoDescargar:
        return QStringLiteral("No se pudo descargar ninguna foto — revisá tu conexión e intentá de nuevo.");
    }
    return {};
}

GalleryExporter::GalleryExporter(std::shared_ptr<DescargaImagen> descarga, QString carpetaImagenes)
    : m_descarga(std::move(descarga)), m_carpetaImagenes(std::move(carpetaImagenes))
{
}

QString GalleryExporter::nombreCarpeta(const QString &referencia)
{
    QString nombre;
    for (const QChar c : referencia.trimmed()) {
        if (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.' || c == u' ')
            nombre.append(c);
        else
            nombre.append(u'_');
    }
    // Trimmed again because the cut at 80 can leave a space at the end.
    nombre = nombre.left(80).trimmed();
    // A leading dot would hide the folder, and "." or ".." would name another one: ".." becomes
    // "_.".
    while (nombre.startsWith(u'.'))
        nombre.replace(0, 1, u'_');
    if (nombre.isEmpty())
        nombre = QStringLiteral("Vehiculo");
    return nombre;
}

// Only looks and reserves nothing: another program can take the returned name before it is used,
// so a writer must still claim it.
QString GalleryExporter::nombreLibre(const QString &carpeta, const QString &nombre)
{
    const QDir dir(carpeta);
    if (!QFileInfo::exists(dir.filePath(nombre)))
        return dir.filePath(nombre);
    // Only the last suffix is split off, so "A.1 foto 01.jpg" becomes "A.1 foto 01 (2).jpg".
    const QFileInfo info(nombre);
    const QString base = info.completeBaseName();
    const QString ext = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    for (int n = 2;; ++n) {
        const QString otro = dir.filePath(QStringLiteral("%1 (%2)%3").arg(base).arg(n).arg(ext));
        if (!QFileInfo::exists(otro))
            return otro;
    }
}

namespace {
// Writes `datos` under a name nobody else has: the name is claimed by
// creating it empty (never opening an existing file), then filled atomically.
bool escribirSinReemplazar(const QString &carpeta, const QString &nombre, const QByteArray &datos)
{
    // Every failure to claim leads to another try, so a folder that refuses new files ends here
    // with false after 100 rounds.
    for (int intento = 0; intento < 100; ++intento) {
        const QString ruta = GalleryExporter::nombreLibre(carpeta, nombre);
        QFile reserva(ruta);
        if (!reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            continue; // taken between the look and the claim
        reserva.close();
        QSaveFile archivo(ruta);
        if (archivo.open(QIODevice::WriteOnly) && escribirYConfirmar(archivo, datos))
            return true;
        // The empty file that held the name goes too, so a failed write leaves no blank photo
        // behind.
        QFile::remove(ruta);
        return false;
    }
    return false;
}
} // namespace

QCoro::Task<GalleryExporter::Resultado> GalleryExporter::guardar(QList<FotoItem> fotos, QString referencia)
{
    if (fotos.isEmpty())
        throw ExportError(ExportError::Caso::sinFotos);
    const QString carpeta = QDir(m_carpetaImagenes).filePath(nombreCarpeta(referencia));
    // mkpath() also succeeds when the folder already exists, so a second export of the same
    // reference adds to it.
    if (!QDir().mkpath(carpeta) || !QFileInfo(carpeta).isWritable())
        throw ExportError(ExportError::Caso::sinPermiso);

    // Stable, so photos with the same `orden` keep the order they came in.
    std::stable_sort(fotos.begin(), fotos.end(),
                     [](const FotoItem &a, const FotoItem &b) { return a.orden < b.orden; });
    Resultado resultado;
    resultado.total = int(fotos.size());
    resultado.carpeta = carpeta;
    bool algunaEscrituraFallo = false;
    // After the first co_await only locals, parameters and static functions are used, no member of
    // this object.
    const auto descarga = m_descarga; // lives with the task
    for (const FotoItem &foto : fotos) {
        const QUrl url(foto.url);
        if (!url.isValid() || url.isRelative())
            continue;
        std::optional<DescargaImagen::Bytes> bytes = co_await descarga->bytes(url);
        if (!bytes || bytes->status < 200 || bytes->status > 299)
            continue;
        QBuffer buffer(&bytes->cuerpo);
        buffer.open(QIODevice::ReadOnly);
        QImageReader lector(&buffer);
        // The format is recognised from the content, and is asked for before read() moves through
        // the data.
        const QByteArray formato = lector.format().toLower();
        // Decoded even when the bytes are kept as they came: this is the test that they are an
        // image.
        const QImage imagen = lector.read();
        if (imagen.isNull())
            continue;
        // The photo is kept as the server sent it when it is a JPEG or a PNG;
        // anything else is saved as a JPEG of the decoded picture.
        QByteArray datos;
        QString extension;
        if (formato == "jpeg" || formato == "jpg") {
            datos = bytes->cuerpo;
            extension = QStringLiteral("jpg");
        } else if (formato == "png") {
            datos = bytes->cuerpo;
            extension = QStringLiteral("png");
        } else {
            QBuffer salida(&datos);
            salida.open(QIODevice::WriteOnly);
            imagen.save(&salida, "JPEG", 95);
            extension = QStringLiteral("jpg");
        }
        // Numbered by photos saved, not by position, so a skipped one leaves no gap: if the first
        // of three fails, the others are "01" and "02". The reference cannot disturb the later
        // arg() calls, since nombreCarpeta() turns "%" into "_".
        const QString nombre = QStringLiteral("%1 foto %2.%3")
                                   .arg(nombreCarpeta(referencia))
                                   .arg(resultado.guardadas + 1, 2, 10, QLatin1Char('0'))
                                   .arg(extension);
        if (escribirSinReemplazar(carpeta, nombre, datos))
            ++resultado.guardadas;
        else
            algunaEscrituraFallo = true;
    }
    if (resultado.guardadas == 0) {
        QDir().rmdir(carpeta); // only when empty
        // One failed write is enough to report the folder, even if other photos failed to
        // download.
        throw ExportError(algunaEscrituraFallo ? ExportError::Caso::sinPermiso
                                               : ExportError::Caso::ningunaSePudoDescargar);
    }
    co_return resultado;
}
