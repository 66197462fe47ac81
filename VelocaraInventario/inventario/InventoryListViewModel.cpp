/*
 * Adds a no-photos switch to the paged inventory list through the filtroFotos hook.
 */
#include "InventoryListViewModel.h"

InventoryListViewModel::InventoryListViewModel(std::shared_ptr<InventoryRepository> repositorio, QObject *parent)
    : ListaInventario(std::move(repositorio), parent)
{
}

void InventoryListViewModel::setSoloSinFotos(bool valor)
{
    const bool cambio = valor != m_soloSinFotos;
    // Stored before cargar asks for page 1, whose request calls filtroFotos.
    m_soloSinFotos = valor;
    if (cambio)
        emit soloSinFotosChanged();
    cargar();
}

std::optional<bool> InventoryListViewModel::filtroFotos() const
{
    return m_soloSinFotos ? std::optional<bool>(true) : std::nullopt;
}
