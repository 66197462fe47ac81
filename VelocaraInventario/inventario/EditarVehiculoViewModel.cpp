/*
 * Holds the editable fields of one vehicle, loads its full record and the catalogue lists, and
 * sends the changes. cargarVehiculo reads the record, sembrar copies it into the fields, and
 * escrito takes a snapshot against which hayCambios later measures edits. guardar turns the fields
 * into a request, hands it over and gets the verdict in oir. Saving is refused until the full
 * record is in. Catalogue replies are matched against generation counters, so a late answer for an
 * earlier choice is dropped.
 */
#include "EditarVehiculoViewModel.h"

#include "QueSePierde.h"

#include "Transmisiones.h"
#include "TextoAcotado.h"

#include "ErrorDescrito.h"
#include "Intento.h"
#include "LecturaNumeros.h"

#include <QCoroSignal>
#include <algorithm>
#include <tuple>
#include <QLocale>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>
#include <QSignalBlocker>
#include <QSet>
#include <QUrl>

namespace {
// Absent and empty look the same in the form; noVacioONil turns both back into absent when the
// request is built.
QString oVacio(const std::optional<QString> &t)
{
    return t.value_or(QString());
}

// Zero shows as "0"; only an absent number leaves the field blank.
QString textoEntero(const std::optional<int> &n)
{
    return n ? QString::number(*n) : QString();
}

// List, offer and discount prices open as their whole part.
QString textoPrecio(const std::optional<Decimal> &d)
{
    return d ? lectura::textoParteEntera(*d) : QString();
}

std::optional<QString> noVacioONil(const QString &t)
{
    if (t.isEmpty())
        return std::nullopt;
    return t;
}

// Builds the rows the pickers read, each with a `valor` to store and a `titulo` to show. The
// literals are decoded as UTF-8 because titles carry accents.
QVariantList tabla(std::initializer_list<std::pair<const char *, const char *>> filas)
{
    QVariantList lista;
    for (const auto &[valor, titulo] : filas)
        lista.append(QVariantMap{{QStringLiteral("valor"), QString::fromUtf8(valor)},
                                 {QStringLiteral("titulo"), QString::fromUtf8(titulo)}});
    return lista;
}

// Must stay equal to the sold row in opcionesEstado, or alCambiarEstado would no longer notice a
// sale.
const QString kVendido = QStringLiteral("VENDIDO");
} // namespace

EditarVehiculoViewModel::EditarVehiculoViewModel(VehiculoListado v, std::shared_ptr<VehiclesRepository> repository,
                                                 std::shared_ptr<CatalogRepository> catalogRepository,
                                                 EnviosEnCamino *envios, QObject *parent)
    : QObject(parent), m_vehiculo(std::move(v)), m_repository(std::move(repository)),
      m_catalogRepository(std::move(catalogRepository)), m_envios(envios)
{
    // puedeGuardar is computed, not stored, so it has no setter to announce it; these signals
    // stand for the state it depends on.
    for (auto senal : {&EditarVehiculoViewModel::guardandoChanged, &EditarVehiculoViewModel::marcaChanged,
                       &EditarVehiculoViewModel::modeloChanged, &EditarVehiculoViewModel::vehiculoChanged})
        connect(this, senal, this, &EditarVehiculoViewModel::puedeGuardarChanged);
    sembrar(m_vehiculo);
    // Needs the seeded fields: a snapshot taken earlier would make an untouched form look edited.
    m_escritoGuardado = escrito();
    connect(this, &EditarVehiculoViewModel::anioChanged, this, &EditarVehiculoViewModel::alCambiarAnio);
    connect(this, &EditarVehiculoViewModel::estadoChanged, this, &EditarVehiculoViewModel::alCambiarEstado);
    // Starts from the seeded floor and from then on only turns true: moving to consignment and
    // away again leaves it set.
    m_conDuenoConsigna = esConsigna();
    connect(this, &EditarVehiculoViewModel::pisoChanged, this, [this] {
        if (m_conDuenoConsigna || !esConsigna())
            return;
        m_conDuenoConsigna = true;
        emit conDuenoConsignaChanged();
    });
    // Any field, the vehicle or the save changing may change what is unsaved.
    const QMetaObject *mo = metaObject();
    // Looked up by its text, so renaming the signal has to be repeated here; the compiler will not
    // point it out.
    const QMetaMethod cambios = mo->method(mo->indexOfSignal("cambiosSinGuardarChanged()"));
    // Starting with the signal's own index keeps it from being connected to itself, which would
    // recurse without end. The set also connects a signal shared by several properties just once.
    QSet<int> conectadas{cambios.methodIndex()};
    // Starting at the offset leaves out the properties inherited from QObject.
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        if (p.hasNotifySignal() && !conectadas.contains(p.notifySignalIndex())) {
            conectadas.insert(p.notifySignalIndex());
            connect(this, p.notifySignal(), this, cambios);
        }
    }
}

