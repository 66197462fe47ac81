/*
 * Builds the view models behind the inventory screens and wires them to repositories made over the
 * one shared client. A new view model gets m_envios where its saves or sales may outlast the
 * screen, and passes through deLaPantalla before it is returned; the sheet and sale view models
 * come from m_fichas instead. m_envios is read while a view model is being built, so ponerEnvios
 * has to run before that for it to take part. A sale confirmed a second time is also sent from
 * here, with or without its list.
 */
#include "DeLaPantalla.h"
#include "FabricaInventario.h"

#include "APIClient.h"
#include "CatalogRepository.h"
#include "CitasRepository.h"
#include "EditarVehiculoViewModel.h"
#include "EmpresaRepository.h"
#include "GastosPorAutoViewModel.h"
#include "GastosRepository.h"
#include "GastosVehiculoViewModel.h"
#include "InventarioCompletoViewModel.h"
#include "InventoryListViewModel.h"
#include "InventoryRepository.h"
#include "VendidoPorViewModel.h"
#include "VistaPreviaFichasViewModel.h"

#include <QJSEngine>

FabricaInventario::FabricaInventario(APIClient &cliente, QObject *parent)
    : QObject(parent), m_cliente(cliente), m_fichas(std::make_unique<ServiciosFichas>(cliente))
{
    // m_fichas is already built by the initialiser list, and its generator is fetched again at
    // each call. The lambda holds `this`, so a copy of it must not be called once the factory is
    // gone.
    generadorFichas = [this](QList<VehiculoListado> vehiculos, std::optional<EmpresaMarca> marca) {
        return m_fichas->generador().generar(std::move(vehiculos), std::move(marca));
    };
}

FabricaInventario::~FabricaInventario() = default;

InventarioCompletoViewModel *FabricaInventario::nuevoInventarioCompleto(bool soloConsigna)
{
    // generadorFichas is read when printing starts, not when the view model is built, so a
    // generator replaced later also reaches lists that are already open. The factory must still be
    // alive at that moment.
    auto generador = [this](QList<VehiculoListado> vehiculos,
                            std::optional<EmpresaMarca> marca) -> QCoro::Task<std::optional<QString>> {
        // The generator in place when printing starts stays alive until it ends.
        const GeneradorFichas generador = generadorFichas;
        // An empty generator ends in nullopt, the same result that generar gives on failure.
        if (!generador)
            co_return std::nullopt;
        co_return co_await generador(std::move(vehiculos), std::move(marca));
    };
    auto *vm = new InventarioCompletoViewModel(
        soloConsigna, std::make_shared<InventoryRepositoryImpl>(&m_cliente),
        std::make_shared<VehiclesRepositoryImpl>(&m_cliente), std::make_shared<EmpresaRepositoryImpl>(&m_cliente),
        std::make_shared<CitasRepositoryImpl>(&m_cliente), std::move(generador));
    // m_envios is a QPointer and may be null, in which case the connection below is not made. With
    // vm as the context object, Qt drops the connection when the list is destroyed, so the lambda
    // does not run on a dead view model.
    vm->ponerEnvios(m_envios);
    // A vehicle saved from its edit form shows as saved in every list that
    // holds it, wherever the user went meanwhile.
    if (m_envios)
        connect(m_envios, &EnviosEnCamino::cambioAceptado, vm, [vm](const QString &clave) {
            // The key built for an empty id serves as the prefix, and the rest is taken as the
            // vehicle's id: if the prefix were "p:", the key "p:42" would give "42". Keys that
            // start otherwise are ignored.
            const QString prefijo = EditarVehiculoViewModel::claveEnvio({});
            if (!clave.startsWith(prefijo))
                return;
            const QString id = clave.mid(prefijo.size());
            if (vm->filas().buscar(id))
                vm->refrescar(id);
        });
    return deLaPantalla(vm);
}

InventoryListViewModel *FabricaInventario::nuevoInventarioFotos()
{
    return deLaPantalla(new InventoryListViewModel(std::make_shared<InventoryRepositoryImpl>(&m_cliente)));
}

