#include "EntradaTaller.h"

#include "Navegacion.h"

namespace {

void configurarTallerDelHost(const Varteko::ConfiguracionHost &host)
{
    Varteko::configurarTaller(host);
}

} // namespace

extern "C" Q_DECL_EXPORT const Varteko::EntradaTaller *velocara_entrada_taller()
{
    static const Varteko::EntradaTaller entrada{&Varteko::Notificaciones::establecerSalida, &configurarTallerDelHost,
                                                &Varteko::TallerAvisos::procesar, &Varteko::TallerAvisos::abrirUrl};
    return &entrada;
}
