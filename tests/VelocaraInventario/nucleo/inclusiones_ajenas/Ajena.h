#pragma once

// Never compiled: the test nucleo_inclusiones_ajenas points the core's include
// check at this folder, which must name each include below that comes from
// above the core, and none of the others.

#include "Permitida.h"
#include <QString>
#include <QtQml/qqmlregistration.h>

#include "Aplicacion.h"
#include "inventario/FabricaInventario.h"
#include <Notificaciones.h>
#include "VehiculoListado.h"
#include "modelo/Dinero.h"
