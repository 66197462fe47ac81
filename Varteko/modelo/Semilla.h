#pragma once

#include <QByteArray>

namespace Varteko {

class AlmacenTaller;

// Fills an empty store from a sample-data reply (the demonstration server's
// workshop: technicians, suppliers, stock and orders with their purchases,
// labour and payments), in one transaction. Amounts are checked as any typed
// amount; a reply that does not read is refused with `ErrorTaller`.
void sembrar(AlmacenTaller &almacen, const QByteArray &json);

} // namespace Varteko
