#pragma once

#include "APIClient.h"
#include "AtajosCoordinator.h"
#include "EnviosEnCamino.h"
#include "ActualizacionApp.h"
#include "NetworkMonitor.h"
#include "ProfilesRepository.h"
#include "ProfilesViewModel.h"

#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>

class AuthRepository;
#include "HomeViewModel.h"
#include "LoginViewModel.h"
#include "NotificacionesViewModel.h"
#include "alta/FabricaAlta.h"
#include "citas/FabricaCitas.h"
#include "control/FabricaControl.h"
#include "fotos/FabricaFotos.h"
#include "inventario/FabricaInventario.h"
#include "socio/FabricaSocio.h"

#include <Notificaciones.h>
namespace Varteko {
struct EntradaTaller;
}
class QQmlEngine;
class ThumbnailLoader;
class QJSEngine;

// The long-lived objects of the window, created once in main (tests build
// them with fakes), and the choice of the root screen from the active account.
class Aplicacion : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ProfilesViewModel *perfiles READ perfiles CONSTANT)
    Q_PROPERTY(NetworkMonitor *red READ red CONSTANT)
    // The home menu's navigation path; every opened URL goes to it, whichever root is shown.
    Q_PROPERTY(AtajosCoordinator *atajos READ atajos CONSTANT)
    Q_PROPERTY(ActualizacionApp *actualizacion READ actualizacion CONSTANT)
    Q_PROPERTY(Raiz raiz READ raiz NOTIFY raizChanged)
    // Identity of the root: another workshop account, or a new partner token,
    // rebuilds the root with fresh screen state.
    Q_PROPERTY(QString identidadRaiz READ identidadRaiz NOTIFY raizChanged)
    Q_PROPERTY(QString nombreCuenta READ nombreCuenta NOTIFY raizChanged)
    // The workshop the workshop module was configured with (empty for other roots).
    Q_PROPERTY(QString tallerId READ tallerId NOTIFY raizChanged)
    // Each subsystem's screens get their view models from its own factory.
    Q_PROPERTY(FabricaInventario *inventario READ inventario CONSTANT)
    Q_PROPERTY(FabricaAlta *alta READ alta CONSTANT)
    Q_PROPERTY(FabricaFotos *fotos READ fotos CONSTANT)
    Q_PROPERTY(FabricaControl *control READ control CONSTANT)
    Q_PROPERTY(FabricaCitas *citas READ citas CONSTANT)
    Q_PROPERTY(FabricaSocio *socio READ socio CONSTANT)
    // The requests of the dealership's sheets, heard past their sheet.
    Q_PROPERTY(EnviosEnCamino *envios READ envios CONSTANT)

public:
    // Cargando: the stored accounts are still being read (the window shows no root yet).
    enum class Raiz { Login, Taller, Socio, Inicio, Cargando };
    Q_ENUM(Raiz)

    // What the workshop module is given when a workshop account is active.
    struct ConfiguracionTaller
    {
        QString baseURL;
        QString apiKey;
        QString apiSecret;
        QString tallerId;
        QString nombre;
        std::optional<QString> correo;
    };

    Aplicacion(ProfilesRepository &repositorio, NetworkMonitor &red, APIClient &cliente, QObject *parent = nullptr);
    ~Aplicacion() override;

    // The instance QML sees as the `Aplicacion` singleton.
    static void establecerInstancia(Aplicacion *app);
    static Aplicacion *create(QQmlEngine *, QJSEngine *);

    ProfilesViewModel *perfiles() { return &m_perfiles; }
    NetworkMonitor *red() { return &m_red; }
    AtajosCoordinator *atajos() { return &m_atajos; }
    ActualizacionApp *actualizacion() { return m_actualizacion; }
    APIClient &cliente() { return m_cliente; }
    ProfilesRepository &repositorio() { return m_repositorio; }

    Raiz raiz() const { return m_raiz; }
    QString identidadRaiz() const { return m_identidad; }
    QString nombreCuenta() const { return m_nombreCuenta; }
    const std::optional<ConfiguracionTaller> &configuracionTaller() const { return m_taller; }
    QString tallerId() const { return m_taller ? m_taller->tallerId : QString(); }
    // The desktop notification layer the workshop module shows its notices through.
    void setAvisosTaller(Varteko::SalidaAvisos salida);
    // A tapped notice the shell does not route itself, for the workshop
    // module (loaded now if it was not); true when it led somewhere.
    bool procesarAvisoTaller(const QVariantMap &payload);

    // Called with the account being signed out before it leaves the store
    // (the partner's push device removal).
    std::function<void(const Perfil &)> alCerrarSesion;

    // A new sign-in screen state; it reloads the accounts when it succeeds.
    Q_INVOKABLE LoginViewModel *nuevoLogin();
    FabricaInventario *inventario() { return m_fabricaInventario; }
    FabricaAlta *alta() { return m_fabricaAlta; }
    FabricaFotos *fotos() { return m_fabricaFotos; }
    FabricaControl *control() { return m_fabricaControl; }
    FabricaCitas *citas() { return m_fabricaCitas; }
    FabricaSocio *socio() { return m_fabricaSocio; }
    EnviosEnCamino *envios() { return &m_envios; }
    // The dealership home menu's state, on the shared navigation path.
    Q_INVOKABLE HomeViewModel *nuevoInicio();
    // A fresh notification inbox (each push of the inbox gets its own).
    Q_INVOKABLE NotificacionesViewModel *nuevasNotificaciones();
    // The workshop module's sign-out: removes that account from this device and
    // the root follows the next account, or the sign-in screen.
    Q_INVOKABLE void cerrarSesionTaller();

    // Vehicle sheets and the sale sheet (the inventory factory's).
    ServiciosFichas &fichas() { return m_fabricaInventario->fichas(); }

signals:
    void raizChanged();

private:
    void elegirRaiz();
    void configurarModuloTaller();
    // The workshop module's entry points: its library is loaded the first
    // time (and handed the notification layer); null when it cannot be.
    const Varteko::EntradaTaller *moduloTaller();
    // Hands the workshop's pending link to its module once the account is
    // read and is a workshop's; drops it when the account is another kind.
    void entregarEnlaceTaller();

    ProfilesRepository &m_repositorio;
    NetworkMonitor &m_red;
    APIClient &m_cliente;
    std::unique_ptr<AuthRepository> m_auth;
    ProfilesViewModel m_perfiles;
    AtajosCoordinator m_atajos;
    EnviosEnCamino m_envios;
    Raiz m_raiz = Raiz::Cargando;
    QString m_identidad;
    QString m_nombreCuenta;
    std::optional<Perfil> m_perfilRaiz;
    std::optional<ConfiguracionTaller> m_taller;
    Varteko::SalidaAvisos m_avisosTaller;
    const Varteko::EntradaTaller *m_moduloTaller = nullptr;
    // A link for the workshop ("avisos") that came before its module could
    // take it (the program started by it while the account was being read).
    QString m_enlaceTaller;
    // The self-updater, on the client's base address.
    ActualizacionApp *m_actualizacion = nullptr;
    // The thumbnail cache of every vehicle list, on the client's base address.
    ThumbnailLoader *m_miniaturas = nullptr;
    FabricaInventario *m_fabricaInventario = nullptr;
    FabricaAlta *m_fabricaAlta = nullptr;
    FabricaFotos *m_fabricaFotos = nullptr;
    FabricaControl *m_fabricaControl = nullptr;
    FabricaCitas *m_fabricaCitas = nullptr;
    FabricaSocio *m_fabricaSocio = nullptr;
};
