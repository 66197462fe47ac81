/*
 * Keeps the program current: it reads a version manifest from the server, offers a newer build
 * and, when accepted, downloads its package and hands the replacement of the program folder to a
 * detached script. A check runs at the start and again when the user comes back after hiding or
 * minimising the window; it stores the offer that the prompt and the installation then use. An
 * installation goes through a fixed order: private work folder, verified download, script, launch,
 * end of the application. What depends on the system goes through a platform object, and state
 * meant for the interface changes through small setters that signal real changes. The network
 * steps are coroutines, so after each wait they check that the updater and the reply still exist
 * before touching them.
 */
#include "ActualizacionApp.h"
#include "AbrirEnlace.h"
#include "EscrituraSegura.h"

#include <QCoroSignal>
#include <QCryptographicHash>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHostAddress>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QProcess>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include "VigiaDescarga.h"

#include <unistd.h>

// Two steps are needed because # does not expand its argument. With VELOCARA_BUILD defined as 42,
// the outer macro yields "42"; the inner one alone would yield "VELOCARA_BUILD".
#define VELOCARA_TEXTO_(x) #x
#define VELOCARA_TEXTO(x) VELOCARA_TEXTO_(x)

namespace {
// Name of the executable inside an installed program folder, and the file
// that says which build that folder holds.
constexpr auto kPrograma = "velocarainventario";
constexpr auto kArchivoBuild = "BUILD";
constexpr auto kRecursoScript = ":/velocara/actualizacion/actualizar.sh";

const QString kTextoNoSePuede = QStringLiteral(
    "Esta copia de la app no se puede actualizar sola. Instálala en una carpeta tuya, ábrela desde ahí y vuelve "
    "a intentar. Se abrirá la descarga para que la instales a mano.");

// Turns a failed transfer into a sentence for the user. porTiempo comes first because a download
// cut by our own time limit need not carry TimeoutError, and would otherwise read as a general
// failure.
QString descripcionDescarga(QNetworkReply::NetworkError e, bool porTiempo)
{
    if (porTiempo || e == QNetworkReply::TimeoutError)
        return QStringLiteral("La descarga tardó demasiado.");
    switch (e) {
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("No se pudo conectar con el servidor.");
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("No se encontró el servidor.");
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("No se pudo establecer una conexión segura con el servidor.");
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("El servidor cerró la conexión.");
    default:
        return QStringLiteral("Falló la descarga.");
    }
}

bool esHexadecimal64(const QString &texto)
{
    static const QRegularExpression patron(QStringLiteral("^[0-9A-Fa-f]{64}$"));
    return patron.match(texto).hasMatch();
}

// A package this build can install: a safe address, and a well-formed
// checksum and size when the manifest carries them.
bool esPaqueteUtil(const std::optional<PaqueteLinux> &paquete)
{
    if (!paquete)
        return false;
    const QUrl url(paquete->url, QUrl::StrictMode);
    if (!url.isValid() || !ActualizacionApp::esDireccionSegura(url))
        return false;
    // A checksum that is present but malformed rejects the package here, before a download that
    // could never match it.
    if (paquete->sha256 && !esHexadecimal64(*paquete->sha256))
        return false;
    // A missing size is accepted, while 0 or a negative one is refused: descargar uses the
    // published size both as its limit and as the exact length to expect.
    return !paquete->bytes || *paquete->bytes > 0;
}

QFileDevice::Permissions soloDueno()
{
    return QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
}
} // namespace

// --- Errors ------------------------------------------------------------------------

ErrorActualizacion::ErrorActualizacion(Codigo codigo, QString texto) : m_codigo(codigo), m_texto(std::move(texto))
{
    // A text given by the caller is kept; an empty one is replaced by the sentence for its code. A
    // new code needs a case here, or its message stays empty.
    if (m_texto.isEmpty()) {
        switch (codigo) {
        case DescargaIncompleta:
            m_texto = QStringLiteral("La descarga no llegó completa.");
            break;
        case NoSePudoIniciar:
            m_texto = QStringLiteral("No se pudo iniciar la instalación.");
            break;
        case DescargaDemasiadoGrande:
            m_texto = QStringLiteral("La descarga es más grande que la versión publicada.");
            break;
        case DescargaAlterada:
            m_texto = QStringLiteral("La descarga no coincide con la versión publicada.");
            break;
        case DireccionInsegura:
            m_texto = QStringLiteral("La dirección de la descarga no es segura.");
            break;
        case Sistema:
            m_texto = QStringLiteral("No se pudo preparar la instalación.");
            break;
        case Cancelada:
            m_texto = QStringLiteral("Se canceló la actualización.");
            break;
        }
    }
    // Converted last, so that the UTF-8 form also holds a default sentence chosen above.
    m_utf8 = m_texto.toUtf8();
}

