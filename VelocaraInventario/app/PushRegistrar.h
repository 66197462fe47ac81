#pragma once

#include "APIClient.h"
#include "Codec.h"
#include "Perfil.h"
#include "ProfilesRepository.h"

#include <QCoroTask>
#include <QObject>
#include <QPair>
#include <QUuid>

#include <optional>

class Aplicacion;
class ProfilesViewModel;

// Tells the server which account receives this device's push notices. The
// device token is kept under "pushTokenHex" in the user's settings (lower-case
// hexadecimal) and survives sign-outs. A partner registers with its bearer
// token, every other account with its key pair. Every request is sent once,
// its outcome dropped: nothing is retried and nothing is shown.
class PushRegistrar : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kClaveToken = "pushTokenHex";

    // Body of the dealership and workshop registration.
    struct Cuerpo
    {
        QString token;
        QString entorno = QStringLiteral("production");
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("token", &Cuerpo::token), codec::campo("entorno", &Cuerpo::entorno)};
        }
    };
    // Its reply; read and dropped.
    struct Respuesta
    {
        bool ok = false;
        static constexpr auto campos() { return codec::Campos{codec::campo("ok", &Respuesta::ok)}; }
    };

    // `cliente` and `perfiles` must outlive the registrar. `archivoAjustes` is
    // the INI file of the user's settings.
    PushRegistrar(APIClient &cliente, ProfilesRepository &perfiles, QString archivoAjustes = archivoAjustesUsuario(),
                  QObject *parent = nullptr);

    // The user's settings file in the XDG config folder.
    static QString archivoAjustesUsuario();
    // Two lower-case hexadecimal digits per byte, in order, no separators.
    static QString textoHex(const QByteArray &token);

    // The stored token; none when there is none (or it is empty).
    std::optional<QString> tokenGuardado() const;
    // Stores the token's text, replacing the previous one, then registers it
    // for the active account without waiting.
    void guardarToken(const QByteArray &token);
    // Registers the stored token for the active account. Sends nothing
    // without a token or an active account, nor when this account and token
    // were already sent in this run without failing. Never fails.
    QCoro::Task<void> registrar();
    // Before a partner's account leaves this device: sends the removal of its
    // device registration with that partner's token, without waiting. Other
    // accounts, or no stored token: nothing. True when a removal was sent off.
    bool darDeBaja(const Perfil &perfil);
    // Registers again on every change of `perfiles`' active account (not on a
    // reload that leaves it as it was). `perfiles` must outlive the registrar.
    void seguirCuentas(ProfilesViewModel &perfiles);

signals:
    // After each registration, whatever its outcome (also when nothing was sent).
    void registroTerminado();
    // After each removal sent off by `darDeBaja`, whatever its outcome.
    void bajaTerminada();

private:
    QCoro::Task<void> eliminar(QString bearer, QString token);

    APIClient &m_cliente;
    ProfilesRepository &m_perfiles;
    QString m_archivo;
    std::optional<QUuid> m_cuentaSeguida;
    // The account and token of the last registration sent that did not fail.
    std::optional<QPair<QUuid, QString>> m_enviado;
};

// The application's wiring: registration on every change of the active
// account, and the partner's device removal before an account is signed out.
void conectarRegistroPush(Aplicacion &aplicacion, PushRegistrar &registrar);
