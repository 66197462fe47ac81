// The intake form's catalogue cascade: brand → model → year → version, each
// level loaded when the one above is chosen, the technical sheet the server
// completes for a model or version, the one walk down the levels that the VIN,
// the ad and the consignment share, and the automatic version choice.

#include "CrearVehiculoViewModel.h"

#include "CatalogoAlta.h"
#include "ErrorDescrito.h"
#include "ReglasAlta.h"

#include <QPointer>
#include <QRegularExpression>

using namespace alta;

namespace {

// The number of a derived integer as plain digits.
std::optional<QString> digitos(const std::optional<int> &n)
{
    if (!n)
        return std::nullopt;
    return QString::number(*n);
}

} // namespace

void CrearVehiculoViewModel::empezarCatalogo()
{
    // Counts overlapping requests so the signal goes out only at the first start and the last end.
    // With two in flight the count goes 0, 1, 2, 1, 0 and listeners hear of it twice.
    if (m_pedidosCatalogo++ == 0)
        emit cargandoCatalogoChanged();
}

void CrearVehiculoViewModel::terminarCatalogo()
{
    if (m_pedidosCatalogo > 0 && --m_pedidosCatalogo == 0)
        emit cargandoCatalogoChanged();
}

void CrearVehiculoViewModel::setVersiones(QList<VersionCatalogo> v)
{
    m_versiones = std::move(v);
    emit versionesChanged();
}

QCoro::Task<void> CrearVehiculoViewModel::cargarMarcas()
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    empezarCatalogo();
    std::optional<QList<MarcaCatalogo>> marcas;
    // The failure is kept instead of reported inside the catch, because the form must first be
    // known to exist.
    std::exception_ptr falla;
    try {
        marcas = co_await repo->obtenerMarcas();
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (marcas) {
        m_marcas = std::move(*marcas);
        emit marcasChanged();
    } else {
        ponerError(describirError(falla, QStringLiteral("No se pudo cargar el catálogo de marcas.")));
    }
    terminarCatalogo();
}

// The three level setters only store and announce. Whoever calls one must follow it with the
// matching alCambiar method, which empties the levels below and loads the next list.
void CrearVehiculoViewModel::setMarcaSeleccionada(std::optional<MarcaCatalogo> m)
{
    m_marca = std::move(m);
    emit marcaSeleccionadaChanged();
}

void CrearVehiculoViewModel::setModeloSeleccionado(std::optional<ModeloCatalogo> m)
{
    m_modelo = std::move(m);
    emit modeloSeleccionadoChanged();
}

void CrearVehiculoViewModel::setAnioSeleccionado(std::optional<AnioCatalogo> a)
{
    m_anio = std::move(a);
    emit anioSeleccionadoChanged();
}

void CrearVehiculoViewModel::alCambiarMarca()
{
    // Advancing the generation first makes any models answer still in flight stale, even when the
    // brand was cleared. The reset then runs down through model, year and version, so each lower
    // generation advances too.
    ++m_genModelos;
    m_modelos.clear();
    emit modelosChanged();
    setModeloSeleccionado(std::nullopt);
    alCambiarModelo();
    if (m_marca)
        cargarModelosDe(*m_marca, m_genModelos);
}

void CrearVehiculoViewModel::alCambiarModelo()
{
    ++m_genAnios;
    m_anios.clear();
    emit aniosChanged();
    setAnioSeleccionado(std::nullopt);
    alCambiarAnio();
    if (m_modelo) {
        // Advanced after the reset, so only the newest sheet request can write. A version chosen
        // later advances it again, and its sheet then wins over the model's.
        ++m_tokenCompletar;
        completarFicha(std::nullopt, m_modelo->id, m_tokenCompletar);
        cargarAniosDe(*m_modelo, m_genAnios);
    }
}

void CrearVehiculoViewModel::alCambiarAnio()
{
    ++m_genVersiones;
    // Also invalidates an automatic choice still waiting for the versions of the former year.
    ++m_genEleccion;
    // Set before the list is emptied, so a listener of versionesChanged can tell an empty list
    // that is loading from a year with no versions.
    m_versionesEnCamino = m_anio.has_value();
    setVersiones({});
    asignarVersion(std::nullopt);
    if (m_anio)
        cargarVersionesDe(*m_anio, m_genVersiones);
}

// Clearing the version asks for no sheet and leaves the token alone, so a request made for the
// model stays valid.
void CrearVehiculoViewModel::asignarVersion(std::optional<VersionCatalogo> version)
{
    m_version = std::move(version);
    emit versionSeleccionadaChanged();
    if (m_version) {
        ++m_tokenCompletar;
        completarFicha(m_version->id, std::nullopt, m_tokenCompletar);
    }
}

