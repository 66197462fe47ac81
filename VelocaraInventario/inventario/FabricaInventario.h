#pragma once

// The view models' types are complete here: QML meta-types need them.
#include "EditarVehiculoViewModel.h"
#include "GastosPorAutoViewModel.h"
#include "GastosVehiculoViewModel.h"
#include "InventarioCompletoViewModel.h"
#include "InventoryListViewModel.h"
#include "VendidoPorViewModel.h"
#include "VistaPreviaFichasViewModel.h"
#include "ServiciosFichas.h"
#include "VehiculoListado.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

class APIClient;

// The inventory screens' view models, on the shared client. QML reaches it as
// `Aplicacion.inventario`; each call gives a new view model owned by the screen.
class FabricaInventario : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    FabricaInventario(APIClient &cliente, QObject *parent = nullptr);
    ~FabricaInventario() override;

    // Vehicle sheets and the sale sheet (tests may replace its printer and opener).
    ServiciosFichas &fichas() { return *m_fichas; }
    // Renders the vehicle sheets of the inventory's selection (the generator of
    // `fichas()`; tests may put another in its place).
    GeneradorFichas generadorFichas;

    // The expenses chooser, one vehicle's expenses, and the edit form of a
    // listed vehicle (`vehiculo` holds a VehiculoListado; the form asks the
    // server for the whole vehicle as it opens).
    Q_INVOKABLE GastosPorAutoViewModel *nuevoGastosPorAuto();
    // `unidad`: the vehicle as the screen that opens its expenses names it.
    Q_INVOKABLE GastosVehiculoViewModel *nuevoGastosVehiculo(const QString &vehiculoId, const QString &unidad = {});
    Q_INVOKABLE EditarVehiculoViewModel *nuevoEditarVehiculo(const QVariant &vehiculo);
    // The full inventory list (`soloConsigna` false; also the list of the
    // expenses chooser) or the consignment list.
    Q_INVOKABLE InventarioCompletoViewModel *nuevoInventarioCompleto(bool soloConsigna);
    // The "Fotos por auto" chooser's list.
    Q_INVOKABLE InventoryListViewModel *nuevoInventarioFotos();
    // The preview of a sheet file already written.
    Q_INVOKABLE VistaPreviaFichasViewModel *nuevaVistaPreviaFichas(const QUrl &archivo);
    // The sheets of the given vehicles, generated and then previewed.
    Q_INVOKABLE VistaPreviaFichasViewModel *nuevasFichas(const QVariantList &vehiculos);
    // The sale sheet that hands who sold and for how much to its presenter.
    Q_INVOKABLE VendidoPorViewModel *nuevoVendidoPor(const QVariant &vehiculo, const QString &nombreInicial,
                                                     const QString &precioInicial, const QString &textoBoton);
    // The same for a presenter that has only the vehicle's title (HojaVendidoPor).
    Q_INVOKABLE VendidoPorViewModel *nuevoVendidoPorTitulo(const QString &tituloAuto, const QString &nombreInicial,
                                                           const QString &precioInicial, const QString &textoBoton);
    // The sale sheet that marks the vehicle sold itself.
    Q_INVOKABLE VendidoPorViewModel *nuevaVenta(const QVariant &vehiculo);
    // The sale sheet opened again from a failure's notice confirmed: the sale
    // goes out again, through `lista` (an InventarioCompletoViewModel) while
    // it lives; `precio` as decimal text ("245000.5").
    Q_INVOKABLE void venderOtraVez(QObject *lista, const QVariant &vehiculo, const QString &nombre,
                                   const QString &precio);
    // The window that hears the sales and the edit form's saves past their screen.
    void ponerEnvios(EnviosEnCamino *envios) { m_envios = envios; }

private:
    APIClient &m_cliente;
    std::unique_ptr<ServiciosFichas> m_fichas;
    QPointer<EnviosEnCamino> m_envios;
};
