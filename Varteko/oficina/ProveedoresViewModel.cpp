/*
 * Feeds the supplier list and the screen of a single supplier from the workshop store. Both views
 * rebuild their rows in recargar, which the base view runs when the store changes or reports a
 * save, and signal only after the models are filled. The detail view also opens calls and WhatsApp
 * orders: it takes the pending rows on screen, opens the chat, then marks those purchases as
 * ordered in one transaction.
 */
#include "ProveedoresViewModel.h"

#include "AlmacenTaller.h"
#include "PedidoWhatsApp.h"
#include "TextoAcotado.h"

namespace Varteko {

void ModeloProveedores::poner(QList<Fila> filas)
{
    // The same suppliers again (a save elsewhere): updated in place, the rows kept.
    ponerEnSuLugar(m_filas, std::move(filas), [](const Fila &f) { return f.proveedor.id; }, kSiempreCambia,
                   Cambio::mismasOReinicia);
}

int ModeloProveedores::rowCount(const QModelIndex &padre) const
{
    // The list is flat: a valid parent is a row, and rows have no children.
    return padre.isValid() ? 0 : int(m_filas.size());
}

QVariant ModeloProveedores::data(const QModelIndex &indice, int rol) const
{
    if (!indice.isValid() || indice.row() >= m_filas.size())
        return {};
    const Fila &f = m_filas.at(indice.row());
    switch (rol) {
    case IdRol:
        return f.proveedor.id;
    case NombreRol:
        return textoAcotado(f.proveedor.nombre, kLargoFila);
    case LineaRol: {
        // Empty parts are left out before joining, so no separator dangles: contact "Ana" and
        // phone "555" give "Ana · 555", while a supplier without a contact shows just "555".
        QStringList partes;
        for (const QString &t : {f.proveedor.contacto, f.proveedor.telefono})
            if (!t.isEmpty())
                partes.append(t);
        return textoAcotado(partes.join(QStringLiteral(" · ")), kLargoFila);
    }
    case PorPedirRol:
        return f.porPedir > 0 ? QString::number(f.porPedir) + QStringLiteral(" por pedir") : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloProveedores::roleNames() const
{
    return {{IdRol, "idProveedor"}, {NombreRol, "nombre"}, {LineaRol, "linea"}, {PorPedirRol, "porPedir"}};
}

ProveedoresViewModel::ProveedoresViewModel(QObject *parent)
    : VistaOficina(parent), m_filas(new ModeloProveedores(this))
{
}

void ProveedoresViewModel::recargar()
{
    QList<ModeloProveedores::Fila> filas;
    if (const AlmacenTaller *a = almacen()) {
        try {
            // One pass over the purchases counts the pending ones by supplier, instead of one
            // query per supplier. A supplier with none has no entry, and value() then gives 0,
            // which data() shows as an empty text.
            QHash<qint64, int> pendientes;
            for (const Compra &c : a->compras())
                if (c.proveedorId && c.estado() == EstadoCompra::porPedir)
                    ++pendientes[*c.proveedorId];
            for (const Proveedor &p : a->proveedores())
                filas.append({p, pendientes.value(p.id)});
        } catch (...) {
            ponerFalla(QStringLiteral("No se pudieron leer los proveedores."));
        }
    }
    // Reached also with no store or after a failed read, which empties the list rather than
    // leaving old rows. The signal comes after it because vacio reads the model's row count.
    m_filas->poner(std::move(filas));
    emit listaChanged();
}

bool ProveedoresViewModel::eliminar(qint64 id)
{
    AlmacenTaller *a = almacen();
    if (!a)
        return false;
    try {
        a->eliminarProveedor(id);
    } catch (...) {
        ponerFalla(QStringLiteral("No se pudo eliminar el proveedor."));
        return false;
    }
    ponerError({});
    return true;
}

ProveedorDetalleViewModel::ProveedorDetalleViewModel(QObject *parent)
    : VistaOficina(parent), m_porPedir(new ModeloCompras(this)), m_historial(new ModeloCompras(this))
{
}

void ProveedorDetalleViewModel::setProveedorId(qint64 id)
{
    if (id == m_id)
        return;
    m_id = id;
    // Its proveedorChanged also announces the new id, so no separate signal is needed here.
    recargar();
}

QString ProveedorDetalleViewModel::piePorPedir() const
{
    return m_porPedir->rowCount() > 0 ? QStringLiteral("Manda todas las piezas en un solo mensaje y las marca como pedidas.")
                                      : QStringLiteral("No hay piezas pendientes de pedir a este proveedor.");
}

void ProveedorDetalleViewModel::recargar()
{
    // Cleared first, so a missing supplier, an id of 0 or a failed read leaves existe false and
    // the contact fields empty instead of showing the previous supplier.
    m_proveedor.reset();
    QList<FilaCompraDatos> pendientes, historial;
    if (const AlmacenTaller *a = almacen(); a && m_id > 0) {
        try {
            m_proveedor = a->proveedor(m_id);
            if (m_proveedor) {
                const QList<Compra> compras = a->comprasDeProveedor(m_id);
                pendientes = leerFilasCompra(*a, comprasPorPedir(compras));
                historial = leerFilasCompra(*a, historialCompras(compras));
            }
        } catch (...) {
            ponerFalla(QStringLiteral("No se pudo leer el proveedor."));
        }
    }
    // Both models are filled before the signal, because puedeEnviar and piePorPedir are read again
    // on it and depend on the pending row count.
    m_porPedir->poner(std::move(pendientes));
    m_historial->poner(std::move(historial));
    emit proveedorChanged();
}

bool ProveedorDetalleViewModel::llamar()
{
    // A phone that forms no link returns false without a sentence; llamable makes the same test,
    // so the screen can know beforehand.
    const std::optional<QUrl> tel = enlaceTelefono(telefono());
    if (!tel)
        return false;
    if (!abrirEnEscritorio(*tel)) {
        ponerError(QStringLiteral("No se encontró un programa para hacer la llamada."));
        return false;
    }
    ponerError({});
    return true;
}

bool ProveedorDetalleViewModel::enviarPedido()
{
    AlmacenTaller *a = almacen();
    if (!a || !m_proveedor)
        return false;
    QList<Compra> lista;
    // The purchases are copied out of the model, so the message and the marking below work on the
    // same list even if a reload replaces the rows in between.
    for (const FilaCompraDatos &f : m_porPedir->filas())
        lista.append(f.compra);
    if (lista.isEmpty() || m_proveedor->telefono.isEmpty())
        return false;
    const QString taller = nombreTaller();
    const std::optional<QUrl> enlace = enlacePedido(*a, *m_proveedor, lista, taller);
    if (!enlace)
        return false;
    if (!abrirEnEscritorio(*enlace)) {
        ponerError(QStringLiteral("No se pudo abrir WhatsApp; las piezas siguen por pedir."));
        return false;
    }
    try {
        a->transaccion(
            [&] {
                for (const Compra &c : std::as_const(lista)) {
                    // Read again because the row on screen may be old: of purchases 4, 5 and 6, if
                    // 5 was deleted and 6 already ordered elsewhere, only 4 changes state.
                    const std::optional<Compra> actual = a->compra(c.id);
                    if (actual && actual->estado() == EstadoCompra::porPedir)
                        a->cambiarEstadoCompra(c.id, EstadoCompra::pedida);
                }
            },
            QStringLiteral("No se pudieron marcar las piezas como pedidas."));
    } catch (...) {
        // The chat is already open by now, so a failure here returns false although the message
        // was handed over.
        ponerFalla(QStringLiteral("No se pudieron marcar las piezas como pedidas."));
        return false;
    }
    ponerError({});
    return true;
}

} // namespace Varteko
