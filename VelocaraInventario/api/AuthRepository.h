/*
 * Declares the staff sign-in call and the records it sends and reads. A login posts the e-mail and
 * password as a LoginRequest through APIClient, and the codec field tables returned by campos()
 * tie JSON names to members. The reply is handed to the caller only after both of its credentials
 * pass a check, and nothing is stored here. Callers can hold the abstract class, so another
 * implementation can stand in for the network one.
 */
#pragma once

#include "APIClient.h"
#include "Codec.h"

#include <QCoroTask>

struct LoginRequest
{
    QString email;
    QString password;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("email", &LoginRequest::email),
                          codec::campo("password", &LoginRequest::password)};
    }
};

struct EmpresaLogin
{
    QString id;
    QString nombre;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &EmpresaLogin::id), codec::campo("nombre", &EmpresaLogin::nombre)};
    }
};

struct UsuarioLogin
{
    QString nombre;
    std::optional<QString> tipoCuenta;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("nombre", &UsuarioLogin::nombre),
                          codec::campo("tipoCuenta", &UsuarioLogin::tipoCuenta)};
    }
};

struct LoginResponse
{
    QString apiKey;
    QString apiSecret;
    EmpresaLogin empresa;
    UsuarioLogin usuario;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("apiKey", &LoginResponse::apiKey),
                          codec::campo("apiSecret", &LoginResponse::apiSecret),
                          codec::campo("empresa", &LoginResponse::empresa),
                          codec::campo("usuario", &LoginResponse::usuario)};
    }
};

// Staff sign-in with e-mail and password.
class AuthRepository
{
public:
    virtual ~AuthRepository() = default;
    // Parameters are taken by value because a coroutine keeps them in its frame while suspended; a
    // reference could dangle once the caller's expression ends.
    virtual QCoro::Task<LoginResponse> login(QString email, QString password) = 0;
};

class AuthRepositoryImpl final : public AuthRepository
{
public:
    // Borrowed, not owned: the client must outlive this repository.
    explicit AuthRepositoryImpl(APIClient &client) : m_client(&client) { }
    // A key or secret that could not travel in a header (CR, LF or another
    // control character) makes the reply unusable: it is refused here.
    QCoro::Task<LoginResponse> login(QString email, QString password) override
    {
        const QString ruta = QStringLiteral("/v1/auth/login");
        const LoginRequest cuerpo{email, password};
        LoginResponse respuesta = co_await m_client->postPublic<LoginResponse>(ruta, cuerpo);
        // One bad value out of the two is enough to fail the whole login, with the same error as a
        // reply that cannot be decoded.
        if (!credencialValida(respuesta.apiKey) || !credencialValida(respuesta.apiSecret))
            throw APIError::decodingError();
        co_return respuesta;
    }

private:
    APIClient *m_client;
};
