#include "ListaInventario.h"

#include "control/MenuOrdenInventario.h"

#include <QPointer>
#include <QVariantMap>

ListaInventario::ListaInventario(std::shared_ptr<InventoryRepository> repositorio, QObject *parent)
    : QObject(parent), m_repositorio(std::move(repositorio))
{
    // Read when each page is asked for: the query as it is at that moment.
    // The repository is captured by value, so it outlives the list while a
    // request runs.
    m_modelo.ponerFuente([this, repositorio = m_repositorio](int pagina) {
        return repositorio->listarInventario(m_modelo.busqueda(), pagina, filtroFotos(), m_filtros, kLargoLecturaFila);
    });
    connect(&m_modelo, &ListaPaginada::busquedaChanged, this, &ListaInventario::busquedaChanged);
    connect(&m_modelo, &ListaPaginada::cargandoChanged, this, &ListaInventario::cargandoChanged);
    connect(&m_modelo, &ListaPaginada::cargandoMasChanged, this, &ListaInventario::cargandoMasChanged);
    connect(&m_modelo, &ListaPaginada::errorChanged, this, &ListaInventario::errorChanged);
}

ListaInventario::~ListaInventario() = default;

void ListaInventario::setFiltros(const FiltrosInventario &filtros)
{
    if (filtros == m_filtros)
        return;
    m_filtros = filtros;
    emit filtrosChanged();
    cargar();
}

std::optional<VehiculoListado> ListaInventario::vehiculoPorId(const QString &id) const
{
    if (const VehiculoListado *v = m_modelo.buscar(id))
        return *v;
    return std::nullopt;
}

QVariant ListaInventario::vehiculo(const QString &id) const
{
    const std::optional<VehiculoListado> v = vehiculoPorId(id);
    return v ? QVariant::fromValue(*v) : QVariant();
}

bool ListaInventario::enOrdenPredeterminado() const
{
    return filtrosPredeterminados(m_filtros);
}

QString ListaInventario::simboloOrden() const
{
    return simboloMenuOrden(m_filtros);
}

QVariantList ListaInventario::ordenesMenu() const
{
    QVariantList lista;
    for (OrdenInventario orden : ordenesDelMenu())
        lista.append(QVariantMap{{QStringLiteral("codigo"), codigoOrden(orden)},
                                 {QStringLiteral("titulo"), tituloOrden(orden)}});
    return lista;
}

QCoro::Task<void> ListaInventario::refrescarVehiculo(QString id)
{
    QPointer<ListaInventario> yo(this);
    const std::shared_ptr<InventoryRepository> repositorio = this->repositorio();
    std::optional<VehiculoListado> vehiculo;
    try {
        vehiculo = co_await repositorio->obtenerVehiculo(id);
    } catch (...) {
        // The row keeps what it showed.
    }
    if (!yo || !vehiculo)
        co_return;
    // The server answers for the asked identifier; a reply for another is not this row.
    if (vehiculo->id == id)
        modelo()->reemplazarVehiculo(*vehiculo);
}

void ListaInventario::recargar()
{
    cargar();
}

void ListaInventario::alAparecer()
{
    cargarSiVacio();
}

void ListaInventario::elegirOrden(const QString &codigo)
{
    const std::optional<OrdenInventario> orden = ordenDesdeCodigo(codigo);
    if (!orden)
        return;
    if (*orden == m_filtros.orden) {
        // The menu unmarks an entry chosen again; announcing the unchanged
        // filters marks it again.
        emit filtrosChanged();
        return;
    }
    FiltrosInventario nuevos = m_filtros;
    nuevos.orden = *orden;
    setFiltros(nuevos);
}

void ListaInventario::restablecerOrden()
{
    setFiltros(::restablecerOrden(m_filtros));
}
