#pragma once

#include "Modelos.h"

#include <QUrl>

#include <functional>
#include <optional>

namespace Varteko {

class AlmacenTaller;

// The WhatsApp order of parts to a supplier: the message (one line per
// purchase, with its order's vehicle and VIN read from the store) and its
// click-to-chat link on the supplier's phone as stored; none when no link can
// be formed.
std::optional<QUrl> enlacePedido(const AlmacenTaller &almacen, const Proveedor &proveedor,
                                 const QList<Compra> &compras, const QString &nombreTaller);

// Hands a link to the desktop (QDesktopServices); true only when something
// took it.
bool abrirEnEscritorio(const QUrl &enlace);
// Where links go instead of the desktop while set (tests, a host with its own
// opener); unset gives the desktop back.
void ponerAbridorEnlaces(std::function<bool(const QUrl &)> abridor);

} // namespace Varteko
