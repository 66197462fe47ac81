#include "SocioRepository.h"

QCoro::Task<std::optional<SocioRepository::Sesion>> SocioRepository::entrarConApple(QString identityToken,
                                                                                      QString nonce)
{
    const auto r = co_await m_client->postPublic<RespuestaApple>(QStringLiteral("/v1/socio/login-apple"),
                                                                 CredencialApple{identityToken, nonce});
    if (!r.token || !r.nombre || !r.email)
        co_return std::nullopt;
    co_return Sesion{*r.token, *r.nombre, *r.email};
}

QCoro::Task<SocioRepository::Sesion> SocioRepository::entrar(QString email, QString password,
                                                             std::optional<CredencialApple> apple)
{
    Entrada entrada;
    entrada.email = email;
    entrada.password = password;
    if (apple) {
        entrada.appleToken = apple->identityToken;
        entrada.appleNonce = apple->nonce;
    }
    co_return co_await m_client->postPublic<Sesion>(QStringLiteral("/v1/socio/login"), entrada);
}
