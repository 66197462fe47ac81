#pragma once

#include "Modelos.h"

#include <QCoroTask>

#include <optional>

namespace Varteko {

class AlmacenTaller;

// What reception needs of the vehicle catalogue: the lookup of a VIN and the
// catalogue row written with a new order. One place, so the reception screen
// holds no catalogue rules of its own.
struct DatosVinOrden
{
    QString marca, modelo, anio, version, color, placas;
    // The source as shown to the user ("historial del taller", …).
    QString fuente;
    // The data came from the dealership's own inventory.
    bool deAgencia = false;
};

// None when no source knows the VIN; throws when the lookup could not run.
QCoro::Task<std::optional<DatosVinOrden>> buscarVinOrden(QString vin, AlmacenTaller *almacen);
// Inside the order's transaction: the vehicle's catalogue row from the order.
void guardarVehiculoOrden(AlmacenTaller &almacen, const Orden &orden, const std::optional<DatosVinOrden> &datos);

} // namespace Varteko
