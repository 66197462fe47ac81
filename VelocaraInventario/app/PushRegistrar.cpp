#include "PushRegistrar.h"

#include "Aplicacion.h"
#include "ProfilesViewModel.h"
#include "SocioRepository.h"

#include <QPointer>
#include <QSettings>
#include <QStandardPaths>

PushRegistrar::PushRegistrar(APIClient &cliente, ProfilesRepository &perfiles, QString archivoAjustes,
                             QObject *parent)
    : QObject(parent), m_cliente(cliente), m_perfiles(perfiles), m_archivo(std::move(archivoAjustes))
{
}

QString PushRegistrar::archivoAjustesUsuario()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Velocara/VelocaraInventario.ini");
}

QString PushRegistrar::textoHex(const QByteArray &token)
{
    return QString::fromLatin1(token.toHex());
}

std::optional<QString> PushRegistrar::tokenGuardado() const
{
    const QSettings ajustes(m_archivo, QSettings::IniFormat);
    const QString token = ajustes.value(QLatin1String(kClaveToken)).toString();
    if (token.isEmpty())
        return std::nullopt;
    return token;
}

void PushRegistrar::guardarToken(const QByteArray &token)
{
    {
        QSettings ajustes(m_archivo, QSettings::IniFormat);
        ajustes.setValue(QLatin1String(kClaveToken), textoHex(token));
        ajustes.sync();
    }
    registrar(); // runs on by itself; its outcome is dropped
}

QCoro::Task<void> PushRegistrar::registrar()
{
    QPointer<PushRegistrar> yo(this);
    const std::optional<QString> token = tokenGuardado();
    const std::optional<Perfil> perfil = token ? m_perfiles.activeProfile() : std::nullopt;
    if (token && perfil) {
        // The same account and token already sent (or on their way) in this
        // run are not sent again: start-up asks both when the accounts are
        // read and when the first screen shows.
        const QPair<QUuid, QString> clave{perfil->id, *token};
        if (m_enviado == clave) {
            emit registroTerminado();
            co_return;
        }
        m_enviado = clave;
        try {
            if (perfil->tipoCuenta == QStringLiteral("SOCIO")) {
                SocioRepository socio(m_cliente);
                co_await socio.registrarDispositivo(perfil->apiSecret, *token);
            } else {
                Cuerpo cuerpo;
                cuerpo.token = *token;
                co_await m_cliente.request<std::optional<Respuesta>>(QStringLiteral("/v1/push/dispositivos"), "POST",
                                                                      cuerpo);
            }
        } catch (...) {
            // Offline, no account, refused or unreadable: the next start, change
            // of account or token, or the next call, tries again.
            if (yo && yo->m_enviado == clave)
                yo->m_enviado.reset();
        }
    }
    if (yo)
        emit yo->registroTerminado();
}

bool PushRegistrar::darDeBaja(const Perfil &perfil)
{
    if (perfil.tipoCuenta != QStringLiteral("SOCIO"))
        return false;
    const std::optional<QString> token = tokenGuardado();
    if (!token)
        return false;
    // Copies: the account may leave the store right after this call.
    eliminar(perfil.apiSecret, *token);
    return true;
}

QCoro::Task<void> PushRegistrar::eliminar(QString bearer, QString token)
{
    QPointer<PushRegistrar> yo(this);
    try {
        SocioRepository socio(m_cliente);
        co_await socio.eliminarDispositivo(bearer, token);
    } catch (...) {
        // Dropped: the server keeps a registration it will never deliver to.
    }
    if (yo)
        emit yo->bajaTerminada();
}

void PushRegistrar::seguirCuentas(ProfilesViewModel &perfiles)
{
    m_cuentaSeguida = perfiles.perfilActivoId();
    connect(&perfiles, &ProfilesViewModel::perfilActivoIdChanged, this, [this, &perfiles] {
        const std::optional<QUuid> activa = perfiles.perfilActivoId();
        if (activa == m_cuentaSeguida)
            return;
        m_cuentaSeguida = activa;
        registrar();
    });
}

void conectarRegistroPush(Aplicacion &aplicacion, PushRegistrar &registrar)
{
    aplicacion.alCerrarSesion = [&registrar](const Perfil &perfil) { registrar.darDeBaja(perfil); };
    registrar.seguirCuentas(*aplicacion.perfiles());
}
