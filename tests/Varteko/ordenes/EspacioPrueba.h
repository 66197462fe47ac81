#pragma once

// A workshop frame over a fresh store of its own, for the order screens'
// view models: every instance opens a new workshop folder.

#include "AlmacenTaller.h"
#include "EspacioTaller.h"

#include <QCoreApplication>

#include <memory>

struct EspacioPrueba
{
    std::unique_ptr<Varteko::EspacioTaller> espacio = std::make_unique<Varteko::EspacioTaller>();

    EspacioPrueba()
    {
        static int n = 0;
        espacio->setTallerId(QStringLiteral("prueba-%1-%2").arg(QCoreApplication::applicationPid()).arg(++n));
        espacio->setNombre(QStringLiteral("Taller de prueba"));
        espacio->abrir();
    }

    Varteko::AlmacenTaller &almacen() const { return *espacio->almacen(); }

    // A stored order; `cambio` fills what the test needs before it is stored.
    template<typename F>
    Varteko::Orden orden(F cambio) const
    {
        Varteko::Orden o = Varteko::Orden::nueva(0, Varteko::TipoServicio::reparacion);
        o.clienteNombre = QStringLiteral("Ana Ruiz");
        o.clienteTelefono = QStringLiteral("614 123 4567");
        o.marca = QStringLiteral("Nissan");
        o.modelo = QStringLiteral("Versa");
        o.anio = QStringLiteral("2019");
        o.vin = QStringLiteral("3N1CN7AD3KL812345");
        o.kmRecepcion = 12000;
        cambio(o);
        return almacen().crearOrden(o);
    }
    Varteko::Orden orden() const
    {
        return orden([](Varteko::Orden &) {});
    }
};