// Loads one level's list and hands it to poner only if the level has not changed since. genActual
// points into the form, so it is read only after yo is checked.
template <class T>
QCoro::Task<void> CrearVehiculoViewModel::cargarNivel(std::function<QCoro::Task<QList<T>>()> pedir, quint64 gen,
                                                      const quint64 *genActual,
                                                      std::function<void(QList<T>)> poner, QString error)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    empezarCatalogo();
    auto lista = co_await sinFalla(pedir());
    if (!yo)
        co_return;
    // A stale answer drops its list and its error alike. If brand A was asked with generation 5
    // and brand B with 6, A's answer finds 6 and is ignored, but its request is still counted as
    // ended.
    if (gen == *genActual) {
        if (lista)
            poner(std::move(*lista));
        else
            ponerError(error);
    }
    terminarCatalogo();
}

QCoro::Task<void> CrearVehiculoViewModel::cargarModelosDe(MarcaCatalogo marca, quint64 gen)
{
    const auto repo = m_catalogo;
    // Not a coroutine itself: it passes everything by value to cargarNivel, whose frame keeps it.
    // The lambda's this is used only after cargarNivel has found the form alive.
    return cargarNivel<ModeloCatalogo>(
        [repo, id = marca.id] { return repo->obtenerModelos(id); }, gen, &m_genModelos,
        [this](QList<ModeloCatalogo> l) {
            m_modelos = std::move(l);
            emit modelosChanged();
        },
        QStringLiteral("No se pudieron cargar los modelos de ") + marca.nombre + QLatin1Char('.'));
}

QCoro::Task<void> CrearVehiculoViewModel::cargarAniosDe(ModeloCatalogo modelo, quint64 gen)
{
    const auto repo = m_catalogo;
    return cargarNivel<AnioCatalogo>(
        [repo, id = modelo.id] { return repo->obtenerAnios(id); }, gen, &m_genAnios,
        [this](QList<AnioCatalogo> l) {
            m_anios = std::move(l);
            emit aniosChanged();
        },
        QStringLiteral("No se pudieron cargar los años de ") + modelo.nombre + QLatin1Char('.'));
}

QCoro::Task<void> CrearVehiculoViewModel::cargarVersionesDe(AnioCatalogo anio, quint64 gen)
{
    // Awaits the load, unlike the two levels above, because a failure must also end the loading
    // state.
    QPointer<CrearVehiculoViewModel> yo(this);
    // Named before the await: no temporary may span it.
    std::function<QCoro::Task<QList<VersionCatalogo>>()> pedir = [repo = m_catalogo, id = anio.id] {
        return repo->obtenerVersiones(id);
    };
    std::function<void(QList<VersionCatalogo>)> poner = [this](QList<VersionCatalogo> l) {
        m_versionesEnCamino = false;
        setVersiones(std::move(l));
    };
    QString error = QStringLiteral("No se pudieron cargar las versiones de ") + QString::number(anio.anio) + QLatin1Char('.');
    co_await cargarNivel<VersionCatalogo>(std::move(pedir), gen, &m_genVersiones, std::move(poner), std::move(error));
    // Failed: the year has none to offer.
    if (yo && gen == m_genVersiones && m_versionesEnCamino) {
        // The flag still being set under the same generation means that poner did not run. The
        // signal goes out with the list unchanged so that listeners see the loading end.
        m_versionesEnCamino = false;
        emit versionesChanged();
    }
}

QCoro::Task<void> CrearVehiculoViewModel::completarFicha(std::optional<QString> versionId,
                                                         std::optional<QString> modeloId, qint64 token)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    const auto r = co_await sinFalla(repo->completarFicha(versionId, modeloId));
    // A failure here is silent, since the sheet only helps fill in fields; an answer for an
    // earlier model or version is discarded by its token.
    if (!yo || !r || token != m_tokenCompletar)
        co_return;
    const auto &d = r->derivados;
    asignarAuto(QStringLiteral("motor"), d.motor);
    asignarAuto(QStringLiteral("cilindros"), digitos(d.cilindros));
    // These two arrive as codes that need a label, so an absent one is skipped rather than passed
    // on empty.
    if (d.transmision)
        asignarAuto(QStringLiteral("transmision"), etiquetaTransmision(*d.transmision));
    if (d.combustible)
        asignarAuto(QStringLiteral("combustible"), etiquetaCombustible(*d.combustible));
    asignarAuto(QStringLiteral("carroceria"), d.carroceria);
    asignarAuto(QStringLiteral("puertas"), digitos(d.puertas));
    asignarAuto(QStringLiteral("pasajeros"), digitos(d.pasajeros));
    asignarAuto(QStringLiteral("rendimiento"), d.rendimiento);
}

