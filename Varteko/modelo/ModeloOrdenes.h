#pragma once

#include "Cargos.h"

#include <QAbstractListModel>
#include <QHash>

namespace Varteko {

class AlmacenTaller;

// Every order of the store, newest reception first, with what it charges and
// what was paid, read in one pass per table (no query per order).
class ModeloOrdenes : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Rol {
        FolioRol = Qt::UserRole + 1,
        ClienteRol,
        VehiculoRol,
        EstadoRol,
        TotalRol,        // what the customer is charged, as text
        TotalCentavosRol, // the same, exact; none when it does not fit
        PagadoCentavosRol
    };

    using QAbstractListModel::QAbstractListModel;

    void cargar(const AlmacenTaller &almacen);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

    struct Fila
    {
        Orden orden;
        // None when the order's sum does not fit.
        std::optional<Dinero> total;
        std::optional<Dinero> pagado;
    };
    const QList<Fila> &filas() const { return m_filas; }

private:
    QList<Fila> m_filas;
};

} // namespace Varteko
