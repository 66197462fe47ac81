/*
 * Keeps the user's launcher file in step with the program and ties the URL scheme to it.
 * leerAtajos takes the tiles out of a JavaScript module, contenido turns them and the executable's
 * path into the file's text, and instalar compares that text with the file on disk and replaces it
 * if they differ. Scheme registration comes last, through an external tool. The three function
 * members are the only state; they stand between this logic and the system, so they can be
 * replaced, and an empty one is tolerated.
 */
#include "IntegracionEscritorio.h"
#include "EscrituraSegura.h"

#include <QDir>
#include <QFile>
#include <QJSEngine>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

// Escapes of a string value in a desktop file.
QString escaparValor(const QString &valor)
{
    QString r;
    r.reserve(valor.size());
    for (QChar c : valor) {
        switch (c.unicode()) {
        case u'\\':
            r += QStringLiteral("\\\\");
            break;
        case u'\n':
            r += QStringLiteral("\\n");
            break;
        case u'\t':
            r += QStringLiteral("\\t");
            break;
        case u'\r':
            r += QStringLiteral("\\r");
            break;
        default:
            r += c;
        }
    }
    return r;
}

// "%" is missing from this set because quoting does not neutralise it; citarArgumento doubles it
// separately.
bool reservadoEnExec(QChar c)
{
    return QStringView(u" \t\n\"'\\><~|&;$*?#()`").contains(c);
}

// A missing or non-string property gives an empty string; toString() alone would turn undefined
// into the word "undefined".
QString textoDe(const QJSValue &objeto, const char *clave)
{
    const QJSValue v = objeto.property(QString::fromLatin1(clave));
    return v.isString() ? v.toString() : QString();
}

// A tile's name is its launcher action's name.
QString nombreAccion(const AtajoEscritorio &atajo)
{
    // Used both in the Actions list and in the group header, which must match exactly for the
    // desktop to pair them. It is written unescaped, so it has to be a plain identifier.
    return atajo.kind;
}

} // namespace

IntegracionEscritorio::IntegracionEscritorio()
    : buscarPrograma([](const QString &nombre) { return QStandardPaths::findExecutable(nombre); }),
      correr([](const QString &programa, const QStringList &argumentos) {
          // Started detached, so the local QProcess may be destroyed at once while the tool runs
          // on. Nothing waits for it or learns its exit code.
          QProcess proceso;
          proceso.setProgram(programa);
          proceso.setArguments(argumentos);
          proceso.setStandardOutputFile(QProcess::nullDevice());
          proceso.setStandardErrorFile(QProcess::nullDevice());
          proceso.startDetached();
      }),
      manejadorRegistrado([](const QString &tipo) { return manejadorDe(tipo, carpetasDeListas()); })
{
}

QString IntegracionEscritorio::nombreArchivo()
{
    return QStringLiteral(VELOCARA_APP_ID ".desktop");
}

QString IntegracionEscritorio::carpetaPorDefecto()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/applications");
}

QString IntegracionEscritorio::moduloAtajos()
{
    return QStringLiteral(":/velocara/widget/atajos.mjs");
}

QList<AtajoEscritorio> IntegracionEscritorio::leerAtajos(QJSEngine &motor, const QString &modulo)
{
    // A failed import yields an error value without this property, so the array check below also
    // covers that case.
    const QJSValue lista = motor.importModule(modulo).property(QStringLiteral("atajos"));
    QList<AtajoEscritorio> atajos;
    if (!lista.isArray())
        return atajos;
    const int n = lista.property(QStringLiteral("length")).toInt();
    for (int i = 0; i < n; ++i) {
        const QJSValue uno = lista.property(quint32(i));
        atajos.append({textoDe(uno, "kind"), textoDe(uno, "nombre"), textoDe(uno, "descripcion"),
                       textoDe(uno, "titulo"), textoDe(uno, "url")});
    }
    return atajos;
}

QString IntegracionEscritorio::citarArgumento(const QString &argumento)
{
    QString arg = argumento;
    if (std::any_of(arg.cbegin(), arg.cend(), reservadoEnExec)) {
        QString citado = QStringLiteral("\"");
        for (QChar c : arg) {
            // Inside double quotes only these four still need a backslash. For example, /opt/mi
            // app/$x becomes "/opt/mi app/\$x" here.
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                citado += u'\\';
            citado += c;
        }
        citado += u'"';
        arg = citado;
    }
    // "%" starts a field code everywhere in the line.
    arg.replace(u'%', QStringLiteral("%%"));
    // Must come last: the reader undoes value escaping before it undoes quoting, so the
    // backslashes added above are doubled too, giving "/opt/mi app/\\$x".
    return escaparValor(arg);
}