// Copies a record into the fields, with absent texts as empty and absent flags as false. It emits
// nothing, so whoever calls it after construction must announce the new values. The chosen
// catalogue version is not touched; cargarAniosYVersiones picks it once the list is known.
void EditarVehiculoViewModel::sembrar(const VehiculoListado &veh)
{
    m_marcaId = oVacio(veh.brand.id);
    m_marcaNombre = veh.brand.nombre;
    m_modeloId = oVacio(veh.model.id);
    m_modeloNombre = veh.model.nombre;
    m_anio = QString::number(veh.year);
    // The observers compare with these `Visto` copies. cargarVehiculo fires the notify signals
    // even for values that stayed the same, and without the copy alCambiarAnio would take that for
    // a new year and clear the versions.
    m_anioVisto = m_anio;
    // A trim with an id comes from the catalogue and one without is free text. Id "7" gives
    // original id "7" and empty free text; a bare name "GT" gives no id and free text "GT"; no
    // trim leaves both empty.
    m_versionIdOriginal = veh.trim ? veh.trim->id : std::nullopt;
    m_versionLibreOriginal = veh.trim && !veh.trim->id ? oVacio(veh.trim->nombre) : QString();
    m_versionLibre = m_versionLibreOriginal;
    // These originals decide later which ids and year go into the request, and whether a model is
    // missing.
    m_marcaIdOriginal = m_marcaId;
    m_modeloIdOriginal = m_modeloId;
    m_anioOriginal = m_anio;

    const PrecioInfo precios = veh.pricing.value_or(PrecioInfo{});
    m_precio = textoPrecio(precios.importeLista());
    m_precioOferta = textoPrecio(precios.importeVenta());
    m_descuento = textoPrecio(precios.importeDescuento());
    m_vin = oVacio(veh.vin);
    m_estado = veh.status.estado;
    m_estadoVisto = m_estado;
    const VentaInfo venta = veh.sales.value_or(VentaInfo{});
    m_vendidoPor = oVacio(venta.vendidoPor);
    const std::optional<Decimal> final = venta.importeVentaFinal();
    m_precioFinal = final ? lectura::textoDecimalCorto(*final) : QString();

    const TechnicalInfo t = veh.technical.value_or(TechnicalInfo{});
    m_kilometraje = textoEntero(t.kilometraje);
    m_colorExterior = oVacio(t.colorExterior);
    m_colorInterior = oVacio(t.colorInterior);
    m_motor = oVacio(t.motor);
    m_cilindros = textoEntero(t.cilindros);
    m_potenciaHp = textoEntero(t.potenciaHp);
    m_puertas = textoEntero(t.puertas);
    m_pasajeros = textoEntero(t.pasajeros);
    m_rendimiento = oVacio(t.rendimientoCombustible);
    m_transmision = oVacio(t.transmision);
    m_combustible = oVacio(t.combustible);
    m_traccion = oVacio(t.traccion);

    const ClassificationInfo c = veh.classification.value_or(ClassificationInfo{});
    m_categoria = oVacio(c.categoria);
    m_condicion = oVacio(c.condicion);
    m_tipoFactura = oVacio(c.tipoFactura);
    m_piso = oVacio(c.piso);
    m_asesorConsigna = oVacio(c.asesorConsigna);
    m_segmento = oVacio(c.segmento);
    m_descripcion = oVacio(c.descripcion);

    const EquipmentInfo e = veh.equipment.value_or(EquipmentInfo{});
    m_birloSeguridad = e.birloSeguridad.value_or(false);
    m_birloSeguridadUbicacion = oVacio(e.birloSeguridadUbicacion);
    m_llantaRefaccion = e.llantaRefaccion.value_or(false);
    m_kitHerramientas = e.kitHerramientas.value_or(false);
    m_notasEquipamiento = oVacio(e.notas);

}

EditarVehiculoViewModel::~EditarVehiculoViewModel() = default;

// ---- The whole vehicle ---------------------------------------------------------------

void EditarVehiculoViewModel::cargarDesde(std::shared_ptr<InventoryRepository> inventario)
{
    m_inventario = std::move(inventario);
    // Blocks saving until the new read ends and lets cargarVehiculo past its first check.
    m_vehiculoCompleto = false;
    emit vehiculoChanged();
    cargarVehiculo();
}

void EditarVehiculoViewModel::reintentarVehiculo()
{
    cargarVehiculo();
}

// Reads the full record, waiting first for a save of the same vehicle still on its way. On success
// it seeds the fields, takes the snapshot, puts back the edits of a refused save and announces the
// properties. On failure it leaves the fields alone and sets m_errorVehiculo; reintentarVehiculo
// can then run it again.
QCoro::Task<void> EditarVehiculoViewModel::cargarVehiculo()
{
    if (m_vehiculoCompleto || m_cargandoVehiculo || !m_inventario)
        co_return;
    QPointer<EditarVehiculoViewModel> yo(this);
    // Local copies, because the form may be destroyed while the coroutine waits; after each wait
    // `yo` tells whether members may still be touched.
    const auto repo = m_inventario;
    const QString id = m_vehiculo.id;
    m_cargandoVehiculo = true;
    m_errorVehiculo.clear();
    emit cargaVehiculoChanged();
    // A save of this vehicle sent by an earlier form: the vehicle is read
    // once it answered, so the form holds what that save left on the server.
    const QPointer<EnviosEnCamino> envios = m_envios;
    const QString clave = claveEnvio(id);
    if (envios && envios->enCaminoDe(clave)) {
        m_esperandoGuardado = true;
        emit cargaVehiculoChanged();
        // The signal does not say which vehicle it is about, so the condition is checked again
        // after every wake-up. The loop also ends when the tracker itself is gone.
        while (envios && envios->enCaminoDe(clave)) {
            co_await qCoro(envios.data(), &EnviosEnCamino::enCaminoChanged);
            if (!yo)
                co_return;
        }
        m_esperandoGuardado = false;
        emit cargaVehiculoChanged();
    }
    Intento<VehiculoListado> leido = co_await intentar(repo->obtenerVehiculo(id));
    if (!yo)
        co_return;
    m_cargandoVehiculo = false;
    if (!leido.valor || leido.valor->id != id) {
        // A reply for another vehicle is not this one's data.
        m_errorVehiculo = leido.valor ? QStringLiteral("No se pudo cargar el vehículo.")
                                      : describirError(leido.falla, QStringLiteral("No se pudo cargar el vehículo."));
        emit cargaVehiculoChanged();
        co_return;
    }
    m_vehiculo = std::move(*leido.valor);
    sembrar(m_vehiculo);
    // Taken after seeding and before the earlier edits return, so that those edits count as
    // unsaved.
    m_escritoGuardado = escrito();
    // A refused save's edits go back over what the server holds.
    if (m_edicionPrevia) {
        aplicarEdicion(*m_edicionPrevia);
        // Used up here: a later read must not put the same edits back a second time.
        m_edicionPrevia.reset();
        ponerError(m_fallaPrevia.isEmpty() ? std::nullopt : std::optional<QString>(m_fallaPrevia));
    }
    // Set before the signals below, so a reader that asks puedeGuardar in response gets the new
    // answer.
    m_vehiculoCompleto = true;
    emit cargaVehiculoChanged();
    // Every value may have changed: each property tells its readers once.
    QSet<int> avisadas;
    const QMetaObject *meta = metaObject();
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaMethod aviso = meta->property(i).notifySignal();
        if (aviso.isValid() && !avisadas.contains(aviso.methodIndex())) {
            avisadas.insert(aviso.methodIndex());
            aviso.invoke(this, Qt::DirectConnection);
            // A slot run by the signal may have destroyed the form, and the loop would go on with
            // a dead object.
            if (!yo)
                co_return;
        }
    }
    // The versions of its year, now that the form holds its catalogue choice.
    pedirVersiones();
}

QVariant EditarVehiculoViewModel::vehiculo() const
{
    return QVariant::fromValue(m_vehiculo);
}

QVariantList EditarVehiculoViewModel::marcas() const
{
    return filasCatalogo(m_marcas);
}

QVariantList EditarVehiculoViewModel::modelos() const
{
    return filasCatalogo(m_modelos);
}

QVariantList EditarVehiculoViewModel::versiones() const
{
    QVariantList lista;
    lista.reserve(m_versiones.size());
    for (const VersionCatalogo &v : m_versiones)
        lista.append(QVariantMap{{QStringLiteral("id"), v.id},
                                 {QStringLiteral("nombre"), v.nombre},
                                 {QStringLiteral("subtitulo"), v.subtitulo().value_or(QString())}});
    return lista;
}

