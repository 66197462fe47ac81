/*
 * Adds selection, a printable sheet, advisers, sales and deletions to the rows and filters of
 * ListaInventario. The selection lives in two containers that change together, the ids in picking
 * order and a copy of each vehicle, so a vehicle stays usable after its row is gone. Sales and
 * deletions take two steps: a request stores a copy of the row, and a confirmation takes it out
 * and starts the work. Coroutines that wait hold a QPointer to the list and check it before
 * touching the list again, because it can be destroyed meanwhile.
 */
#include "InventarioCompletoViewModel.h"

#include "EditarVehiculoViewModel.h"
#include "ErrorDescrito.h"
#include "Intento.h"
#include "PresentacionVehiculo.h"
#include "VendidoPorViewModel.h"

#include <QPointer>

namespace {
const QString kFallaVenta = QStringLiteral("No se pudo marcar como vendido.");
const QString kFallaEliminar = QStringLiteral("No se pudo eliminar el vehículo.");
const QString kFallaFicha = QStringLiteral("No se pudo generar la ficha. Intenta de nuevo.");
const QString kPrecioIlegible = QStringLiteral("El precio de venta no es un número válido.");
} // namespace

InventarioCompletoViewModel::InventarioCompletoViewModel(bool soloConsigna,
                                                         std::shared_ptr<InventoryRepository> inventario,
                                                         std::shared_ptr<VehiclesRepository> vehiculos,
                                                         std::shared_ptr<EmpresaRepository> empresa,
                                                         std::shared_ptr<CitasRepository> citas,
                                                         GeneradorFichas generador, QObject *parent)
    : ListaInventario(std::move(inventario), parent), m_soloConsigna(soloConsigna), m_vehiculos(std::move(vehiculos)),
      m_empresa(std::move(empresa)), m_citas(std::move(citas)), m_generador(std::move(generador))
{
    // The adviser's index is computed from both the filter and the adviser list, so a change in
    // either one has to announce it.
    connect(this, &ListaInventario::filtrosChanged, this, &InventarioCompletoViewModel::indiceAsesorChanged);
    connect(this, &InventarioCompletoViewModel::asesoresChanged, this,
            &InventarioCompletoViewModel::indiceAsesorChanged);
    // The consignment list shows only the consignment floor and starts
    // loading at once, through the filter change.
    if (m_soloConsigna) {
        FiltrosInventario consigna = filtros();
        consigna.piso = QStringLiteral("CONSIGNA");
        setFiltros(consigna);
    }
}

void InventarioCompletoViewModel::setAsesor(const QString &asesor)
{
    FiltrosInventario nuevos = filtros();
    // An empty name lifts the adviser filter instead of searching for an adviser with an empty
    // name.
    nuevos.asesor = asesor.isEmpty() ? std::nullopt : std::optional<QString>(asesor);
    setFiltros(nuevos);
}

// Position 0 stands for no adviser filter, so list positions shift by one: with advisers A and B,
// a filter on B is found at 1 and gives 2. A filtered adviser missing from the list gives -1,
// which happens while the list has not loaded.
int InventarioCompletoViewModel::indiceAsesor() const
{
    if (!filtros().asesor)
        return 0;
    const qsizetype i = m_asesores.indexOf(*filtros().asesor);
    return i < 0 ? -1 : int(i) + 1;
}

// The inverse of indiceAsesor: 2 picks the adviser at position 1. Negative or too large values are
// ignored, so handing back the -1 of an unlisted adviser leaves the filter as it was.
void InventarioCompletoViewModel::setIndiceAsesor(int indice)
{
    if (indice == 0)
        setAsesor(QString());
    else if (indice > 0 && indice <= m_asesores.size())
        setAsesor(m_asesores.at(indice - 1));
}

QSet<QString> InventarioCompletoViewModel::seleccionados() const
{
    return QSet<QString>(m_ordenSeleccion.cbegin(), m_ordenSeleccion.cend());
}

