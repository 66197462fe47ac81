/*
 * Builds the partner screens' view models and wires them to the application's shared services.
 * `nuevoPanel` comes first, since the forms and the statement work on the panel it returns. Each
 * form gets the application's shared `envios`, whose accepted changes in turn make the panel load
 * again.
 */
#include "DeLaPantalla.h"
#include "FabricaSocio.h"

#include "Aplicacion.h"
#include "EstadoCuentaSocio.h"
#include "NotificationDelegate.h"
#include "ProfilesViewModel.h"

#include <QGuiApplication>
#include <QJSEngine>

FabricaSocio::FabricaSocio(Aplicacion &app, QObject *parent) : QObject(parent), m_app(app) {}

FabricaSocio::~FabricaSocio() = default;

SocioPanelViewModel *FabricaSocio::nuevoPanel()
{
    // Checked on each call, because the active account may have changed since the last one.
    const std::optional<Perfil> activo = m_app.perfiles()->perfilActivo();
    if (!activo || activo->tipoCuenta != QStringLiteral("SOCIO"))
        return nullptr;
    auto *vm = new SocioPanelViewModel(activo->apiSecret, SocioRepository(m_app.cliente()));
    // The view model is the receiver or context of these three connections, so Qt drops them when
    // the screen's object is destroyed and the lambdas never run on a dead `vm`.
    connect(&NotificationDelegate::shared(), &NotificationDelegate::abrirAvisosSocio, vm,
            &SocioPanelViewModel::notificacionAvisos);
    // A change the server accepted, whatever screen sent it and wherever
    // the partner is now, shows in the panel.
    connect(m_app.envios(), &EnviosEnCamino::cambioAceptado, vm, [vm](const QString &clave) {
        // Keys with another prefix belong to other changes and do not reload this panel.
        if (clave.startsWith(QLatin1String("socio:")))
            vm->pedirCarga();
    });
    // Coming back to the foreground reloads the panel, then the notices.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, vm, [vm](Qt::ApplicationState estado) {
        if (estado == Qt::ApplicationActive)
            vm->recargarTodo();
    });
    return deLaPantalla(vm);
}

SocioCuentaForm *FabricaSocio::nuevaCuenta(SocioPanelViewModel *panel, const QString &unidadId)
{
    if (!panel)
        return nullptr;
    auto *vm = new SocioCuentaForm(panel, unidadId);
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

SocioPrecioForm *FabricaSocio::nuevoPrecio(SocioPanelViewModel *panel, const QString &unidadId)
{
    if (!panel)
        return nullptr;
    auto *vm = new SocioPrecioForm(panel, unidadId);
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

SocioNuevoPago *FabricaSocio::nuevoPago(SocioPanelViewModel *panel)
{
    if (!panel)
        return nullptr;
    auto *vm = new SocioNuevoPago(panel);
    vm->ponerEnvios(m_app.envios());
    return deLaPantalla(vm);
}

QUrl FabricaSocio::escribirEstadoCuenta(SocioPanelViewModel *panel)
{
    // Needs a panel that has finished loading; before that there is nothing to draw and the
    // address is empty.
    if (!panel || !panel->panel())
        return {};
    const auto ruta = m_carpeta.escribir(kNombreEstadoCuenta, documentoEstadoCuenta(*panel->panel()));
    return ruta ? QUrl::fromLocalFile(*ruta) : QUrl();
}

bool FabricaSocio::tomarAvisosPendientes()
{
    return NotificationDelegate::tomarAbrirAvisosSocioPendiente();
}

void FabricaSocio::cerrarSesion()
{
    // Does nothing unless the active account is a partner, so a late call cannot sign out another
    // kind of account.
    const std::optional<Perfil> activo = m_app.perfiles()->perfilActivo();
    if (!activo || activo->tipoCuenta != QStringLiteral("SOCIO"))
        return;
    m_app.perfiles()->cerrarSesion(textoUuid(activo->id));
}
