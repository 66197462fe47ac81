#pragma once

// KNOWN FAULTS, one entry per screen and check, each naming the fault. They
// are being fixed on their own; the sweep expects each of these checks to
// fail (QEXPECT_FAIL), so an entry whose fault is gone fails the sweep
// ("XPASS") until the entry is removed here. A screen whose check would take
// the run down (memory) is skipped instead, and says so.
//
// Checks: "abrir", "accesible", "salida:escape", "salida:atras",
// "salida:pestana", "salida:sesion", "salida:cerrar", "salida:ctrlq",
// "confirmar:enter", "confirmar:cancelar", "foco", "textos".

#include <QString>

namespace barrido {

struct FallaConocida
{
    const char *clave;   // the screen's row (its key in TablaPantallas.h)
    const char *chequeo; // the check
    const char *falla;   // the fault, as the issue names it
    bool saltar = false; // true: not run at all (it would take the run down)
};

// Issue 36: 1 typed input dropped, 3 focus, 4 accessibility, 6 server texts.
inline const FallaConocida kFallasConocidas[] = {
    // 1. Typed input dropped without a question (Escape, another tab, Ctrl+Q).
    {"inventario/VendidoPorSheet.qml", "salida:escape", "issue 36, 1: «Vendido» descarta lo escrito con Escape"},
    {"oficina/ArticuloFormView.qml", "salida:escape", "issue 36, 1: «Nuevo artículo» descarta lo escrito con Escape"},
    {"oficina/TecnicoFormView.qml", "salida:escape",
     "issue 36, 1: la hoja de la oficina (como «Nuevo artículo») descarta lo escrito con Escape"},
    {"oficina/CompraView.qml", "salida:pestana", "issue 36, 1: «Compras» no avisa al marco de lo escrito"},
    // 3. A page opened by keyboard keeps the focus on itself.
    {"app/ProfilesView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"app/NotificacionesView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"inventario/InventarioCompletoView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    {"ordenes/RecepcionView.qml", "foco", "issue 36, 3: «Ingresar auto» por teclado deja el foco en la página"},
    {"ordenes/PagoView.qml", "foco", "issue 36, 3: «Registrar pago» por teclado deja el foco en la página"},
    {"oficina/ArticuloDetalleView.qml", "foco", "issue 36, 3: la página abierta por teclado se queda con el foco"},
    // 4. Controls without a name; the password readable.
    {"app/LoginView.qml", "accesible", "issue 36, 4: la contraseña no tiene nombre y su texto se lee"},
    {"app/ProfilesView.qml#hojaAgregarCuenta", "accesible", "issue 36, 4: la contraseña no tiene nombre"},
    {"oficina/NuevaCitaView.qml", "accesible", "issue 36, 4: siete campos de «Nueva cita» sin nombre"},
    {"inventario/EditarVehiculoView.qml", "accesible", "issue 36, 4: campos de varias líneas sin nombre"},
    {"oficina/AjustesView.qml", "accesible", "issue 36, 4: campos de «Ajustes» sin nombre"},
    {"ordenes/OrdenDetalleView.qml", "accesible", "issue 36, 4: filas de mano de obra sin nombre"},
    {"ordenes/PiezaView.qml", "accesible", "issue 36, 4: el campo de cantidad no se expone"},
};

inline const FallaConocida *fallaConocida(const QString &clave, const char *chequeo)
{
    for (const FallaConocida &f : kFallasConocidas)
        if (clave == QLatin1String(f.clave) && qstrcmp(chequeo, f.chequeo) == 0)
            return &f;
    return nullptr;
}

} // namespace barrido
