#include "AbrirEnlace.h"

#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>

namespace {

// What `xdg-mime query default <tipo>` names ("" when nothing, or no xdg-mime).
QString programaPorDefecto(const QString &tipo)
{
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty())
        return {};
    QProcess proceso;
    proceso.setProcessChannelMode(QProcess::SeparateChannels);
    proceso.setStandardErrorFile(QProcess::nullDevice());
    proceso.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), tipo});
    if (!proceso.waitForFinished(3000)) {
        proceso.kill();
        proceso.waitForFinished(1000);
        return {};
    }
    if (proceso.exitStatus() != QProcess::NormalExit || proceso.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(proceso.readAllStandardOutput()).trimmed();
}

bool hayNavegador()
{
    if (!qEnvironmentVariableIsEmpty("BROWSER"))
        return true;
    for (const char *nombre : {"x-www-browser", "sensible-browser", "www-browser", "firefox", "firefox-esr",
                               "chromium", "chromium-browser", "google-chrome", "konqueror", "epiphany"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(nombre)).isEmpty())
            return true;
    return false;
}

} // namespace

bool hayProgramaParaEnlace(const QUrl &enlace)
{
    if (!enlace.isValid() || enlace.scheme().isEmpty())
        return false;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    const QString esquema = enlace.scheme().toLower();
    if (esquema == QLatin1String("file"))
        return true;
    if (!programaPorDefecto(QStringLiteral("x-scheme-handler/") + esquema).isEmpty())
        return true;
    return (esquema == QLatin1String("https") || esquema == QLatin1String("http")) && hayNavegador();
}

bool abrirEnlaceEnEscritorio(const QUrl &enlace)
{
    if (!hayProgramaParaEnlace(enlace))
        return false;
    return QDesktopServices::openUrl(enlace);
}