// ---- Observers --------------------------------------------------------------

void EditarVehiculoViewModel::alCambiarAnio()
{
    if (m_anio == m_anioVisto)
        return;
    m_anioVisto = m_anio;
    // Makes a running version load stale. One that began with generation 4 finds 5 when its reply
    // arrives and drops it.
    ++m_genVersiones;
    m_anios.clear();
    ponerVersionSeleccionada(std::nullopt);
    ponerVersiones({});
}

// Opens the sale sheet when the status becomes sold and the seller or final price is missing. From
// DISPONIBLE to VENDIDO with no seller, it keeps DISPONIBLE in m_estadoAntesDeVender, so that
// hojaVentaCerrada can bring it back if the sale is not confirmed.
void EditarVehiculoViewModel::alCambiarEstado()
{
    const QString anterior = m_estadoVisto;
    // Updated before any of the returns, so the next change is compared with the latest status
    // even when this one needs no sheet.
    m_estadoVisto = m_estado;
    if (anterior == m_estado)
        return;
    if (m_estado != kVendido || anterior == kVendido)
        return;
    if (!m_vendidoPor.isEmpty() && !m_precioFinal.isEmpty())
        return;
    m_estadoAntesDeVender = anterior;
    ponerPidiendoVendedor(true);
}

// ---- Small setters ------------------------------------------------------------

void EditarVehiculoViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

void EditarVehiculoViewModel::ponerGuardando(bool v)
{
    if (v == m_guardando)
        return;
    m_guardando = v;
    emit guardandoChanged();
}

void EditarVehiculoViewModel::ponerVersiones(QList<VersionCatalogo> v)
{
    if (v == m_versiones)
        return;
    m_versiones = std::move(v);
    emit versionesChanged();
}

void EditarVehiculoViewModel::ponerVersionSeleccionada(std::optional<VersionCatalogo> v)
{
    // Compared before the move, which leaves `v` without a usable value.
    const bool cambio = v != m_versionSeleccionada;
    m_versionSeleccionada = std::move(v);
    if (cambio)
        emit versionSeleccionadaChanged();
}

void EditarVehiculoViewModel::ponerPidiendoVendedor(bool v)
{
    if (v == m_pidiendoVendedor)
        return;
    m_pidiendoVendedor = v;
    emit pidiendoVendedorChanged();
}

// Counts overlapping catalogue requests so the busy signal fires only at the edges: 0 to 1 emits,
// 1 to 2 is silent. Each call needs one terminarPedidoCatalogo, or the form would stay busy.
void EditarVehiculoViewModel::empezarPedidoCatalogo()
{
    if (m_pedidosCatalogo++ == 0)
        emit cargandoCatalogoChanged();
}

void EditarVehiculoViewModel::terminarPedidoCatalogo()
{
    // Two requests ending go 2 to 1 in silence, then 1 to 0 with the signal.
    if (--m_pedidosCatalogo == 0)
        emit cargandoCatalogoChanged();
}

// ---- Catalogue ------------------------------------------------------------------

QCoro::Task<void> EditarVehiculoViewModel::cargarCatalogo()
{
    // One successful, non-empty load is enough for the life of the form. After a failure the list
    // is still empty, so the next call tries again.
    if (!m_marcas.isEmpty() || m_marcasEnCamino)
        co_return;
    QPointer<EditarVehiculoViewModel> yo(this);
    const auto repo = m_catalogRepository; // stays alive while the request runs
    empezarPedidoCatalogo();
    m_marcasEnCamino = true;
    // Stays without a value when the request throws, which is how failure is told apart from a
    // valid but empty list.
    std::optional<QList<MarcaCatalogo>> marcas;
    try {
        marcas = co_await repo->obtenerMarcas();
    } catch (...) {
    }
    if (!yo)
        co_return;
    m_marcasEnCamino = false;
    if (marcas) {
        m_marcas = std::move(*marcas);
        emit marcasChanged();
    } else {
        ponerError(QStringLiteral("No se pudo cargar el catálogo de marcas."));
    }
    terminarPedidoCatalogo();
}

// Loads the models of the chosen make and keeps the reply only if the make was not changed
// meanwhile.
QCoro::Task<void> EditarVehiculoViewModel::cargarModelos()
{
    // A load under way blocks a second one only for the same generation. With make A loading as 3,
    // choosing make B raises it to 4; 3 differs from 4, so B's load may start at once.
    if (!m_modelos.isEmpty() || m_marcaId.isEmpty() || m_modelosEnCamino == m_genModelos)
        co_return;
    QPointer<EditarVehiculoViewModel> yo(this);
    const quint64 gen = m_genModelos;
    m_modelosEnCamino = gen;
    const QString marcaId = m_marcaId;
    // Copied so that the error names the make that was asked for, even if another is chosen during
    // the wait.
    const QString marcaNombre = m_marcaNombre;
    const auto repo = m_catalogRepository;
    empezarPedidoCatalogo();
    std::optional<QList<ModeloCatalogo>> modelos;
    try {
        modelos = co_await repo->obtenerModelos(marcaId);
    } catch (...) {
    }
    if (!yo)
        co_return;
    // A newer load may have put its own number here; clearing that would let a duplicate request
    // through.
    if (m_modelosEnCamino == gen)
        m_modelosEnCamino.reset();
    if (gen == m_genModelos) {
        if (modelos) {
            m_modelos = std::move(*modelos);
            emit modelosChanged();
        } else {
            ponerError(QStringLiteral("No se pudieron cargar los modelos de ") + marcaNombre + QLatin1Char('.'));
        }
    }
    // Runs for stale replies too, since their start was counted.
    terminarPedidoCatalogo();
}

