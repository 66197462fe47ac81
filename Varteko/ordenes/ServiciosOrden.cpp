#include "ServiciosOrden.h"

#include "AlmacenTaller.h"

namespace Varteko {

// The catalogue lookup (local catalogue, workshop server, public decoder) is
// not joined to reception yet: until it is, every VIN reads as not found and
// the user fills the vehicle by hand.
QCoro::Task<std::optional<DatosVinOrden>> buscarVinOrden(QString vin, AlmacenTaller *almacen)
{
    Q_UNUSED(vin);
    Q_UNUSED(almacen);
    co_return std::nullopt;
}

// The catalogue row as the order left it, marked to be uploaded.
void guardarVehiculoOrden(AlmacenTaller &almacen, const Orden &o, const std::optional<DatosVinOrden> &datos)
{
    Q_UNUSED(datos);
    Vehiculo v;
    v.vin = o.vin;
    v.marca = o.marca;
    v.modelo = o.modelo;
    v.anio = o.anio;
    v.version = o.version;
    v.color = o.color;
    almacen.guardar(v);
}

} // namespace Varteko
