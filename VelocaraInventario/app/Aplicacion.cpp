#include "Aplicacion.h"

#include "APIError.h"

#include "AuthRepository.h"
#include "EmpresaRepository.h"
#include "HomeViewModel.h"
#include "LoginViewModel.h"
#include "fotos/ThumbnailLoader.h"
#include "ModuloDiferido.h"
#include "NotificacionesViewModel.h"
#include "Registro.h"

#include <QCryptographicHash>
#include <QJSEngine>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQmlEngine>
#include <QQmlNetworkAccessManagerFactory>

#include <utility>

#include <EntradaTaller.h>

namespace {
QPointer<Aplicacion> g_instancia;

// The screens never load anything from the network themselves (server
// pictures come through DescargaImagen): a request of the QML engine for any
// other scheme than a local file, a resource or inline data is refused before
// it leaves. Text read as markup by mistake (an <img> in a server's text) so
// fetches nothing.
class AccesoSoloLocal : public QNetworkAccessManager
{
public:
    using QNetworkAccessManager::QNetworkAccessManager;

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &pedido, QIODevice *datos) override
    {
        const QString esquema = pedido.url().scheme();
        if (esquema == QLatin1String("file") || esquema == QLatin1String("qrc") || esquema == QLatin1String("data"))
            return QNetworkAccessManager::createRequest(op, pedido, datos);
        return QNetworkAccessManager::createRequest(op, QNetworkRequest(QUrl(QStringLiteral("bloqueado:"))), nullptr);
    }
};

class FabricaSoloLocal : public QQmlNetworkAccessManagerFactory
{
public:
    QNetworkAccessManager *create(QObject *parent) override { return new AccesoSoloLocal(parent); }
};
} // namespace

Aplicacion::Aplicacion(ProfilesRepository &repositorio, NetworkMonitor &red, APIClient &cliente, QObject *parent)
    : QObject(parent), m_repositorio(repositorio), m_red(red), m_cliente(cliente),
      m_auth(std::make_unique<AuthRepositoryImpl>(cliente)), m_perfiles(repositorio),
      m_actualizacion(new ActualizacionApp(cliente.base(), {}, this)),
      m_miniaturas(new ThumbnailLoader(ThumbnailLoader::carpetaPorDefecto(), QUrl(cliente.base()), cliente.manager(), this)),
      m_fabricaInventario(new FabricaInventario(cliente, this)), m_fabricaAlta(new FabricaAlta(*this, this)),
      m_fabricaFotos(new FabricaFotos(*this, this)), m_fabricaControl(new FabricaControl(*this, this)),
      m_fabricaCitas(new FabricaCitas(*this, this)), m_fabricaSocio(new FabricaSocio(*this, this))
{
    ThumbnailLoader::establecerCompartido(m_miniaturas);
    m_envios.ponerTextoSinRespuesta(APIError::textoSinRespuesta());
    m_envios.ponerDescripcionFalla(
        [](std::exception_ptr falla) { return describirError(falla, APIError::unknown().descripcion()); });
    m_fabricaInventario->ponerEnvios(&m_envios);
    m_fabricaAlta->lote()->ponerEnvios(&m_envios);
    m_perfiles.alCerrarSesion = [this](const Perfil &p) {
        if (alCerrarSesion)
            alCerrarSesion(p);
    };
    // Links the home menu does not know may be the workshop's own ("avisos").
    // One that comes while the account is still being read (the program
    // started by it) waits for the account and the module.
    connect(&m_atajos, &AtajosCoordinator::enlaceAjeno, this, [this](const QString &url) {
        m_enlaceTaller = url;
        entregarEnlaceTaller();
    });
    connect(&m_perfiles, &ProfilesViewModel::perfilesChanged, this, &Aplicacion::elegirRaiz);
    connect(&m_perfiles, &ProfilesViewModel::perfilActivoIdChanged, this, &Aplicacion::elegirRaiz);
    // What the sheets of one account sent is told to that account only: its
    // failures wait while another is active, and go with it when it is signed out.
    const auto seguirCuentas = [this] {
        QStringList cuentas;
        for (const Perfil &p : m_perfiles.perfiles())
            cuentas.append(textoUuid(p.id));
        m_envios.conservarCuentas(cuentas);
        m_envios.ponerCuenta(m_perfiles.perfilActivoIdTexto());
    };
    connect(&m_perfiles, &ProfilesViewModel::perfilesChanged, this, seguirCuentas);
    connect(&m_perfiles, &ProfilesViewModel::perfilActivoIdChanged, this, seguirCuentas);
    seguirCuentas();
    elegirRaiz();
}

