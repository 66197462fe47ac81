#pragma once

#include "CarpetaPrivada.h"
#include "SocioFormularios.h"
#include "SocioPanelViewModel.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <memory>

class Aplicacion;

// The partner panel's view models.
// QML reaches it as `Aplicacion.socio`; each `nuevo…()` gives a new view model
// owned by the screen that asked for it (JavaScript ownership).
class FabricaSocio : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("La da la aplicación")

public:
    explicit FabricaSocio(Aplicacion &app, QObject *parent = nullptr);
    ~FabricaSocio() override;

    // The panel of the active partner account (its token stays in C++); null
    // when the active account is no partner.
    Q_INVOKABLE SocioPanelViewModel *nuevoPanel();
    Q_INVOKABLE SocioCuentaForm *nuevaCuenta(SocioPanelViewModel *panel, const QString &unidadId);
    Q_INVOKABLE SocioPrecioForm *nuevoPrecio(SocioPanelViewModel *panel, const QString &unidadId);
    Q_INVOKABLE SocioNuevoPago *nuevoPago(SocioPanelViewModel *panel);
    // Writes the account statement of the loaded panel into this run's
    // private folder; an empty address when it could not be written.
    Q_INVOKABLE QUrl escribirEstadoCuenta(SocioPanelViewModel *panel);
    // A tapped partner notice that waits for the panel; taken once.
    Q_INVOKABLE bool tomarAvisosPendientes();
    // Signs the active partner out (the push device is removed with the token
    // still valid, then the account leaves this device).
    Q_INVOKABLE void cerrarSesion();

private:
    Aplicacion &m_app;
    CarpetaPrivada m_carpeta{QStringLiteral("estado-cuenta")};
};
