// The intake form's submission: the creation body built from the form, the
// check of the typed prices, and the creation with its photo upload (which a
// new press retries alone when only the photos failed).

#include "CrearVehiculoViewModel.h"

#include "EnvioVehiculo.h"
#include "ErrorDescrito.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QPointer>

using namespace alta;

namespace {
const QString kRespaldoCrear = QStringLiteral("No se pudo crear el vehículo.");
} // namespace

std::optional<CrearVehiculoRequest> CrearVehiculoViewModel::construirRequest() const
{
    if (!m_marca || !m_modelo || !m_anio)
        return std::nullopt;
    const auto noVacio = [](const QString &t) -> std::optional<QString> {
        if (t.isEmpty())
            return std::nullopt;
        return t;
    };
    CrearVehiculoRequest r;
    r.brandIds = {m_marca->id};
    r.modelIds = {m_modelo->id};
    r.yearIds = {m_anio->id};
    if (m_version)
        r.trimIds = QList<QString>{m_version->id};
    else
        r.customTrim = recortarEspaciosTab(m_versionLibre);
    r.listPrice = envio::leerMonto(m_precio);
    r.newPrice = envio::leerMonto(m_precioOferta);
    r.kms = enteroEstricto(lectura::sinComas(m_kilometraje));
    r.exteriorColor = noVacio(m_colorExterior);
    r.engine = noVacio(m_motor);
    r.cylinders = enteroEstricto(m_cilindros);
    r.transmission = noVacio(m_transmision);
    r.fuelType = noVacio(m_combustible);
    r.bodyType = noVacio(m_carroceria);
    r.doors = enteroEstricto(m_puertas);
    r.passengers = enteroEstricto(m_pasajeros);
    r.rendimiento = noVacio(m_rendimiento);
    r.tipoFactura = noVacio(m_tipoFactura);
    r.description = noVacio(m_descripcion);
    if (const auto vin = lectura::textoONil(m_vin))
        r.vin = vin->toUpper();
    if (m_modoConsigna)
        r.piso = QStringLiteral("CONSIGNA");
    return r;
}

QString CrearVehiculoViewModel::errorCifras() const
{
    if (!m_precio.isEmpty() && !envio::leerMonto(m_precio))
        return envio::montoInvalido(QStringLiteral("El precio"));
    if (!m_precioOferta.isEmpty() && !envio::leerMonto(m_precioOferta))
        return envio::montoInvalido(QStringLiteral("El precio de oferta"));
    // Left out of the body otherwise, without a word.
    if (!lectura::recortarTodo(m_kilometraje).isEmpty() && !envio::leerKilometraje(m_kilometraje))
        return envio::kilometrajeInvalido();
    return {};
}

bool CrearVehiculoViewModel::cifrasLegibles()
{
    const QString falla = errorCifras();
    if (falla.isEmpty())
        return true;
    ponerError(falla);
    return false;
}

void CrearVehiculoViewModel::empezarEnvio()
{
    m_enviando = true;
    emit enviandoChanged();
    ponerError(std::nullopt);
}

QCoro::Task<bool> CrearVehiculoViewModel::subirFotosDe(QString vehiculoId)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    m_fotosComprimidas = 0;
    m_fotosPorComprimir = static_cast<int>(m_fotos.size());
    emit progresoFotosChanged();
    const auto avance = [yo](int hechas, int total) {
        if (!yo)
            return;
        yo->m_fotosComprimidas = hechas;
        yo->m_fotosPorComprimir = total;
        emit yo->progresoFotosChanged();
    };
    const auto [falla] = co_await envio::subirFotos(m_vehiculos, vehiculoId, m_fotos, yo.data(), avance);
    if (!yo)
        co_return false;
    if (falla) {
        ponerError(describirError(falla, kRespaldoCrear));
        co_return false;
    }
    co_return true;
}

QCoro::Task<void> CrearVehiculoViewModel::subirFotosYTerminar(QString vehiculoId)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const bool ok = co_await subirFotosDe(vehiculoId);
    if (!yo)
        co_return;
    m_fotosPendientes = !ok;
    m_enviando = false;
    emit vehiculoCreadoChanged();
    emit enviandoChanged();
    if (ok)
        emit vehiculoListo();
}

QCoro::Task<void> CrearVehiculoViewModel::crear()
{
    QPointer<CrearVehiculoViewModel> yo(this);
    // The vehicle exists already and only its photos are missing: send them again.
    if (m_vehiculoCreado && m_fotosPendientes) {
        if (m_enviando)
            co_return;
        empezarEnvio();
        co_await subirFotosYTerminar(m_vehiculoCreado->id);
        co_return;
    }
    if (m_vehiculoCreado || m_enviando)
        co_return; // created already: another press never makes a second vehicle
    const auto request = construirRequest();
    if (!request)
        co_return;
    empezarEnvio();
    m_advertencias.clear();
    emit vehiculoCreadoChanged();

    const auto repo = m_vehiculos;
    std::optional<VehiculoCreado> creado;
    std::exception_ptr falla;
    try {
        creado = co_await repo->crearVehiculo(*request);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (!creado) {
        ponerError(describirError(falla, kRespaldoCrear));
        m_enviando = false;
        emit enviandoChanged();
        co_return;
    }
    m_vehiculoCreado = creado;
    m_advertencias = creado->warnings.value_or(QList<QString>{});
    m_fotosPendientes = !m_fotos.isEmpty();
    emit vehiculoCreadoChanged();
    if (m_fotos.isEmpty()) {
        m_enviando = false;
        emit enviandoChanged();
        emit vehiculoListo();
        co_return;
    }
    co_await subirFotosYTerminar(creado->id);
}

void CrearVehiculoViewModel::enviar()
{
    if (m_enviando)
        return;
    if (!(m_vehiculoCreado && m_fotosPendientes) && !cifrasLegibles())
        return;
    crear();
}
