// The reply decoders: any body, as a server may send it, is read as each reply
// record of the API. A record that decodes is written and decoded again: what
// the client accepted once it must accept back.

#include "APIError.h"
#include "ActualizacionApp.h"
#include "AuthRepository.h"
#include "CatalogRepository.h"
#include "Cita.h"
#include "Codec.h"
#include "ConsignaVehiculo.h"
#include "EmpresaRepository.h"
#include "GastosRepository.h"
#include "NotificacionesRepository.h"
#include "Paginado.h"
#include "PanelSocio.h"
#include "Perfil.h"
#include "PushRegistrar.h"
#include "ResolucionAnuncio.h"
#include "SocioRepository.h"
#include "TallerDeUnidad.h"
#include "Ubicacion.h"
#include "VehiculoCreacion.h"
#include "VehiculoListado.h"

#include <cstdint>

namespace {
template <class T>
void probar(const QJsonValue &documento)
{
    T registro;
    try {
        registro = codec::desdeJson<T>(documento);
    } catch (const codec::Error &) {
        return; // refused: the reply fails as a decoding error
    }
    try {
        (void)codec::desdeJson<T>(codec::aJson(registro));
    } catch (const codec::Error &) {
        __builtin_trap();
    }
}

template <class... T>
void probarTodos(const QJsonValue &documento)
{
    (probar<T>(documento), ...);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    QJsonValue documento;
    try {
        documento = codec::leerDocumento(QByteArray(reinterpret_cast<const char *>(datos), qsizetype(largo)));
    } catch (const codec::Error &) {
        return 0;
    }
    probarTodos<VehiculoListado, Paginado<VehiculoListado>, ConsignaVehiculo, QList<MovimientoLlaves>, Cita,
                QList<Cita>, DisponibilidadCitas, DocumentosConsigna, EmpresaMarca, GuiaFotos, ErrorResponse, Gasto,
                GastosDeVehiculo, NoLeidasInfo, Paginado<Notificacion>, Paginado<VehiculoResumen>, PanelSocio,
                AvisosSocio, QList<AnioCatalogo>, QList<MarcaCatalogo>, QList<ModeloCatalogo>,
                QList<VersionCatalogo>, QList<Perfil>, ResolucionAnuncio, SocioRepository::RespuestaApple,
                SocioRepository::Sesion, LoginResponse, TallerDeUnidad, VehiculoCreado, VinDecodificado,
                VersionPublicada, PushRegistrar::Respuesta, QList<QString>>(documento);
    return 0;
}