// Finds the versions in two requests: the model's years first, then the versions of the year whose
// number matches m_anio. Both replies are checked against m_genVersiones, as make, model or year
// may change in between.
QCoro::Task<void> EditarVehiculoViewModel::cargarAniosYVersiones()
{
    if (!m_versiones.isEmpty() || m_modeloId.isEmpty() || m_anio.isEmpty()
        || m_versionesEnCamino == m_genVersiones)
        co_return;
    // A year that does not read as a whole number ends the load quietly, with no error shown.
    const std::optional<qint64> anio = lectura::leerEntero64(m_anio);
    if (!anio)
        co_return;
    QPointer<EditarVehiculoViewModel> yo(this);
    const quint64 gen = m_genVersiones;
    m_versionesEnCamino = gen;
    // Whatever way this load ends, the next ask may load again.
    const auto terminar = [this, gen] {
        if (m_versionesEnCamino == gen)
            m_versionesEnCamino.reset();
        terminarPedidoCatalogo();
    };
    const QString modeloId = m_modeloId;
    const QString kFalla = QStringLiteral("No se pudieron cargar las versiones.");
    const auto repo = m_catalogRepository;
    empezarPedidoCatalogo();

    // The years are kept between calls, so a retry after a failed version request goes straight to
    // the second step.
    if (m_anios.isEmpty()) {
        std::optional<QList<AnioCatalogo>> anios;
        try {
            anios = co_await repo->obtenerAnios(modeloId);
        } catch (...) {
        }
        if (!yo)
            co_return;
        // The years that came belong to an earlier choice; storing them in m_anios would pair the
        // new model with foreign year ids.
        if (gen != m_genVersiones) {
            terminar();
            co_return;
        }
        if (!anios) {
            ponerError(kFalla);
            terminar();
            co_return;
        }
        m_anios = std::move(*anios);
    }

    QString anioId;
    bool encontrado = false;
    for (const AnioCatalogo &a : std::as_const(m_anios)) {
        if (a.anio == *anio) {
            anioId = a.id;
            encontrado = true;
            break;
        }
    }
    // A year the catalogue does not list is no error: the version list simply stays empty.
    if (!encontrado) {
        terminar();
        co_return;
    }

    std::optional<QList<VersionCatalogo>> versiones;
    try {
        versiones = co_await repo->obtenerVersiones(anioId);
    } catch (...) {
    }
    if (!yo)
        co_return;
    if (gen == m_genVersiones) {
        if (!versiones) {
            ponerError(kFalla);
        } else {
            ponerVersiones(std::move(*versiones));
            // A version already chosen in the list (edits put back after a
            // refused save) stays; else the vehicle's own is chosen.
            const bool elegida = m_versionSeleccionada
                && std::any_of(m_versiones.cbegin(), m_versiones.cend(),
                               [this](const VersionCatalogo &v) { return v.id == m_versionSeleccionada->id; });
            if (m_versionIdOriginal && !elegida) {
                // Stays empty when the vehicle's version is not in the list. The selection is then
                // cleared, and cuerpoActualizacion sends no version id.
                std::optional<VersionCatalogo> original;
                for (const VersionCatalogo &v : std::as_const(m_versiones)) {
                    if (v.id == *m_versionIdOriginal) {
                        original = v;
                        break;
                    }
                }
                ponerVersionSeleccionada(std::move(original));
            }
        }
    }
    terminar();
}

// Changing the make invalidates everything below it: model, year ids, versions and the chosen
// version. Picking the same make again returns at once and keeps them.
void EditarVehiculoViewModel::seleccionarMarca(const QString &id, const QString &nombre)
{
    if (id == m_marcaId)
        return;
    m_marcaId = id;
    m_marcaNombre = nombre;
    emit marcaChanged();
    // An empty model makes faltaModelo true, which holds back saving until a model of the new make
    // is chosen.
    m_modeloId.clear();
    m_modeloNombre.clear();
    emit modeloChanged();
    // Both counters rise because models and versions both depend on the make; replies still on
    // their way for the old one are dropped.
    ++m_genModelos;
    ++m_genVersiones;
    if (!m_modelos.isEmpty()) {
        // Has to be emptied before pedirModelos, since cargarModelos returns early while the list
        // has entries.
        m_modelos.clear();
        emit modelosChanged();
    }
    m_anios.clear();
    ponerVersiones({});
    ponerVersionSeleccionada(std::nullopt);
    // Comes last, as the load reads the new make and the raised generation.
    pedirModelos();
}

// Clears what hangs on the model but starts no load; the versions come when pedirVersiones is
// called.
void EditarVehiculoViewModel::seleccionarModelo(const QString &id, const QString &nombre)
{
    if (id == m_modeloId)
        return;
    m_modeloId = id;
    m_modeloNombre = nombre;
    emit modeloChanged();
    ++m_genVersiones;
    // Year ids belong to one model, so the next version load has to fetch them again.
    m_anios.clear();
    ponerVersiones({});
    ponerVersionSeleccionada(std::nullopt);
}

// An id that is not in the loaded list changes nothing and gives no signal.
void EditarVehiculoViewModel::elegirVersion(const QString &id)
{
    for (const VersionCatalogo &v : std::as_const(m_versiones)) {
        if (v.id == id) {
            m_versionSeleccionada = v;
            emit versionSeleccionadaChanged();
            return;
        }
    }
}

// QCoro tasks start running when called, so the load goes on although the returned task is
// dropped. pedirModelos and pedirVersiones rely on the same behaviour.
void EditarVehiculoViewModel::pedirMarcas()
{
    cargarCatalogo();
}

void EditarVehiculoViewModel::pedirModelos()
{
    cargarModelos();
}

void EditarVehiculoViewModel::pedirVersiones()
{
    // Asked again once the whole vehicle is in.
    if (m_vehiculoCompleto)
        cargarAniosYVersiones();
}

// ---- Save -------------------------------------------------------------------------

