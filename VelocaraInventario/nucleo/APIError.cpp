/*
 * Turns the outcome of a server request into an APIError and gives that error its user-facing
 * Spanish text. A RespuestaHttp goes through verificarEstado when its body must hold a record, or
 * through checkResponse when only the status counts. Both draw on the JSON error body for the
 * server's own words and fall back to a text built from the status.
 */
#include "APIError.h"

QString APIError::descripcion() const
{
    switch (m_tipo) {
    case Tipo::BadRequest: return m_mensaje;
    case Tipo::ServerError: return QStringLiteral("Error del servidor (%1).").arg(m_status);
    case Tipo::NetworkError: return m_mensaje;
    case Tipo::InvalidURL: return QStringLiteral("URL inválida.");
    case Tipo::Offline: return QStringLiteral("Sin conexión a internet.");
    case Tipo::SinPerfilActivo: return QStringLiteral("No hay ningún perfil de cliente activo. Elegí uno primero.");
    case Tipo::NoAutorizado: return QStringLiteral("Las credenciales de este perfil ya no son válidas.");
    case Tipo::DecodingError: return QStringLiteral("No se pudo interpretar la respuesta del servidor.");
    case Tipo::Unknown: return QStringLiteral("Ocurrió un error inesperado.");
    case Tipo::ConexionInsegura:
        return QStringLiteral("La dirección del servidor no usa una conexión segura (https); no se envió nada.");
    }
    return QStringLiteral("Ocurrió un error inesperado.");
}

const char *APIError::what() const noexcept
{
    m_what = descripcion().toUtf8();
    // The pointer refers to m_what, so it lasts until the next what() call on this object or its
    // destruction.
    return m_what.constData();
}

namespace {
std::optional<ErrorResponse> leerErrorResponse(const QByteArray &cuerpo)
{
    try {
        return codec::decodificar<ErrorResponse>(cuerpo);
    } catch (const codec::Error &) {
        // A body that is not JSON, such as an HTML page, or whose fields have the wrong type
        // counts as having no server text.
        return std::nullopt;
    }
}

QString textoDelServidor(const QByteArray &cuerpo, int status)
{
    if (auto e = leerErrorResponse(cuerpo)) {
        if (e->message)
            return *e->message;
        if (e->error)
            return *e->error;
    }
    return QStringLiteral("Error en la petición (%1).").arg(status);
}
} // namespace

void verificarEstado(const RespuestaHttp &r)
{
    if (!r.esHttp)
        throw APIError::unknown();
    const int s = r.status;
    // A 204 does not pass here: it ends as unknown, since there is no record to decode.
    if (s == 200 || s == 201)
        return;
    if (s == 401 || s == 403) {
        if (auto e = leerErrorResponse(r.cuerpo)) {
            if (e->message)
                throw APIError::badRequest(*e->message);
            if (e->error)
                throw APIError::badRequest(*e->error);
        }
        // Reached only when the body held neither message nor error.
        throw APIError::noAutorizado();
    }
    if (s >= 400 && s <= 499)
        throw APIError::badRequest(textoDelServidor(r.cuerpo, s));
    if (s >= 500 && s <= 599)
        throw APIError::serverError(s);
    throw APIError::unknown();
}

void checkResponse(const RespuestaHttp &r)
{
    if (!r.esHttp)
        throw APIError::unknown();
    if (r.status >= 200 && r.status <= 299)
        return;
    // Server failures also land here: a 500 without readable text gives "Error en la petición
    // (500).", not serverError.
    throw APIError::badRequest(textoDelServidor(r.cuerpo, r.status));
}
