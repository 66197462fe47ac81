#pragma once

#include "Codec.h"
#include "ErrorDescrito.h"
#include "Registro.h"

#include <QByteArray>
#include <QString>

#include <typeinfo>

// Every failure of a request to the dealership server.
class APIError : public ErrorDescrito
{
public:
    enum class Tipo {
        BadRequest,
        ServerError,
        NetworkError,
        InvalidURL,
        Offline,
        SinPerfilActivo,
        NoAutorizado,
        DecodingError,
        Unknown,
        // Refused before sending: credentials would travel unencrypted.
        ConexionInsegura,
    };

    static APIError badRequest(QString mensaje) { return APIError(Tipo::BadRequest, std::move(mensaje)); }
    static APIError serverError(int status) { return APIError(Tipo::ServerError, {}, status); }
    static APIError networkError(QString descripcion) { return APIError(Tipo::NetworkError, std::move(descripcion)); }
    static APIError invalidURL() { return APIError(Tipo::InvalidURL); }
    static APIError offline() { return APIError(Tipo::Offline); }
    static APIError sinPerfilActivo() { return APIError(Tipo::SinPerfilActivo); }
    static APIError noAutorizado() { return APIError(Tipo::NoAutorizado); }
    static APIError decodingError() { return APIError(Tipo::DecodingError); }
    static APIError unknown() { return APIError(Tipo::Unknown); }
    static APIError conexionInsegura() { return APIError(Tipo::ConexionInsegura); }

    Tipo tipo() const { return m_tipo; }
    // The server's text (badRequest) or the transport's description (networkError).
    const QString &mensaje() const { return m_mensaje; }
    int status() const { return m_status; }

    QString descripcion() const override;
    const char *what() const noexcept override;

    // A change sent whose reply did not come within the client's time
    // limit: the server may have made it. The description of such a
    // failure, and the words a send's outcome is told with then.
    static QString textoSinRespuesta()
    {
        return QStringLiteral("El servidor no respondió a tiempo: no se sabe si llegó.");
    }

private:
    APIError(Tipo tipo, QString mensaje = {}, int status = 0)
        : m_tipo(tipo), m_mensaje(std::move(mensaje)), m_status(status)
    {
    }

    Tipo m_tipo;
    QString m_mensaje;
    int m_status;
    mutable QByteArray m_what;
};

// The server's error body.
struct ErrorResponse
{
    std::optional<QString> message;
    std::optional<QString> error;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("message", &ErrorResponse::message),
                          codec::campo("error", &ErrorResponse::error)};
    }
};

// What came back from a sent request.
struct RespuestaHttp
{
    bool esHttp = true;
    int status = 0;
    QByteArray cuerpo;
};

// Judges a reply that must carry a record: 200/201 decode, 401/403 and other
// 4xx become badRequest with the server's text, 5xx serverError, anything else
// unknown. Throws APIError.
void verificarEstado(const RespuestaHttp &r);

// Status-only check of DELETE and PATCH: any 2xx passes, everything else is
// badRequest with the server's text or the fallback.
void checkResponse(const RespuestaHttp &r);

// `largoTextos` as in codec::decodificar.
template <class T>
T decodeResponse(const RespuestaHttp &r, qsizetype largoTextos = -1)
{
    verificarEstado(r);
    try {
        return codec::decodificar<T>(r.cuerpo, largoTextos);
    } catch (const codec::Error &e) {
        registro::fallaDecodificacion(typeid(T).name(), e.detalle());
        throw APIError::decodingError();
    }
}
