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
};

// Issue 36: 1 typed input dropped, 3 focus, 4 accessibility, 6 server texts
// (a whole module's texts: its name as the key).
inline const FallaConocida kFallasConocidas[] = {
    // Skipped: no user's steps can open it here.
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