EditarVehiculoViewModel::Cuerpo EditarVehiculoViewModel::cuerpoActualizacion() const
{
    using lectura::numeroDesdeTexto;
    using lectura::textoONil;

    // A typed amount: commas removed, ends trimmed of spaces; empty is absent,
    // anything else must read whole.
    std::optional<QString> falla;
    // "350,000.50" loses its comma and is read as 350000.50; "" is absent with no error; "abc" is
    // absent and records a message. Only the first message is kept, so amounts are reported in the
    // order they are read below.
    const auto monto = [&falla](const QString &texto, const char *campo) -> std::optional<codec::Monto> {
        const QString limpio = lectura::recortarEspacios(lectura::sinComas(texto));
        if (limpio.isEmpty())
            return std::nullopt;
        const auto d = lectura::leerNumero(limpio);
        if (!d && !falla)
            falla = QString::fromUtf8(campo) + QStringLiteral(" no es una cantidad válida: escribe sólo el número "
                                                             "(por ejemplo 350000 o 350,000.50).");
        if (!d)
            return std::nullopt;
        return codec::Monto(*d);
    };

    ActualizarVehiculoRequest r;
    // A blank VIN is left out of the request; one that is present goes in capitals.
    if (const auto vin = textoONil(m_vin))
        r.vin = vin->toUpper();
    // Make, model and year are sent only when they differ from the record, unlike the groups
    // further down, which are filled on each save.
    if (m_marcaId != m_marcaIdOriginal)
        r.marcaId = m_marcaId;
    if (m_modeloId != m_modeloIdOriginal)
        r.modeloId = m_modeloId;
    if (m_anio != m_anioOriginal)
        r.year = numeroDesdeTexto(m_anio);
    // A chosen catalogue version wins over free text, and nothing is sent when it is the one the
    // vehicle already had. Free text counts only with no version chosen, and only if it was
    // changed.
    if (m_versionSeleccionada) {
        if (!m_versionIdOriginal || *m_versionIdOriginal != m_versionSeleccionada->id)
            r.versionId = m_versionSeleccionada->id;
    } else if (m_versionLibre != m_versionLibreOriginal) {
        r.versionLibre = textoONil(m_versionLibre);
    }

    ActualizarVehiculoRequest::Pricing pricing;
    pricing.precioLista = monto(m_precio, "El precio de lista");
    pricing.precioVenta = monto(m_precioOferta, "El precio de oferta");
    pricing.descuento = monto(m_descuento, "El descuento");
    r.pricing = pricing;

    ActualizarVehiculoRequest::Technical t;
    t.motor = textoONil(m_motor);
    t.cilindros = numeroDesdeTexto(m_cilindros);
    t.kilometraje = numeroDesdeTexto(m_kilometraje);
    t.colorExterior = textoONil(m_colorExterior);
    t.colorInterior = textoONil(m_colorInterior);
    // The empty value is the «Sin cambios» row of the option tables, so choosing it leaves the
    // field out of the request.
    t.transmision = noVacioONil(m_transmision);
    t.combustible = noVacioONil(m_combustible);
    t.traccion = noVacioONil(m_traccion);
    t.potenciaHp = numeroDesdeTexto(m_potenciaHp);
    t.puertas = numeroDesdeTexto(m_puertas);
    t.pasajeros = numeroDesdeTexto(m_pasajeros);
    t.rendimientoCombustible = textoONil(m_rendimiento);
    r.technical = t;

    ActualizarVehiculoRequest::Classification c;
    c.descripcion = textoONil(m_descripcion);
    c.categoria = noVacioONil(m_categoria);
    c.condicion = noVacioONil(m_condicion);
    c.segmento = textoONil(m_segmento);
    c.tipoFactura = textoONil(m_tipoFactura);
    c.piso = noVacioONil(m_piso);
    // An adviser typed before the floor was changed stays in the form but is not sent.
    if (esConsigna())
        c.asesorConsigna = textoONil(m_asesorConsigna);
    r.classification = c;

    ActualizarVehiculoRequest::Status s;
    s.estado = noVacioONil(m_estado);
    // Seller and final price may still hold text after the status moves away from sold; they are
    // left out then.
    if (vendido()) {
        s.vendidoPor = textoONil(m_vendidoPor);
        // The final price is read as it stands: no commas removed, nothing trimmed.
        if (!m_precioFinal.isEmpty()) {
            if (const auto d = lectura::leerNumero(m_precioFinal))
                s.precioVentaFinal = codec::Monto(*d);
            else if (!falla)
                falla = QStringLiteral("El precio de venta no es una cantidad válida: elígelo de nuevo en "
                                       "«Precio de venta».");
        }
    }
    r.status = s;

    ActualizarVehiculoRequest::Equipment e;
    e.birloSeguridad = m_birloSeguridad;
    e.birloSeguridadUbicacion = textoONil(m_birloSeguridadUbicacion);
    e.llantaRefaccion = m_llantaRefaccion;
    e.kitHerramientas = m_kitHerramientas;
    e.notasEquipamiento = textoONil(m_notasEquipamiento);
    r.equipment = e;

    // The result holds either the whole request or the first failure's text, and guardar and
    // queSinGuardar check which one they got.
    if (falla)
        return *falla;
    return r;
}

// Takes a snapshot as request plus raw texts. The request covers check boxes and the chosen
// version; the texts catch edits it cannot tell apart, such as a price changed from "abc" to
// "abd", which gives the same failure message twice. queSinGuardar refers to these texts by
// position, so a new one in the middle shifts its indexes.
EditarVehiculoViewModel::Escrito EditarVehiculoViewModel::escrito() const
{
    // Blanks around a text are no input.
    QStringList textos{m_marcaId, m_modeloId, m_anio, m_versionLibre, m_precio, m_precioOferta, m_descuento, m_vin, m_estado,
             m_vendidoPor, m_precioFinal, m_kilometraje, m_colorExterior, m_colorInterior, m_motor, m_cilindros,
             m_potenciaHp, m_puertas, m_pasajeros, m_rendimiento, m_transmision, m_combustible, m_traccion,
             m_categoria, m_condicion, m_tipoFactura, m_piso, m_asesorConsigna, m_segmento, m_descripcion,
             m_birloSeguridadUbicacion, m_notasEquipamiento};
    for (QString &t : textos)
        t = t.trimmed();
    return {cuerpoActualizacion(), textos};
}

// During a save the form is compared with what was sent, so only later edits count as unsaved.
// After a refusal the sent snapshot is dropped and the edits count again.
bool EditarVehiculoViewModel::hayCambios() const
{
    return escrito() != m_escritoEnCamino.value_or(m_escritoGuardado);
}

// Names the kinds of unsaved input rather than the fields, by comparing two snapshots text by text
// and then the check boxes.
QStringList EditarVehiculoViewModel::queSinGuardar() const
{
    if (!hayCambios())
        return {};
    const Escrito ahora = escrito();
    const Escrito antes = m_escritoEnCamino.value_or(m_escritoGuardado);
    // Each value by how the form takes it (in the order of `escrito`): the
    // catalogue's make, model and year, the status and the option pickers are
    // chosen, the rest typed. Values put back by «Reabrir» were not typed
    // into the controls this time, so only this names them.
    static const QList<qsizetype> elegidos{0, 1, 2, 8, 20, 21, 22, 23, 24, 25, 26};
    QStringList partes;
    for (qsizetype i = 0; i < ahora.textos.size() && i < antes.textos.size(); ++i)
        if (ahora.textos.at(i) != antes.textos.at(i))
            partes.append(elegidos.contains(i) ? QueSePierde::elegido() : QueSePierde::escrito());
    // The equipment's check boxes.
    const auto *cuerpoAhora = std::get_if<ActualizarVehiculoRequest>(&ahora.cuerpo);
    const auto *cuerpoAntes = std::get_if<ActualizarVehiculoRequest>(&antes.cuerpo);
    const auto marcas = [](const ActualizarVehiculoRequest *r) {
        const auto e = r && r->equipment ? *r->equipment : ActualizarVehiculoRequest::Equipment{};
        return std::tuple{e.birloSeguridad, e.llantaRefaccion, e.kitHerramientas};
    };
    if (marcas(cuerpoAhora) != marcas(cuerpoAntes))
        partes.append(QueSePierde::marcado());
    // Three changed texts and one changed picker leave two entries, not four.
    partes.removeDuplicates();
    return partes;
}

// A vehicle that came without a model can still be saved while its make is unchanged. Once the
// make changes, or if it had a model before, an empty model counts as missing.
bool EditarVehiculoViewModel::faltaModelo() const
{
    return m_modeloId.isEmpty() && (m_marcaId != m_marcaIdOriginal || !m_modeloIdOriginal.isEmpty());
}