QString InventarioCompletoViewModel::tituloVenta() const
{
    if (!m_vehiculoAVender)
        return QString();
    return tituloVehiculo(*m_vehiculoAVender) + QStringLiteral(" \u00B7 ") + m_vehiculoAVender->ref;
}

// The current row wins because it can be newer than the copy taken at selection. The copy answers
// for selected vehicles that a filter or reload has removed from the rows.
std::optional<VehiculoListado> InventarioCompletoViewModel::vehiculoPorId(const QString &id) const
{
    if (const VehiculoListado *v = filas().buscar(id))
        return *v;
    const auto copia = m_datosSeleccionados.constFind(id);
    if (copia != m_datosSeleccionados.cend())
        return *copia;
    return std::nullopt;
}

// --- Selection -------------------------------------------------------------------

void InventarioCompletoViewModel::avisarSeleccion()
{
    // The model keeps its own set of selected ids, so every change of the selection has to pass
    // through here or the rows would show the old marks.
    modelo()->setSeleccionados(seleccionados());
    emit seleccionChanged();
}

void InventarioCompletoViewModel::alternarModoSeleccion()
{
    m_modoSeleccion = !m_modoSeleccion;
    emit modoSeleccionChanged();
    // Leaving selection mode drops the selection; entering it starts from whatever is already
    // selected.
    if (!m_modoSeleccion)
        limpiarSeleccion();
}

void InventarioCompletoViewModel::seleccionarTodos()
{
    for (const VehiculoListado &v : filas().vehiculos()) {
        // A vehicle already selected keeps its place in the order, with no second entry, while the
        // insert below still refreshes its copy. Selected vehicles outside the loaded rows stay
        // selected.
        if (!m_datosSeleccionados.contains(v.id))
            m_ordenSeleccion.append(v.id);
        m_datosSeleccionados.insert(v.id, v);
    }
    avisarSeleccion();
}

void InventarioCompletoViewModel::limpiarSeleccion()
{
    if (m_ordenSeleccion.isEmpty() && m_datosSeleccionados.isEmpty())
        return;
    m_ordenSeleccion.clear();
    m_datosSeleccionados.clear();
    avisarSeleccion();
}

void InventarioCompletoViewModel::alternarSeleccion(const VehiculoListado &vehiculo)
{
    // The removal count tells whether the vehicle was selected, so one lookup both tests and
    // deselects. The id must leave the order list too, or seleccionados would still report it.
    if (m_datosSeleccionados.remove(vehiculo.id) > 0) {
        m_ordenSeleccion.removeAll(vehiculo.id);
    } else {
        m_ordenSeleccion.append(vehiculo.id);
        m_datosSeleccionados.insert(vehiculo.id, vehiculo);
    }
    avisarSeleccion();
}

void InventarioCompletoViewModel::alternarSeleccionDe(const QString &vehiculoId)
{
    if (const VehiculoListado *v = filas().buscar(vehiculoId))
        alternarSeleccion(*v);
}

bool InventarioCompletoViewModel::estaSeleccionado(const QString &vehiculoId) const
{
    return m_datosSeleccionados.contains(vehiculoId);
}

// Selected vehicles with a row come first, in row order, then the rest in picking order. With rows
// A, B, C and D, C, A picked in that order, where D has no row, the result is A, C, D. The set of
// listed ids keeps a vehicle from appearing twice.
QList<VehiculoListado> InventarioCompletoViewModel::vehiculosParaFicha() const
{
    QList<VehiculoListado> lista;
    QSet<QString> listados;
    for (const VehiculoListado &v : filas().vehiculos()) {
        if (m_datosSeleccionados.contains(v.id) && !listados.contains(v.id)) {
            lista.append(v); // the current row: a refreshed row prints its latest data
            listados.insert(v.id);
        }
    }
    for (const QString &id : m_ordenSeleccion) {
        if (listados.contains(id))
            continue;
        const auto copia = m_datosSeleccionados.constFind(id);
        if (copia != m_datosSeleccionados.cend())
            lista.append(*copia);
    }
    return lista;
}

// --- Vehicle sheet -----------------------------------------------------------------

