#include "ModuloDiferido.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>
#include <QMutex>

#include <dlfcn.h>

namespace modulo_diferido {
namespace {

// The folder of the core library: the program's libraries sit together there
// (the build folder, the update package, the installed library folder).
QString carpetaBibliotecas()
{
    Dl_info info{};
    if (dladdr(reinterpret_cast<const void *>(&carpetaBibliotecas), &info) == 0 || !info.dli_fname)
        return QString();
    return QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath();
}

} // namespace

void *funcion(const char *nombre, const char *entrada, QString *error)
{
    static QMutex candado;
    static QHash<QByteArray, QLibrary *> cargadas; // loaded once, never unloaded
    const QMutexLocker bloqueo(&candado);
    QLibrary *&biblioteca = cargadas[QByteArray(nombre)];
    if (!biblioteca) {
        auto *nueva = new QLibrary(carpetaBibliotecas() + QStringLiteral("/lib") + QString::fromLatin1(nombre)
                                   + QStringLiteral(".so"));
        if (!nueva->load()) {
            if (error)
                *error = nueva->errorString();
            delete nueva;
            cargadas.remove(QByteArray(nombre));
            return nullptr;
        }
        biblioteca = nueva;
    }
    void *f = reinterpret_cast<void *>(biblioteca->resolve(entrada));
    if (!f && error)
        *error = biblioteca->fileName() + QStringLiteral(" no tiene ") + QString::fromLatin1(entrada);
    return f;
}

} // namespace modulo_diferido