Aplicacion::~Aplicacion() = default;

void Aplicacion::establecerInstancia(Aplicacion *app)
{
    g_instancia = app;
}

Aplicacion *Aplicacion::create(QQmlEngine *motor, QJSEngine *)
{
    Q_ASSERT(g_instancia);
    static FabricaSoloLocal soloLocal;
    if (motor && !motor->networkAccessManagerFactory())
        motor->setNetworkAccessManagerFactory(&soloLocal);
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
    if (!m_repositorio.preparado())
        raiz = Raiz::Cargando;
    m_perfilRaiz = activo;
    if (m_taller)
        configurarModuloTaller();
    // Before the root changes: the workshop's screens open on the tab it names.
    entregarEnlaceTaller();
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
    // The sign-in itself runs in the accounts view model, which publishes its account.
    auto *vm = new LoginViewModel(*m_auth, m_perfiles, SocioRepository(m_cliente));
    vm->ponerEnvios(&m_envios);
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

void Aplicacion::setAvisosTaller(Varteko::SalidaAvisos salida)
{
    m_avisosTaller = std::move(salida);
    if (m_moduloTaller)
        m_moduloTaller->establecerSalida(m_avisosTaller);
}

bool Aplicacion::procesarAvisoTaller(const QVariantMap &payload)
{
    const Varteko::EntradaTaller *taller = moduloTaller();
    return taller && taller->procesarAviso(payload);
}

const Varteko::EntradaTaller *Aplicacion::moduloTaller()
{
    if (m_moduloTaller)
        return m_moduloTaller;
    QString error;
    using Entrada = const Varteko::EntradaTaller *();
    Entrada *entrada = modulo_diferido::funcionComo<Entrada>("varteko", Varteko::kEntradaTaller, &error);
    if (!entrada) {
        qCWarning(lcModulos) << "No se pudo cargar el módulo del taller:" << error;
        return nullptr;
    }
    m_moduloTaller = entrada();
    m_moduloTaller->establecerSalida(m_avisosTaller);
    return m_moduloTaller;
}

void Aplicacion::entregarEnlaceTaller()
{
    if (m_enlaceTaller.isEmpty() || !m_repositorio.preparado())
        return;
    // Signed out: kept for the account signed in next.
    if (!m_perfilRaiz)
        return;
    const QString url = std::exchange(m_enlaceTaller, QString());
    if (!m_taller)
        return;
    if (const Varteko::EntradaTaller *taller = moduloTaller())
        taller->abrirUrl(QUrl(url));
}

// The workshop module is configured on every rebuild of its root.
void Aplicacion::configurarModuloTaller()
{
    const Varteko::EntradaTaller *taller = moduloTaller();
    if (!taller)
        return;
    Varteko::ConfiguracionHost host;
    host.urlBase = m_taller->baseURL;
    host.apiKey = m_taller->apiKey;
    host.apiSecret = m_taller->apiSecret;
    host.tallerId = m_taller->tallerId;
    host.nombre = m_taller->nombre;
    host.correo = m_taller->correo;
    // Signing out leaves the workshop's screens: the root changes after the
    // module's own sign-out has returned.
    QPointer<Aplicacion> yo(this);
    host.alCerrarSesion = [yo] {
        if (yo)
            QMetaObject::invokeMethod(yo, &Aplicacion::cerrarSesionTaller, Qt::QueuedConnection);
    };
    host.avisos = m_avisosTaller;
    host.envios = &m_envios;
    // `scripts/run --demo` names the workshop's sample data; never set otherwise.
    host.archivoSemilla = qEnvironmentVariable("VELOCARA_SEMILLA_TALLER");
    taller->configurar(host);
}

void Aplicacion::cerrarSesionTaller()
{
    if (!m_perfilRaiz)
        return;
    m_perfiles.cerrarSesion(textoUuid(m_perfilRaiz->id));
}
