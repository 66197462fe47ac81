// The intake form's pasted ad: the server's reading writes the derived fields
// and walks the catalogue by id, with its corrections, warnings and suggested
// versions; when the server cannot read it, the catalogue names are looked for
// in the text itself.

#include "CrearVehiculoViewModel.h"

#include "CatalogoAlta.h"
#include "LecturaNumeros.h"
#include "ReglasAlta.h"

#include <QPointer>

#include <algorithm>

using namespace alta;

// Writes only the values the server gave, so an absent one leaves the field as it was.
// Transmission and fuel arrive as codes and are stored as the labels the form uses.
void CrearVehiculoViewModel::escribirDerivados(const ResolucionAnuncio::Derivados &d)
{
    if (d.kilometraje)
        setKilometraje(QString::number(*d.kilometraje));
    if (d.precioLista)
        setPrecio(lectura::textoParteEntera(d.precioLista->valor));
    if (d.precioOferta)
        setPrecioOferta(lectura::textoParteEntera(d.precioOferta->valor));
    if (d.tipoFactura)
        setTipoFactura(*d.tipoFactura);
    if (d.motor)
        setMotor(*d.motor);
    if (d.cilindros)
        setCilindros(QString::number(*d.cilindros));
    if (d.transmision)
        setTransmision(etiquetaTransmision(*d.transmision));
    if (d.combustible)
        setCombustible(etiquetaCombustible(*d.combustible));
    if (d.carroceria)
        setCarroceria(*d.carroceria);
    if (d.puertas)
        setPuertas(QString::number(*d.puertas));
    if (d.pasajeros)
        setPasajeros(QString::number(*d.pasajeros));
    // Unlike the fields above, colour and rendimiento only fill an empty field.
    if (d.color && m_colorExterior.isEmpty())
        setColorExterior(*d.color);
    if (d.rendimiento && m_rendimiento.isEmpty())
        setRendimiento(*d.rendimiento);
}

void CrearVehiculoViewModel::vaciarAvisosAnuncio()
{
    if (m_correcciones.isEmpty() && m_advertenciasAnuncio.isEmpty())
        return;
    m_correcciones.clear();
    m_advertenciasAnuncio.clear();
    emit sugerenciasChanged();
}

// Returns false when the request or one of the walk's lists fails, which sends the caller to the
// local match. An answer without a brand still returns true: the walk ends at once without a
// failure.
QCoro::Task<bool> CrearVehiculoViewModel::resolverAnuncio(QString texto, std::optional<qint64> anioTexto)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    const auto r = co_await sinFalla(repo->resolverAnuncio(texto, anioTexto));
    if (!yo)
        co_return false;
    // The suggestions and warnings are replaced only once there is an answer, so a failure leaves
    // them untouched.
    if (!r) {
        terminarCatalogo();
        co_return false;
    }
    m_versionesSugeridas.clear();
    m_versionLibreSugerida.reset();
    m_correcciones = r->correcciones.value_or(QList<ResolucionAnuncio::Correccion>{});
    m_advertenciasAnuncio = r->advertencias.value_or(QList<QString>{});
    emit sugerenciasChanged();
    escribirDerivados(r->derivados);

    Recorrido paso;
    paso.guardarListas = true;
    paso.cargarVersiones = true;
    // Model and year are looked up only under a brand, as the walk goes down level by level. The
    // selectors hold references to r, which stays alive in this coroutine's frame until the walk
    // has been awaited.
    if (r->marca) {
        paso.marca = [&](const QList<MarcaCatalogo> &l) { return primeroConId(l, r->marca->id); };
        if (r->modelo)
            paso.modelo = [&](const QList<ModeloCatalogo> &l) { return primeroConId(l, r->modelo->id); };
        if (r->anio)
            paso.anio = [&](const QList<AnioCatalogo> &l) { return primeroConId(l, r->anio->id); };
    }
    const FinRecorrido fin = co_await recorrerCatalogo(std::move(paso));
    if (!yo)
        co_return false;
    // Ids are resolved against the list just loaded, so an alternative that is not in it is left
    // out. Alternatives and the free version are offered only when the server settled on no
    // version.
    if (fin.versionesCargadas) {
        if (r->version) {
            asignarVersion(primeroConId(m_versiones, r->version->id));
        } else {
            for (const auto &alt : std::as_const(r->alternativas.versiones))
                if (const auto v = primeroConId(m_versiones, alt.id))
                    m_versionesSugeridas.append(*v);
            m_versionLibreSugerida = r->versionLibre;
            emit sugerenciasChanged();
        }
    }
    // Balances empezarCatalogo; the returns taken when yo is null skip it because the counter is
    // gone with the form.
    terminarCatalogo();
    co_return !fin.falla;
}

QCoro::Task<void> CrearVehiculoViewModel::emparejarAnuncioLocal(QString texto, std::optional<qint64> anioTexto)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    empezarCatalogo();
    const QString claveTexto = claveCatalogo(texto);
    Recorrido r;
    r.marca = [&](const QList<MarcaCatalogo> &l) { return nombreMasLargoEn(l, claveTexto); };
    r.modelo = [&](const QList<ModeloCatalogo> &l) { return nombreMasLargoEn(l, claveTexto); };
    // Without a year read from the text the selector stays unset and the walk stops after the
    // model.
    if (anioTexto)
        r.anio = [&](const QList<AnioCatalogo> &l) -> std::optional<AnioCatalogo> {
            const auto a = std::find_if(l.cbegin(), l.cend(), [&](const AnioCatalogo &x) { return x.anio == *anioTexto; });
            if (a == l.cend())
                return std::nullopt;
            return *a;
        };
    const FinRecorrido fin = co_await recorrerCatalogo(std::move(r));
    if (!yo)
        co_return;
    if (fin.anio) {
        // With elegirSiempre false a version is set only if its name occurs in the text or a
        // single candidate is left; otherwise the choice stays with the user.
        co_await elegirVersionAutomatica(fin.anio->id, texto, false, std::nullopt, std::nullopt);
        if (!yo)
            co_return;
    }
    terminarCatalogo();
}

