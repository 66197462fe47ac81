// The intake form and a consignment: the vehicle data an appointment keeps of
// the form, and the form filled again from them when the consignment is
// published.

#include "CrearVehiculoViewModel.h"

#include "CatalogoAlta.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QPointer>

using namespace alta;

DatosAutoConsigna CrearVehiculoViewModel::datosAutoConsigna() const
{
    using lectura::textoONil;
    DatosAutoConsigna d;
    if (m_marca)
        d.marcaId = m_marca->id;
    if (m_modelo)
        d.modeloId = m_modelo->id;
    if (m_anio)
        d.anioId = m_anio->id;
    if (m_version)
        d.versionId = m_version->id;
    d.versionLibre = textoONil(m_versionLibre);
    for (const CampoTexto &c : camposTexto())
        if (c.consigna)
            d.*c.consigna = textoONil(this->*c.campo);
    return d;
}

QCoro::Task<void> CrearVehiculoViewModel::cargarDesdeConsigna(DatosAutoConsigna datos, std::optional<QString> vin,
                                                              std::optional<qint64> kilometraje)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    setVin(vin.value_or(QString()));
    setKilometraje(kilometraje ? QString::number(*kilometraje) : QString());

    // Written by name only: the catalogue is walked as a decoded VIN would be.
    if (!datos.marcaId && datos.marcaTexto) {
        VinDecodificado porNombre;
        porNombre.marca = datos.marcaTexto;
        porNombre.modelo = datos.modeloTexto;
        if (datos.anio)
            porNombre.anioCandidatos = {*datos.anio};
        DetallesVin detalles;
        detalles.trim = datos.versionTexto;
        porNombre.detalles = detalles;
        co_await aplicarVinDecodificado(porNombre);
        if (!yo)
            co_return;
    }

    empezarCatalogo();
    Recorrido r;
    r.guardarListas = true;
    r.cargarVersiones = true;
    r.respetarCambios = false;
    const auto porId = [](const std::optional<QString> &id) {
        return [id](const auto &lista) { return id ? primeroConId(lista, *id) : std::nullopt; };
    };
    r.marca = porId(datos.marcaId);
    r.modelo = porId(datos.modeloId);
    r.anio = porId(datos.anioId);
    const FinRecorrido fin = co_await recorrerCatalogo(std::move(r));
    if (!yo)
        co_return;
    if (fin.versionesCargadas && datos.versionId)
        if (const auto v = primeroConId(m_versiones, *datos.versionId))
            asignarVersion(v);

    if (datos.versionLibre)
        setVersionLibre(*datos.versionLibre);
    // The car data hold server codes ("MANUAL", "DIESEL"): the fields show
    // their names, as a decoded VIN's or a read ad's do.
    if (datos.transmision)
        datos.transmision = etiquetaTransmision(*datos.transmision);
    if (datos.combustible)
        datos.combustible = etiquetaCombustible(*datos.combustible);
    for (const CampoTexto &c : camposTexto())
        if (c.consigna)
            ponerTexto(this->*c.campo, (datos.*c.consigna).value_or(QString()), c.senal);

    if (!m_version && m_versionLibre.isEmpty() && m_anio) {
        const QString anioId = m_anio->id;
        co_await elegirVersionAutomatica(anioId, std::nullopt, true, datos.versionTexto, std::nullopt);
        if (!yo)
            co_return;
    }
    terminarCatalogo();
}
