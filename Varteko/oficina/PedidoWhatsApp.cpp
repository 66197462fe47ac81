/*
 * Turns a supplier's purchases into one WhatsApp link, and passes links to a replacement opener
 * when one is set, otherwise to the desktop. A purchase with no order, or whose order the store no
 * longer finds, still gets its line, built with a null order. The opener is a single process-wide
 * function shared by its setter and the launcher.
 */
#include "PedidoWhatsApp.h"

#include "AlmacenTaller.h"
#include "Compras.h"
#include "MensajesWhatsApp.h"

#include "AbrirEnlace.h"

namespace Varteko {

std::optional<QUrl> enlacePedido(const AlmacenTaller &almacen, const Proveedor &proveedor,
                                 const QList<Compra> &compras, const QString &nombreTaller)
{
    QHash<qint64, Orden> ordenes;
    QStringList renglones;
    for (const Compra &c : compras) {
        const Orden *orden = nullptr;
        if (c.ordenId) {
            // Found orders are kept by id, so three purchases of order 7 read it once.
            if (!ordenes.contains(*c.ordenId))
                if (const std::optional<Orden> o = almacen.orden(*c.ordenId))
                    ordenes.insert(*c.ordenId, *o);
            // The pointer is good only until the next insert into the hash, so the line is built
            // in this same turn.
            const auto it = ordenes.constFind(*c.ordenId);
            orden = it != ordenes.constEnd() ? &*it : nullptr;
        }
        renglones.append(renglonPedido(c, orden));
    }
    return enlaceWhatsApp(proveedor.telefono, mensajePedidoProveedor(proveedor, renglones, nombreTaller));
}

namespace {
std::function<bool(const QUrl &)> &abridor()
{
    static std::function<bool(const QUrl &)> a;
    return a;
}
} // namespace

void ponerAbridorEnlaces(std::function<bool(const QUrl &)> a)
{
    abridor() = std::move(a);
}

bool abrirEnEscritorio(const QUrl &enlace)
{
    if (abridor())
        return abridor()(enlace);
    return abrirEnlaceEnEscritorio(enlace);
}

} // namespace Varteko