void InventarioCompletoViewModel::ponerGenerandoFicha(bool valor)
{
    if (valor == m_generandoFicha)
        return;
    m_generandoFicha = valor;
    emit generandoFichaChanged();
}

// Takes the selection as it stands at the call, so changes made during the waits do not alter the
// sheet. An empty selection ends before the busy state is raised, and a missing generator counts
// as a failed sheet.
QCoro::Task<void> InventarioCompletoViewModel::generarFicha()
{
    const QList<VehiculoListado> vehiculos = vehiculosParaFicha();
    if (vehiculos.isEmpty())
        co_return;
    QPointer<InventarioCompletoViewModel> yo(this);
    ponerGenerandoFicha(true);
    // These copies live in the coroutine's frame, so the repository and the generator outlast the
    // waits even if the list is destroyed.
    const std::shared_ptr<EmpresaRepository> empresa = m_empresa;
    const GeneradorFichas generador = m_generador;

    std::optional<EmpresaMarca> marca;
    try {
        marca = co_await empresa->obtenerMarcaEmpresa();
    } catch (...) {
        // The sheet is still printed, without the company's branding.
    }
    if (!yo)
        co_return;

    std::optional<QString> archivo;
    if (generador)
        archivo = co_await generador(vehiculos, marca);
    if (!yo)
        co_return;
    // A failure replaces the previous sheet's URL with an empty one, so an old sheet is not taken
    // for the one just asked for.
    const QUrl url = archivo ? QUrl::fromLocalFile(*archivo) : QUrl();
    if (url != m_fichaGenerada) {
        m_fichaGenerada = url;
        emit fichaGeneradaChanged();
    }
    if (!archivo)
        ponerError(kFallaFicha);
    ponerGenerandoFicha(false);
}

void InventarioCompletoViewModel::imprimirFicha()
{
    // A QCoro task starts at the call and runs on after its returned object is dropped, so this
    // returns at the first wait. The same holds for the other methods here that start a coroutine
    // without awaiting it.
    generarFicha();
}

void InventarioCompletoViewModel::limpiarFicha()
{
    if (m_fichaGenerada.isEmpty())
        return;
    m_fichaGenerada.clear();
    emit fichaGeneradaChanged();
}

// --- Advisers ----------------------------------------------------------------------

void InventarioCompletoViewModel::ponerAsesores(QStringList asesores)
{
    if (asesores == m_asesores)
        return;
    m_asesores = std::move(asesores);
    emit asesoresChanged();
}

QCoro::Task<void> InventarioCompletoViewModel::cargarAsesores()
{
    QPointer<InventarioCompletoViewModel> yo(this);
    // Each load takes the next number and only the newest may write. If load 1 answers after load
    // 2 has started, 1 no longer equals 2 and its reply is dropped.
    const quint64 generacion = ++m_generacionAsesores;
    const std::shared_ptr<CitasRepository> citas = m_citas;
    QStringList asesores;
    try {
        asesores = co_await citas->obtenerAsesoresConsigna();
    } catch (...) {
        // A failed load empties the adviser list without showing an error, and the adviser picker
        // is left with no names.
        asesores.clear();
    }
    if (!yo || generacion != m_generacionAsesores)
        co_return;
    ponerAsesores(std::move(asesores));
}

QCoro::Task<void> InventarioCompletoViewModel::aparecer()
{
    QPointer<InventarioCompletoViewModel> yo(this);
    co_await cargarSiVacio();
    // Only the consignment list goes on to load advisers, and it does so after the vehicles have
    // had their turn.
    if (!yo || !m_soloConsigna)
        co_return;
    co_await cargarAsesores();
}

void InventarioCompletoViewModel::alAparecer()
{
    aparecer();
}

QCoro::Task<void> InventarioCompletoViewModel::recargarTrasPublicar()
{
    QPointer<InventarioCompletoViewModel> yo(this);
    co_await cargar();
    if (!yo)
        co_return;
    co_await cargarAsesores();
}

