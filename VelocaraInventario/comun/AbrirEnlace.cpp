#include "AbrirEnlace.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace {

// The installed desktop entry `id` ("org.gnome.Evince.desktop"; a "-" may
// stand for a folder), unless it is hidden.
bool entradaInstalada(const QStringList &carpetas, const QString &id)
{
    for (const QString &carpeta : carpetas) {
        QString ruta = carpeta + QLatin1Char('/') + id;
        if (!QFileInfo::exists(ruta))
            ruta = carpeta + QLatin1Char('/') + QString(id).replace(QLatin1Char('-'), QLatin1Char('/'));
        if (!QFileInfo::exists(ruta))
            continue;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        return !f.readAll().contains("\nHidden=true");
    }
    return false;
}

// Whether a desktop entry's text declares one of `tipos` in its MimeType key.
bool declara(const QByteArray &entrada, const QStringList &tipos)
{
    for (const QByteArray &linea : entrada.split('\n')) {
        if (!linea.startsWith("MimeType="))
            continue;
        const QList<QByteArray> declarados = linea.mid(9).trimmed().split(';');
        for (const QString &t : tipos)
            if (declarados.contains(t.toUtf8()))
                return true;
    }
    return false;
}

// The association lists, first to last: the desktop's own and the general
// one of each configuration folder, then those beside the entries.
QStringList listasDeAsociaciones(const QStringList &aplicaciones)
{
    QStringList nombres;
    for (const QString &escritorio : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(QLatin1Char(':'), Qt::SkipEmptyParts))
        nombres << escritorio.toLower() + QStringLiteral("-mimeapps.list");
    nombres << QStringLiteral("mimeapps.list");
    QStringList listas;
    for (const QString &c : QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation))
        for (const QString &n : std::as_const(nombres))
            listas << c + QLatin1Char('/') + n;
    for (const QString &c : aplicaciones)
        for (const QString &n : std::as_const(nombres))
            listas << c + QLatin1Char('/') + n;
    return listas;
}

// A browser that shows a page on this desktop, where xdg-open looks when no
// entry takes the link: one the user named in BROWSER ("a:b %s", the first
// word of each) that is installed, or a graphical one. Not sensible-browser
// nor www-browser: Debian always has them, and they only hand the page on
// (www-browser to a text browser, which shows nothing without a terminal).
bool hayNavegador()
{
    for (const QString &orden : qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        const QString programa = orden.trimmed().section(QLatin1Char(' '), 0, 0);
        if (!programa.isEmpty() && !QStandardPaths::findExecutable(programa).isEmpty())
            return true;
    }
    for (const char *nombre : {"x-www-browser", "firefox", "firefox-esr", "chromium", "chromium-browser",
                               "google-chrome", "konqueror", "epiphany"})
        if (!QStandardPaths::findExecutable(QString::fromLatin1(nombre)).isEmpty())
            return true;
    return false;
}

} // namespace

bool hayProgramaParaTipos(const QStringList &tipos)
{
    if (tipos.isEmpty())
        return false;
    const QStringList aplicaciones = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    for (const QString &lista : listasDeAsociaciones(aplicaciones)) {
        QFile f(lista);
        if (!f.exists() || !f.open(QIODevice::ReadOnly))
            continue;
        bool enGrupo = false;
        for (const QByteArray &crudo : f.readAll().split('\n')) {
            const QByteArray linea = crudo.trimmed();
            if (linea.startsWith('[')) {
                enGrupo = linea == "[Default Applications]" || linea == "[Added Associations]";
                continue;
            }
            const qsizetype igual = linea.indexOf('=');
            if (!enGrupo || igual < 0 || !tipos.contains(QString::fromUtf8(linea.left(igual).trimmed())))
                continue;
            for (const QByteArray &id : linea.mid(igual + 1).split(';'))
                if (!id.trimmed().isEmpty() && entradaInstalada(aplicaciones, QString::fromUtf8(id.trimmed())))
                    return true;
        }
    }
    for (const QString &carpeta : aplicaciones) {
        QDirIterator it(carpeta, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            if (!f.open(QIODevice::ReadOnly))
                continue;
            const QByteArray entrada = f.readAll();
            if (declara(entrada, tipos) && !entrada.contains("\nHidden=true"))
                return true;
        }
    }
    return false;
}

bool hayProgramaParaArchivo(const QString &ruta)
{
    if (!QFileInfo(ruta).isFile())
        return false;
    const QMimeType tipo = QMimeDatabase().mimeTypeForFile(ruta);
    return hayProgramaParaTipos(QStringList{tipo.name()} + tipo.aliases());
}

bool hayProgramaParaEnlace(const QUrl &enlace)
{
    if (!enlace.isValid() || enlace.scheme().isEmpty())
        return false;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    if (enlace.isLocalFile())
        return hayProgramaParaArchivo(enlace.toLocalFile());
    const QString esquema = enlace.scheme().toLower();
    if (hayProgramaParaTipos({QStringLiteral("x-scheme-handler/") + esquema}))
        return true;
    return (esquema == QLatin1String("https") || esquema == QLatin1String("http")) && hayNavegador();
}

QString enlaceParaEscritorio(const QUrl &enlace)
{
    const QByteArray completo = enlace.toEncoded(QUrl::FullyEncoded);
    // An IPv6 host ("[::1]") keeps its brackets.
    const QString host = enlace.host(QUrl::FullyEncoded);
    const QByteArray hostIPv6 = host.contains(QLatin1Char(':')) ? '[' + host.toLatin1() + ']' : QByteArray();
    const qsizetype enHost = hostIPv6.isEmpty() ? -1 : completo.indexOf(hostIPv6);
    static constexpr char kSeguros[] = "-._~:/?#@=&+,%";
    static constexpr char kHex[] = "0123456789ABCDEF";
    QByteArray salida;
    salida.reserve(completo.size());
    for (qsizetype i = 0; i < completo.size(); ++i) {
        if (i == enHost) {
            salida += hostIPv6;
            i += hostIPv6.size() - 1;
            continue;
        }
        const char c = completo.at(i);
        const bool alfanumerico = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
        if (alfanumerico || (c != '\0' && std::strchr(kSeguros, c))) {
            salida += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            salida += '%';
            salida += kHex[byte >> 4];
            salida += kHex[byte & 0xF];
        }
    }
    return QString::fromLatin1(salida);
}

bool abrirEnlaceEnEscritorio(const QUrl &enlace)
{
    if (!hayProgramaParaEnlace(enlace))
        return false;
    // Started here rather than by Qt's opener, which writes the link to the
    // log when it cannot start; what xdg-open prints goes nowhere either.
    QProcess xdgOpen;
    xdgOpen.setProgram(QStandardPaths::findExecutable(QStringLiteral("xdg-open")));
    xdgOpen.setArguments({enlaceParaEscritorio(enlace)});
    xdgOpen.setStandardInputFile(QProcess::nullDevice());
    xdgOpen.setStandardOutputFile(QProcess::nullDevice());
    xdgOpen.setStandardErrorFile(QProcess::nullDevice());
    return xdgOpen.startDetached();
}
