/*
 * Ties the shared list engine to the inventory: `m_filas` gets a source that fetches one page, and
 * its change signals are passed on as this object's own.
 */
#include "GastosPorAutoViewModel.h"

GastosPorAutoViewModel::GastosPorAutoViewModel(std::shared_ptr<InventoryRepository> repository, QObject *parent)
    : QObject(parent)
{
    // The search text is read at each call, not when the source is set, so a page is asked for
    // with the text of that moment.
    m_filas.ponerFuente([this, repository = std::move(repository)](int pagina) {
        return repository->listarInventario(m_filas.busqueda(), pagina, std::nullopt, FiltrosInventario{},
                                            kLargoLecturaFila);
    });
    connect(&m_filas, &ListaPaginada::busquedaChanged, this, &GastosPorAutoViewModel::busquedaChanged);
    connect(&m_filas, &ListaPaginada::cantidadChanged, this, &GastosPorAutoViewModel::cantidadChanged);
    connect(&m_filas, &ListaPaginada::cargandoChanged, this, &GastosPorAutoViewModel::cargandoChanged);
    connect(&m_filas, &ListaPaginada::cargandoMasChanged, this, &GastosPorAutoViewModel::cargandoMasChanged);
    connect(&m_filas, &ListaPaginada::errorChanged, this, &GastosPorAutoViewModel::errorChanged);
}

void GastosPorAutoViewModel::alAparecer()
{
    // Coming back from a vehicle's expenses keeps the list where the user left it.
    m_filas.cargarSiVacio();
}
