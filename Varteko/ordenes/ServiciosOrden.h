#pragma once

#include "Modelos.h"

#include <QCoroTask>
#include <QUrl>

#include <optional>

namespace Varteko {

class AlmacenTaller;

// What the order screens need of the workshop services. Reception: the VIN services: the normal form of a typed VIN,
// its check digit, the vehicle lookup and the catalogue row written with a
// new order. One place, so the screens never carry VIN rules of their own.
struct DatosVinOrden
{
    QString marca, modelo, anio, version, color, placas;
    // The source as shown to the user ("historial del taller", …).
    QString fuente;
    // The data came from the dealership's own inventory.
    bool deAgencia = false;
};

QString normalizarVinOrden(const QString &texto);
bool vinOrdenValido(const QString &vin);
// None when no source knows the VIN; throws when the lookup could not run.
QCoro::Task<std::optional<DatosVinOrden>> buscarVinOrden(QString vin, AlmacenTaller *almacen);
// Inside the order's transaction: the vehicle's catalogue row from the order.
void guardarVehiculoOrden(AlmacenTaller &almacen, const Orden &orden, const std::optional<DatosVinOrden> &datos);

// The customer message for the order's current state, and its WhatsApp
// click-to-chat link for the customer's phone (none when the phone gives none).
QString mensajeOrden(const Orden &orden);
std::optional<QUrl> enlaceOrden(const QString &telefono, const QString &texto);

} // namespace Varteko