// The position in this list is the field's key in LecturaAnuncio::textos, so it must follow the
// order of camposTexto.
QStringList CrearVehiculoViewModel::textosActuales() const
{
    QStringList textos;
    for (const CampoTexto &c : camposTexto())
        textos << this->*(c.campo);
    return textos;
}

QStringList CrearVehiculoViewModel::catalogoActual() const
{
    return {marcaId(), modeloId(), anioId(), versionId()};
}

// Clears a field only if it still holds what the last reading recorded for it. If that ad wrote
// 85000 km and the field still says 85000, it is emptied; if the user changed it to 84000, it
// stays.
void CrearVehiculoViewModel::empezarOtroAnuncio()
{
    const auto campos = camposTexto();
    // The catalogue the reading before chose, untouched since: it goes with
    // everything it filled in (technical values, the composed description).
    const bool catalogoDelAnuncio = m_lecturaAnuncio && m_lecturaAnuncio->catalogo
        && *m_lecturaAnuncio->catalogo == catalogoActual();
    // A version that is not the previous ad's is remembered, because the coming walk resets the
    // version whenever it sets a brand; terminarOtroAnuncio tries to put it back.
    m_versionDelUsuario.reset();
    if (!catalogoDelAnuncio && m_version)
        m_versionDelUsuario = m_version;
    QList<Senal> cambiadas;
    for (qsizetype i = 0; i < qsizetype(campos.size()); ++i) {
        QString &valor = this->*(campos[i].campo);
        if (valor.isEmpty())
            continue;
        bool delAnuncio = false;
        if (m_lecturaAnuncio) {
            const auto escrito = m_lecturaAnuncio->textos.constFind(int(i));
            delAnuncio = escrito != m_lecturaAnuncio->textos.cend() && *escrito == valor;
        }
        if (catalogoDelAnuncio) {
            // The technical sheet is requested without waiting, so its values may land after the
            // reading was recorded; they are recognised by comparing with the last automatic value
            // instead.
            if (campos[i].clave && m_valoresAuto.value(QLatin1String(campos[i].clave)) == valor)
                delAnuncio = true;
            if (&(this->*(campos[i].campo)) == &m_descripcion && valor == m_ultimaDescripcionAuto)
                delAnuncio = true;
        }
        if (delAnuncio) {
            valor.clear();
            cambiadas << campos[i].senal;
        }
    }
    // Announced after the loop, so that no listener runs while some fields still hold the previous
    // ad.
    for (Senal senal : std::as_const(cambiadas))
        emit(this->*senal)();
    if (catalogoDelAnuncio) {
        // Discards a sheet still on its way for the old catalogue. With no brand selected, nothing
        // in the cascade below would advance this token.
        ++m_tokenCompletar;
        setMarcaSeleccionada(std::nullopt);
        alCambiarMarca();
        m_valoresAuto.clear();
        m_ultimaDescripcionAuto.clear();
    }
    m_versionesSugeridas.clear();
    m_versionLibreSugerida.reset();
    emit sugerenciasChanged();
    vaciarAvisosAnuncio();
    // Taken after the clearing, so a value repeated by the new ad still counts as written by it:
    // cilindros goes from 4 to empty and back to 4, and the comparison at the end sees empty
    // against 4.
    m_textosAntesDeLeer = textosActuales();
    m_catalogoAntesDeLeer = catalogoActual();
}

void CrearVehiculoViewModel::terminarOtroAnuncio()
{
    // Put back only if the reading left no version and the list of the year now chosen contains
    // that same id.
    if (m_versionDelUsuario && !m_version && m_anio)
        if (const auto v = primeroConId(m_versiones, m_versionDelUsuario->id))
            asignarVersion(v);
    m_versionDelUsuario.reset();
    LecturaAnuncio lectura;
    const QStringList ahora = textosActuales();
    for (qsizetype i = 0; i < ahora.size(); ++i)
        if (ahora[i] != m_textosAntesDeLeer.value(i))
            lectura.textos.insert(int(i), ahora[i]);
    // Recorded only if the selection changed; otherwise the next reading treats the catalogue as
    // the user's and keeps it.
    if (catalogoActual() != m_catalogoAntesDeLeer)
        lectura.catalogo = catalogoActual();
    m_lecturaAnuncio = std::move(lectura);
}

void CrearVehiculoViewModel::usarVersionLibreSugerida()
{
    if (m_versionLibreSugerida)
        setVersionLibre(*m_versionLibreSugerida);
}

QVariantList CrearVehiculoViewModel::correccionesQml() const
{
    QVariantList lista;
    for (const auto &c : m_correcciones)
        lista.append(QVariantMap{{QStringLiteral("campo"), c.campo},
                                 {QStringLiteral("escrito"), c.escrito},
                                 {QStringLiteral("corregido"), c.corregido}});
    return lista;
}