void InventarioCompletoViewModel::alPublicarConsigna()
{
    recargarTrasPublicar();
}

// --- Sale, refresh and deletion ------------------------------------------------------

void InventarioCompletoViewModel::ponerProcesando(std::optional<QString> id)
{
    if (id == m_procesandoId)
        return;
    m_procesandoId = std::move(id);
    // The model gets the id before the signal goes out, so listeners find the row and the property
    // in agreement.
    modelo()->setProcesandoId(m_procesandoId);
    emit procesandoIdChanged();
}

QCoro::Task<void> InventarioCompletoViewModel::marcarVendido(VehiculoListado vehiculo, QString vendidoPor,
                                                             Decimal precio)
{
    // The call passes everything the sale needs as arguments, so the request can outlive this
    // list.
    return vender(m_vehiculos, this, m_envios, std::move(vehiculo), std::move(vendidoPor), precio);
}

void InventarioCompletoViewModel::ponerEnvios(EnviosEnCamino *envios)
{
    m_envios = envios;
    if (!envios)
        return;
    // The row shows its sale as long as the window has it on its way.
    connect(envios, &EnviosEnCamino::enCaminoChanged, this, [this] {
        // The signal reports any change in the window's requests, not just this sale's, so the
        // sale's own key is checked. The row stays marked until that key is no longer on its way.
        if (!m_ventaEnCamino || (m_envios && m_envios->enCaminoDe(EditarVehiculoViewModel::claveEnvio(*m_ventaEnCamino))))
            return;
        m_ventaEnCamino.reset();
        ponerProcesando(std::nullopt);
    });
}

// With a window, the request is handed over and this ends without waiting for the server. Without
// one, it is sent from here, and the list shows the failure or refreshes the row.
QCoro::Task<void> InventarioCompletoViewModel::vender(std::shared_ptr<VehiclesRepository> repositorio,
                                                      QPointer<InventarioCompletoViewModel> lista,
                                                      QPointer<EnviosEnCamino> envios, VehiculoListado vehiculo,
                                                      QString vendidoPor, Decimal precio)
{
    const QString id = vehiculo.id;
    const QString titulo = tituloVehiculo(vehiculo) + QStringLiteral(" \u00B7 ") + vehiculo.ref;
    const QString que = QStringLiteral("la venta de ") + titulo;
    const std::optional<QString> nombre = vendidoPor;
    const std::optional<Decimal> monto = precio;
    // The whole request, by value: the list neither holds nor decides it.
    TrabajoEnvio trabajo{
        que, QStringLiteral("No se guardó ") + que + QLatin1Char('.'),
        [repositorio, id, nombre, monto] { return fallaDescrita(repositorio->marcarVendido(id, nombre, monto), kFallaVenta); },
        {QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/inventario/VendidoPorSheet.qml")),
         {{QStringLiteral("vehiculo"), QVariant::fromValue(vehiculo)},
          {QStringLiteral("borrador"),
           QVariantMap{{QStringLiteral("nombre"), vendidoPor},
                       {QStringLiteral("precio"), VendidoPorViewModel::textoDePrecio(precio)}}},
          {QStringLiteral("lista"), QVariant::fromValue<QObject *>(nullptr)}}},
        EditarVehiculoViewModel::claveEnvio(id)};
    if (envios) {
        // The sheet closed as it confirmed: nobody listens, a refusal is always a notice.
        const QString clave = trabajo.clave;
        // The key was copied beforehand because the move leaves the contents of trabajo
        // unspecified.
        envios->enviar(std::move(trabajo), nullptr);
        // The row is marked only if the request is still on its way after the handover, since the
        // mark is cleared by a later change in the window's requests.
        if (lista && envios->enCaminoDe(clave)) {
            lista->m_ventaEnCamino = id;
            lista->ponerProcesando(id);
        }
        co_return;
    }
    if (lista)
        lista->ponerProcesando(id);
    // A text is the reason for the failure; no value means the sale was accepted.
    const std::optional<QString> texto = co_await trabajo.hacer();
    if (!lista)
        co_return;
    if (texto) {
        lista->ponerError(texto);
        lista->ponerProcesando(std::nullopt);
        co_return;
    }
    // The row stays marked until its new data has been asked for. This is a second wait, so the
    // list has to be checked again afterwards.
    co_await lista->refrescarVehiculo(id);
    if (lista)
        lista->ponerProcesando(std::nullopt);
}

