/*
 * Builds the view models of the intake screens and the one upload queue, with repositories over
 * the application's client. Each new form is wired by conocerLista to the queue and to the
 * application's record of sendings before deLaPantalla hands its screen out. The queue is created
 * once as a child of the factory and follows the active profile.
 */
#include "DeLaPantalla.h"
#include "FabricaAlta.h"

#include "APIClient.h"
#include "Aplicacion.h"
#include "CatalogRepository.h"
#include "VehiclesRepository.h"

#include <QJSEngine>
#include <QPointer>

// The factory keeps a reference to app and uses it in later calls, so app must outlive it.
FabricaAlta::FabricaAlta(Aplicacion &app, QObject *parent)
    : QObject(parent), m_app(app),
      m_lote(new LoteCargaViewModel(std::make_shared<VehiclesRepositoryImpl>(&app.cliente()), this))
{
    // Explicit C++ ownership keeps the QML engine from collecting the queue, which this object
    // owns as its parent.
    QJSEngine::setObjectOwnership(m_lote, QJSEngine::CppOwnership);
    // Each queued vehicle is the active account's; another account sees its own queue.
    ProfilesViewModel *perfiles = app.perfiles();
    // The profile is asked for on each call, not stored, so perfiles must live as long as the
    // queue can call it.
    m_lote->ponerCuentaActiva([perfiles] { return perfiles->perfilActivoIdTexto(); });
    connect(perfiles, &ProfilesViewModel::perfilActivoIdChanged, m_lote, &LoteCargaViewModel::cuentaCambiada);
}

FabricaAlta::~FabricaAlta() = default;

void FabricaAlta::conocerLista(CrearVehiculoViewModel *formulario) const
{
    // The form may outlive the queue; the guarded pointer then makes the lookup answer none.
    QPointer<LoteCargaViewModel> lote(m_lote);
    formulario->setBuscarEnLista([lote](const QString &vin) {
        return lote ? lote->resumenConVin(vin) : std::nullopt;
    });
    // Its vehicle goes out as a request of the program; a failure told
    // once the form is gone opens it again, as it was sent, by hand.
    formulario->ponerEnvios(m_app.envios());
    formulario->ponerReapertura(QStringLiteral("la carga de "), QStringLiteral("No se subió"),
                                QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/alta/ManualImportView.qml")),
                                true);
}

CrearVehiculoViewModel *FabricaAlta::nuevoFormulario()
{
    auto *formulario = new CrearVehiculoViewModel(std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                                  std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente()));
    conocerLista(formulario);
    return deLaPantalla(formulario);
}

VinImportViewModel *FabricaAlta::nuevoPorVin()
{
    auto *pantalla = new VinImportViewModel(std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                            std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente()));
    conocerLista(pantalla->formulario());
    return deLaPantalla(pantalla);
}

AnuncioImportViewModel *FabricaAlta::nuevoPorAnuncio()
{
    auto *pantalla = new AnuncioImportViewModel(std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                                std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente()));
    conocerLista(pantalla->formulario());
    return deLaPantalla(pantalla);
}

QString FabricaAlta::paginaVehiculoCreado() const
{
    return QStringLiteral("control/VehiculoCreadoView.qml");
}