QString IntegracionEscritorio::contenido(const QString &ejecutable, const QList<AtajoEscritorio> &atajos)
{
    const QString programa = citarArgumento(ejecutable);
    QStringList acciones;
    // Each name carries its own ";", which is why the list is later joined with an empty
    // separator.
    for (const AtajoEscritorio &a : atajos)
        acciones << nombreAccion(a) + u';';

    QString texto;
    texto += QStringLiteral("[Desktop Entry]\n"
                            "Type=Application\n"
                            "Version=1.4\n"
                            "Name=Velocara Inventario\n"
                            "GenericName=Inventario de unidades\n"
                            "Comment=Alta, inventario y fotos de las unidades de la agencia\n");
    // The field code is appended outside citarArgumento, which would turn it into a literal "%%u".
    texto += QStringLiteral("Exec=") + programa + QStringLiteral(" %u\n");
    texto += QStringLiteral("Icon=" VELOCARA_APP_ID "\n");
    texto += QStringLiteral("Terminal=false\n"
                            "Categories=Office;\n"
                            "MimeType=")
        + QLatin1String(kEsquema) + QStringLiteral(";\n");
    texto += QStringLiteral("StartupNotify=true\n");
    if (!acciones.isEmpty())
        texto += QStringLiteral("Actions=") + acciones.join(QString()) + u'\n';
    for (const AtajoEscritorio &a : atajos) {
        texto += QStringLiteral("\n[Desktop Action ") + nombreAccion(a) + QStringLiteral("]\n");
        texto += QStringLiteral("Name=") + escaparValor(a.nombre) + u'\n';
        texto += QStringLiteral("Exec=") + programa + u' ' + citarArgumento(a.url) + u'\n';
    }
    return texto;
}

IntegracionEscritorio::Resultado IntegracionEscritorio::instalar(const QString &carpeta, const QString &ejecutable,
                                                                 const QList<AtajoEscritorio> &atajos)
{
    const QByteArray nuevo = contenido(ejecutable, atajos).toUtf8();
    const QString ruta = QDir(carpeta).filePath(nombreArchivo());
    QFile actual(ruta);
    // A launcher that does not exist yet fails to open and so takes the writing path below.
    if (actual.open(QIODevice::ReadOnly) && actual.readAll() == nuevo) {
        // An unchanged file does not prove the registration took effect, so it is checked on its
        // own; without a lookup function it is simply repeated.
        if (!manejadorRegistrado || manejadorRegistrado(QLatin1String(kEsquema)) != nombreArchivo())
            registrarEsquema();
        return Resultado::SinCambios;
    }
    actual.close();

    if (!QDir().mkpath(carpeta))
        return Resultado::Fallo;
    // QSaveFile leaves the previous launcher in place until the new one is committed.
    QSaveFile archivo(ruta);
    if (!archivo.open(QIODevice::WriteOnly) || !escribirYConfirmar(archivo, nuevo))
        return Resultado::Fallo;
    // Registered only once the file exists, since the association refers to it by name. Escrito
    // speaks for the file alone, not for the registration.
    registrarEsquema();
    return Resultado::Escrito;
}

QStringList IntegracionEscritorio::carpetasDeListas()
{
    QStringList carpetas = QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
    for (const QString &datos : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation))
        carpetas << datos + QStringLiteral("/applications");
    return carpetas;
}

QString IntegracionEscritorio::manejadorDe(const QString &tipo, const QStringList &carpetas)
{
    // With XDG_CURRENT_DESKTOP set to "ubuntu:GNOME" the names are ubuntu-mimeapps.list,
    // gnome-mimeapps.list and mimeapps.list, in that order; unset, only the last remains.
    QStringList nombres;
    for (const QString &escritorio : qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts))
        nombres << escritorio.toLower() + QStringLiteral("-mimeapps.list");
    nombres << QStringLiteral("mimeapps.list");
    for (const QString &carpeta : carpetas) {
        for (const QString &nombre : std::as_const(nombres)) {
            QFile lista(QDir(carpeta).filePath(nombre));
            if (!lista.open(QIODevice::ReadOnly | QIODevice::Text))
                continue;
            bool enPredeterminadas = false;
            while (!lista.atEnd()) {
                const QString linea = QString::fromUtf8(lista.readLine()).trimmed();
                if (linea.startsWith(u'[')) {
                    // Any other group header clears the flag, so added or removed associations are
                    // not mistaken for defaults.
                    enPredeterminadas = linea == QLatin1String("[Default Applications]");
                    continue;
                }
                const qsizetype igual = linea.indexOf(u'=');
                if (!enPredeterminadas || igual < 0 || linea.left(igual).trimmed() != tipo)
                    continue;
                // "a.desktop;b.desktop;" gives "a.desktop". An empty entry does not end the
                // search, which goes on to later lines and files.
                const QString primero = linea.mid(igual + 1).section(u';', 0, 0).trimmed();
                if (!primero.isEmpty())
                    return primero;
            }
        }
    }
    return {};
}

void IntegracionEscritorio::registrarEsquema()
{
    const QString xdgMime = buscarPrograma ? buscarPrograma(QStringLiteral("xdg-mime")) : QString();
    if (xdgMime.isEmpty() || !correr)
        return;
    // Passes the bare file name, the same form instalar compares with the registered handler.
    correr(xdgMime, {QStringLiteral("default"), nombreArchivo(), QLatin1String(kEsquema)});
}
