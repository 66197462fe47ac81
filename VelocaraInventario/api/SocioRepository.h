#pragma once

#include "APIClient.h"
#include "Codec.h"
#include "Decimal.h"
#include "PanelSocio.h"

#include <QCoroTask>
#include <QDateTime>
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
            return codec::Campos{codec::campo("identityToken", &CredencialApple::identityToken),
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
            return codec::Campos{codec::campo("token", &RespuestaApple::token),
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
            return codec::Campos{codec::campo("email", &Entrada::email), codec::campo("password", &Entrada::password),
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
            return codec::Campos{codec::campo("token", &Sesion::token), codec::campo("nombre", &Sesion::nombre),
                              codec::campo("email", &Sesion::email)};
        }
    };

    // A payment the partner notes as received.
    struct Pago
    {
        codec::Monto monto;
        QString fecha; // UTC, whole seconds: "2025-03-14T16:30:00Z"
        std::optional<QString> nota;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("monto", &Pago::monto), codec::campo("fecha", &Pago::fecha),
                              codec::campo("nota", &Pago::nota)};
        }
    };

    // A unit's account data; an empty value is sent as null.
    struct Cuenta
    {
        codec::Nulable<codec::Monto> costoReal;
        codec::Nulable<codec::Monto> comision;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("costoReal", &Cuenta::costoReal),
                              codec::campo("comision", &Cuenta::comision)};
        }
    };

    // A new published price; a null offer removes the offer.
    struct Precio
    {
        codec::Monto precioLista;
        codec::Nulable<codec::Monto> precioOferta;
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("precioLista", &Precio::precioLista),
                              codec::campo("precioOferta", &Precio::precioOferta)};
        }
    };

    // The device that receives the partner's push notices.
    struct Dispositivo
    {
        QString token; // the push token as hexadecimal text
        QString entorno = QStringLiteral("production");
        static constexpr auto campos()
        {
            return codec::Campos{codec::campo("token", &Dispositivo::token),
                              codec::campo("entorno", &Dispositivo::entorno)};
        }
    };

    using Ignorada = codec::Ignorada;

    explicit SocioRepository(APIClient &client) : m_client(&client) { }

    // Exchanges an Apple identity; none when the identity is not linked to a partner yet.
    QCoro::Task<std::optional<Sesion>> entrarConApple(QString identityToken, QString nonce);
    // E-mail and password sign-in; links the pending Apple credential when given.
    QCoro::Task<Sesion> entrar(QString email, QString password, std::optional<CredencialApple> apple);

    // Bearer calls: `token` is the partner's session token. A 401 reply is
    // noAutorizado (the sign-in ended); writes need a JSON reply with 200 or 201.

    // The panel from `desde` ("yyyy-MM-dd", first day of the period) or of all time.
    QCoro::Task<PanelSocio> obtenerPanel(QString token, std::optional<QString> desde);
    QCoro::Task<AvisosSocio> obtenerAvisos(QString token);
    QCoro::Task<void> marcarAvisosLeidos(QString token);
    // An empty note is left out.
    QCoro::Task<void> registrarPago(QString token, Decimal monto, QDateTime fecha, QString nota);
    QCoro::Task<void> eliminarPago(QString token, QString pagoId);
    QCoro::Task<void> guardarCuenta(QString token, QString unidadId, std::optional<Decimal> costoReal,
                                    std::optional<Decimal> comision);
    // No offer price removes the offer.
    QCoro::Task<void> guardarPrecio(QString token, QString unidadId, Decimal precioLista,
                                    std::optional<Decimal> precioOferta);
    QCoro::Task<void> registrarDispositivo(QString token, QString pushToken);
    QCoro::Task<void> eliminarDispositivo(QString token, QString pushToken);

private:
    APIClient *m_client;
};