// Explains the one obstacle the user can clear; while loading or saving it stays empty even though
// puedeGuardar is false.
QString EditarVehiculoViewModel::faltaParaGuardar() const
{
    if (!m_vehiculoCompleto || guardando() || !faltaModelo())
        return {};
    if (m_marcaNombre.isEmpty())
        return QStringLiteral("Elige el modelo en «Modelo» para poder guardar.");
    return QStringLiteral("Elige el modelo de ") + m_marcaNombre + QStringLiteral(" en «Modelo» para poder guardar.");
}

bool EditarVehiculoViewModel::puedeGuardar() const
{
    return m_vehiculoCompleto && !guardando() && !faltaModelo();
}

// Sends the changes and answers whether they were accepted. A missing model or an unfinished read
// gives false with no message; an amount that cannot be read sets the error and sends nothing. The
// call does not check for a save already running, which guardarCambios does.
QCoro::Task<bool> EditarVehiculoViewModel::guardar()
{
    // Cut texts must never go back to the server.
    if (faltaModelo() || !m_vehiculoCompleto)
        co_return false;
    ponerGuardando(true);
    ponerError(std::nullopt);
    const Cuerpo cuerpo = cuerpoActualizacion();
    if (const QString *falla = std::get_if<QString>(&cuerpo)) {
        ponerError(*falla);
        ponerGuardando(false);
        co_return false;
    }
    const ActualizarVehiculoRequest datos = std::get<ActualizarVehiculoRequest>(cuerpo);
    // Copied, like the request, because the job may still run after the form is closed.
    const QString id = m_vehiculo.id;
    const QString titulo = textoAcotado(tituloVenta(), kLargoFila);
    // The whole request, by value: the form neither holds nor decides it, and
    // its notice opens the form again with what was sent.
    TrabajoEnvio trabajo{
        QStringLiteral("la edición de ") + titulo,
        QStringLiteral("No se guardaron los cambios de ") + titulo + QLatin1Char('.'),
        [repo = m_repository, id, datos] {
            return fallaDescrita(repo->actualizarVehiculo(id, datos), QStringLiteral("No se pudieron guardar los cambios."));
        },
        {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/inventario/EditarVehiculoView.qml")),
         {{QStringLiteral("vehiculo"), QVariant::fromValue(m_vehiculo)}, {QStringLiteral("edicionPrevia"), edicion()}},
         {},
         true},
        claveEnvio(id)};
    // Kept apart from m_escritoGuardado until the answer arrives, since a refusal must leave the
    // old snapshot in force.
    m_escritoEnCamino = escrito();
    emit cambiosSinGuardarChanged();
    if (m_envios) {
        // With a tracker, the job is handed over and its verdict reaches the form through the
        // connection to oir. Without one, the request runs in this coroutine and oir is called
        // directly below.
        EnvioEnCurso *envio = m_envios->enviar(std::move(trabajo), this);
        connect(envio, &EnvioEnCurso::terminado, this, &EditarVehiculoViewModel::oir);
        co_return co_await EnvioEnCurso::esperar(envio);
    }
    QPointer<EditarVehiculoViewModel> yo(this);
    // `trabajo` lives in this coroutine's frame, so the repository and request it captured last
    // through the wait even if the form is destroyed.
    const std::optional<QString> falla = co_await trabajo.hacer();
    if (yo)
        oir(!falla, falla.value_or(QString()));
    co_return !falla;
}

// Takes the verdict of a save. A refusal leaves the form open with its edits and an error; an
// acceptance announces guardado and then cerrar.
void EditarVehiculoViewModel::oir(bool aceptado, const QString &falla)
{
    // A slot on guardado may destroy the form, so `yo` is checked before cerrar is emitted.
    QPointer<EditarVehiculoViewModel> yo(this);
    // What was sent becomes the reference, not what the fields hold now: with "350000" sent and
    // "360000" typed during the wait, the form still has an unsaved change.
    if (aceptado && m_escritoEnCamino)
        m_escritoGuardado = *m_escritoEnCamino;
    else if (!aceptado)
        ponerError(falla.isEmpty() ? QStringLiteral("No se pudieron guardar los cambios.") : falla);
    // Cleared before ponerGuardando emits, so that whoever asks hayCambios in response is answered
    // from the saved snapshot.
    m_escritoEnCamino.reset();
    ponerGuardando(false);
    if (!aceptado)
        return;
    emit guardado();
    if (yo)
        emit cerrar();
}

void EditarVehiculoViewModel::guardarCambios()
{
    // A second press during a save would otherwise send the same edits twice.
    if (m_guardando)
        return;
    guardar();
}

// Packs the form's input into a map that retomar can put back into a new form. The writable
// properties are gathered by reflection, so a new one is included without a change here.
QVariantMap EditarVehiculoViewModel::edicion() const
{
    QVariantMap r;
    const QMetaObject *mo = metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i) {
        const QMetaProperty p = mo->property(i);
        // The view's own switches are no input.
        if (!p.isWritable() || qstrcmp(p.name(), "conEscritorNfc") == 0)
            continue;
        r.insert(QString::fromLatin1(p.name()), p.read(this));
    }
    // Added by hand under the keys aplicarEdicion looks up; the two lists of keys must stay the
    // same.
    r.insert(QStringLiteral("marcaId"), m_marcaId);
    r.insert(QStringLiteral("marcaNombre"), m_marcaNombre);
    r.insert(QStringLiteral("modeloId"), m_modeloId);
    r.insert(QStringLiteral("modeloNombre"), m_modeloNombre);
    // With no version chosen the key is left out, and aplicarEdicion reads that absence as a
    // cleared choice.
    if (m_versionSeleccionada)
        r.insert(QStringLiteral("version"),
                 QVariantMap{{QStringLiteral("id"), m_versionSeleccionada->id},
                             {QStringLiteral("nombre"), m_versionSeleccionada->nombre},
                             {QStringLiteral("motorDescripcion"), m_versionSeleccionada->motorDescripcion.value_or(QString())},
                             {QStringLiteral("transmisionSugerida"),
                              m_versionSeleccionada->transmisionSugerida.value_or(QString())}});
    return r;
}

void EditarVehiculoViewModel::retomar(const QVariantMap &edicion, const QString &falla)
{
    m_fallaPrevia = falla;
    // A vehicle still to be read takes them once it is in (again, when it
    // is read after this).
    m_edicionPrevia = edicion;
    // Putting the edits in now would be useless, since sembrar overwrites the fields when the read
    // ends; cargarVehiculo applies them after that.
    if (!m_vehiculoCompleto)
        return;
    aplicarEdicion(edicion);
    ponerError(falla.isEmpty() ? std::nullopt : std::optional<QString>(falla));
    // Every value may have changed.
    emit vehiculoChanged();
    const QMetaObject *mo = metaObject();
    for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
        if (mo->property(i).hasNotifySignal())
            mo->property(i).notifySignal().invoke(this, Qt::DirectConnection);
}

