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
// "foco", "volver", "textos", "contraste", "interruptores", "alerta:enter",
// "envio:tardio" (a page's or sheet's request refused once it is left, or
// once another account was made active and then it again, with the engine's
// collector run in between, is told by the window, and "Reabrir" brings back
// every value sent; a send the sweep cannot reach fails it too),
// "envio:cancelar" (its "Cancelar" works while it sends), "solo:texto",
// "solo:eleccion", "solo:casilla", "solo:numero", "solo:dia",
// "solo:segmento", "solo:tramo", "solo:deslizador", "solo:pagina",
// "solo:fila-agregada", "solo:fila-quitada", "solo:fila-movida",
// "solo:foto" (that kind of change alone, then Escape, asks or loses
// nothing), "foto:leyendo" (with a photo still being read, each way out
// asks naming it, and the sending action waits for it), "fila:foco" (after an action on a row the focus stays on it, or
// on the next one), "espera" (the program came to rest within the sweep's
// limit after each step); "todo" skips the screen's row.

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
};

inline const FallaConocida *fallaConocida(const QString &clave, const char *chequeo)
{
    for (const FallaConocida &f : kFallasConocidas)
        if (clave == QLatin1String(f.clave) && qstrcmp(chequeo, f.chequeo) == 0)
            return &f;
    return nullptr;
}

} // namespace barrido