GastosPorAutoViewModel *FabricaInventario::nuevoGastosPorAuto()
{
    return deLaPantalla(new GastosPorAutoViewModel(std::make_shared<InventoryRepositoryImpl>(&m_cliente)));
}

GastosVehiculoViewModel *FabricaInventario::nuevoGastosVehiculo(const QString &vehiculoId, const QString &unidad)
{
    auto *vm = new GastosVehiculoViewModel(vehiculoId, std::make_shared<GastosRepositoryImpl>(&m_cliente));
    vm->ponerEnvios(m_envios);
    vm->ponerUnidad(unidad);
    return deLaPantalla(vm);
}

EditarVehiculoViewModel *FabricaInventario::nuevoEditarVehiculo(const QVariant &vehiculo)
{
    // A variant that does not hold a VehiculoListado gives a null view model, so the caller has to
    // expect one.
    if (!vehiculo.canConvert<VehiculoListado>())
        return nullptr;
    auto *vm = new EditarVehiculoViewModel(vehiculo.value<VehiculoListado>(),
                                           std::make_shared<VehiclesRepositoryImpl>(&m_cliente),
                                           std::make_shared<CatalogRepositoryImpl>(&m_cliente), m_envios);
    // The vehicle comes from a list, which keeps its texts cut: the form is
    // filled from the whole vehicle, asked for as it opens.
    vm->cargarDesde(std::make_shared<InventoryRepositoryImpl>(&m_cliente));
    return deLaPantalla(vm);
}

VistaPreviaFichasViewModel *FabricaInventario::nuevaVistaPreviaFichas(const QUrl &archivo)
{
    return m_fichas->nuevaVistaPrevia(archivo);
}

VistaPreviaFichasViewModel *FabricaInventario::nuevasFichas(const QVariantList &vehiculos)
{
    return m_fichas->nuevasFichas(ServiciosFichas::vehiculosDe(vehiculos));
}

VendidoPorViewModel *FabricaInventario::nuevoVendidoPor(const QVariant &vehiculo, const QString &nombreInicial,
                                                        const QString &precioInicial, const QString &textoBoton)
{
    // A variant without a vehicle still opens the sheet, on a default-constructed VehiculoListado.
    return m_fichas->nuevoVendidoPor(ServiciosFichas::vehiculoDe(vehiculo).value_or(VehiculoListado{}), nombreInicial,
                                     precioInicial, textoBoton);
}

VendidoPorViewModel *FabricaInventario::nuevoVendidoPorTitulo(const QString &tituloAuto, const QString &nombreInicial,
                                                              const QString &precioInicial, const QString &textoBoton)
{
    return m_fichas->nuevoVendidoPor(tituloAuto, nombreInicial, precioInicial, textoBoton);
}

VendidoPorViewModel *FabricaInventario::nuevaVenta(const QVariant &vehiculo)
{
    return m_fichas->nuevaVenta(ServiciosFichas::vehiculoDe(vehiculo).value_or(VehiculoListado{}));
}

void FabricaInventario::venderOtraVez(QObject *lista, const QVariant &vehiculo, const QString &nombre,
                                      const QString &precio)
{
    // The vehicle, the price and the name are all checked before anything is sent, and a bad one
    // ends the call silently. A name of three spaces trims to nothing and stops here; a good name
    // is passed on untrimmed.
    const std::optional<VehiculoListado> v = ServiciosFichas::vehiculoDe(vehiculo);
    const std::optional<Decimal> monto = Decimal::desdeTexto(precio);
    if (!v || !monto || nombre.trimmed().isEmpty())
        return;
    // qobject_cast gives null both for a null `lista` and for an object of another type, and
    // either case falls through to the static vender below, which needs no list.
    if (auto *inventario = qobject_cast<InventarioCompletoViewModel *>(lista)) {
        inventario->marcarVendido(*v, nombre, *monto);
        return;
    }
    InventarioCompletoViewModel::vender(std::make_shared<VehiclesRepositoryImpl>(&m_cliente), nullptr, m_envios, *v,
                                        nombre, *monto);
}
