#pragma once

// How the inventory lists word and colour a vehicle: the status badge, the
// thumbnail address, the row title, the photo count, the subtitle of the
// photos chooser, and money in Mexican pesos.

#include "ColoresSistema.h"
#include "Decimal.h"
#include "VehiculoListado.h"

#include <QString>
#include <QUrl>

#include <optional>

// The vehicle as an inventory list keeps it: every text people write
// (reference, VIN, brand, model and version names, technical and
// classification texts, the adviser, the seller, the equipment notes, the
// workshop's lines, the location) cut to what a row shows (kLargoFila).
// Identifiers, addresses, codes (status, category, transmission, fuel,
// drive, condition, floor) and prices stay whole: they go back to the server
// or are compared. A form that edits the vehicle asks the server for
// it whole.
VehiculoListado vehiculoDeFila(VehiculoListado vehiculo);

// The badge of a status code; codes compare exactly. Any other code is shown
// as it came, in blue.
QString tituloEstado(const QString &estado);
ColorNombrado colorEstado(const QString &estado);

// The principal photo, else the first; its reduced picture when it has one.
// None when the vehicle has no photo or the address does not parse.
// The thumbnail address as the server wrote it: the principal photo, else the
// first one; its thumbnail, else its full image; empty without photos.
QString textoMiniatura(const VehiculoListado &vehiculo);
std::optional<QUrl> urlMiniatura(const VehiculoListado &vehiculo);

// Brand, model and year (plain digits, no grouping), separated by blanks.
QString tituloVehiculo(const VehiculoListado &vehiculo);
// Reference and photo count: "VC-0001 · 1 foto", "VC-0002 · 0 fotos".
QString lineaFotos(const VehiculoListado &vehiculo);
// Version, kilometres, sale (else list) price without cents and colour,
// joined by " · "; "Sin más datos" when none is known.
QString subtituloVehiculo(const VehiculoListado &vehiculo);
// The list price as money ("$289,900.00") when its text counts, else empty.
QString textoPrecioLista(const VehiculoListado &vehiculo);
// "En taller: <nombre o 'sin nombre'> · <estado>", or empty without an order.
QString lineaTaller(const VehiculoListado &vehiculo);

// Whole numbers with es_MX grouping ("38,500").
QString textoEntero(qint64 valor);