// --- The system ----------------------------------------------------------------------

PlataformaActualizacion::~PlataformaActualizacion() = default;

bool PlataformaActualizacion::esInstalacionDeTienda() const
{
    return ActualizacionApp::esInstalacionDeTienda();
}

qint64 PlataformaActualizacion::buildActual() const
{
    return ActualizacionApp::buildActual();
}

QString PlataformaActualizacion::carpetaPrograma() const
{
    // applicationDirPath is the folder of the running executable. In an installation with one
    // folder per build, this turns it into the folder above, which is the one to check and to give
    // to the script.
    return ActualizacionApp::carpetaInstalacion(QCoreApplication::applicationDirPath());
}

bool PlataformaActualizacion::puedeActualizarse() const
{
    return ActualizacionApp::puedeActualizarse(carpetaPrograma());
}

QString PlataformaActualizacion::carpetaTemporal() const
{
    return QDir::tempPath();
}

qint64 PlataformaActualizacion::idProceso() const
{
    return QCoreApplication::applicationPid();
}

bool PlataformaActualizacion::lanzarScript(const QString &script, const QStringList &argumentos)
{
    return ActualizacionApp::lanzarScript(script, argumentos);
}

void PlataformaActualizacion::abrirDescarga(const QUrl &url)
{
    // The address comes from the server's manifest: it reaches the browser
    // as every link handed to the desktop does, nothing of it readable as a
    // command by a helper that passes it through a shell.
    QDesktopServices::openUrl(QUrl(enlaceParaEscritorio(url), QUrl::StrictMode));
}

void PlataformaActualizacion::terminar()
{
    // exit only asks the event loop to end and then returns, so the caller still runs on to its
    // own return.
    QCoreApplication::exit(0);
}

bool ActualizacionApp::esInstalacionDeTienda()
{
    // Copies installed and kept current by a software store's sandbox.
    return QFileInfo::exists(QStringLiteral("/.flatpak-info")) || qEnvironmentVariableIsSet("SNAP");
}

// Reads a build number, giving 0 for whatever is not a plain integer: "" and "12a" give 0, and so
// does a number too large for 64 bits, through ok. "+7" gives 7 and "-5" gives -5.
qint64 ActualizacionApp::buildDesdeTexto(QStringView texto)
{
    static const QRegularExpression patron(QStringLiteral("^[+-]?[0-9]+$"));
    if (!patron.match(texto).hasMatch())
        return 0;
    bool ok = false;
    const qint64 valor = texto.toLongLong(&ok);
    return ok ? valor : 0;
}

qint64 ActualizacionApp::buildActual()
{
    // If no value were defined for the macro, the text would be its own name, which reads as build
    // 0, and any positive published build would count as newer.
    return buildDesdeTexto(QStringLiteral(VELOCARA_TEXTO(VELOCARA_BUILD)));
}

// Tells whether the folder can be replaced in place: an absolute path to a real, writable
// directory that holds the BUILD file as a regular file. A symbolic link is refused because
// renaming it would move the link and not the program.
bool ActualizacionApp::puedeActualizarse(const QString &carpeta)
{
    const QFileInfo programa(carpeta);
    if (!programa.isAbsolute() || !programa.isDir() || programa.isSymLink() || !programa.isWritable())
        return false;
    const QFileInfo marca(QDir(carpeta).filePath(QLatin1String(kArchivoBuild)));
    if (!marca.isFile())
        return false;
    // The folder is renamed aside and replaced: its parent must be writable too.
    const QFileInfo padre(programa.absolutePath());
    return padre.isDir() && padre.isWritable();
}

