/*
 * Hands each new server to registrarCuentasDemo as soon as its ServidorPrueba base is built.
 */
#include "ServidorDemo.h"

ServidorDemo::ServidorDemo(QObject *parent) : ServidorPrueba(parent)
{
    registrarCuentasDemo(*this);
}
