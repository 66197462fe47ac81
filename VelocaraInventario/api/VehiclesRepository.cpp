/*
 * Turns each vehicle operation into one HTTP call through the APIClient pointer, which is the only
 * state the repository holds. Most methods build a path, add a small body record where one is
 * needed, and let request() send it and decode the reply. Photo upload instead prepares its own
 * network request, writes a multipart body, sends it and decodes the answer as a separate step.
 * The client is not owned here and must outlive the tasks still running.
 */
#include "VehiclesRepository.h"

#include "InventoryRepository.h"

#include <QUuid>

#include <algorithm>

// Request bodies are built as named values before they are awaited on: g++ 12
// destroys a braced temporary inside a co_await expression twice.

namespace {
// Replies whose content is not used; they must still decode.
struct RespuestaId
{
    QString id;
    static constexpr auto campos() { return codec::Campos{codec::campo("id", &RespuestaId::id)}; }
};

struct RespuestaEncoladas
{
    int encoladas = 0;
    static constexpr auto campos() { return codec::Campos{codec::campo("encoladas", &RespuestaEncoladas::encoladas)}; }
};

struct CuerpoFondo
{
    std::optional<QString> tipo; // "EXTERIOR", "CABINA"; without it the body is {}
    static constexpr auto campos() { return codec::Campos{codec::campo("tipo", &CuerpoFondo::tipo)}; }
};

// The angle goes out exactly as the caller gave it.
struct CuerpoGirar
{
    int grados = 0;
    static constexpr auto campos() { return codec::Campos{codec::campo("grados", &CuerpoGirar::grados)}; }
};

// The position of each id in the list is the order being asked for.
struct CuerpoOrden
{
    QList<QString> fotoIds;
    static constexpr auto campos() { return codec::Campos{codec::campo("fotoIds", &CuerpoOrden::fotoIds)}; }
};

// estado is preset, so marcarVendido fills in just the seller and the price. With neither given,
// the body is {"status":{"estado":"VENDIDO"}}.
struct StatusVendido
{
    QString estado = QStringLiteral("VENDIDO");
    std::optional<QString> vendidoPor;
    std::optional<codec::Monto> precioVentaFinal;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("estado", &StatusVendido::estado),
                          codec::campo("vendidoPor", &StatusVendido::vendidoPor),
                          codec::campo("precioVentaFinal", &StatusVendido::precioVentaFinal)};
    }
};

// Wraps the sale under a "status" key, which sets it apart from the other PATCH on the same
// vehicle path.
struct CuerpoVendido
{
    StatusVendido status;
    static constexpr auto campos() { return codec::Campos{codec::campo("status", &CuerpoVendido::status)}; }
};

// Base path for the single-photo operations; callers append "/fondo", "/girar" or "/principal", or
// use it bare to delete the photo.
QString rutaFoto(const QString &vehiculoId, const QString &fotoId)
{
    return rutaVehiculo(vehiculoId) + QStringLiteral("/fotos/") + segmento(fotoId);
}
} // namespace

QCoro::Task<VehiculoCreado> VehiclesRepositoryImpl::crearVehiculo(CrearVehiculoRequest datos)
{
    co_return co_await m_client->request<VehiculoCreado>(QStringLiteral("/api/vehicles"), "POST", datos);
}

QCoro::Task<VinDecodificado> VehiclesRepositoryImpl::decodificarVIN(QString vin)
{
    co_return co_await m_client->request<VinDecodificado>(QStringLiteral("/v1/vin/decodificar/") + segmento(vin));
}

