/*
 * Builds the long-lived services behind the vehicle sheets and the sale sheet, and hands out view
 * models wired to them. The repositories and the image downloader work through the API client
 * passed in, so it must outlive this object. Each factory call makes a new view model and leaves
 * its deletion to the JavaScript engine, while the services it borrows stay owned here.
 */
#include "ServiciosFichas.h"

#include "APIClient.h"
#include "AbrirEnlace.h"
#include "VendidoPorViewModel.h"
#include "VistaPreviaFichasViewModel.h"

#include <QJSEngine>

// Members are initialised in declaration order, so the generator must stay declared after the
// catalogue, downloader and folder it is given. Its download callback captures `this`, which ties
// it to this object's address.
ServiciosFichas::ServiciosFichas(APIClient &cliente)
    : impresora(std::make_unique<ImpresoraDelPrograma>()), abrir(abrirEnlaceEnEscritorio), m_catalogo(&cliente),
      m_empresa(&cliente), m_vehiculos(&cliente), m_descarga(*cliente.manager(), cliente.base()),
      m_carpeta(QStringLiteral("fichas")),
      m_generador(
          m_catalogo, [this](std::optional<QString> url) { return m_descarga.descargar(std::move(url)); }, m_carpeta)
{
}

ServiciosFichas::~ServiciosFichas() = default;

std::optional<VehiculoListado> ServiciosFichas::vehiculoDe(const QVariant &valor)
{
    // The type must match exactly; no conversion is tried, so an empty QVariant gives nullopt.
    if (valor.metaType() != QMetaType::fromType<VehiculoListado>())
        return std::nullopt;
    return valor.value<VehiculoListado>();
}

QList<VehiculoListado> ServiciosFichas::vehiculosDe(const QVariantList &valores)
{
    QList<VehiculoListado> r;
    for (const QVariant &v : valores) {
        // Values of another type are skipped, so the result can be shorter than the input; order
        // is kept.
        if (auto vehiculo = vehiculoDe(v))
            r.append(std::move(*vehiculo));
    }
    return r;
}

VistaPreviaFichasViewModel *ServiciosFichas::nuevaVistaPrevia(const QUrl &archivo)
{
    // The printer is lent as a raw pointer: replacing `impresora` later would delete the one lent
    // here.
    auto *vm = new VistaPreviaFichasViewModel({&m_generador, &m_empresa, impresora.get(), abrir});
    vm->mostrar(archivo);
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

VistaPreviaFichasViewModel *ServiciosFichas::nuevasFichas(const QList<VehiculoListado> &vehiculos)
{
    auto *vm = new VistaPreviaFichasViewModel({&m_generador, &m_empresa, impresora.get(), abrir});
    vm->generar(vehiculos);
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

VendidoPorViewModel *ServiciosFichas::nuevoVendidoPor(const VehiculoListado &vehiculo, const QString &nombreInicial,
                                                      const QString &precioInicial, const QString &textoBoton)
{
    // The final false means confirming only hands the values over, with no call to the server.
    auto *vm = new VendidoPorViewModel(m_vehiculos, vehiculo, nombreInicial, precioInicial, textoBoton, false);
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

VendidoPorViewModel *ServiciosFichas::nuevoVendidoPor(const QString &tituloAuto, const QString &nombreInicial,
                                                      const QString &precioInicial, const QString &textoBoton)
{
    auto *vm = new VendidoPorViewModel(m_vehiculos, tituloAuto, nombreInicial, precioInicial, textoBoton);
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

VendidoPorViewModel *ServiciosFichas::nuevaVenta(const VehiculoListado &vehiculo)
{
    // The final true makes confirming mark this vehicle as sold on the server before the values
    // are handed over.
    auto *vm = new VendidoPorViewModel(m_vehiculos, vehiculo, QString(), QString(), QStringLiteral("Guardar"), true);
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}
