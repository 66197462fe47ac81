/*
 * Builds the view models of the appointment and consignment screens, giving each its own
 * repositories over the application's one API client. Those that send requests get the window's
 * EnviosEnCamino, while the lists listen to its cambioAceptado and reload when a key concerns
 * them. Each new object passes through deLaPantalla before it reaches the screen. Sheets for an
 * existing visit come from a loaded list or from a failure's draft, and give null when the visit
 * cannot be had. Links and the clipboard are handled here as well.
 */
#include "DeLaPantalla.h"
#include "FabricaCitas.h"

#include "BorradorCita.h"
#include "EnvioCita.h"

#include "CatalogRepository.h"

#include "APIClient.h"
#include "FormatoCitas.h"
#include "Aplicacion.h"
#include "InventoryRepository.h"
#include "NotificationDelegate.h"
#include "VehiculoListado.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QJSEngine>

// The application is held by reference and its client by plain pointer in the repositories, so it
// must outlive this factory.
FabricaCitas::FabricaCitas(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaCitas::~FabricaCitas() = default;

AgendarCitaViewModel *FabricaCitas::nuevaAgenda(const QVariant &vehiculo)
{
    // value() on a variant of another type would give a default vehicle, so the sheet is refused
    // instead of opening for no car.
    if (!vehiculo.canConvert<VehiculoListado>())
        return nullptr;
    auto *vm = new AgendarCitaViewModel(vehiculo.value<VehiculoListado>(),
                                        std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

CitasListaViewModel *FabricaCitas::nuevaListaCitas(const QString &vehiculoId)
{
    std::optional<QString> id;
    if (!vehiculoId.isEmpty())
        id = vehiculoId;
    auto *vm = new CitasListaViewModel(id, std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    // A booking accepted shows, however its sheet went.
    connect(m_app.envios(), &EnviosEnCamino::cambioAceptado, vm, [vm](const QString &clave) {
        // vm is also the connection's context object, so the connection ends with the list and the
        // captured pointer is not used after that. Only keys that start with "citas:" matter here.
        if (clave.startsWith(kClaveCitas))
            vm->pedirCarga();
    });
    return deLaPantalla(vm);
}

ConsignacionesViewModel *FabricaCitas::nuevasConsignaciones()
{
    // The function itself is passed, not its result, so the pending visit is taken when the view
    // model calls it and not while it is being built.
    auto *vm = new ConsignacionesViewModel(std::make_shared<CitasRepositoryImpl>(&m_app.cliente()),
                                           &NotificationDelegate::tomarCitaConsignaPendiente);
    seguirPublicaciones(vm);
    return deLaPantalla(vm);
}

ConsignasRecibidasViewModel *FabricaCitas::nuevasConsignasRecibidas()
{
    auto *vm = new ConsignasRecibidasViewModel(std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    seguirPublicaciones(vm);
    return deLaPantalla(vm);
}

ReagendarConsignacionViewModel *FabricaCitas::nuevoReagendar(ListaConsignasBase *lista, const QString &citaId)
{
    // A null list and an unknown id end the same way, with no visit and a null sheet. The visit is
    // held by value here, apart from the list.
    const auto cita = lista ? lista->citaPorId(citaId) : std::nullopt;
    if (!cita)
        return nullptr;
    auto *vm = new ReagendarConsignacionViewModel(*cita, std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

ReagendarConsignacionViewModel *FabricaCitas::reabrirReagendar(const QVariant &borrador, ListaConsignasBase *lista)
{
    if (!borrador.canConvert<BorradorCita>())
        return nullptr;
    const BorradorCita b = borrador.value<BorradorCita>();
    // A draft can be of the right type and still hold no visit.
    if (!b.cita)
        return nullptr;
    auto *vm = new ReagendarConsignacionViewModel(*b.cita, std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

PublicarConsignaViewModel *FabricaCitas::nuevaPublicacion(ListaConsignasBase *lista, const QString &citaId)
{
    const auto cita = lista ? lista->citaPorId(citaId) : std::nullopt;
    if (!cita)
        return nullptr;
    return nuevaPublicacionDe(*cita);
}

PublicarConsignaViewModel *FabricaCitas::nuevaPublicacionDe(const Cita &cita)
{
    auto *vm = new PublicarConsignaViewModel(cita, std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                             std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente()),
                                             std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    // The inner form receives the record of requests, not the publishing view model around it.
    vm->formulario()->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

PublicarConsignaViewModel *FabricaCitas::reabrirPublicacion(const QVariant &cita, const QVariant &borrador,
                                                           const QString &falla)
{
    if (!cita.canConvert<Cita>())
        return nullptr;
    // Built the same way as a first publication, and only then filled with the draft and its
    // failure; the builder does not return null, so vm needs no test.
    PublicarConsignaViewModel *vm = nuevaPublicacionDe(cita.value<Cita>());
    vm->restaurar(borrador, falla);
    return vm;
}

void FabricaCitas::seguirPublicaciones(ListaConsignasBase *lista)
{
    // A visit booked, moved or published (its vehicle made and the visit
    // marked) shows in every list still there, however its sheet went.
    connect(m_app.envios(), &EnviosEnCamino::cambioAceptado, lista, [lista](const QString &clave) {
        // The key made from an empty argument serves as the prefix of publication keys. It is
        // tested first, so such a key gets recargarTrasPublicar and not the plain reload, even if
        // it fitted both.
        if (clave.startsWith(PublicarConsignaViewModel::claveDe({})))
            lista->recargarTrasPublicar();
        else if (clave.startsWith(kClaveConsignas))
            lista->pedirCarga();
    });
}

NuevaConsignacionViewModel *FabricaCitas::nuevaConsignacion()
{
    auto *vm = new NuevaConsignacionViewModel(std::make_shared<CitasRepositoryImpl>(&m_app.cliente()),
                                              std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente()),
                                              std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()));
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

DocumentosConsignaViewModel *FabricaCitas::nuevosDocumentos()
{
    auto *vm = new DocumentosConsignaViewModel(std::make_shared<CitasRepositoryImpl>(&m_app.cliente()));
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

DuenoConsignaViewModel *FabricaCitas::nuevoDueno(const QString &vehiculoId)
{
    auto *vm = new DuenoConsignaViewModel(vehiculoId, std::make_shared<InventoryRepositoryImpl>(&m_app.cliente()));
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

bool FabricaCitas::abrirEnlace(const QString &enlace)
{
    // Stays empty when the link is refused; the opener is reached only with a url that one of the
    // two branches accepted.
    std::optional<QUrl> url;
    if (enlace.startsWith(QLatin1String("tel:"))) {
        // Only a number this program wrote: ASCII digits with one "+" in front.
        const QString numero = enlace.mid(4);
        const QUrl tel(enlace, QUrl::StrictMode);
        // The number must come through textoMarcable unchanged: "tel:5512345678" passes, while
        // "tel:55-1234" would be cut to "551234" and is refused, as is "tel:" with nothing after
        // it.
        if (!numero.isEmpty() && textoMarcable(numero) == numero && tel.isValid())
            url = tel;
    } else {
        url = enlaceWhatsAppSeguro(enlace);
    }
    // A refused link, an absent opener and an opener that fails all give false, so the screen
    // needs just one fallback.
    if (!url || !abridor)
        return false;
    return abridor(*url);
}

void FabricaCitas::copiarTexto(const QString &texto)
{
    if (auto *portapapeles = QGuiApplication::clipboard())
        portapapeles->setText(texto);
}
