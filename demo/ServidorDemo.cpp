/*
 * Fills the test server as it is built: the body check goes in first, then each area's routes,
 * with the inventory's unit lookup handed to those needing it.
 */
#include "ServidorDemo.h"

ServidorDemo::ServidorDemo(QObject *parent) : ServidorDemo(RelojDemo(), parent) {}

ServidorDemo::ServidorDemo(RelojDemo reloj, QObject *parent) : ServidorPrueba(parent)
{
    revisarEntradasDemo(*this);
    // The inventory first: the appointment book books its units.
    const BuscarUnidadDemo unidades = registrarVehiculosDemo(*this);
    registrarCuentasDemo(*this);
    registrarCitasDemo(*this, unidades);
    registrarSocioDemo(*this);
    registrarCatalogoDemo(*this, unidades);
    registrarTallerCuentaDemo(*this, std::move(reloj));
}
