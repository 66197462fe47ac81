#include "ListaInventario.h"

#include "ErrorDescrito.h"
#include "control/MenuOrdenInventario.h"

#include <QPointer>
#include <QVariantMap>

namespace {
const QString kFallaCarga = QStringLiteral("No se pudo cargar el inventario.");
}

ListaInventario::ListaInventario(std::shared_ptr<InventoryRepository> repositorio, QObject *parent)
    : QObject(parent), m_repositorio(std::move(repositorio))
{
    m_pausaBusqueda.setSingleShot(true);
    m_pausaBusqueda.setInterval(kEsperaBusqueda);
    connect(&m_pausaBusqueda, &QTimer::timeout, this, &ListaInventario::recargar);
}

ListaInventario::~ListaInventario() = default;

void ListaInventario::setBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    m_busqueda = texto;
    emit busquedaChanged();
}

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

void ListaInventario::ponerCargando(bool valor)
{
    if (valor == m_cargando)
        return;
    m_cargando = valor;
    emit cargandoChanged();
}

void ListaInventario::ponerCargandoMas(bool valor)
{
    if (valor == m_cargandoMas)
        return;
    m_cargandoMas = valor;
    emit cargandoMasChanged();
}

void ListaInventario::ponerError(std::optional<QString> error)
{
    if (error == m_error)
        return;
    m_error = std::move(error);
    emit errorChanged();
}

QCoro::Task<void> ListaInventario::cargar()
{
    QPointer<ListaInventario> yo(this);
    const quint64 generacion = ++m_generacion;
    ponerCargando(true);
    ponerError(std::nullopt);
    // Everything the request needs is taken now: the repository stays alive
    // with this task even if the list goes away meanwhile.
    const std::shared_ptr<InventoryRepository> repositorio = m_repositorio;
    const std::optional<QString> busqueda = m_busqueda;
    const FiltrosInventario filtros = m_filtros;
    const std::optional<bool> fotos = filtroFotos();

    std::optional<Paginado<VehiculoListado>> pagina;
    std::exception_ptr falla;
    try {
        pagina = co_await repositorio->listarInventario(busqueda, 1, fotos, filtros);
    } catch (...) {
        falla = std::current_exception();
    }
    // A newer load owns the rows, the message and the flag now.
    if (!yo || generacion != m_generacion)
        co_return;
    if (pagina) {
        m_modelo.reemplazar(std::move(pagina->data));
        m_paginaActual = 1;
        m_hayMasPaginas = pagina->pagination.hayMas();
    } else {
        ponerError(describirError(falla, kFallaCarga));
    }
    ponerCargando(false);
}

QCoro::Task<void> ListaInventario::cargarSiVacio()
{
    if (!m_modelo.vacio())
        co_return;
    co_await cargar();
}

QCoro::Task<void> ListaInventario::cargarMasSiHaceFalta(QString vehiculoId)
{
    if (m_modelo.vacio() || m_modelo.vehiculos().constLast().id != vehiculoId || !m_hayMasPaginas || m_cargando
        || m_cargandoMas)
        co_return;
    QPointer<ListaInventario> yo(this);
    ponerCargandoMas(true);
    const int siguiente = m_paginaActual + 1;
    const quint64 generacion = m_generacion;
    const std::shared_ptr<InventoryRepository> repositorio = m_repositorio;
    const std::optional<QString> busqueda = m_busqueda;
    const FiltrosInventario filtros = m_filtros;
    const std::optional<bool> fotos = filtroFotos();

    std::optional<Paginado<VehiculoListado>> pagina;
    try {
        pagina = co_await repositorio->listarInventario(busqueda, siguiente, fotos, filtros);
    } catch (...) {
        // Silent: the same page is asked again when the last row shows again.
    }
    if (!yo)
        co_return;
    // A page of a query that has since been replaced never joins the new rows.
    if (pagina && generacion == m_generacion) {
        m_modelo.agregar(std::move(pagina->data));
        m_paginaActual = siguiente;
        m_hayMasPaginas = pagina->pagination.hayMas();
    }
    ponerCargandoMas(false);
}

void ListaInventario::buscar()
{
    m_pausaBusqueda.start();
}

void ListaInventario::escribirBusqueda(const QString &texto)
{
    if (texto == m_busqueda)
        return;
    setBusqueda(texto);
    buscar();
}

void ListaInventario::recargar()
{
    cargar();
}

void ListaInventario::alAparecer()
{
    cargarSiVacio();
}

void ListaInventario::alMostrarFila(const QString &vehiculoId)
{
    cargarMasSiHaceFalta(vehiculoId);
}

void ListaInventario::elegirOrden(const QString &codigo)
{
    const std::optional<OrdenInventario> orden = ordenDesdeCodigo(codigo);
    if (!orden)
        return;
    FiltrosInventario nuevos = m_filtros;
    nuevos.orden = *orden;
    setFiltros(nuevos);
}

void ListaInventario::restablecerOrden()
{
    setFiltros(::restablecerOrden(m_filtros));
}
