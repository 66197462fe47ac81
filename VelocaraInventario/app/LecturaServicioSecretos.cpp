/*
 * Reads one secret of the user from the freedesktop Secret Service with bare D-Bus calls: it opens
 * a session, searches the item by its attributes, asks for its value and closes the session. Each
 * call goes through `enviar`, which suspends the coroutine instead of blocking, and each reply is
 * checked for its shape before it is used. Three outcomes are kept apart: a reading (the item, or
 * a default one when nothing matched), a reading marked `SinServicio`, and `nullopt` when this
 * route cannot tell. The environment is examined before the bus is touched.
 */
#include "LecturaServicioSecretos.h"

#include <QCoroSignal>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QScopeGuard>

#include <memory>

namespace {
constexpr auto kServicio = "org.freedesktop.secrets";
constexpr auto kRuta = "/org/freedesktop/secrets";
constexpr auto kInterfazServicio = "org.freedesktop.Secret.Service";

// One secret as the service hands it over: (session, parameters, value, content type).
struct SecretoDBus
{
    QDBusObjectPath sesion;
    QByteArray parametros;
    QByteArray valor;
    QString tipoContenido;
};

// D-Bus structures carry no field names, so the fields are told apart by position alone: this
// order must match both the service's structure and `operator<<`.
const QDBusArgument &operator>>(const QDBusArgument &arg, SecretoDBus &s)
{
    arg.beginStructure();
    arg >> s.sesion >> s.parametros >> s.valor >> s.tipoContenido;
    arg.endStructure();
    return arg;
}

// Nothing here sends a secret, but `qDBusRegisterMetaType` needs both operators.
QDBusArgument &operator<<(QDBusArgument &arg, const SecretoDBus &s)
{
    arg.beginStructure();
    arg << s.sesion << s.parametros << s.valor << s.tipoContenido;
    arg.endStructure();
    return arg;
}

using SecretosDBus = QMap<QDBusObjectPath, SecretoDBus>;
using Atributos = QMap<QString, QString>;
} // namespace

// The macro specializes a Qt template and has to stand at global scope, which is why the unnamed
// namespace is closed before it and opened again after.
Q_DECLARE_METATYPE(SecretoDBus)
Q_DECLARE_METATYPE(SecretosDBus)

namespace {

QDBusMessage llamada(const QString &ruta, const char *interfaz, const char *metodo, const QVariantList &argumentos)
{
    QDBusMessage m = QDBusMessage::createMethodCall(QLatin1String(kServicio), ruta, QLatin1String(interfaz),
                                                    QLatin1String(metodo));
    m.setArguments(argumentos);
    return m;
}

// Sends a call and resumes with its reply, without blocking the event loop.
QCoro::Task<QDBusMessage> enviar(QDBusConnection bus, QDBusMessage mensaje)
{
    // Bus and message are taken by value so that they live in the coroutine's frame across the
    // wait. An error also comes back as an ordinary message, so callers must look at its type.
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(mensaje));
    if (!watcher->isFinished())
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    co_return watcher->reply();
}

// The unlocked and the locked items that carry these attributes.
struct Hallados
{
    QList<QDBusObjectPath> abiertos;
    QList<QDBusObjectPath> cerrados;
};

// Two empty lists are a valid answer (nothing stored); an error or another number of arguments
// gives `nullopt`. The service lists the unlocked items first and the locked ones second.
std::optional<Hallados> leerHallados(const QDBusMessage &respuesta)
{
    if (respuesta.type() != QDBusMessage::ReplyMessage || respuesta.arguments().size() != 2)
        return std::nullopt;
    return Hallados{qdbus_cast<QList<QDBusObjectPath>>(respuesta.arguments().at(0)),
                    qdbus_cast<QList<QDBusObjectPath>>(respuesta.arguments().at(1))};
}

struct TipoGuardado
{
    const char *nombre;
    bool enBase64;
};
// Text first, then binary, as QtKeychain looks them up.
constexpr TipoGuardado kTipos[] = {{"plaintext", false}, {"base64", true}};

// Whether QtKeychain would pick a KDE wallet for this session (from the same
// environment variables it reads).
bool sesionConCarteraKde()
{
    const auto esKde = [] {
        // KDE 3 and older sessions have no wallet QtKeychain knows.
        const QByteArray version = qgetenv("KDE_SESSION_VERSION");
        // An unset variable reads as empty, matches none of these and so means no wallet.
        return version == "4" || version == "5" || version == "6";
    };
    // The variables are tried in a fixed order and the first that is recognised decides; an
    // unknown value falls through to the next. With "KDE" here and session version "5" the answer
    // is true, whatever DESKTOP_SESSION says.
    const QByteArray escritorio = qgetenv("XDG_CURRENT_DESKTOP");
    if (escritorio == "GNOME" || escritorio == "Unity" || escritorio == "XFCE")
        return false;
    if (escritorio == "KDE")
        return esKde();
    const QByteArray sesion = qgetenv("DESKTOP_SESSION");
    if (sesion == "gnome" || sesion.contains("xfce") || sesion == "xubuntu")
        return false;
    if (sesion == "kde4")
        return true;
    if (sesion == "kde")
        return esKde();
    if (!qgetenv("GNOME_DESKTOP_SESSION_ID").isEmpty())
        return false;
    return !qgetenv("KDE_FULL_SESSION").isEmpty() && esKde();
}

