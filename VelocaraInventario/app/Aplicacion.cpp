#include "Aplicacion.h"

#include "AuthRepository.h"
#include "EmpresaRepository.h"
#include "HomeViewModel.h"
#include "LoginViewModel.h"
#include "inventario/EditarVehiculoViewModel.h"
#include "inventario/GastosPorAutoViewModel.h"
#include "inventario/GastosVehiculoViewModel.h"
#include "inventario/ServiciosFichas.h"
#include "inventario/VendidoPorViewModel.h"
#include "inventario/VistaPreviaFichasViewModel.h"
#include "fotos/ThumbnailLoader.h"
#include "NotificacionesViewModel.h"

#include <QCryptographicHash>
#include <QJSEngine>
#include <QQmlEngine>

namespace {
QPointer<Aplicacion> g_instancia;
}

Aplicacion::Aplicacion(ProfilesRepository &repositorio, NetworkMonitor &red, APIClient &cliente, QObject *parent)
    : QObject(parent), m_repositorio(repositorio), m_red(red), m_cliente(cliente),
      m_auth(std::make_unique<AuthRepositoryImpl>(cliente)), m_perfiles(repositorio),
      m_actualizacion(new ActualizacionApp(cliente.base(), {}, this)),
      m_fichas(std::make_unique<ServiciosFichas>(cliente)),
      m_miniaturas(new ThumbnailLoader(ThumbnailLoader::carpetaPorDefecto(), QUrl(cliente.base()), this))
{
    ThumbnailLoader::establecerCompartido(m_miniaturas);
    generadorFichas = [this](QList<VehiculoListado> vehiculos, std::optional<EmpresaMarca> marca) {
        return m_fichas->generador().generar(std::move(vehiculos), std::move(marca));
    };
    m_perfiles.alCerrarSesion = [this](const Perfil &p) {
        if (alCerrarSesion)
            alCerrarSesion(p);
    };
    connect(&m_perfiles, &ProfilesViewModel::perfilesChanged, this, &Aplicacion::elegirRaiz);
    connect(&m_perfiles, &ProfilesViewModel::perfilActivoIdChanged, this, &Aplicacion::elegirRaiz);
    elegirRaiz();
}

Aplicacion::~Aplicacion() = default;

void Aplicacion::establecerInstancia(Aplicacion *app)
{
    g_instancia = app;
}

Aplicacion *Aplicacion::create(QQmlEngine *, QJSEngine *)
{
    Q_ASSERT(g_instancia);
    QJSEngine::setObjectOwnership(g_instancia, QJSEngine::CppOwnership);
    return g_instancia;
}

void Aplicacion::elegirRaiz()
{
    const std::optional<Perfil> activo = m_perfiles.perfilActivo();
    Raiz raiz = Raiz::Login;
    QString identidad;
    m_taller.reset();
    if (activo && activo->tipoCuenta == QStringLiteral("TALLER") && activo->empresaId) {
        raiz = Raiz::Taller;
        identidad = QStringLiteral("taller:") + textoUuid(activo->id);
        m_taller = ConfiguracionTaller{m_cliente.base(), activo->apiKey,   activo->apiSecret,
                                       *activo->empresaId, activo->nombre, activo->correo};
    } else if (activo && activo->tipoCuenta == QStringLiteral("SOCIO")) {
        raiz = Raiz::Socio;
        // The partner's token is the identity; only its digest leaves this object.
        identidad = QStringLiteral("socio:")
            + QString::fromLatin1(
                QCryptographicHash::hash(activo->apiSecret.toUtf8(), QCryptographicHash::Sha256).toHex());
    } else if (activo) {
        raiz = Raiz::Inicio;
        identidad = QStringLiteral("inicio");
    }
    m_perfilRaiz = activo;
    const QString nombre = activo ? activo->nombre : QString();
    if (raiz == m_raiz && identidad == m_identidad && nombre == m_nombreCuenta)
        return;
    m_raiz = raiz;
    m_identidad = identidad;
    m_nombreCuenta = nombre;
    emit raizChanged();
}

