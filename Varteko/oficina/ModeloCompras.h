#pragma once

#include "Compras.h"

#include "ListaEnSuLugar.h"

#include <QtQml/qqmlregistration.h>

namespace Varteko {

class AlmacenTaller;

// One purchase as its row shows it, with the texts worked out once per load.
struct FilaCompraDatos
{
    Compra compra;
    QString destino;
    QString proveedor; // empty: none
};

} // namespace Varteko

Q_DECLARE_TYPEINFO(Varteko::FilaCompraDatos, Q_RELOCATABLE_TYPE);

namespace Varteko {

// Reads every purchase with its supplier's name and its destination, one query
// per table (never one per row). A list given whole is taken into the rows.
QList<FilaCompraDatos> leerFilasCompra(const AlmacenTaller &almacen, const QList<Compra> &compras);
QList<FilaCompraDatos> leerFilasCompra(const AlmacenTaller &almacen, QList<Compra> &&compras);
// Every purchase of the store, newest request first, read straight into its row.
QList<FilaCompraDatos> leerFilasCompraRecientes(const AlmacenTaller &almacen);

// The rows of a list of purchases (the purchases tab, a supplier's lists).
class ModeloCompras : public FilasEnSuLugar
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int cantidad READ rowCount NOTIFY cantidadChanged)

public:
    enum Rol {
        IdRol = Qt::UserRole + 1,
        TituloRol,
        DestinoRol,
        ProveedorRol,
        SinProveedorRol,
        CostoRol,
        EstadoTituloRol,
        EstadoIconoRol,
        EstadoColorRol,
        SiguienteRol, // the next state's index, -1 for none
        SiguienteTituloRol,
        SiguienteIconoRol
    };

    using FilasEnSuLugar::FilasEnSuLugar;

    void poner(QList<FilaCompraDatos> filas);
    const QList<FilaCompraDatos> &filas() const { return m_filas; }

    // One row's value for a role, and the whole row as QML reads a model row
    // (the same names), for a purchase row shown outside this model.
    static QVariant valor(const FilaCompraDatos &fila, int rol);
    static QVariantMap mapa(const FilaCompraDatos &fila);

    int rowCount(const QModelIndex &padre = {}) const override;
    QVariant data(const QModelIndex &indice, int rol) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void cantidadChanged();

private:
    QList<FilaCompraDatos> m_filas;
};

} // namespace Varteko
