#pragma once

#include "APIClient.h"
#include "Codec.h"

#include <QCoroTask>
#include <optional>

// The partner side of the server: every call but the two sign-ins carries the
// partner's bearer token, which the caller passes in. Holds no state.
class SocioRepository
{
public:
    // Body of "/v1/socio/login-apple"; the sign-in also keeps one while an
    // Apple identity waits to be linked.
    struct CredencialApple
    {
        QString identityToken;
        QString nonce; // the raw nonce, not its digest
        bool operator==(const CredencialApple &) const = default;
        static constexpr auto campos()
        {
            return std::tuple{codec::campo("identityToken", &CredencialApple::identityToken),
                              codec::campo("nonce", &CredencialApple::nonce)};
        }
    };

    struct RespuestaApple
    {
        std::optional<QString> token;
        std::optional<QString> nombre;
        std::optional<QString> email;
        static constexpr auto campos()
        {
            return std::tuple{codec::campo("token", &RespuestaApple::token),
                              codec::campo("nombre", &RespuestaApple::nombre),
                              codec::campo("email", &RespuestaApple::email)};
        }
    };

    struct Entrada
    {
        QString email;
        QString password;
        bool app = true;
        std::optional<QString> appleToken;
        std::optional<QString> appleNonce;
        static constexpr auto campos()
        {
            return std::tuple{codec::campo("email", &Entrada::email), codec::campo("password", &Entrada::password),
                              codec::campo("app", &Entrada::app), codec::campo("appleToken", &Entrada::appleToken),
                              codec::campo("appleNonce", &Entrada::appleNonce)};
        }
    };

    struct Sesion
    {
        QString token;
        QString nombre;
        QString email;
        static constexpr auto campos()
        {
            return std::tuple{codec::campo("token", &Sesion::token), codec::campo("nombre", &Sesion::nombre),
                              codec::campo("email", &Sesion::email)};
        }
    };

    using Ignorada = codec::Ignorada;

    explicit SocioRepository(APIClient &client) : m_client(&client) { }

    // Exchanges an Apple identity; none when the identity is not linked to a partner yet.
    QCoro::Task<std::optional<Sesion>> entrarConApple(QString identityToken, QString nonce);
    // E-mail and password sign-in; links the pending Apple credential when given.
    QCoro::Task<Sesion> entrar(QString email, QString password, std::optional<CredencialApple> apple);

private:
    APIClient *m_client;
};
