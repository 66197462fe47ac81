#pragma once

// KNOWN FAULTS, one entry per screen and check, each naming the fault. They
// are being fixed on their own; the sweep expects each of these checks to
// fail (QEXPECT_FAIL), so an entry whose fault is gone fails the sweep
// ("XPASS") until the entry is removed here. A screen whose check would take
// the run down (memory) is skipped instead, and says so.
//
// Checks: "abrir", "accesible", "salida:escape", "salida:atras",
// "salida:cancelar", "salida:enlace", "salida:aviso", "salida:pestana",
// "salida:sesion", "salida:ajustes", "salida:cuenta", "salida:cerrar",
// "salida:ctrlq", "pregunta" (a question to leave opens on
// its safe answer), "seguir:foco" (after "Seguir editando" the focus is back
// on the control that held it), "blancos" (blanks alone leave without a
// question), "escribir", "encimados", "botones", "confirmar:foco",
// "confirmar:enter", "confirmar:espacio", "confirmar:cancelar", "teclado",
// "foco", "volver", "textos", "contraste", "interruptores", "alerta:enter";
// "todo" skips the screen's row.

#include <QList>
#include <QString>

namespace barrido {

struct FallaConocida
{
    const char *clave;   // the screen's row (its key in TablaPantallas.h)
    const char *chequeo; // the check
    const char *falla;   // the fault, as the issue names it
    bool saltar = false; // true: not run at all (it would take the run down)
};

// A fault found and fixed apart is listed here until its fix lands, e.g.
//     {"carpeta/Archivo.qml#objeto", "foco", "el foco queda en la página"},
inline const QList<FallaConocida> kFallasConocidas{
    // Blanks alone count as typed input (the common tracker and these
    // screens' models); being fixed with the tracker.
    {"app/ProfilesView.qml#hojaAgregarCuenta", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"inventario/VendidoPorSheet.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"inventario/HojaVendidoPor.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"inventario/EditarVehiculoView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"inventario/AgregarGastoView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"alta/ManualImportView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"alta/VinImportView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"alta/AnuncioImportView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"alta/EditarEnColaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"citas/NuevaConsignacionView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"citas/PublicarConsignaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"citas/AgendarCitaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"citas/DocumentosConsignaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"socio/SocioUnidadView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"socio/SocioNuevoPagoView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"ordenes/RecepcionView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"ordenes/PiezaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"ordenes/EntregaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/NuevaCitaView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/ArticuloFormView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/EntradaAlmacenView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/TrabajoView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/CompraView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/ProveedorFormView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    {"oficina/TecnicoFormView.qml", "blancos", "un texto de sólo blancos cuenta como cambio: pregunta al salir"},
    // Slot choices of the booking sheets; being fixed with those sheets.
    {"citas/AgendarCitaView.qml", "escribir", "su casilla de horario no queda elegida con un clic"},
    {"citas/ReagendarConsignacionView.qml", "escribir", "la rueda no trae su casilla de horario a la vista"},
    {"citas/NuevaConsignacionView.qml", "escribir",
     "su casilla de horario no queda elegida con un clic, y la versión libre se oculta al escribir la versión"},
    // The owner's name, typed while the owner's data loads, is replaced by
    // what arrives and comes back later.
    {"inventario/EditarVehiculoView.qml", "salida:escape", "el nombre del dueño escrito mientras cargan sus datos cambia solo"},
    {"inventario/EditarVehiculoView.qml", "salida:atras", "el nombre del dueño escrito mientras cargan sus datos cambia solo"},
    {"inventario/EditarVehiculoView.qml", "salida:enlace", "el nombre del dueño escrito mientras cargan sus datos cambia solo"},
    {"inventario/EditarVehiculoView.qml", "salida:aviso", "el nombre del dueño escrito mientras cargan sus datos cambia solo"},
    {"inventario/EditarVehiculoView.qml", "salida:cerrar", "el nombre del dueño escrito mientras cargan sus datos cambia solo"},
    {"inventario/EditarVehiculoView.qml", "salida:ctrlq", "el nombre del dueño escrito mientras cargan sus datos cambia solo"},
};

inline const FallaConocida *fallaConocida(const QString &clave, const char *chequeo)
{
    for (const FallaConocida &f : kFallasConocidas)
        if (clave == QLatin1String(f.clave) && qstrcmp(chequeo, f.chequeo) == 0)
            return &f;
    return nullptr;
}

} // namespace barrido
