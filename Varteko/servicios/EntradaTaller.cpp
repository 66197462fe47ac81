#include "EntradaTaller.h"

#include "Navegacion.h"

extern "C" Q_DECL_EXPORT const Varteko::EntradaTaller *velocara_entrada_taller()
{
    static const Varteko::EntradaTaller entrada{
        &Varteko::Notificaciones::establecerSalida,
        // The workshop the configuration returns is the module's own business.
        [](const Varteko::ConfiguracionHost &host) { Varteko::configurarTaller(host); },
        &Varteko::TallerAvisos::procesar, &Varteko::TallerAvisos::abrirUrl};
    return &entrada;
}
