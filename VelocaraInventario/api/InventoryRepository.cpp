/*
 * Builds the paths and queries of the inventory and hands them to the client, which returns the
 * requested types. Calls that know the vehicle's id start from rutaVehiculo and add a suffix, so
 * the id is escaped in one place. The listing starts from a fixed page query and appends only the
 * filters that are set. No state is kept between calls apart from the client pointer.
 */
#include "InventoryRepository.h"

namespace {
// Body and reply of the tag-programmed record.
struct MarcarNfcRequest
{
    bool programada = false;
    static constexpr auto campos() { return codec::Campos{codec::campo("programada", &MarcarNfcRequest::programada)}; }
};

struct MarcarNfcRespuesta
{
    std::optional<QDateTime> programadoEn;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("programadoEn", &MarcarNfcRespuesta::programadoEn)};
    }
};

// Spaces, tabs and the other Unicode space separators; line breaks are not.
bool esEspacio(QChar c)
{
    // The tab needs its own test because Unicode classes it as a control character, not as a space
    // separator.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

// True for an empty text as well. A text holding just a line break counts as not empty, so it
// would be sent as a search.
bool vacioSinEspacios(const QString &texto)
{
    for (const QChar c : texto)
        if (!esEspacio(c))
            return false;
    return true;
}

} // namespace

QString rutaVehiculo(const QString &vehiculoId)
{
    return QStringLiteral("/v1/inventory/") + segmento(vehiculoId);
}

// Follows the rows of the table, so reordering them also reorders the menu.
QList<OrdenInventario> todasLasOrdenes()
{
    QList<OrdenInventario> lista;
    for (const auto &fila : kTablaOrdenInventario.filas)
        lista.append(fila.valor);
    return lista;
}

QString codigoOrden(OrdenInventario orden)
{
    return kTablaOrdenInventario.codigo(orden);
}

std::optional<OrdenInventario> ordenDesdeCodigo(QStringView codigo)
{
    return kTablaOrdenInventario.buscar(codigo);
}

QCoro::Task<Paginado<VehiculoListado>> InventoryRepositoryImpl::listarInventario(std::optional<QString> busqueda,
                                                                                 int pagina,
                                                                                 std::optional<bool> soloSinFotos,
                                                                                 FiltrosInventario filtros,
                                                                                 qsizetype largoTextos)
{
    // Page, size and sort are present in every listing, even with the default filter: page 1 gives
    // "/v1/inventory?page=1&pageSize=25&sort=added_desc". The later pieces can therefore all begin
    // with "&".
    QString ruta = QStringLiteral("/v1/inventory?page=") + QString::number(pagina)
        + QStringLiteral("&pageSize=25&sort=") + valorQuery(codigoOrden(filtros.orden));
    if (filtros.ubicacion)
        ruta += QStringLiteral("&ubicacion=") + valorQuery(codigoUbicacion(*filtros.ubicacion));
    // Only presence is tested here and for asesor: an empty but set text still goes out as
    // "&piso=", unlike a blank search, which is dropped.
    if (filtros.piso)
        ruta += QStringLiteral("&piso=") + valorQuery(*filtros.piso);
    if (filtros.asesor)
        ruta += QStringLiteral("&asesor=") + valorQuery(*filtros.asesor);
    // Only the trimmed text decides; the text goes out as typed.
    if (busqueda && !vacioSinEspacios(*busqueda))
        ruta += QStringLiteral("&search=") + valorQuery(*busqueda);
    // Three states: unset adds nothing and lists both kinds. The parameter asks the opposite
    // question, so true for "without photos" becomes hasPhotos=false.
    if (soloSinFotos)
        ruta += *soloSinFotos ? QStringLiteral("&hasPhotos=false") : QStringLiteral("&hasPhotos=true");
    // The text limit is passed to the client beside the path and is not one of the query values
    // built here.
    co_return co_await m_client->requestAcotada<Paginado<VehiculoListado>>(ruta, largoTextos);
}

QCoro::Task<ConsignaVehiculo> InventoryRepositoryImpl::obtenerConsigna(QString vehiculoId)
{
    co_return co_await m_client->request<ConsignaVehiculo>(rutaVehiculo(vehiculoId) + QStringLiteral("/consigna"));
}

QCoro::Task<ConsignaVehiculo> InventoryRepositoryImpl::actualizarDuenoConsigna(QString vehiculoId,
                                                                               ActualizarDuenoConsignaRequest datos)
{
    // Same path as obtenerConsigna; only the method and the body tell the change from the read.
    co_return co_await m_client->request<ConsignaVehiculo>(rutaVehiculo(vehiculoId) + QStringLiteral("/consigna"),
                                                           "PATCH", datos);
}

QCoro::Task<VehiculoListado> InventoryRepositoryImpl::obtenerVehiculo(QString vehiculoId)
{
    co_return co_await m_client->request<VehiculoListado>(rutaVehiculo(vehiculoId));
}

QCoro::Task<QList<MovimientoLlaves>> InventoryRepositoryImpl::obtenerLlaves(QString vehiculoId)
{
    co_return co_await m_client->request<QList<MovimientoLlaves>>(rutaVehiculo(vehiculoId) + QStringLiteral("/llaves"));
}

QCoro::Task<VehiculoListado> InventoryRepositoryImpl::buscarPorQR(QString token)
{
    // The token is a path segment of its own, so it needs escaping like an id: a raw "/" in it
    // would address another route.
    co_return co_await m_client->request<VehiculoListado>(QStringLiteral("/v1/inventory/por-qr/") + segmento(token));
}

// Serves both directions: the flag travels in the body, so false is also a POST to the same path.
QCoro::Task<void> InventoryRepositoryImpl::marcarNFC(QString vehiculoId, bool programada)
{
    // The reply must still be the record, although its time is not used.
    const MarcarNfcRequest cuerpo{programada};
    co_await m_client->request<MarcarNfcRespuesta>(rutaVehiculo(vehiculoId) + QStringLiteral("/nfc"), "POST", cuerpo);
}