// Puts the values in without their observers (the catalogue walk would
// clear the version, a sold status would ask for the seller): whoever shows
// them is told afterwards.
void EditarVehiculoViewModel::aplicarEdicion(const QVariantMap &edicion)
{
    {
        // Silences the signals of this object only within the inner block; the callers'
        // announcements afterwards get through.
        const QSignalBlocker callado(this);
        const QMetaObject *mo = metaObject();
        for (auto it = edicion.cbegin(); it != edicion.cend(); ++it) {
            // Gives -1 for a key that is no property, which falls below the offset and is skipped,
            // as are read-only ones. The catalogue names and ids are taken from the map further
            // down.
            const int i = mo->indexOfProperty(it.key().toLatin1().constData());
            if (i >= mo->propertyOffset() && mo->property(i).isWritable())
                mo->property(i).write(this, it.value());
        }
    }
    // A key missing from the map keeps the field's present value.
    const auto texto = [&](const char *clave, const QString &siNo) {
        const auto it = edicion.constFind(QString::fromLatin1(clave));
        return it == edicion.cend() ? siNo : it->toString();
    };
    m_marcaId = texto("marcaId", m_marcaId);
    m_marcaNombre = texto("marcaNombre", m_marcaNombre);
    m_modeloId = texto("modeloId", m_modeloId);
    m_modeloNombre = texto("modeloNombre", m_modeloNombre);
    if (const auto v = edicion.constFind(QStringLiteral("version")); v != edicion.cend()) {
        const QVariantMap m = v->toMap();
        VersionCatalogo version{m.value(QStringLiteral("id")).toString(), m.value(QStringLiteral("nombre")).toString(),
                                std::nullopt, std::nullopt};
        // edicion writes an absent text as empty, so an empty one is read back as absent and the
        // version compares equal to the original.
        if (const QString t = m.value(QStringLiteral("motorDescripcion")).toString(); !t.isEmpty())
            version.motorDescripcion = t;
        if (const QString t = m.value(QStringLiteral("transmisionSugerida")).toString(); !t.isEmpty())
            version.transmisionSugerida = t;
        m_versionSeleccionada = version;
    } else if (edicion.contains(QStringLiteral("modeloId"))) {
        // The map carries a catalogue choice but no version, so none was chosen when it was
        // packed.
        m_versionSeleccionada.reset();
    }
    // The loaded lists fit the vehicle's own make, model and year. When the edits choose
    // otherwise, the lists are emptied and running loads made stale. No signal is sent here; the
    // callers announce it.
    if (m_marcaId != m_marcaIdOriginal || m_modeloId != m_modeloIdOriginal || m_anio != m_anioOriginal) {
        ++m_genModelos;
        ++m_genVersiones;
        m_modelos.clear();
        m_anios.clear();
        m_versiones.clear();
    }
    // The observers have seen these values.
    m_anioVisto = m_anio;
    m_estadoVisto = m_estado;
    // The floor was written with signals blocked, so the observer that normally sets this flag did
    // not run.
    if (esConsigna())
        m_conDuenoConsigna = true;
}

// ---- Sale sheet ---------------------------------------------------------------------

QString EditarVehiculoViewModel::tituloVenta() const
{
    // Built from the record, not from the fields, so the title keeps naming the stored vehicle
    // while another make or model is being chosen.
    return m_vehiculo.brand.nombre + QLatin1Char(' ') + m_vehiculo.model.nombre + QLatin1Char(' ')
        + QString::number(m_vehiculo.year) + QStringLiteral(" · ") + m_vehiculo.ref;
}

QString EditarVehiculoViewModel::textoVendidoPor() const
{
    return m_vendidoPor.isEmpty() ? QStringLiteral("Agregar") : m_vendidoPor;
}

QString EditarVehiculoViewModel::textoPrecioVenta() const
{
    // An empty price and one that cannot be read both end up as the invitation to add it.
    if (const auto d = lectura::leerNumero(m_precioFinal))
        return textoMoneda(*d);
    return QStringLiteral("Agregar");
}

// Opens the sheet without setting m_estadoAntesDeVender, so closing it from here leaves the status
// as it is.
void EditarVehiculoViewModel::pedirVendedor()
{
    ponerPidiendoVendedor(true);
}

void EditarVehiculoViewModel::confirmarVenta(const QString &nombre, Decimal precio)
{
    if (m_vendidoPor != nombre) {
        m_vendidoPor = nombre;
        emit vendidoPorChanged();
    }
    const QString texto = lectura::textoDecimalCorto(precio);
    if (m_precioFinal != texto) {
        m_precioFinal = texto;
        emit precioFinalChanged();
    }
    // Forgetting the earlier status is what makes the sale stick: hojaVentaCerrada then has
    // nothing to restore. It must therefore run before the sheet reports that it closed.
    m_estadoAntesDeVender.reset();
}

// If the text does not read as a number nothing is confirmed, and closing the sheet brings the
// earlier status back.
void EditarVehiculoViewModel::confirmarVenta(const QString &nombre, const QString &precio)
{
    // The sale sheet hands over an amount it has already checked.
    if (const auto d = lectura::leerNumero(precio))
        confirmarVenta(nombre, *d);
}

// Handles both ways of closing. After confirmarVenta there is no earlier status and VENDIDO stays;
// otherwise the status returns to what it was, for example DISPONIBLE.
void EditarVehiculoViewModel::hojaVentaCerrada()
{
    ponerPidiendoVendedor(false);
    if (!m_estadoAntesDeVender)
        return;
    const QString anterior = *m_estadoAntesDeVender;
    // Emptied before the status is written, because that write can run alCambiarEstado, which uses
    // the same field.
    m_estadoAntesDeVender.reset();
    // Goes through the property by name, so the setter and its signal run as they do for a change
    // made in the view.
    setProperty("estado", anterior);
}

// ---- Tag and workshop ---------------------------------------------------------------

QVariant EditarVehiculoViewModel::taller() const
{
    return m_vehiculo.taller ? QVariant::fromValue(*m_vehiculo.taller) : QVariant();
}

bool EditarVehiculoViewModel::muestraEtiqueta() const
{
    // Needs a non-empty address that parses strictly; urlEtiqueta gives an empty text in all other
    // cases.
    return m_vehiculo.qr && !m_vehiculo.qr->url.isEmpty() && QUrl(m_vehiculo.qr->url, QUrl::StrictMode).isValid();
}

QString EditarVehiculoViewModel::urlEtiqueta() const
{
    return muestraEtiqueta() ? m_vehiculo.qr->url : QString();
}

