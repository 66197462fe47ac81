/*
 * Keeps which workshop is signed in, in memory and in the general settings, and derives from it
 * where each workshop's store and settings live. configurarTaller prepares the server client, the
 * callbacks and the notices before iniciar saves the account and emits its signals, so slots find
 * everything in place. cerrar clears the saved account, the widget summary and the memory, in that
 * order, and then calls the host. The static lookups go by the saved identifier, not by m_taller,
 * so the order of writing and looking up matters.
 */
#include "Sesion.h"

#include "Pendientes.h"
#include "Servidor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSettings>
#include <QStandardPaths>

namespace Varteko {

namespace {
QString &base()
{
    static QString b;
    return b;
}

std::function<void(std::function<bool(std::optional<QString>)>)> &escaner()
{
    static std::function<void(std::function<bool(std::optional<QString>)>)> e;
    return e;
}
} // namespace

QByteArray TallerCuenta::aJson() const
{
    return QJsonDocument(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("nombre"), nombre}})
        .toJson(QJsonDocument::Compact);
}

std::optional<TallerCuenta> TallerCuenta::desdeJson(const QByteArray &json)
{
    // Unreadable JSON gives an empty object, whose missing values fail the check below. An empty
    // identifier is accepted here; tallerIdGuardado is what refuses it.
    const QJsonObject o = QJsonDocument::fromJson(json).object();
    const QJsonValue id = o.value(QStringLiteral("id"));
    const QJsonValue nombre = o.value(QStringLiteral("nombre"));
    if (!id.isString() || !nombre.isString())
        return std::nullopt;
    return TallerCuenta{id.toString(), nombre.toString()};
}

void protegerAjustesGenerales()
{
    const QString ruta = QSettings().fileName();
    const QString carpeta = QFileInfo(ruta).absolutePath();
    QDir().mkpath(carpeta);
    // The owner's execute bit is what allows entering the folder.
    QFile::setPermissions(carpeta, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    const QFileDevice::Permissions soloDueno = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QFile archivo(ruta);
    // Creating the file with its permissions leaves no moment in which others could read it. One
    // that already exists is tightened by the last call instead.
    if (!archivo.exists())
        archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly, soloDueno);
    archivo.close();
    QFile::setPermissions(ruta, soloDueno);
}

Sesion &Sesion::shared()
{
    static Sesion *s = new Sesion;
    return *s;
}

void Sesion::iniciar(const TallerCuenta &taller, const std::optional<QString> &correo)
{
    // The same account again is no change: nothing is written, no signal goes out, and work under
    // way keeps its generation.
    if (m_taller && *m_taller == taller && m_correo == correo)
        return;
    protegerAjustesGenerales();
    QSettings ajustesGenerales;
    ajustesGenerales.setValue(QStringLiteral("sesion.taller"), taller.aJson());
    if (correo)
        ajustesGenerales.setValue(QStringLiteral("sesion.correo"), *correo);
    else
        ajustesGenerales.remove(QStringLiteral("sesion.correo"));
    ajustesGenerales.sync();
    // ajustes() finds the workshop through the identifier saved above; called earlier, it would
    // register the name in the previous workshop's settings.
    ajustes().registrarValores(taller.nombre);
    // Moves before the signals, so work started by a slot already carries the new number.
    ++m_generacion;
    if (m_correo != correo) {
        m_correo = correo;
        emit correoChanged();
    }
    if (m_taller != taller) {
        m_taller = taller;
        emit tallerChanged();
    }
}

void Sesion::cerrar()
{
    {
        QSettings ajustesGenerales;
        ajustesGenerales.remove(QStringLiteral("sesion.taller"));
        ajustesGenerales.remove(QStringLiteral("sesion.correo"));
    }
    // The saved account is gone by now, but m_taller and m_correo are still set, so a slot can ask
    // which workshop is closing.
    emit cerrando();
    // Replaces the widget's file, which would otherwise go on showing the closed workshop's items.
    ResumenPendientes::vacio().guardar();
    ++m_generacion;
    if (m_correo) {
        m_correo.reset();
        emit correoChanged();
    }
    if (m_taller) {
        m_taller.reset();
        emit tallerChanged();
    }
    // Last, so the host finds the session already empty. It is called even when no workshop was
    // signed in.
    if (alCerrarSesion)
        alCerrarSesion();
}

QString Sesion::carpetaBase()
{
    return base().isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) : base();
}

void Sesion::establecerCarpetaBase(const QString &carpeta)
{
    base() = carpeta;
}

QString Sesion::directorioTaller(const QString &tallerId)
{
    return AlmacenTaller::carpetaTaller(carpetaBase(), tallerId);
}

std::unique_ptr<AlmacenTaller> Sesion::contenedor(const TallerCuenta &taller)
{
    return AlmacenTaller::abrir(directorioTaller(taller.id) + QStringLiteral("/Taller.store"));
}

std::optional<QString> Sesion::tallerIdGuardado()
{
    const QVariant v = QSettings().value(QStringLiteral("sesion.taller"));
    if (!v.isValid())
        return std::nullopt;
    const std::optional<TallerCuenta> t = TallerCuenta::desdeJson(v.toByteArray());
    if (!t || t->id.isEmpty())
        return std::nullopt;
    return t->id;
}

AjustesTaller Sesion::ajustesDe(const QString &tallerId)
{
    return AjustesTaller(directorioTaller(tallerId) + QStringLiteral("/Ajustes.json"));
}

AjustesTaller Sesion::ajustes()
{
    const std::optional<QString> id = tallerIdGuardado();
    if (id) {
        // An identifier whose folder or settings fail with an ErrorTaller is treated like a
        // missing one: the settings come from the file in the base folder.
        try {
            return ajustesDe(*id);
        } catch (const ErrorTaller &) {
        }
    }
    return AjustesTaller(carpetaBase() + QStringLiteral("/Ajustes.json"));
}

// With an account that is already signed in, iniciar returns early, but the address, keys and
// callbacks set before it are still renewed.
TallerCuenta configurarTaller(const ConfiguracionHost &host)
{
    escaner() = host.escanerNFC;
    Servidor &servidor = Servidor::shared();
    servidor.setUrlBase(host.urlBase);
    servidor.setCredenciales(Credenciales{host.apiKey, host.apiSecret});
    servidor.setCorreoSesion(host.correo);
    Sesion::shared().alCerrarSesion = host.alCerrarSesion;
    Sesion::shared().archivoSemilla = host.archivoSemilla;
    Sesion::shared().envios = host.envios;
    Notificaciones::establecerSalida(host.avisos);
    const TallerCuenta cuenta{host.tallerId, host.nombre};
    Sesion::shared().iniciar(cuenta, host.correo);
    return cuenta;
}

// Refers to the stored function itself, so a later configuration changes what a kept reference
// calls. It is empty, and must not be called, when the host gave no scanner.
const std::function<void(std::function<bool(std::optional<QString>)>)> &escanerNFC()
{
    return escaner();
}

} // namespace Varteko