LoginViewModel *Aplicacion::nuevoLogin()
{
    auto *vm = new LoginViewModel(*m_auth, m_repositorio, SocioRepository(m_cliente));
    connect(vm, &LoginViewModel::sesionIniciada, &m_perfiles, &ProfilesViewModel::recargar);
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

HomeViewModel *Aplicacion::nuevoInicio()
{
    auto *vm = new HomeViewModel(m_perfiles, m_atajos, std::make_shared<NotificacionesRepositoryImpl>(&m_cliente),
                                 std::make_shared<EmpresaRepositoryImpl>(&m_cliente), m_cliente.manager(),
                                 m_cliente.base());
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

NotificacionesViewModel *Aplicacion::nuevasNotificaciones()
{
    auto *vm = new NotificacionesViewModel(std::make_shared<NotificacionesRepositoryImpl>(&m_cliente));
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

InventarioCompletoViewModel *Aplicacion::nuevoInventarioCompleto(bool soloConsigna)
{
    auto generador = [this](QList<VehiculoListado> vehiculos,
                            std::optional<EmpresaMarca> marca) -> QCoro::Task<std::optional<QString>> {
        // The generator in place when printing starts stays alive until it ends.
        const GeneradorFichas generador = generadorFichas;
        if (!generador)
            co_return std::nullopt;
        co_return co_await generador(std::move(vehiculos), std::move(marca));
    };
    auto *vm = new InventarioCompletoViewModel(
        soloConsigna, std::make_shared<InventoryRepositoryImpl>(&m_cliente),
        std::make_shared<VehiclesRepositoryImpl>(&m_cliente), std::make_shared<EmpresaRepositoryImpl>(&m_cliente),
        std::make_shared<CitasRepositoryImpl>(&m_cliente), std::move(generador));
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

InventoryListViewModel *Aplicacion::nuevoInventarioFotos()
{
    auto *vm = new InventoryListViewModel(std::make_shared<InventoryRepositoryImpl>(&m_cliente));
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

void Aplicacion::cerrarSesionTaller()
{
    if (!m_perfilRaiz)
        return;
    m_perfiles.cerrarSesion(textoUuid(m_perfilRaiz->id));
}

GastosPorAutoViewModel *Aplicacion::nuevoGastosPorAuto()
{
    auto *vm = new GastosPorAutoViewModel(std::make_shared<InventoryRepositoryImpl>(&m_cliente));
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

GastosVehiculoViewModel *Aplicacion::nuevoGastosVehiculo(const QString &vehiculoId)
{
    auto *vm = new GastosVehiculoViewModel(vehiculoId, std::make_shared<GastosRepositoryImpl>(&m_cliente));
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

EditarVehiculoViewModel *Aplicacion::nuevoEditarVehiculo(const QVariant &vehiculo)
{
    if (!vehiculo.canConvert<VehiculoListado>())
        return nullptr;
    auto *vm = new EditarVehiculoViewModel(vehiculo.value<VehiculoListado>(),
                                           std::make_shared<VehiclesRepositoryImpl>(&m_cliente),
                                           std::make_shared<CatalogRepositoryImpl>(&m_cliente));
    QJSEngine::setObjectOwnership(vm, QJSEngine::JavaScriptOwnership);
    return vm;
}

VistaPreviaFichasViewModel *Aplicacion::nuevaVistaPreviaFichas(const QUrl &archivo)
{
    return m_fichas->nuevaVistaPrevia(archivo);
}

VistaPreviaFichasViewModel *Aplicacion::nuevasFichas(const QVariantList &vehiculos)
{
    return m_fichas->nuevasFichas(ServiciosFichas::vehiculosDe(vehiculos));
}

VendidoPorViewModel *Aplicacion::nuevoVendidoPor(const QVariant &vehiculo, const QString &nombreInicial,
                                                 const QString &precioInicial, const QString &textoBoton)
{
    return m_fichas->nuevoVendidoPor(ServiciosFichas::vehiculoDe(vehiculo).value_or(VehiculoListado{}), nombreInicial,
                                     precioInicial, textoBoton);
}

VendidoPorViewModel *Aplicacion::nuevoVendidoPorTitulo(const QString &tituloAuto, const QString &nombreInicial,
                                                       const QString &precioInicial, const QString &textoBoton)
{
    return m_fichas->nuevoVendidoPor(tituloAuto, nombreInicial, precioInicial, textoBoton);
}

VendidoPorViewModel *Aplicacion::nuevaVenta(const QVariant &vehiculo)
{
    return m_fichas->nuevaVenta(ServiciosFichas::vehiculoDe(vehiculo).value_or(VehiculoListado{}));
}
