/*
 * Builds the view models behind the unit-control screens and passes each one through deLaPantalla
 * before handing it to QML. The ones that need inventory data get a repository of their own over
 * the application's single client, while the workshop history gets a function that calls that
 * client directly. NFC hardware and the link opener come from replaceable members, which are read
 * when a screen asks for its view model, so a replacement reaches only screens opened afterwards.
 * The remaining methods turn values from QML into plain maps or text and keep no state.
 */
#include "DeLaPantalla.h"
#include "FabricaControl.h"

#include "AbrirEnlace.h"
#include "Aplicacion.h"
#include "EscanearNFCViewModel.h"
#include "FichaCompletaViewModel.h"
#include "PresentacionTaller.h"
#include "TallerDelAutoViewModel.h"
#include "UbicacionLlavesViewModel.h"
#include "UbicacionUnidadesViewModel.h"

#include <QJSEngine>
#include <QUuid>

// The defaults are factories, so each screen gets its own reader or writer object. m_alEncontrar
// starts empty and is passed on that way until usarAlEncontrar sets it. The application is held by
// reference and must outlive this object.
FabricaControl::FabricaControl(Aplicacion &app, QObject *parent)
    : QObject(parent), m_app(app), m_lector([] { return std::make_shared<SinLectorNFC>(); }),
      m_escritor([] { return std::make_shared<SinEscritorNFC>(); }), m_abridor(abrirEnlaceEnEscritorio)
{
}

FabricaControl::~FabricaControl() = default;

ControlesNFCViewModel *FabricaControl::nuevosControlesNFC()
{
    return deLaPantalla(new ControlesNFCViewModel(std::make_shared<InventoryRepositoryImpl>(&m_app.cliente()), m_escritor()));
}

UbicacionUnidadesViewModel *FabricaControl::nuevaListaUbicaciones()
{
    return deLaPantalla(new UbicacionUnidadesViewModel(std::make_shared<InventoryRepositoryImpl>(&m_app.cliente())));
}

UbicacionLlavesViewModel *FabricaControl::nuevaUbicacionLlaves(const QVariant &vehiculo)
{
    if (!vehiculo.canConvert<VehiculoListado>())
        return nullptr;
    return deLaPantalla(new UbicacionLlavesViewModel(vehiculo.value<VehiculoListado>(),
                                                     std::make_shared<InventoryRepositoryImpl>(&m_app.cliente()),
                                                     m_abridor));
}

EscanearNFCViewModel *FabricaControl::nuevoEscaner()
{
    return deLaPantalla(new EscanearNFCViewModel(std::make_shared<InventoryRepositoryImpl>(&m_app.cliente()), m_lector(),
                                                 m_alEncontrar));
}

FichaCompletaViewModel *FabricaControl::nuevaFicha(const QVariant &vehiculo)
{
    if (!vehiculo.canConvert<VehiculoListado>())
        return nullptr;
    // The raw pointer is needed here because the connection below has to be made before the view
    // model is handed over.
    auto *vm = new FichaCompletaViewModel(vehiculo.value<VehiculoListado>(),
                                          std::make_shared<InventoryRepositoryImpl>(&m_app.cliente()));
    // Its unit saved or tagged from the edit form: the sheet asks for it
    // again, also when the form was left before the answer.
    connect(m_app.envios(), &EnviosEnCamino::cambioAceptado, vm, [vm](const QString &clave) {
        // The view model is the connection's context, so the connection ends with it and the
        // captured pointer is not used after its deletion. The key is built when the signal
        // arrives, from the unit shown at that moment, and saves of other units are ignored.
        if (clave == EditarVehiculoViewModel::claveEnvio(vm->vehiculoId()))
            vm->pedirRecarga();
    });
    return deLaPantalla(vm);
}

TallerDelAutoViewModel *FabricaControl::nuevoTallerDelAuto(const QString &vehiculoId)
{
    // The lambda captures the client's address and not this factory, so it depends only on the
    // client staying alive.
    APIClient *cliente = &m_app.cliente();
    return deLaPantalla(new TallerDelAutoViewModel(
        vehiculoId, [cliente](QString id) { return obtenerTallerDeUnidad(*cliente, std::move(id)); }));
}

QVariantMap FabricaControl::seccionTaller(const QVariant &taller) const
{
    // Anything that does not hold a TallerInfo, such as the invalid value of a unit outside the
    // workshop, gives an empty map.
    if (!taller.canConvert<TallerInfo>())
        return {};
    return presentarSeccionTaller(taller.value<TallerInfo>());
}

QVariantMap FabricaControl::etiquetaPendiente(const QString &ref, const QString &url) const
{
    return {{QStringLiteral("id"), QUuid::createUuid().toString(QUuid::WithoutBraces)},
            {QStringLiteral("ref"), ref},
            {QStringLiteral("url"), url}};
}

QString FabricaControl::urlValida(const QString &texto) const
{
    // Strict mode rejects malformed text where the tolerant mode would repair it. A text without a
    // scheme, such as "ficha/12", parses but is relative, so it gives "". An accepted text is
    // returned as typed, not in QUrl's normalized form.
    const QUrl url(texto, QUrl::StrictMode);
    return !texto.isEmpty() && url.isValid() && !url.isRelative() ? texto : QString();
}