LecturaSecreto sinServicio(QString detalle)
{
    LecturaSecreto r;
    r.resultado = LecturaSecreto::Resultado::SinServicio;
    r.detalle = std::move(detalle);
    return r;
}

} // namespace

QCoro::Task<std::optional<LecturaSecreto>> leerDelServicioDeSecretos(QString servicio, QString clave)
{
    const QByteArray backend = qgetenv("QTKEYCHAIN_BACKEND");
    if ((!backend.isEmpty() && backend != "libsecret") || sesionConCarteraKde())
        co_return std::nullopt;

    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        co_return sinServicio(QStringLiteral("No hay un bus de sesión de D-Bus."));
    qDBusRegisterMetaType<Atributos>();
    qDBusRegisterMetaType<SecretoDBus>();
    qDBusRegisterMetaType<SecretosDBus>();

    // A session without encryption: the secret travels over the user's own bus.
    auto abrir = enviar(bus, llamada(QLatin1String(kRuta), kInterfazServicio, "OpenSession",
                                     {QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString()))}));
    const QDBusMessage sesion = co_await abrir;
    // Only the two name errors prove that there is no service. Another error leaves the question
    // open and gives `nullopt`.
    if (sesion.type() == QDBusMessage::ErrorMessage) {
        // Nobody owns the service's name, and nobody can be started for it.
        if (sesion.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
            || sesion.errorName() == QLatin1String("org.freedesktop.DBus.Error.NameHasNoOwner"))
            co_return sinServicio(sesion.errorMessage());
        co_return std::nullopt;
    }
    if (sesion.arguments().size() != 2)
        co_return std::nullopt;
    // The first output belongs to the negotiation of the algorithm and is not needed with "plain";
    // the second is the session's path.
    const QDBusObjectPath rutaSesion = sesion.arguments().at(1).value<QDBusObjectPath>();
    // The session goes when the read is over, whatever its outcome.
    const auto cerrar = qScopeGuard([bus, rutaSesion]() mutable {
        // The reply is not awaited, since a scope guard cannot suspend. Bus and path are copies
        // held by the guard.
        bus.asyncCall(llamada(rutaSesion.path(), "org.freedesktop.Secret.Session", "Close", {}));
    });

    for (const TipoGuardado &tipo : kTipos) {
        const Atributos atributos{{QStringLiteral("user"), clave},
                                  {QStringLiteral("server"), servicio},
                                  {QStringLiteral("type"), QString::fromLatin1(tipo.nombre)}};
        auto buscar = enviar(
            bus, llamada(QLatin1String(kRuta), kInterfazServicio, "SearchItems", {QVariant::fromValue(atributos)}));
        const std::optional<Hallados> hallados = leerHallados(co_await buscar);
        // One locked match is enough to give up, even beside an unlocked one.
        if (!hallados || !hallados->cerrados.isEmpty())
            co_return std::nullopt;
        // Nothing under this type: "base64" is tried after "plaintext", and after both the loop
        // ends in the default reading.
        if (hallados->abiertos.isEmpty())
            continue;
        // Among several unlocked matches only the first is asked for.
        auto pedir = enviar(bus, llamada(QLatin1String(kRuta), kInterfazServicio, "GetSecrets",
                                         {QVariant::fromValue(QList<QDBusObjectPath>{hallados->abiertos.constFirst()}),
                                          QVariant::fromValue(rutaSesion)}));
        const QDBusMessage secretos = co_await pedir;
        if (secretos.type() != QDBusMessage::ReplyMessage || secretos.arguments().size() != 1)
            co_return std::nullopt;
        const SecretosDBus porElemento = qdbus_cast<SecretosDBus>(secretos.arguments().at(0));
        const auto it = porElemento.constFind(hallados->abiertos.constFirst());
        if (it == porElemento.constEnd())
            co_return std::nullopt;
        LecturaSecreto encontrado;
        encontrado.resultado = LecturaSecreto::Resultado::Encontrado;
        // A binary item is stored as text: "aG9sYQ==" comes out as the four bytes of "hola".
        encontrado.datos = tipo.enBase64 ? QByteArray::fromBase64(it->valor) : it->valor;
        co_return encontrado;
    }
    co_return LecturaSecreto{};
}
