#pragma once

// KNOWN FAULTS, one entry per screen and check, each naming the fault. They
// are being fixed on their own; the sweep expects each of these checks to
// fail (QEXPECT_FAIL), so an entry whose fault is gone fails the sweep
// ("XPASS") until the entry is removed here. A screen whose check would take
// the run down (memory) is skipped instead, and says so.
//
// Checks: "abrir", "accesible", "salida:escape", "salida:atras",
// "salida:pestana", "salida:sesion", "salida:cerrar", "salida:ctrlq",
// "escribir", "confirmar:enter", "confirmar:cancelar", "teclado", "foco",
// "textos"; "todo" skips the screen's row.

#include <QString>

namespace barrido {

struct FallaConocida
{
    const char *clave;   // the screen's row (its key in TablaPantallas.h)
    const char *chequeo; // the check
    const char *falla;   // the fault, as the issue names it
    bool saltar = false; // true: not run at all (it would take the run down)
    // true: shows only on some runs (it hangs on when the server's data
    // arrives); the check runs and says what it saw, without failing either way.
    bool aVeces = false;
};

// Issue 36: 1 typed input dropped, 3 focus, 4 accessibility, 6 server texts
// (a whole module's texts: its name as the key).
inline const FallaConocida kFallasConocidas[] = {
    // 3. A page opened by keyboard keeps the focus on itself.
    {"app/NotificacionesView.qml", "foco",
     "issue 36, 3: la página abierta por teclado se queda con el foco cuando la abre antes de que lleguen los avisos",
     false, true},
    {"fotos/VehiculoFotosView.qml", "foco",
     "issue 36, 3: la página abierta por teclado se queda con el foco cuando la abre antes de que lleguen las fotos",
     false, true},
    // Dealership and partner screens newly opened by the sweep.
    {"alta/EditarEnColaView.qml", "salida:escape", "issue 36, 1: la edición en la cola descarta lo escrito con Escape"},
    {"inventario/VistaPreviaFichasView.qml#FileDialog1", "accesible",
     "issue 36, 4: el diálogo de guardar de Qt no nombra su campo «Nombre del archivo» ni su filtro de tipos"},
    {"inventario/VistaPreviaFichasView.qml#FileDialog1", "foco",
     "issue 36, 3: el diálogo de guardar de Qt, abierto por teclado, pone el foco en la lista de carpetas y no en "
     "«Nombre del archivo»"},
    {"inventario/VistaPreviaFichasView.qml#dialogoCopia", "teclado",
     "Enter en «Nombre del archivo» del diálogo de guardar de Qt no guarda: nada marca su «Guardar» como botón "
     "predeterminado"},
    {"inventario/VistaPreviaFichasView.qml#dialogoReemplazo", "teclado",
     "Enter en «Nombre del archivo» del diálogo de guardar de Qt no guarda: nada marca su «Guardar» como botón "
     "predeterminado"},
    {"inventario/DialogoImprimir.qml", "foco",
     "issue 36, 3: «Imprimir», abierto por teclado, pone el foco en «Cancelar» y no en su primer campo"},
    {"inventario/DialogoImprimir.qml", "accesible",
     "issue 36, 4: los campos numéricos de «Imprimir» (copias, desde, hasta) no exponen su texto editable"},
    {"control/FichaCompletaNFCView.qml", "textos",
     "issue 36, 6: la ficha completa de la unidad escaneada muestra enteros los textos de 100 KB, y abrirla tarda "
     "minutos",
     true},
    {"control/TallerDelAutoView.qml", "textos",
     "issue 36, 6: «Taller» de la unidad muestra enteros los textos de 100 KB de sus órdenes, y abrirla tarda más de lo "
     "que el barrido tiene",
     true},
    {"control/TallerDelAutoView.qml#visorFotoTaller", "textos",
     "issue 36, 6: «Taller» de la unidad muestra enteros los textos de 100 KB de sus órdenes, y abrirla tarda más de lo "
     "que el barrido tiene",
     true},
    // The workshop, found by the sweep and fixed elsewhere.
    {"ordenes/HojaCompartir.qml#dialogoGuardarPdf", "accesible",
     "issue 36, 4: las filas de carpetas y archivos del diálogo de archivos de Qt no tienen nombre accesible"},
    {"ordenes/OrdenDetalleView.qml#alertaPDF", "todo",
     "se abre sólo cuando el documento de la orden no se puede escribir en el disco, y el barrido no tiene cómo "
     "hacer fallar el disco sin dañar las pantallas que siguen",
     true},
};

inline const FallaConocida *fallaConocida(const QString &clave, const char *chequeo)
{
    for (const FallaConocida &f : kFallasConocidas)
        if (clave == QLatin1String(f.clave) && qstrcmp(chequeo, f.chequeo) == 0)
            return &f;
    return nullptr;
}

} // namespace barrido