// Returns the folder to update for a given executable folder. With "/home/u/app/compilacion-7",
// where "actual" leads to it and the program link leads to its executable, the result is
// "/home/u/app". In other layouts, or when "actual" already leads to another build, the given
// folder comes back unchanged.
QString ActualizacionApp::carpetaInstalacion(const QString &carpetaDelPrograma)
{
    // "<instalación>/compilacion-N", reached through "<instalación>/actual" and
    // "<instalación>/velocarainventario" -> "actual/velocarainventario".
    const QFileInfo programa(carpetaDelPrograma);
    const QString instalacion = programa.absolutePath();
    const QFileInfo actual(instalacion + QStringLiteral("/actual"));
    const QFileInfo enlace(instalacion + QStringLiteral("/velocarainventario"));
    // The canonical path is empty for a folder that does not exist. Without the isEmpty test it
    // would equal the empty path of a broken "actual" link.
    const QString canonica = programa.canonicalFilePath();
    if (!canonica.isEmpty() && actual.isSymLink() && enlace.isSymLink()
        && actual.canonicalFilePath() == canonica
        && enlace.canonicalFilePath() == QDir(canonica).filePath(QStringLiteral("velocarainventario")))
        return instalacion;
    return carpetaDelPrograma;
}

// Path by which the installed program can be opened again. With one folder per build it is the
// link beside "actual" and not the path inside the running build's folder, so it still works after
// "actual" moves to another build.
QString ActualizacionApp::programaInstalado()
{
    return QDir(carpetaInstalacion(QCoreApplication::applicationDirPath()))
        .filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
}

