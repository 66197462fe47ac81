#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>

// A folder only this user can enter (mode 0700), new for every run of the
// program, under the application's cache folder (the temporary folder when the
// cache cannot be used). Files are written whole or not at all. The folder and
// what it holds go away when the program ends.
class CarpetaPrivada
{
public:
    // `prefijo` starts the folder's name ("fichas" → "fichas-a1B2c3").
    explicit CarpetaPrivada(QString prefijo);
    // The same inside the first of `bases` where a folder can be made.
    CarpetaPrivada(QString prefijo, QStringList bases);
    ~CarpetaPrivada();

    // The folder's path, created on first use; none when no folder could be made.
    std::optional<QString> ruta();
    // Writes `datos` as `nombre` inside the folder (readable by this user
    // only) and returns its path; none when it could not be written.
    std::optional<QString> escribir(const QString &nombre, const QByteArray &datos);

private:
    QString m_prefijo;
    QStringList m_bases;
    std::unique_ptr<QTemporaryDir> m_dir;
};