// ---- one walk down the levels ----------------------------------------------------

QCoro::Task<CrearVehiculoViewModel::FinRecorrido> CrearVehiculoViewModel::recorrerCatalogo(Recorrido r)
{
    // Each level is chosen by the caller's selector, and the walk stops at the first one that is
    // unset or finds nothing, with falla still false. The selectors may refer to the caller's
    // variables, so the caller must await the walk.
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    FinRecorrido fin;
    // A level's list: asked for, then kept by the picker when the walk says so.
    // False when the walk ends here (the list failed or the level above moved on).
    const auto llego = [&](const auto &lista, quint64 gen, quint64 genAhora) {
        if (!lista) {
            fin.falla = true;
            return false;
        }
        // When respetarCambios is set, a generation that moved during the await means the level
        // above was chosen anew, and the walk gives way to it.
        return !r.respetarCambios || gen == genAhora;
    };

    if (!r.marca)
        co_return fin;
    if (m_marcas.isEmpty()) {
        auto marcas = co_await sinFalla(repo->obtenerMarcas());
        if (!yo)
            co_return fin;
        if (!marcas) {
            fin.falla = true;
            co_return fin;
        }
        m_marcas = std::move(*marcas);
        emit marcasChanged();
    }
    const auto marca = r.marca(m_marcas);
    if (!marca)
        co_return fin;
    setMarcaSeleccionada(marca);
    alCambiarMarca();
    // Read after alCambiarMarca, which advances it; read earlier, it would make the walk look
    // outdated by its own step.
    const quint64 genMarca = m_genModelos;

    if (!r.modelo)
        co_return fin;
    auto modelos = co_await sinFalla(repo->obtenerModelos(marca->id));
    // The order matters: the current generation is a member, and it is read only once yo is known
    // to be valid.
    if (!yo || !llego(modelos, genMarca, m_genModelos))
        co_return fin;
    // When not kept here, the picker's list still comes from the load that alCambiarMarca started.
    if (r.guardarListas) {
        m_modelos = *modelos;
        emit modelosChanged();
    }
    // Chosen from the list just received and not from m_modelos, which may still be empty at this
    // point.
    const auto modelo = r.modelo(*modelos);
    if (!modelo)
        co_return fin;
    setModeloSeleccionado(modelo);
    alCambiarModelo();
    const quint64 genModelo = m_genAnios;

    if (!r.anio)
        co_return fin;
    auto anios = co_await sinFalla(repo->obtenerAnios(modelo->id));
    if (!yo || !llego(anios, genModelo, m_genAnios))
        co_return fin;
    if (r.guardarListas) {
        m_anios = *anios;
        emit aniosChanged();
    }
    const auto anio = r.anio(*anios);
    if (!anio)
        co_return fin;
    setAnioSeleccionado(anio);
    alCambiarAnio();
    // Set before the versions are asked for, so the caller knows the year even if that last list
    // fails.
    fin.anio = anio;
    const quint64 genAnio = m_genVersiones;

    if (!r.cargarVersiones)
        co_return fin;
    auto versiones = co_await sinFalla(repo->obtenerVersiones(anio->id));
    if (!yo || !llego(versiones, genAnio, m_genVersiones))
        co_return fin;
    setVersiones(std::move(*versiones));
    fin.versionesCargadas = true;
    co_return fin;
}

// ---- automatic version choice -------------------------------------------------

