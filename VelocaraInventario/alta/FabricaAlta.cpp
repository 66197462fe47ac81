#include "DeLaPantalla.h"
#include "FabricaAlta.h"

#include "APIClient.h"
#include "Aplicacion.h"
#include "CatalogRepository.h"
#include "VehiclesRepository.h"

#include <QJSEngine>

FabricaAlta::FabricaAlta(Aplicacion &app, QObject *parent)
    : QObject(parent), m_app(app),
      m_lote(new LoteCargaViewModel(std::make_shared<VehiclesRepositoryImpl>(&app.cliente()), this))
{
    QJSEngine::setObjectOwnership(m_lote, QJSEngine::CppOwnership);
}

FabricaAlta::~FabricaAlta() = default;

CrearVehiculoViewModel *FabricaAlta::nuevoFormulario()
{
    return deLaPantalla(new CrearVehiculoViewModel(std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                                   std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente())));
}

VinImportViewModel *FabricaAlta::nuevoPorVin()
{
    return deLaPantalla(new VinImportViewModel(std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                               std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente())));
}

AnuncioImportViewModel *FabricaAlta::nuevoPorAnuncio()
{
    return deLaPantalla(new AnuncioImportViewModel(std::make_shared<CatalogRepositoryImpl>(&m_app.cliente()),
                                                   std::make_shared<VehiclesRepositoryImpl>(&m_app.cliente())));
}

QString FabricaAlta::paginaVehiculoCreado() const
{
    return QStringLiteral("control/VehiculoCreadoView.qml");
}
