#include "GastosPorAutoViewModel.h"

#include "PresentacionVehiculo.h"

#include "ErrorDescrito.h"

#include <QPointer>

// ---- Rows ---------------------------------------------------------------------------

int FilasVehiculosGasto::rowCount(const QModelIndex &padre) const
{
    return padre.isValid() ? 0 : int(m_vehiculos.size());
}

QVariant FilasVehiculosGasto::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_vehiculos.size())
        return {};
    const VehiculoListado &v = m_vehiculos[indice.row()];
    switch (rol) {
    case IdRol: return v.id;
    case TituloRol:
        return v.brand.nombre + QLatin1Char(' ') + v.model.nombre + QLatin1Char(' ') + QString::number(v.year);
    case RefRol: return v.ref;
    case MiniaturaRol: return urlMiniaturaDe(v);
    case VehiculoRol: return QVariant::fromValue(v);
    default: return {};
    }
}

QHash<int, QByteArray> FilasVehiculosGasto::roleNames() const
{
    return {{IdRol, "vehiculoId"}, {TituloRol, "titulo"}, {RefRol, "referencia"}, {MiniaturaRol, "miniatura"},
            {VehiculoRol, "vehiculo"}};
}

void FilasVehiculosGasto::reemplazar(QList<VehiculoListado> vehiculos)
{
    beginResetModel();
    m_vehiculos = std::move(vehiculos);
    endResetModel();
}

void FilasVehiculosGasto::agregar(const QList<VehiculoListado> &vehiculos)
{
    if (vehiculos.isEmpty())
        return;
    const int primero = int(m_vehiculos.size());
    beginInsertRows({}, primero, primero + int(vehiculos.size()) - 1);
    m_vehiculos.append(vehiculos);
    endInsertRows();
}

QString urlMiniaturaDe(const VehiculoListado &vehiculo)
{
    return textoMiniatura(vehiculo);
}

// ---- The list -------------------------------------------------------------------------

GastosPorAutoViewModel::GastosPorAutoViewModel(std::shared_ptr<InventoryRepository> repository, QObject *parent)
    : QObject(parent), m_repository(std::move(repository))
{
    m_espera.setSingleShot(true);
    m_espera.setInterval(kEsperaBusquedaMs);
    connect(&m_espera, &QTimer::timeout, this, [this] { cargar(); });
}

void GastosPorAutoViewModel::setBusqueda(const QString &v)
{
    if (v == m_busqueda)
        return;
    m_busqueda = v;
    emit busquedaChanged();
    buscar();
}

void GastosPorAutoViewModel::buscar()
{
    m_espera.start();
}

void GastosPorAutoViewModel::ponerCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
}

void GastosPorAutoViewModel::ponerCargandoMas(bool v)
{
    if (v == m_cargandoMas)
        return;
    m_cargandoMas = v;
    emit cargandoMasChanged();
}

void GastosPorAutoViewModel::ponerError(std::optional<QString> e)
{
    if (e == m_error)
        return;
    m_error = std::move(e);
    emit errorChanged();
}

QCoro::Task<void> GastosPorAutoViewModel::cargar()
{
    QPointer<GastosPorAutoViewModel> yo(this);
    const auto repo = m_repository;
    const quint64 gen = ++m_gen;
    ponerCargando(true);
    ponerError(std::nullopt);
    // A next page of the previous search no longer counts.
    ponerCargandoMas(false);
    const std::optional<QString> busqueda = m_busqueda;
    std::optional<Paginado<VehiculoListado>> pagina;
    std::exception_ptr falla;
    try {
        pagina = co_await repo->listarInventario(busqueda, 1, std::nullopt, FiltrosInventario{});
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo || gen != m_gen)
        co_return;
    if (pagina) {
        m_filas.reemplazar(std::move(pagina->data));
        emit cantidadChanged();
        m_paginaActual = 1;
        m_hayMasPaginas = pagina->pagination.page < pagina->pagination.totalPages;
    } else {
        ponerError(describirError(falla, QStringLiteral("No se pudo cargar el inventario.")));
    }
    ponerCargando(false);
}

QCoro::Task<void> GastosPorAutoViewModel::cargarSiVacio()
{
    if (m_filas.vehiculos().isEmpty())
        co_await cargar();
}

QCoro::Task<void> GastosPorAutoViewModel::cargarMasSiHaceFalta(QString vehiculoId)
{
    const QList<VehiculoListado> &filas = m_filas.vehiculos();
    if (filas.isEmpty() || filas.back().id != vehiculoId || !m_hayMasPaginas || m_cargando || m_cargandoMas)
        co_return;
    QPointer<GastosPorAutoViewModel> yo(this);
    const auto repo = m_repository;
    const quint64 gen = m_gen;
    const int siguiente = m_paginaActual + 1;
    const std::optional<QString> busqueda = m_busqueda;
    ponerCargandoMas(true);
    std::optional<Paginado<VehiculoListado>> pagina;
    try {
        pagina = co_await repo->listarInventario(busqueda, siguiente, std::nullopt, FiltrosInventario{});
    } catch (...) {
    }
    if (!yo || gen != m_gen)
        co_return;
    if (pagina) {
        m_filas.agregar(pagina->data);
        emit cantidadChanged();
        m_paginaActual = siguiente;
        m_hayMasPaginas = pagina->pagination.page < pagina->pagination.totalPages;
    }
    ponerCargandoMas(false);
}

void GastosPorAutoViewModel::pedirSiVacio()
{
    cargarSiVacio();
}

void GastosPorAutoViewModel::filaMostrada(const QString &vehiculoId)
{
    cargarMasSiHaceFalta(vehiculoId);
}