QCoro::Task<void> CrearVehiculoViewModel::elegirVersionAutomatica(QString anioId,
                                                                  std::optional<QString> textoAnuncio,
                                                                  bool elegirSiempre,
                                                                  std::optional<QString> nombreVersion,
                                                                  std::optional<qint64> cilindrosConocidos)
{
    QPointer<CrearVehiculoViewModel> yo(this);
    const auto repo = m_catalogo;
    // Each call takes a new number, so of two overlapping choices only the later one may write.
    const quint64 gen = ++m_genEleccion;
    auto cargadas = co_await sinFalla(repo->obtenerVersiones(anioId));
    // A newer choice or another year makes this answer stale.
    if (!yo || !cargadas || gen != m_genEleccion)
        co_return;
    setVersiones(*cargadas);
    const QList<VersionCatalogo> &v = m_versiones;

    // A version named in the ad outranks the filters below; the longest matching name is taken.
    if (textoAnuncio && !textoAnuncio->isEmpty()) {
        if (const auto elegida = nombreMasLargoEn(v, claveCatalogo(*textoAnuncio))) {
            asignarVersion(elegida);
            co_return;
        }
    }

    QList<VersionCatalogo> l = v;
    // A condition that no candidate meets is ignored instead of emptying the list. From 6
    // versions, if displacement leaves 3 and transmission matches none of them, the 3 remain.
    const auto filtrar = [&l](auto &&cumple) {
        QList<VersionCatalogo> quedan;
        for (const VersionCatalogo &x : std::as_const(l))
            if (cumple(x))
                quedan.append(x);
        if (!quedan.isEmpty())
            l = std::move(quedan);
    };
    // A version without an engine description is compared as empty text.
    if (const auto cifra = extraerCilindrada(m_motor))
        filtrar([&](const VersionCatalogo &x) { return x.motorDescripcion.value_or(QString()).contains(*cifra); });
    if (const auto codigo = codigoTransmision(m_transmision))
        filtrar([&](const VersionCatalogo &x) { return x.transmisionSugerida == *codigo; });

    // In the cautious mode two or more candidates leave the version as it was.
    if (!elegirSiempre) {
        if (l.size() == 1)
            asignarVersion(l.constFirst());
        co_return;
    }

    if (nombreVersion && !recortarEspaciosTab(*nombreVersion).isEmpty()) {
        const QString n = claveCatalogo(*nombreVersion);
        if (!n.isEmpty())
            filtrar([&](const VersionCatalogo &x) { return claveCatalogo(x.nombre).contains(n); });
    }
    // The caller's cylinder count goes before the form's own field, which is used only if it reads
    // as an integer.
    std::optional<qint64> c = cilindrosConocidos;
    if (!c)
        c = enteroEstricto(m_cilindros);
    if (c) {
        // For 4 cylinders the pattern finds L4 or V4 as a whole word, in either case, so a name
        // with L45 does not match.
        const QRegularExpression patron(QStringLiteral("\\b[LV]") + QString::number(*c) + QStringLiteral("\\b"),
                                        QRegularExpression::CaseInsensitiveOption
                                            | QRegularExpression::UseUnicodePropertiesOption);
        filtrar([&](const VersionCatalogo &x) { return patron.match(x.nombre).hasMatch(); });
    }

    // A sole candidate replaces any version already set. With several left, the first in list
    // order is taken only when none is set.
    if (l.size() == 1)
        asignarVersion(l.constFirst());
    else if (!m_version && !l.isEmpty())
        asignarVersion(l.constFirst());
    // Records the version that stands now, even if it was set before this call. The signal is
    // repeated because asignarVersion announced the version before this id was updated.
    m_versionAutomaticaId = m_version ? std::optional<QString>(m_version->id) : std::nullopt;
    emit versionSeleccionadaChanged();
}

// ---- the pickers ----------------------------------------------------------------

void CrearVehiculoViewModel::pedirMarcas()
{
    // The task is dropped and runs on by itself; cargarMarcas shows its own error.
    cargarMarcas();
}

void CrearVehiculoViewModel::elegirMarca(const QString &id)
{
    // An id that is not in the list yields no brand, which clears the selection and all the levels
    // below it.
    setMarcaSeleccionada(primeroConId(m_marcas, id));
    alCambiarMarca();
}

void CrearVehiculoViewModel::elegirModelo(const QString &id)
{
    setModeloSeleccionado(primeroConId(m_modelos, id));
    alCambiarModelo();
}

void CrearVehiculoViewModel::elegirAnio(const QString &id)
{
    setAnioSeleccionado(primeroConId(m_anios, id));
    alCambiarAnio();
}

void CrearVehiculoViewModel::elegirVersion(const QString &id)
{
    // The last level has nothing below to reset; asignarVersion asks for the technical sheet
    // itself.
    asignarVersion(primeroConId(m_versiones, id));
}

QVariantList CrearVehiculoViewModel::marcasQml() const { return filasCatalogo(m_marcas); }
QVariantList CrearVehiculoViewModel::modelosQml() const { return filasCatalogo(m_modelos); }
QVariantList CrearVehiculoViewModel::versionesSugeridasQml() const { return filasCatalogo(m_versionesSugeridas); }

// Versions get their own rows because they carry a subtitle, left empty when there is none.
QVariantList CrearVehiculoViewModel::versionesQml() const
{
    QVariantList lista;
    for (const VersionCatalogo &v : m_versiones)
        lista.append(QVariantMap{{QStringLiteral("id"), v.id},
                                 {QStringLiteral("nombre"), v.nombre},
                                 {QStringLiteral("subtitulo"), v.subtitulo().value_or(QString())}});
    return lista;
}

QVariantList CrearVehiculoViewModel::aniosQml() const
{
    QVariantList lista;
    // The row's name is the year number turned into text.
    for (const AnioCatalogo &a : m_anios)
        lista.append(QVariantMap{{QStringLiteral("id"), a.id}, {QStringLiteral("nombre"), QString::number(a.anio)}});
    return lista;
}