std::optional<QDateTime> EditarVehiculoViewModel::fechaEtiqueta() const
{
    // A tag written from this form is newer than the record it was opened with, so its time comes
    // first.
    if (m_nfcProgramadoEn)
        return m_nfcProgramadoEn;
    if (m_vehiculo.qr)
        return m_vehiculo.qr->programadoEn;
    return std::nullopt;
}

QString EditarVehiculoViewModel::textoEtiqueta() const
{
    const auto fecha = fechaEtiqueta();
    if (!fecha)
        return QStringLiteral("Sin etiqueta NFC");
    // The date format is fixed to Mexican Spanish whatever the system language. The day is the
    // local one: 02:00 UTC on the 5th shows as the 4th in a zone six hours behind.
    static const QLocale mexico(QStringLiteral("es_MX"));
    return QStringLiteral("Etiqueta NFC programada el ")
        + mexico.toString(fecha->toLocalTime().date(), QStringLiteral("d MMM yyyy"));
}

QString EditarVehiculoViewModel::pieEtiqueta() const
{
    // Without a writer the section's notice says what to connect; verifying,
    // reprogramming or holding a new tag to the reader is not offered.
    if (!m_conEscritorNfc)
        return {};
    if (fechaEtiqueta())
        return QStringLiteral("Puedes verificarla o reprogramarla con otra etiqueta.");
    return QStringLiteral("Acerca al lector una etiqueta NFC nueva (NTAG213 o NTAG215) y pégala en esta unidad: "
                          "al acercar un celular se abre su ficha con Tomar llaves y Agendar cita.");
}

void EditarVehiculoViewModel::ponerConEscritorNfc(bool con)
{
    if (con == m_conEscritorNfc)
        return;
    m_conEscritorNfc = con;
    emit etiquetaChanged();
}

void EditarVehiculoViewModel::etiquetaRecienProgramada()
{
    // Uses this computer's clock, since the record in memory still has the old tag data.
    m_nfcProgramadoEn = QDateTime::currentDateTime();
    emit etiquetaChanged();
    // The tag changes the vehicle without passing through guardar, so the tracker is told under
    // the same key that saves use.
    if (m_envios)
        m_envios->cambioEnElServidor(claveEnvio(m_vehiculo.id));
    // Emitted without cerrar: the form stays open and its other edits remain unsaved.
    emit guardado();
}

// ---- Option tables --------------------------------------------------------------------

int EditarVehiculoViewModel::indiceDeValor(const QVariantList &opciones, const QString &valor)
{
    // Gives the first row whose `valor` matches exactly, or -1 when none does, for example for a
    // code the table does not list.
    for (qsizetype i = 0; i < opciones.size(); ++i)
        if (opciones[i].toMap().value(QStringLiteral("valor")).toString() == valor)
            return int(i);
    return -1;
}

// Has no empty row, unlike the tables below, so a status once chosen cannot be set back to «Sin
// cambios». The `valor` codes go into the request as they stand; only the titles may be reworded
// freely.
QVariantList EditarVehiculoViewModel::opcionesEstado()
{
    return tabla({{"DISPONIBLE", "Disponible"},
                  {"RESERVADO", "Reservado"},
                  {"VENDIDO", "Vendido"},
                  {"EN_TRANSITO", "En tránsito"},
                  {"MANTENIMIENTO", "Mantenimiento"}});
}

QVariantList EditarVehiculoViewModel::opcionesTransmision()
{
    // Only the empty row is fixed here; the rest follow the shared list, in its order.
    QVariantList lista = tabla({{"", "Sin cambios"}});
    for (const Transmision &t : transmisiones())
        lista.append(QVariantMap{{QStringLiteral("valor"), t.codigo}, {QStringLiteral("titulo"), t.etiqueta}});
    return lista;
}

QVariantList EditarVehiculoViewModel::opcionesCombustible()
{
    return tabla({{"", "Sin cambios"},
                  {"GASOLINA", "Gasolina"},
                  {"DIESEL", "Diesel"},
                  {"HIBRIDO", "Híbrido"},
                  {"ELECTRICO", "Eléctrico"},
                  {"GAS", "Gas"}});
}

QVariantList EditarVehiculoViewModel::opcionesTraccion()
{
    return tabla({{"", "Sin cambios"},
                  {"DELANTERA", "Delantera"},
                  {"TRASERA", "Trasera"},
                  {"AWD", "AWD (integral)"},
                  {"CUATRO_X_CUATRO", "4x4"}});
}

QVariantList EditarVehiculoViewModel::opcionesCarroceria()
{
    return tabla({{"", "Sin cambios"},
                  {"SEDAN", "Sedán"},
                  {"SUV", "SUV"},
                  {"PICKUP", "Pickup"},
                  {"HATCHBACK", "Hatchback"},
                  {"VAN", "Van"},
                  {"COUPE", "Coupé"},
                  {"CONVERTIBLE", "Convertible"},
                  {"DEPORTIVO", "Deportivo"},
                  {"OTRO", "Otro"}});
}

QVariantList EditarVehiculoViewModel::opcionesCondicion()
{
    return tabla({{"", "Sin cambios"},
                  {"NUEVO", "Nuevo"},
                  {"SEMINUEVO", "Seminuevo"},
                  {"USADO", "Usado"},
                  {"CERTIFICADO", "Certificado"}});
}

QVariantList EditarVehiculoViewModel::opcionesPiso()
{
    return tabla({{"", "Sin cambios"}, {"PISO", "Piso"}, {"SOBRE_PEDIDO", "Sobre pedido"}, {"CONSIGNA", "Consigna"}});
}

const QStringList &EditarVehiculoViewModel::tiposFactura()
{
    // Built once and returned by reference. The texts serve as both stored value and title, so
    // rewording one changes what is sent.
    static const QStringList tipos{QStringLiteral("Agencia"), QStringLiteral("Seminuevos"), QStringLiteral("Empresa"),
                                   QStringLiteral("Importado")};
    return tipos;
}

// Depends on the field, because a stored type outside the fixed list still needs a row to be
// shown. With "Otro" there are six rows and indiceDeValor finds it at 5.
QVariantList EditarVehiculoViewModel::filasTipoFactura() const
{
    QVariantList filas;
    const auto fila = [&filas](const QString &valor, const QString &titulo) {
        filas.append(QVariantMap{{QStringLiteral("valor"), valor}, {QStringLiteral("titulo"), titulo}});
    };
    fila(QString(), QStringLiteral("Sin definir"));
    for (const QString &t : tiposFactura())
        fila(t, t);
    // The comparison is case-sensitive, so "agencia" gets a row of its own beside "Agencia".
    if (!m_tipoFactura.isEmpty() && !tiposFactura().contains(m_tipoFactura))
        fila(m_tipoFactura, m_tipoFactura);
    return filas;
}