// The server's search only narrows the candidates; the comparison below decides. A match beyond
// the fifth hit is not seen.
QCoro::Task<std::optional<VehiculoResumen>> VehiclesRepositoryImpl::buscarPorVIN(QString vin)
{
    // Percent-encoding keeps a character such as "&" in the typed text from starting another query
    // item. Its output is ASCII, so fromLatin1 loses nothing.
    const QString ruta = QStringLiteral("/v1/inventory?search=") + QString::fromLatin1(QUrl::toPercentEncoding(vin))
        + QStringLiteral("&pageSize=5");
    const auto pagina = co_await m_client->request<Paginado<VehiculoResumen>>(ruta);
    // A hit without a VIN is compared as empty text, so it does not match a non-empty vin.
    for (const VehiculoResumen &v : pagina.data)
        if (v.vin.value_or(QString()).compare(vin, Qt::CaseInsensitive) == 0)
            co_return v;
    co_return std::nullopt;
}

// Writes one part per photo, then the optional plans part, then the closing delimiter. The
// boundary must not occur inside the photo bytes, and planos is expected to run parallel to fotos.
QByteArray VehiclesRepositoryImpl::cuerpoMultipart(const QByteArray &boundary, const QList<QByteArray> &fotos,
                                                   const QList<std::optional<QString>> &planos)
{
    static const QByteArray kFin = "\r\n";
    // An estimate for reserve() that spares repeated copying of large photos. If it falls short,
    // the array simply grows.
    qsizetype total = 64;
    for (const QByteArray &f : fotos)
        total += f.size() + boundary.size() + 128;
    QByteArray cuerpo;
    cuerpo.reserve(total);
    for (qsizetype n = 0; n < fotos.size(); ++n) {
        cuerpo += "--" + boundary + kFin;
        // All photos share the field name "fotos" and differ by file name, counted from zero:
        // foto0.jpg, foto1.jpg.
        cuerpo += "Content-Disposition: form-data; name=\"fotos\"; filename=\"foto" + QByteArray::number(n)
            + ".jpg\"" + kFin;
        cuerpo += "Content-Type: image/jpeg" + kFin;
        // The empty line ends the part's headers; without it the image bytes would be read as
        // header text.
        cuerpo += kFin;
        cuerpo += fotos[n];
        // This line break belongs to the delimiter that follows, not to the image.
        cuerpo += kFin;
    }
    // An empty list, or one with no plan set, leaves the part out altogether.
    const bool hayPlano = std::any_of(planos.cbegin(), planos.cend(), [](const auto &p) { return p.has_value(); });
    if (hayPlano) {
        // Absent plans become empty entries so that the others keep their position: none, "A",
        // none is sent as ",A,".
        QStringList entradas;
        for (const auto &p : planos)
            entradas.append(p.value_or(QString()));
        cuerpo += "--" + boundary + kFin;
        cuerpo += "Content-Disposition: form-data; name=\"planos\"" + kFin;
        cuerpo += kFin;
        cuerpo += entradas.join(QLatin1Char(',')).toUtf8();
        cuerpo += kFin;
    }
    // The trailing "--" marks the end of the whole body. It is written even when there are no
    // photos.
    cuerpo += "--" + boundary + "--" + kFin;
    return cuerpo;
}

QCoro::Task<void> VehiclesRepositoryImpl::subirFotos(QString vehiculoId, QList<QByteArray> fotos,
                                                     QList<std::optional<QString>> planos)
{
    // The body is raw multipart bytes rather than a codec record, so the request is prepared and
    // sent by hand.
    QNetworkRequest peticion =
        m_client->prepararConClave(rutaVehiculo(vehiculoId) + QStringLiteral("/fotos"), "POST", false);
    // A fresh boundary for every upload.
    const QByteArray boundary = "VelocaraInventario-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper().toLatin1();
    // Must name the same boundary that cuerpoMultipart receives, or the parts cannot be told
    // apart.
    peticion.setRawHeader("Content-Type", "multipart/form-data; boundary=" + boundary);
    QByteArray cuerpo = cuerpoMultipart(boundary, fotos, planos);
    // The body is moved to avoid copying the photos, so cuerpo must not be used after this line.
    const RespuestaHttp respuesta = co_await m_client->enviar(peticion, "POST", std::move(cuerpo));
    decodeResponse<RespuestaId>(respuesta);
}