// Starts the script in a session of its own, so that it outlives the application it is about to
// replace. True means that the process started; it says nothing about how the script ends.
bool ActualizacionApp::lanzarScript(const QString &script, const QStringList &argumentos)
{
    // The search is limited to the two system folders, so the user's PATH has no say in which
    // setsid runs.
    const QString setsid =
        QStandardPaths::findExecutable(QStringLiteral("setsid"), {QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (setsid.isEmpty() || !QFileInfo(QStringLiteral("/bin/bash")).isExecutable())
        return false;
    // Starts empty instead of as a copy of our environment: the script sees these two variables
    // and those of the list below that are set here. A variable the reopened program comes to need
    // must be added to that list.
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin:/usr/sbin:/sbin"));
    entorno.insert(QStringLiteral("HOME"), QDir::homePath());
    // What the reopened program needs to reach this desktop session and server.
    const QProcessEnvironment propio = QProcessEnvironment::systemEnvironment();
    for (const char *nombre : {"DISPLAY", "WAYLAND_DISPLAY", "XAUTHORITY", "XDG_RUNTIME_DIR", "XDG_SESSION_TYPE",
                               "XDG_CURRENT_DESKTOP", "DBUS_SESSION_BUS_ADDRESS", "LANG", "LC_ALL", "API_URL"}) {
        const QString clave = QString::fromLatin1(nombre);
        // A variable that is unset here stays unset for the script; inserting it anyway would
        // define it as empty, which programs can read differently.
        if (propio.contains(clave))
            entorno.insert(clave, propio.value(clave));
    }
    QProcess proceso;
    proceso.setProgram(setsid);
    proceso.setArguments(QStringList{QStringLiteral("/bin/bash"), script} + argumentos);
    proceso.setProcessEnvironment(entorno);
    // The script must not have the program folder or the work folder as its current directory,
    // since those get moved or removed.
    proceso.setWorkingDirectory(QStringLiteral("/"));
    // With the null device on all three streams, the script does not depend on a terminal or pipe
    // that goes away with the application.
    proceso.setStandardInputFile(QProcess::nullDevice());
    proceso.setStandardOutputFile(QProcess::nullDevice());
    proceso.setStandardErrorFile(QProcess::nullDevice());
    return proceso.startDetached();
}

bool ActualizacionApp::esDireccionSegura(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    const QString esquema = url.scheme().toLower();
    if (esquema == QLatin1String("https"))
        return true;
    if (esquema != QLatin1String("http"))
        return false;
    const QString host = url.host();
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    // Parses a literal address and looks up no name, so a host such as "example.com" gives a null
    // address and is refused over http.
    const QHostAddress direccion(host);
    return !direccion.isNull() && direccion.isLoopback();
}

// The installation script travels inside the executable as a Qt resource. A failed read gives an
// empty array, which instalar treats as an error.
QByteArray ActualizacionApp::textoScript()
{
    QFile recurso(QString::fromLatin1(kRecursoScript));
    if (!recurso.open(QIODevice::ReadOnly))
        return {};
    return recurso.readAll();
}

// Clears old work folders and then creates a new one, in that order, because the new folder
// matches the same name pattern. Returns its path, or an empty string on failure.
QString ActualizacionApp::crearCarpetaDeTrabajo(const QString &temporal)
{
    const QString prefijo = QString::fromLatin1(kPrefijoCarpeta);
    // Work folders of earlier installations; a failure to remove one is ignored.
    const QFileInfoList viejas =
        QDir(temporal).entryInfoList({prefijo + QLatin1Char('*')}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::System);
    for (const QFileInfo &vieja : viejas) {
        // The temporary folder is shared with other users, so links and folders of other owners
        // are left alone; removing through a link would empty the folder it leads to.
        if (!vieja.isSymLink() && vieja.ownerId() == ::getuid())
            QDir(vieja.absoluteFilePath()).removeRecursively();
    }
    // The final XXXXXX is replaced by random characters until the name is new, so the folder
    // starts out empty.
    QTemporaryDir carpeta(QDir(temporal).filePath(prefijo + QStringLiteral("XXXXXX")));
    if (!carpeta.isValid())
        return {};
    // The object dies at the end of this function, but the folder must remain for the download and
    // for the script that runs after the application.
    carpeta.setAutoRemove(false);
    const QString ruta = carpeta.path();
    const QFileDevice::Permissions ajenos = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
        | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The permissions are read back because some file systems accept the change without applying
    // it. A folder still open to group or others is removed and counts as a failure.
    if (!QFile::setPermissions(ruta, soloDueno()) || (QFileInfo(ruta).permissions() & ajenos)) {
        QDir(ruta).removeRecursively();
        return {};
    }
    return ruta;
}

// --- The updater ---------------------------------------------------------------------

ActualizacionApp::ActualizacionApp(QString base, std::unique_ptr<PlataformaActualizacion> plataforma, QObject *parent)
    : QObject(parent), m_base(std::move(base)),
      m_plataforma(plataforma ? std::move(plataforma) : std::make_unique<PlataformaActualizacion>())
{
    // The manager belongs to the updater and its replies belong to the manager, so deleting the
    // updater also destroys a request under way. The coroutines hold QPointers to notice this.
    m_red = new QNetworkAccessManager(this);
}

ActualizacionApp::~ActualizacionApp() = default;

QString ActualizacionApp::mensajeAviso() const
{
    const qint64 build = m_disponible ? m_disponible->build : 0;
    return QStringLiteral("Ya está disponible la compilación ") + QString::number(build)
        + QStringLiteral(" de velocara. ") + QStringLiteral("Se descargará para que la abras.");
}

void ActualizacionApp::empezar(QWindow *ventana)
{
    if (m_empezado)
        return;
    // Set before connecting, so a second call neither doubles the signal connections nor starts
    // another first check.
    m_empezado = true;
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        connect(app, &QGuiApplication::applicationStateChanged, this, &ActualizacionApp::alCambiarEstado);
    if (ventana)
        connect(ventana, &QWindow::visibilityChanged, this, &ActualizacionApp::alCambiarVisibilidad);
    // The task is not awaited: it runs here up to its first wait and then continues from the event
    // loop.
    comprobar(true);
}

void ActualizacionApp::alCambiarEstado(Qt::ApplicationState estado)
{
    // On the desktop the application turns inactive whenever another window
    // takes the keyboard (Alt+Tab): that is no leaving. Hidden or suspended is.
    if (estado == Qt::ApplicationHidden || estado == Qt::ApplicationSuspended)
        m_dejoPrimerPlano = true;
    else if (estado == Qt::ApplicationActive)
        alVolverAlPrimerPlano();
}

void ActualizacionApp::alCambiarVisibilidad(QWindow::Visibility visibilidad)
{
    // The minimised state is seen here through the window, besides the application states handled
    // in alCambiarEstado. Any other visibility counts as a return.
    if (visibilidad == QWindow::Minimized || visibilidad == QWindow::Hidden)
        m_dejoPrimerPlano = true;
    else
        alVolverAlPrimerPlano();
}

void ActualizacionApp::alVolverAlPrimerPlano()
{
    // Only after having left it: the first showing is the start, already checked.
    if (!m_dejoPrimerPlano)
        return;
    // One return can arrive both as an application state and as a window visibility. Clearing the
    // flag at the first makes the second do nothing, so the manifest is asked for once.
    m_dejoPrimerPlano = false;
    comprobar(true);
}

// Reads the manifest and returns the published version when it is newer and installable. A failed
// request or an unreadable manifest returns nothing and leaves an earlier offer in place; a
// manifest that is read but offers nothing usable clears it.
QCoro::Task<std::optional<VersionPublicada>> ActualizacionApp::comprobar(bool avisar)
{
    if (m_plataforma->esInstalacionDeTienda())
        co_return std::nullopt;
    // What the manifest names gets installed: it is only read over a protected connection.
    const QUrl url(m_base + QStringLiteral("/app/version.json"), QUrl::StrictMode);
    if (!url.isValid() || !esDireccionSegura(url))
        co_return std::nullopt;

    QNetworkRequest peticion(url);
    // Cached answers are bypassed in both directions, and the header asks the same of servers in
    // between; an old manifest would hide a new build.
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // The client's policy: a redirect stays on the same scheme, host and port.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    peticion.setRawHeader("Cache-Control", "no-cache");
    QPointer<ActualizacionApp> yo(this);
    QNetworkReply *reply = m_red->get(peticion);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> dueno(reply, [](QNetworkReply *r) { r->deleteLater(); });
    const std::chrono::milliseconds limite(m_limiteManifiestoMs);
    // The limits are size, total time and time without data. The manifest is small, so one value
    // serves for both times.
    VigiaDescarga vigia(reply, {limites::kManifiesto, limite, limite});
    QPointer<QNetworkReply> guardia(reply);
    co_await qCoro(reply, &QNetworkReply::finished);
    // The reply has already been destroyed, so its owner must let go of the pointer instead of
    // calling deleteLater on it.
    if (!guardia)
        dueno.release();
    if (!yo || !guardia)
        co_return std::nullopt;

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // A limit that was hit, a network error or a status other than 200 all end the check quietly:
    // a failed check is not reported to the user.
    if (vigia.corte() != VigiaDescarga::Corte::Ninguno || reply->error() != QNetworkReply::NoError
        || !status.isValid() || status.toInt() != 200)
        co_return std::nullopt;
    VersionPublicada version;
    try {
        version = codec::decodificar<VersionPublicada>(vigia.tomarCuerpo());
    } catch (const codec::Error &) {
        co_return std::nullopt;
    }

    // An equal build is not newer. Running 41, a manifest with 41 clears the offer, while 42 with
    // a usable package becomes the offer.
    if (version.build <= m_plataforma->buildActual() || !esPaqueteUtil(version.paqueteLinux)) {
        ponerDisponible(std::nullopt);
        co_return std::nullopt;
    }
    // Stored even when no prompt follows, because actualizar installs from m_disponible. The
    // prompt is held back just for the build the user has put off.
    ponerDisponible(version);
    // No new prompt while a download is under way.
    if (avisar && !m_instalando && m_descartada != version.build)
        ponerMostrarAviso(true);
    co_return version;
}

void ActualizacionApp::actualizar()
{
    ponerMostrarAviso(false);
    if (!m_disponible || !m_disponible->paqueteLinux)
        return;
    // The package is passed by value: a later check can replace m_disponible while the
    // installation is still waiting for its download.
    instalar(*m_disponible->paqueteLinux);
}

void ActualizacionApp::ahoraNo()
{
    // Remembers the build that was put off and not a general refusal: after declining 42, later
    // checks stay quiet about 42 but prompt for 43.
    m_descartada = m_disponible ? std::optional<qint64>(m_disponible->build) : std::nullopt;
    ponerMostrarAviso(false);
}

// Unlike ahoraNo, this hides the prompt without remembering the build, so the next check can show
// it again.
void ActualizacionApp::cerrarAviso()
{
    ponerMostrarAviso(false);
}

void ActualizacionApp::cerrarError()
{
    ponerError(std::nullopt);
}

void ActualizacionApp::cancelarInstalacion()
{
    // Cancelling goes through the watch of the current download. descargar then throws Cancelada,
    // and instalar cleans up without showing an error.
    if (m_vigia)
        m_vigia->cancelar();
}

QCoro::Task<void> ActualizacionApp::instalarSinPreguntar()
{
    if (m_plataforma->esInstalacionDeTienda())
        co_return;
    QPointer<ActualizacionApp> yo(this);
    // The check runs without a prompt and returns the version even if the user had put that build
    // off, so an explicit request still installs it.
    const std::optional<VersionPublicada> version = co_await comprobar(false);
    if (yo && version)
        yo->actualizar();
}

// Runs one installation from package to launched script. Failures inside the try block arrive as
// ErrorActualizacion and share one clean-up below; a successful launch returns without it.
QCoro::Task<void> ActualizacionApp::instalar(PaqueteLinux paquete)
{
    const QUrl url(paquete.url, QUrl::StrictMode);
    // Without a scheme and a host there is nothing to download and nothing to open in the browser
    // either, so it ends without a message.
    if (!url.isValid() || url.scheme().isEmpty() || url.host().isEmpty())
        co_return;
    // The captured url lives in the coroutine's frame, so the reference stays valid across the
    // waits. The error itself decides whether the browser opens as the way out.
    const auto fallar = [this, &url](const ErrorActualizacion &error) {
        if (error.ofrecerDescarga()) {
            ponerError(QStringLiteral("No se pudo actualizar sola: ") + error.descripcion()
                       + QStringLiteral(" Se abrirá la descarga para que la instales a mano."));
            m_plataforma->abrirDescarga(url);
        } else {
            ponerError(QStringLiteral("No se pudo actualizar sola: ") + error.descripcion());
        }
    };
    if (!esDireccionSegura(url)) {
        fallar(ErrorActualizacion(ErrorActualizacion::DireccionInsegura));
        co_return;
    }
    if (!m_plataforma->puedeActualizarse()) {
        ponerError(kTextoNoSePuede);
        m_plataforma->abrirDescarga(url);
        co_return;
    }
    // One installation at a time.
    if (m_instalando)
        co_return;
    // Set before the first wait, so a second call made during the download finds it and returns.
    ponerInstalando(true);
    // A progress of -1 means not known yet; it is replaced once the total size is known and data
    // arrive.
    ponerProgreso(-1);

    QPointer<ActualizacionApp> yo(this);
    QString carpeta;
    std::optional<ErrorActualizacion> falla;
    try {
        carpeta = crearCarpetaDeTrabajo(m_plataforma->carpetaTemporal());
        if (carpeta.isEmpty())
            throw ErrorActualizacion(ErrorActualizacion::Sistema,
                                     QStringLiteral("No se pudo crear la carpeta de la instalación."));
        const QString zip = QDir(carpeta).filePath(QStringLiteral("nueva.zip"));
        // Returns normally only when the file has passed its checks and carries its final name;
        // otherwise it throws, and no script is written or started.
        co_await descargar(url, paquete, zip);
        if (!yo)
            co_return;

        // QSaveFile puts the file under its final name on commit, so the permissions are set on
        // that path after the write has been confirmed. An empty script text is a failure too.
        QSaveFile script(QDir(carpeta).filePath(QStringLiteral("actualizar.sh")));
        const QByteArray texto = textoScript();
        if (texto.isEmpty() || !script.open(QIODevice::WriteOnly) || !escribirYConfirmar(script, texto)
            || !QFile::setPermissions(script.fileName(), soloDueno()))
            throw ErrorActualizacion(ErrorActualizacion::Sistema,
                                     QStringLiteral("No se pudo escribir el programa de instalación."));
        // The script takes its arguments by position: the id of this process, the downloaded zip
        // and the folder to replace.
        const QStringList argumentos{QString::number(m_plataforma->idProceso()), zip,
                                     QDir::cleanPath(m_plataforma->carpetaPrograma())};
        if (!m_plataforma->lanzarScript(script.fileName(), argumentos))
            throw ErrorActualizacion(ErrorActualizacion::NoSePudoIniciar);
        // The overlay stays up until the application has ended.
        m_plataforma->terminar();
        // The work folder stays, since the script still reads from it; the next call to
        // crearCarpetaDeTrabajo removes it. m_instalando also stays true, which keeps a second
        // installation from starting.
        co_return;
    } catch (const ErrorActualizacion &error) {
        falla = error;
    }
    // The updater was destroyed during the wait. The steps below use its members, so nothing more
    // may run.
    if (!yo)
        co_return;
    if (!carpeta.isEmpty())
        QDir(carpeta).removeRecursively();
    // A cancellation is the user's own choice and gets no message; the other failures do.
    if (falla->codigo() != ErrorActualizacion::Cancelada)
        fallar(*falla);
    ponerInstalando(false);
}

// Downloads to "nueva.zip.parcial" and renames it once length, checksum and disk write have been
// confirmed, so the final name never stands for a half-written file. Failures are thrown as
// ErrorActualizacion.
QCoro::Task<void> ActualizacionApp::descargar(QUrl url, PaqueteLinux paquete, QString destino)
{
    const QString parcial = destino + QStringLiteral(".parcial");
    QFile archivo(parcial);
    // NewOnly makes the opening fail if the file already exists, and the permissions given here
    // restrict it to the owner from its creation.
    if (!archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw ErrorActualizacion(ErrorActualizacion::Sistema, QStringLiteral("No se pudo guardar la descarga."));

    // The smaller of the published size and our own ceiling. A published 80 MB under a ceiling of
    // 500 MB stops the transfer once it goes past 80 MB.
    const qint64 limite = paquete.bytes ? std::min(*paquete.bytes, m_limiteDescarga) : m_limiteDescarga;
    QNetworkRequest peticion(url);
    peticion.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    peticion.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    // Each redirect waits for approval, given by the function passed to setJuez below. Unlike the
    // manifest, the package may therefore move to another host, as long as esDireccionSegura
    // accepts it.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::UserVerifiedRedirectPolicy);

    // Fed with the same blocks that are written to the file, so the package need not be read again
    // to check it.
    QCryptographicHash resumen(QCryptographicHash::Sha256);
    bool fallaEscritura = false;
    QNetworkReply *reply = m_red->get(peticion);
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> dueno(reply, [](QNetworkReply *r) { r->deleteLater(); });
    QPointer<QNetworkReply> guardia(reply);
    QPointer<ActualizacionApp> yo(this);
    // Declared after the reply's owner, the checksum and the file, so it is destroyed before them
    // and its callbacks never see them gone.
    VigiaDescarga vigia(reply, {limite, m_limiteTotalDescarga, m_limiteInactividadDescarga});
    vigia.setJuez([](const QUrl &destino) { return esDireccionSegura(destino); });
    vigia.setSumidero([&, reply](const QByteArray &datos) {
        // The body of an error status is not the package.
        if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return true;
        resumen.addData(datos);
        // A short write, such as on a full disk, sets the flag and returns false to stop the
        // transfer; the flag is turned into an error after the wait.
        if (archivo.write(datos) != datos.size()) {
            fallaEscritura = true;
            return false;
        }
        return true;
    });
    connect(&vigia, &VigiaDescarga::progreso, this, [this, &paquete](qint64 recibidos, qint64 declarado) {
        // The published size goes before the one the server declares. With 80 MB published, 40 MB
        // received give 0.5; when neither size is known, the progress stays at -1.
        const qint64 total = paquete.bytes.value_or(declarado);
        if (total > 0)
            ponerProgreso(std::min(1.0, double(recibidos) / double(total)));
    });
    m_vigia = &vigia;
    co_await qCoro(reply, &QNetworkReply::finished);
    if (!guardia) {
        dueno.release();
        throw ErrorActualizacion(ErrorActualizacion::Sistema,
                                 descripcionDescarga(QNetworkReply::OperationCanceledError, false));
    }
    if (yo)
        m_vigia = nullptr;
    const qint64 recibidos = vigia.recibidos();
    // Written data reach the disk before the script installs them.
    const bool guardado = archivo.flush() && archivo.error() == QFileDevice::NoError && ::fsync(archivo.handle()) == 0;
    archivo.close();

    // The reason for a cut is examined before the reply's own error, because a cut also ends the
    // reply with an error that would hide the cause.
    switch (vigia.corte()) {
    case VigiaDescarga::Corte::Cancelada:
        throw ErrorActualizacion(ErrorActualizacion::Cancelada);
    case VigiaDescarga::Corte::Redireccion:
        throw ErrorActualizacion(ErrorActualizacion::DireccionInsegura);
    case VigiaDescarga::Corte::Tamano:
        throw ErrorActualizacion(ErrorActualizacion::DescargaDemasiadoGrande);
    case VigiaDescarga::Corte::Tiempo:
    case VigiaDescarga::Corte::Inactividad:
        throw ErrorActualizacion(ErrorActualizacion::Sistema, descripcionDescarga(reply->error(), true));
    // A block refused by the data callback is not reported here: fallaEscritura, tested right
    // after the switch, gives the message about saving.
    case VigiaDescarga::Corte::Sumidero:
    case VigiaDescarga::Corte::Ninguno:
        break;
    }
    if (fallaEscritura || !guardado)
        throw ErrorActualizacion(ErrorActualizacion::Sistema, QStringLiteral("No se pudo guardar la descarga."));
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // No status means that no HTTP answer arrived, as with a refused connection or an unknown
    // host, so the network error supplies the text.
    if (!status.isValid())
        throw ErrorActualizacion(ErrorActualizacion::Sistema, descripcionDescarga(reply->error(), false));
    // Tested before the reply's error, so a 404 reads as an incomplete download. With a published
    // size the length must match exactly: 79,999,999 bytes of 80,000,000 are refused.
    if (status.toInt() != 200 || recibidos <= kTamanoMinimo || (paquete.bytes && recibidos != *paquete.bytes))
        throw ErrorActualizacion(ErrorActualizacion::DescargaIncompleta);
    // Catches a transfer that broke off after a 200 when no size was published to reveal the
    // missing part.
    if (reply->error() != QNetworkReply::NoError)
        throw ErrorActualizacion(ErrorActualizacion::Sistema, descripcionDescarga(reply->error(), false));
    // toHex writes lower case, while the manifest may use either case, so its checksum is lowered
    // before comparing.
    if (paquete.sha256 && QString::fromLatin1(resumen.result().toHex()) != paquete.sha256->toLower())
        throw ErrorActualizacion(ErrorActualizacion::DescargaAlterada);
    // QFile::rename does not overwrite; the target is free because the work folder was created for
    // this installation.
    if (!QFile::rename(parcial, destino))
        throw ErrorActualizacion(ErrorActualizacion::Sistema, QStringLiteral("No se pudo guardar la descarga."));
}

// --- Published state --------------------------------------------------------------------

void ActualizacionApp::ponerMostrarAviso(bool valor)
{
    // Like the other setters here, it returns when nothing changes, so the interface is not told
    // twice about the same value.
    if (m_mostrarAviso == valor)
        return;
    m_mostrarAviso = valor;
    emit mostrarAvisoChanged();
}

void ActualizacionApp::ponerInstalando(bool valor)
{
    if (m_instalando == valor)
        return;
    m_instalando = valor;
    emit instalandoChanged();
}

// Drops steps under one percent, measured from the last value published, so small steps add up:
// after 0.500, 0.505 is skipped and 0.515 goes through. Reaching 1 and going to or from -1 are
// never held back by this.
void ActualizacionApp::ponerProgreso(double valor)
{
    // Whole percents are enough for the overlay.
    if (valor >= 0 && m_progreso >= 0 && valor < 1 && std::abs(valor - m_progreso) < 0.01)
        return;
    if (valor == m_progreso)
        return;
    m_progreso = valor;
    emit progresoChanged();
}

void ActualizacionApp::ponerError(std::optional<QString> texto)
{
    if (m_error == texto)
        return;
    m_error = std::move(texto);
    emit errorActualizacionChanged();
}

// Signals by build number, with -1 standing for no offer. A manifest that changes the package of
// the same build still replaces the stored data, without a signal, and actualizar then uses the
// new package.
void ActualizacionApp::ponerDisponible(std::optional<VersionPublicada> version)
{
    const qint64 antes = m_disponible ? m_disponible->build : -1;
    m_disponible = std::move(version);
    if (antes != (m_disponible ? m_disponible->build : -1))
        emit disponibleChanged();
}
