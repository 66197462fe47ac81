/*
 * Keeps photos awaiting upload on disk, one folder per upload at
 * `cuentas/<cuenta>/fotos-sin-subir/<clave>`, holding `1.jpg`, `2.jpg` and so on, plus an optional
 * `planos` file. `guardar` replaces a whole folder, `leer` rebuilds the photos and plans from it,
 * and `borrar` removes it. Keys from `nuevaClave` are remembered in memory under a mutex, so
 * `borrarTodas` clears what earlier runs left and spares uploads of this one. Account and key are
 * checked before they become part of a path, and an unfit one yields an empty path that callers
 * treat as nothing there.
 */
#include "FotosSinSubir.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>
#include <QUuid>

namespace fotosSinSubir {

namespace {
constexpr auto kCarpetaPrivada = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
constexpr auto kArchivoPrivado = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
const QString kArchivoPlanos = QStringLiteral("planos");

// Account ids and keys are the program's own (UUID texts): anything else never becomes a path.
bool esNombre(const QString &nombre)
{
    // Dots and slashes are outside the set, so `..` or `a/b` gives no match, nor does an empty
    // text.
    static const QRegularExpression valido(QStringLiteral("^[0-9A-Za-z-]{1,64}$"));
    return valido.match(nombre).hasMatch();
}

QString cuentas()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/cuentas");
}

QString carpetaSubida(const QString &cuenta, const QString &clave)
{
    const QString base = carpetaDe(cuenta);
    return base.isEmpty() || !esNombre(clave) ? QString() : base + QLatin1Char('/') + clave;
}

// Makes `ruta` and the folders above it up to `desde`, each 0700.
bool hacerPrivada(const QString &desde, const QString &ruta)
{
    if (!QDir().mkpath(ruta))
        return false;
    // Climbs one folder at a time and stops once above `desde`: for key K of account A it sets K,
    // `fotos-sin-subir`, A and `cuentas`, and leaves the parent of `cuentas` alone. `mkpath` also
    // succeeds on folders that exist, so their permissions are set again.
    for (QString c = ruta; c.startsWith(desde) && c.size() >= desde.size(); c = QFileInfo(c).path())
        if (!QFile::setPermissions(c, kCarpetaPrivada))
            return false;
    return true;
}

// A new file of a folder just made (a partial one goes with its folder).
bool escribir(const QString &ruta, const QByteArray &datos)
{
    QFile f(ruta);
    // `NewOnly` fails if the file exists, which is why `guardar` empties the folder first. The
    // flush brings out write errors still held in the buffer, such as a full disk.
    return f.open(QIODevice::WriteOnly | QIODevice::NewOnly, kArchivoPrivado) && f.write(datos) == datos.size()
        && f.flush();
}

// The keys made in this run: clearing what an earlier run left never takes
// these, whenever (and on whichever thread) it runs.
QMutex mutexClaves;
QSet<QString> clavesDeEsteArranque;
} // namespace

QString nuevaClave()
{
    const QString clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    const QMutexLocker candado(&mutexClaves);
    // Registered before the caller knows the key, so no folder can bear it while `borrarTodas`
    // would still take it for an old one.
    clavesDeEsteArranque.insert(clave);
    return clave;
}

QString carpetaDe(const QString &cuenta)
{
    if (!esNombre(cuenta))
        return {};
    return cuentas() + QLatin1Char('/') + cuenta + QStringLiteral("/fotos-sin-subir");
}

bool guardar(const QString &cuenta, const QString &clave, const QList<QByteArray> &jpegs, const Planos &planos)
{
    const QString carpeta = carpetaSubida(cuenta, clave);
    if (carpeta.isEmpty() || jpegs.isEmpty())
        return false;
    // The earlier photos go before the new ones are written, so a failure further on leaves
    // neither. An empty list was refused above and leaves them untouched.
    QDir(carpeta).removeRecursively();
    if (!hacerPrivada(cuentas(), carpeta))
        return false;
    for (qsizetype i = 0; i < jpegs.size(); ++i)
        if (!escribir(carpeta + QStringLiteral("/%1.jpg").arg(i + 1), jpegs.at(i))) {
            QDir(carpeta).removeRecursively();
            return false;
        }
    if (!planos.isEmpty()) {
        // One line per photo: empty for none, "=" and the plan percent-encoded.
        QByteArray lineas;
        // The "=" tells an empty plan from none, and encoding turns a line break inside a plan
        // into `%0A`, keeping one line per photo. The plans "a b" and none give `=a%20b` and then
        // an empty line.
        for (const std::optional<QString> &p : planos)
            lineas += (p ? "=" + QUrl::toPercentEncoding(*p) : QByteArray()) + '\n';
        if (!escribir(carpeta + QLatin1Char('/') + kArchivoPlanos, lineas)) {
            QDir(carpeta).removeRecursively();
            return false;
        }
    }
    return true;
}

QStringList archivos(const QString &cuenta, const QString &clave)
{
    const QString carpeta = carpetaSubida(cuenta, clave);
    QStringList r;
    if (carpeta.isEmpty())
        return r;
    // Counting up keeps the order of the photos, where a listing by name could put 10 before 2.
    // The first gap ends it: with 1, 2 and 4 present, two paths come back.
    for (int i = 1;; ++i) {
        const QString ruta = carpeta + QStringLiteral("/%1.jpg").arg(i);
        if (!QFileInfo(ruta).isFile())
            return r;
        r.append(ruta);
    }
}

std::optional<Guardadas> leer(const QString &cuenta, const QString &clave)
{
    const QStringList rutas = archivos(cuenta, clave);
    if (rutas.isEmpty())
        return std::nullopt;
    Guardadas g;
    for (const QString &ruta : rutas) {
        QFile f(ruta);
        // One photo that can't be opened voids the whole result, so the caller doesn't take a part
        // for the full set.
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        g.jpegs.append(f.readAll());
    }
    QFile planos(carpetaSubida(cuenta, clave) + QLatin1Char('/') + kArchivoPlanos);
    // Without the file `planos` stays empty; with it there is one entry per photo, missing lines
    // counting as no plan and surplus ones ignored.
    if (planos.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> lineas = planos.readAll().split('\n');
        for (qsizetype i = 0; i < g.jpegs.size(); ++i) {
            const QByteArray l = i < lineas.size() ? lineas.at(i) : QByteArray();
            g.planos.append(l.startsWith('=') ? std::optional<QString>(QUrl::fromPercentEncoding(l.mid(1)))
                                              : std::nullopt);
        }
    }
    return g;
}

void borrar(const QString &cuenta, const QString &clave)
{
    const QString carpeta = carpetaSubida(cuenta, clave);
    if (!carpeta.isEmpty())
        QDir(carpeta).removeRecursively();
}

void borrarTodas()
{
    const QDir dir(cuentas());
    for (const QString &cuenta : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (!esNombre(cuenta))
            continue;
        QDir carpeta(carpetaDe(cuenta));
        for (const QString &clave : carpeta.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
            {
                // Held just for the lookup, so a slow removal doesn't block `nuevaClave` on
                // another thread.
                const QMutexLocker candado(&mutexClaves);
                if (clavesDeEsteArranque.contains(clave))
                    continue;
            }
            QDir(carpeta.filePath(clave)).removeRecursively();
        }
        // Nothing of this run in it: the folder goes too (only while empty,
        // so a folder this run makes meanwhile stays).
        carpeta.rmdir(carpeta.absolutePath());
    }
}

} // namespace fotosSinSubir