QCoro::Task<void> VehiclesRepositoryImpl::cambiarFondo(QString vehiculoId, QString fotoId, std::optional<QString> tipo)
{
    const CuerpoFondo cuerpo{tipo};
    co_await m_client->request<RespuestaId>(rutaFoto(vehiculoId, fotoId) + QStringLiteral("/fondo"), "POST", cuerpo);
}

QCoro::Task<void> VehiclesRepositoryImpl::cambiarFondoTodas(QString vehiculoId)
{
    co_await m_client->request<RespuestaEncoladas>(rutaVehiculo(vehiculoId) + QStringLiteral("/fotos/fondos"), "POST");
}

QCoro::Task<void> VehiclesRepositoryImpl::girarFoto(QString vehiculoId, QString fotoId, int grados)
{
    const CuerpoGirar cuerpo{grados};
    co_await m_client->request<RespuestaId>(rutaFoto(vehiculoId, fotoId) + QStringLiteral("/girar"), "POST", cuerpo);
}

// Same path as cambiarFondo; the verb alone makes it a removal.
QCoro::Task<void> VehiclesRepositoryImpl::quitarFondo(QString vehiculoId, QString fotoId)
{
    co_await m_client->request<RespuestaId>(rutaFoto(vehiculoId, fotoId) + QStringLiteral("/fondo"), "DELETE");
}

QCoro::Task<void> VehiclesRepositoryImpl::eliminarFoto(QString vehiculoId, QString fotoId)
{
    co_await m_client->request<RespuestaId>(rutaFoto(vehiculoId, fotoId), "DELETE");
}

QCoro::Task<void> VehiclesRepositoryImpl::marcarPrincipal(QString vehiculoId, QString fotoId)
{
    co_await m_client->request<RespuestaId>(rutaFoto(vehiculoId, fotoId) + QStringLiteral("/principal"), "PATCH");
}

QCoro::Task<void> VehiclesRepositoryImpl::reordenarFotos(QString vehiculoId, QList<QString> fotoIds)
{
    const CuerpoOrden cuerpo{fotoIds};
    co_await m_client->request<RespuestaId>(rutaVehiculo(vehiculoId) + QStringLiteral("/fotos/orden"), "PATCH",
                                            cuerpo);
}

QCoro::Task<void> VehiclesRepositoryImpl::marcarVendido(QString vehiculoId, std::optional<QString> vendidoPor,
                                                        std::optional<Decimal> precioVentaFinal)
{
    // estado already holds "VENDIDO" from the member's default.
    CuerpoVendido cuerpo;
    cuerpo.status.vendidoPor = vendidoPor;
    // Without a price the member stays absent, which is not the same as a sale at zero.
    if (precioVentaFinal)
        cuerpo.status.precioVentaFinal = codec::Monto(*precioVentaFinal);
    co_await m_client->request<RespuestaId>(rutaVehiculo(vehiculoId), "PATCH", cuerpo);
}

QCoro::Task<QList<QString>> VehiclesRepositoryImpl::obtenerVendedores()
{
    co_return co_await m_client->request<QList<QString>>(QStringLiteral("/v1/inventory/vendedores"));
}

// Goes through deleteRequest, so no reply record is decoded here, unlike in eliminarFoto.
QCoro::Task<void> VehiclesRepositoryImpl::eliminarVehiculo(QString vehiculoId)
{
    co_await m_client->deleteRequest(rutaVehiculo(vehiculoId));
}

// Shares path and verb with marcarVendido; the body tells the two apart.
QCoro::Task<void> VehiclesRepositoryImpl::actualizarVehiculo(QString vehiculoId, ActualizarVehiculoRequest datos)
{
    co_await m_client->request<RespuestaId>(rutaVehiculo(vehiculoId), "PATCH", datos);
}
