/*
 * Makes one private folder on first use and writes files into it. ruta tries the bases in order
 * and keeps the first folder that works in m_dir; escribir calls it, so a caller needs no setup
 * step.
 */
#include "CarpetaPrivada.h"
#include "EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

CarpetaPrivada::CarpetaPrivada(QString prefijo)
    : CarpetaPrivada(std::move(prefijo),
                     {QStandardPaths::writableLocation(QStandardPaths::CacheLocation), QDir::tempPath()})
{
}

CarpetaPrivada::CarpetaPrivada(QString prefijo, QStringList bases)
    : m_prefijo(std::move(prefijo)), m_bases(std::move(bases))
{
}

// Destroying m_dir deletes the folder, because QTemporaryDir removes its directory by default.
CarpetaPrivada::~CarpetaPrivada() = default;

std::optional<QString> CarpetaPrivada::ruta()
{
    if (m_dir && m_dir->isValid())
        return m_dir->path();
    // A base that is empty, cannot be created or refuses the new folder is skipped, so the next
    // one gets its turn.
    for (const QString &base : std::as_const(m_bases)) {
        if (base.isEmpty() || !QDir().mkpath(base))
            continue;
        // QTemporaryDir makes a fresh name and creates it with mode 0700.
        auto dir = std::make_unique<QTemporaryDir>(base + QLatin1Char('/') + m_prefijo + QStringLiteral("-XXXXXX"));
        if (!dir->isValid())
            continue;
        QFile::setPermissions(dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        m_dir = std::move(dir);
        return m_dir->path();
    }
    return std::nullopt;
}

std::optional<QString> CarpetaPrivada::escribir(const QString &nombre, const QByteArray &datos)
{
    // The name must stay a plain entry of the folder: "a/b" and ".." are refused, "a..b" passes.
    if (nombre.isEmpty() || nombre.contains(QLatin1Char('/')) || nombre == u"." || nombre == u"..")
        return std::nullopt;
    const std::optional<QString> carpeta = ruta();
    if (!carpeta)
        return std::nullopt;
    const QString destino = *carpeta + QLatin1Char('/') + nombre;
    QSaveFile archivo(destino);
    if (!archivo.open(QIODevice::WriteOnly))
        return std::nullopt;
    // Set before the contents are written.
    archivo.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!escribirYConfirmar(archivo, datos))
        return std::nullopt;
    return destino;
}
