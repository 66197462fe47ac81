/*
 * Turns appointment and consignment operations into HTTP requests on the shared APIClient and
 * returns the decoded replies. Reads build a path, with a query where there is a filter; bookings
 * are posted; changes to an existing appointment are PATCH requests whose last path segment names
 * the action. Those changes answer with a Cita, which callers can use in place of the one they
 * held. No state is kept between calls, and errors from the client pass through to the awaiting
 * caller.
 */
#include "CitasRepository.h"

#include "APIClient.h"

#include <QUrl>

// Request bodies are built into locals before they are awaited on: g++ 12
// destroys braced temporaries inside a co_await expression twice.

namespace {
// Only the id goes through segmento. The action is appended untouched, so it must be a literal
// already fit for a path: id "c7" with "cancelar" gives "/v1/citas/c7/cancelar".
QString rutaCita(const QString &id, QLatin1StringView accion)
{
    return QStringLiteral("/v1/citas/") + segmento(id) + QLatin1Char('/') + accion;
}
} // namespace

QCoro::Task<DisponibilidadCitas> CitasRepositoryImpl::obtenerDisponibilidad(std::optional<QString> vehiculoId,
                                                                           QString fecha)
{
    // The date is always sent and opens the query, which is why the optional vehicle can follow
    // with "&". The text goes out as given, without a check of its format here.
    QString ruta = QStringLiteral("/v1/citas/disponibilidad?fecha=") + valorQuery(fecha);
    if (vehiculoId)
        ruta += QStringLiteral("&vehiculoId=") + valorQuery(*vehiculoId);
    co_return co_await m_client->request<DisponibilidadCitas>(ruta);
}

QCoro::Task<QList<Cita>> CitasRepositoryImpl::obtenerCitas(std::optional<QString> vehiculoId)
{
    // Here the vehicle is the sole parameter, so it starts the query with "?". Without one the
    // path stays bare and no vehicle filter is sent; a present but empty id still adds the
    // parameter.
    QString ruta = QStringLiteral("/v1/citas");
    if (vehiculoId)
        ruta += QStringLiteral("?vehiculoId=") + valorQuery(*vehiculoId);
    co_return co_await m_client->request<QList<Cita>>(ruta);
}

QCoro::Task<Cita> CitasRepositoryImpl::agendarCita(QString vehiculoId, TipoCita tipo, QDateTime inicio,
                                                   std::optional<QString> notas)
{
    // Aggregate initialisation follows the member order of AgendarCitaRequest. The two QString
    // members, vehicle and start, would swap without a compiler error if that order changed.
    const AgendarCitaRequest cuerpo{vehiculoId, tipo, formatoInicioISO(inicio), notas};
    co_return co_await m_client->request<Cita>(QStringLiteral("/v1/citas"), "POST", cuerpo);
}

QCoro::Task<Cita> CitasRepositoryImpl::cancelarCita(QString id)
{
    // Sent without a body: the id and the action in the path carry the whole request.
    co_return co_await m_client->request<Cita>(rutaCita(id, QLatin1StringView("cancelar")), "PATCH");
}

QCoro::Task<Cita> CitasRepositoryImpl::completarCita(QString id)
{
    co_return co_await m_client->request<Cita>(rutaCita(id, QLatin1StringView("completar")), "PATCH");
}

QCoro::Task<QStringList> CitasRepositoryImpl::obtenerAsesoresConsigna()
{
    co_return co_await m_client->request<QStringList>(QStringLiteral("/v1/citas/consignacion/asesores"));
}

QCoro::Task<DocumentosConsigna> CitasRepositoryImpl::obtenerDocumentosConsigna()
{
    co_return co_await m_client->request<DocumentosConsigna>(QStringLiteral("/v1/citas/consignacion/documentos"));
}

QCoro::Task<DocumentosConsigna> CitasRepositoryImpl::guardarDocumentosConsigna(QStringList documentos)
{
    // Carries the complete list in its display order, with PUT on the same path that
    // obtenerDocumentosConsigna reads. The reply has the same shape as that read.
    const GuardarDocumentosRequest cuerpo{documentos};
    co_return co_await m_client->request<DocumentosConsigna>(QStringLiteral("/v1/citas/consignacion/documentos"),
                                                             "PUT", cuerpo);
}

QCoro::Task<QList<Cita>> CitasRepositoryImpl::obtenerConsignaciones()
{
    co_return co_await m_client->request<QList<Cita>>(QStringLiteral("/v1/citas/consignacion"));
}

QCoro::Task<QList<Cita>> CitasRepositoryImpl::obtenerConsignacionesRecibidas()
{
    co_return co_await m_client->request<QList<Cita>>(QStringLiteral("/v1/citas/consignacion/recibidas"));
}

QCoro::Task<Cita> CitasRepositoryImpl::agendarConsignacion(AgendarConsignacionRequest solicitud)
{
    // The request is a by-value parameter, so it already lives in the coroutine frame and needs no
    // extra local. Its inicio is plain text sent as it stands: the caller must have written it
    // with formatoInicioISO, unlike agendarCita, which converts the instant itself.
    co_return co_await m_client->request<Cita>(QStringLiteral("/v1/citas/consignacion"), "POST", solicitud);
}

QCoro::Task<Cita> CitasRepositoryImpl::reagendarConsignacion(QString id, QDateTime inicio)
{
    // Only the new start travels, converted to UTC text; no other appointment data is sent.
    const ReagendarConsignacionRequest cuerpo{formatoInicioISO(inicio)};
    co_return co_await m_client->request<Cita>(rutaCita(id, QLatin1StringView("reagendar")), "PATCH", cuerpo);
}

QCoro::Task<Cita> CitasRepositoryImpl::marcarConsignacionPublicada(QString id, QString vehiculoId)
{
    // Two ids with different roles: the appointment's goes in the path, the published vehicle's in
    // the body. Both are QString, so swapped arguments would still compile.
    const ConsignacionPublicadaRequest cuerpo{vehiculoId};
    co_return co_await m_client->request<Cita>(rutaCita(id, QLatin1StringView("consignacion-publicada")), "PATCH",
                                               cuerpo);
}
