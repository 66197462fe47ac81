#pragma once

#include "Notificaciones.h"
#include "Sesion.h"

#include <QUrl>
#include <QVariantMap>

namespace Varteko {

// The module's entry points as the host reaches them. The host loads this
// library only when it first needs the workshop (a workshop account shown, a
// workshop notice or link), and finds this table through its C name
// (kEntradaTaller), so the program starts without the module or SQLite.
struct EntradaTaller
{
    // The host's notification layer (Notificaciones::establecerSalida).
    void (*establecerSalida)(SalidaAvisos salida);
    // Configures the module for a workshop account (configurarTaller).
    void (*configurar)(const ConfiguracionHost &host);
    // A tapped notice the host does not know (TallerAvisos::procesar).
    bool (*procesarAviso)(const QVariantMap &payload);
    // An opened URL for the workshop (TallerAvisos::abrirUrl).
    bool (*abrirUrl)(const QUrl &url);
};

// extern "C" const EntradaTaller *velocara_entrada_taller();
inline constexpr char kEntradaTaller[] = "velocara_entrada_taller";

} // namespace Varteko
