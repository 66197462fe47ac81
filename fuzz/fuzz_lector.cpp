// The single-pass reader of reply bytes beside Qt's parser: for any body,
// reading it straight into each reply record must give what reading Qt's
// parsed document gives, the same record or the same error message, and
// any document must be accepted by both or by neither, with the same value;
// and a limit on the texts a list row shows must change no verdict.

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

#include <QJsonArray>
#include <QJsonObject>

#include <algorithm>
#include <cstdint>

namespace {
// The record written back, or the error's message: what both paths must share.
template <class T, class Leer>
QByteArray resultado(Leer &&leer)
{
    try {
        return codec::codificar(leer());
    } catch (const codec::Error &e) {
        return "error: " + e.detalle().toUtf8();
    }
}

template <class T>
void comparar(const QByteArray &bytes, const std::optional<QJsonValue> &documento)
{
    const QByteArray directo = resultado<T>([&] { return codec::decodificar<T>(bytes); });
    const QByteArray porQt = documento ? resultado<T>([&] { return codec::desdeJson<T>(*documento); })
                                       : QByteArray("error: La respuesta no es JSON");
    if (directo != porQt)
        __builtin_trap();
}

// Reading with a limit on the shown texts gives the same verdict: a record
// when one is read without it, else the same message.
template <class T>
void compararConTope(const QByteArray &bytes)
{
    const QByteArray entero = resultado<T>([&] { return codec::decodificar<T>(bytes); });
    const QByteArray acotado = resultado<T>([&] { return codec::decodificar<T>(bytes, 3); });
    const bool falla = entero.startsWith("error: ");
    if (falla != acotado.startsWith("error: ") || (falla && entero != acotado))
        __builtin_trap();
}

// Qt's parser sorts an object's keys by their bytes and only then drops a
// byte-order mark that opens a key: such an object is out of order or holds
// a key twice, and lookups in it miss. It is no reference for the reader.
bool bienFormado(const QJsonValue &v)
{
    if (v.isArray()) {
        const QJsonArray a = v.toArray();
        return std::all_of(a.begin(), a.end(), [](const QJsonValue &x) { return bienFormado(x); });
    }
    if (!v.isObject())
        return true;
    const QJsonObject o = v.toObject();
    QString anterior;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (it != o.begin() && !(anterior < it.key()))
            return false;
        anterior = it.key();
        if (!bienFormado(it.value()))
            return false;
    }
    return true;
}

template <class... T>
void compararTodos(const QByteArray &bytes, const std::optional<QJsonValue> &documento)
{
    (comparar<T>(bytes, documento), ...);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *datos, size_t largo)
{
    const QByteArray bytes(reinterpret_cast<const char *>(datos), qsizetype(largo));
    std::optional<QJsonValue> documento;
    try {
        documento = codec::leerDocumento(bytes);
    } catch (const codec::Error &) {
    }
    if (documento && !bienFormado(*documento))
        return 0;
    compararTodos<QJsonValue, VehiculoListado, Paginado<VehiculoListado>, ConsignaVehiculo, QList<MovimientoLlaves>,
                  Cita, QList<Cita>, DisponibilidadCitas, DocumentosConsigna, EmpresaMarca, GuiaFotos, ErrorResponse,
                  Gasto, GastosDeVehiculo, NoLeidasInfo, Paginado<Notificacion>, Paginado<VehiculoResumen>, PanelSocio,
                  AvisosSocio, QList<AnioCatalogo>, QList<MarcaCatalogo>, QList<ModeloCatalogo>,
                  QList<VersionCatalogo>, QList<Perfil>, ResolucionAnuncio, SocioRepository::RespuestaApple,
                  SocioRepository::Sesion, LoginResponse, TallerDeUnidad, VehiculoCreado, VinDecodificado,
                  VersionPublicada, PushRegistrar::Respuesta, QList<QString>, QMap<QString, QString>,
                  std::optional<QList<int>>>(bytes, documento);
    compararConTope<VehiculoListado>(bytes);
    compararConTope<Paginado<VehiculoListado>>(bytes);
    return 0;
}
