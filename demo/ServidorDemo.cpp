#include "ServidorDemo.h"

ServidorDemo::ServidorDemo(QObject *parent) : ServidorPrueba(parent)
{
    registrarCuentasDemo(*this);
    registrarCitasDemo(*this);
    registrarSocioDemo(*this);
    registrarVehiculosDemo(*this);
    registrarCatalogoDemo(*this);
    registrarTallerCuentaDemo(*this);
}
