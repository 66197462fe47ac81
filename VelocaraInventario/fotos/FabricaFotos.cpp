#include "DeLaPantalla.h"
#include "FabricaFotos.h"

#include "Aplicacion.h"
#include "DescargaImagen.h"
#include "EmpresaRepository.h"
#include "InventoryRepository.h"
#include "VehiclesRepository.h"

#include <QJSEngine>
#include <QStandardPaths>

FabricaFotos::FabricaFotos(Aplicacion &app, QObject *parent)
    : QObject(parent), m_app(app),
      m_fabricaCamara(nuevaCamaraDelSistema),
      m_carpetaImagenes(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation))
{
}

FabricaFotos::~FabricaFotos() = default;

VehiculoFotosViewModel *FabricaFotos::nuevoVehiculoFotos(const QVariant &vehiculo)
{
    if (!vehiculo.canConvert<VehiculoListado>())
        return nullptr;
    const VehiculoListado v = vehiculo.value<VehiculoListado>();
    APIClient *cliente = &m_app.cliente();
    auto *vm = new VehiculoFotosViewModel(
        v.id, v.brand.nombre + QLatin1Char(' ') + v.model.nombre, v.ref,
        std::make_shared<InventoryRepositoryImpl>(cliente), std::make_shared<VehiclesRepositoryImpl>(cliente),
        std::make_shared<EmpresaRepositoryImpl>(cliente),
        std::make_shared<GalleryExporter>(
            std::make_shared<DescargaImagen>(*cliente->manager(), cliente->base()), m_carpetaImagenes));
    vm->ponerEnvios(m_app.envios(), vehiculo);
    return deLaPantalla(vm);
}

CameraViewModel *FabricaFotos::nuevaCamara(QObject *duenio)
{
    if (!duenio)
        return deLaPantalla(new CameraViewModel(m_fabricaCamara()));
    // Held by the program, not by the script engine nor by the screen: a
    // collection can't end a capture half-way, and the screen going (its
    // page left) lets it go as closing does, once the photos taken or being
    // read are out.
    auto *camara = new CameraViewModel(m_fabricaCamara(), this);
    QJSEngine::setObjectOwnership(camara, QJSEngine::CppOwnership);
    connect(duenio, &QObject::destroyed, camara, &CameraViewModel::desechar);
    return camara;
}

FotosPorSubirModelo *FabricaFotos::nuevasFotosPorSubir(const QVariantList &imagenes)
{
    auto *modelo = deLaPantalla(new FotosPorSubirModelo());
    modelo->ponerImagenes(imagenes);
    return modelo;
}
