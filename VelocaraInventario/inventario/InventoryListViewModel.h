#pragma once

// The "Fotos por auto" chooser's list: the paged inventory with the switch
// that narrows it to vehicles without photos.

#include "ListaInventario.h"

class InventoryListViewModel : public ListaInventario
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La pantalla lo pide a la aplicación")
    Q_PROPERTY(bool soloSinFotos READ soloSinFotos WRITE setSoloSinFotos NOTIFY soloSinFotosChanged)

public:
    explicit InventoryListViewModel(std::shared_ptr<InventoryRepository> repositorio, QObject *parent = nullptr);

    bool soloSinFotos() const { return m_soloSinFotos; }
    // Every write reloads page 1, also a write of the value it already holds.
    void setSoloSinFotos(bool valor);

signals:
    void soloSinFotosChanged();

protected:
    // On: only vehicles without photos; off: no photo filter at all.
    std::optional<bool> filtroFotos() const override;

private:
    bool m_soloSinFotos = false;
};
