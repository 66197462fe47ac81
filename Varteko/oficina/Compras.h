#pragma once

#include "Modelos.h"

#include <QHash>
#include <QUrl>

#include <optional>

namespace Varteko {

// How every purchase screen shows a state: its title, its theme icon and the
// name of its status colour (read by the QML theme's colorDeNombre).
struct PresentacionEstado
{
    QString titulo;
    QString icono;
    QString color;
};
PresentacionEstado presentacion(EstadoCompra estado);

// The filters of the purchases tab, in the order the tab shows them.
enum class FiltroCompras { porPedir, pedidas, recibidas, todas };
QString titulo(FiltroCompras filtro);
// Whether the filter keeps the purchase (an unknown state title counts as
// "Por pedir"; "Todas" keeps cancelled ones too).
bool incluye(FiltroCompras filtro, const Compra &compra);
// What the listed purchases cost the workshop: every line but those stored
// exactly as "Cancelada", each line rounded once, added exactly.
std::optional<Dinero> costoDe(const QList<Compra> &compras);
// Adds one purchase's line to such a cost (nothing when it is cancelled).
void sumarCosto(std::optional<Dinero> &total, const Compra &compra);

// What a purchase is for: "#<folio> · <vehicle>" for an order, "Almacén" for a
// stock article, else "Sin asignar".
QString destinoCompra(const Compra &compra, const Orden *orden);
// "<quantity> × <description>", the quantity with at most two decimals.
QString tituloCompra(const Compra &compra);

// A supplier's purchases still to order (oldest request first) and the rest
// (newest first); every purchase is in exactly one of the two.
QList<Compra> comprasPorPedir(QList<Compra> compras);
QList<Compra> historialCompras(QList<Compra> compras);

// One line of a supplier order ("• 2 × Balatas (No. de parte BD-1) para
// Nissan Sentra 2017, VIN …"); `orden` is the purchase's order, if any.
QString renglonPedido(const Compra &compra, const Orden *orden);
// The whole WhatsApp message to a supplier: greeting, the given lines in
// order, and the closing question; lines joined by single line feeds.
QString mensajePedidoProveedor(const Proveedor &proveedor, const QStringList &renglones, const QString &nombreTaller);

// "tel:" and the numeric characters of the phone; none without digits.
std::optional<QUrl> enlaceTelefono(const QString &telefono);

// The quantity that brings an article to twice its minimum, whole, at least 1.
Cantidad cantidadParaSurtir(const ArticuloAlmacen &articulo);


} // namespace Varteko