QCoro::Task<void> InventarioCompletoViewModel::eliminar(VehiculoListado vehiculo)
{
    QPointer<InventarioCompletoViewModel> yo(this);
    const QString id = vehiculo.id;
    ponerProcesando(id);
    const std::shared_ptr<VehiclesRepository> repositorio = m_vehiculos;
    std::exception_ptr falla;
    try {
        co_await repositorio->eliminarVehiculo(id);
    } catch (...) {
        // The exception is kept rather than described here, because showing it needs the list,
        // whose existence is checked just below.
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    // On success the row is removed directly, without reloading the list; on failure it stays and
    // the reason is shown.
    if (falla)
        ponerError(describirError(falla, kFallaEliminar));
    else
        modelo()->quitar(id);
    ponerProcesando(std::nullopt);
}

void InventarioCompletoViewModel::refrescar(const QString &vehiculoId)
{
    refrescarVehiculo(vehiculoId);
}

void InventarioCompletoViewModel::pedirEliminacion(const QString &vehiculoId)
{
    const VehiculoListado *v = filas().buscar(vehiculoId);
    if (!v)
        return;
    // A copy is kept, not the pointer into the rows, so the question and the deletion still refer
    // to this vehicle if the rows change before the user answers.
    m_vehiculoAEliminar = *v;
    emit vehiculoAEliminarChanged();
}

QString InventarioCompletoViewModel::preguntaEliminacion() const
{
    if (!m_vehiculoAEliminar)
        return QStringLiteral("¿Eliminar este vehículo?");
    return QStringLiteral("¿Eliminar %1?").arg(tituloVehiculo(*m_vehiculoAEliminar));
}

void InventarioCompletoViewModel::confirmarEliminacion()
{
    if (!m_vehiculoAEliminar)
        return;
    // Emptying the pending vehicle before the deletion starts makes a second confirmation find
    // nothing, so one request cannot delete twice.
    const VehiculoListado vehiculo = *std::exchange(m_vehiculoAEliminar, std::nullopt);
    emit vehiculoAEliminarChanged();
    eliminar(vehiculo);
}

void InventarioCompletoViewModel::descartarEliminacion()
{
    if (!m_vehiculoAEliminar)
        return;
    m_vehiculoAEliminar.reset();
    emit vehiculoAEliminarChanged();
}

void InventarioCompletoViewModel::pedirVenta(const QString &vehiculoId)
{
    const VehiculoListado *v = filas().buscar(vehiculoId);
    if (!v)
        return;
    m_vehiculoAVender = *v;
    emit vehiculoAVenderChanged();
}

// True means that the sale was started, not that the server recorded it; a refusal arrives later.
// With no pending vehicle it returns false and shows no error.
bool InventarioCompletoViewModel::confirmarVenta(const QString &vendidoPor, const QString &precio)
{
    if (!m_vehiculoAVender)
        return false;
    const std::optional<Decimal> monto = Decimal::desdeTexto(precio);
    // The pending vehicle is left in place when the price cannot be read, so the user can correct
    // the text and confirm again.
    if (!monto) {
        ponerError(kPrecioIlegible);
        return false;
    }
    const VehiculoListado vehiculo = *std::exchange(m_vehiculoAVender, std::nullopt);
    emit vehiculoAVenderChanged();
    marcarVendido(vehiculo, vendidoPor, *monto);
    return true;
}

// Drops the pending sale without sending anything; with none pending, no signal goes out.
void InventarioCompletoViewModel::descartarVenta()
{
    if (!m_vehiculoAVender)
        return;
    m_vehiculoAVender.reset();
    emit vehiculoAVenderChanged();
}
