#pragma once

#include "AbrirEnlace.h"
#include "CentroNotificaciones.h"
#include "EnlacesExternos.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "FuenteTokenPush.h"

// Where a tapped notice leads, decided from its action and its payload alone.
struct RutaDeToque
{
    enum class Destino {
        Ninguno,        // an action that does nothing here
        Actualizacion,  // check for a newer build and install it
        AbrirEnlace,    // open `enlace` (a WhatsApp chat)
        Consignaciones, // the consignment appointments, then `citaId`
        AvisosSocio,    // the partner panel's notices
        TallerDeUnidad, // the workshop status of `vehiculoId`
        ModuloTaller,   // the workshop module reads the payload itself
    };
    Destino destino = Destino::Ninguno;
    QUrl enlace;
    std::optional<QString> citaId;
    QString vehiculoId;
};

// The routing of a tapped notice. The tests run in this order and the first
// that matches decides: an "actualizacion" notice; the "CONFIRMAR_WHATSAPP"
// button with a usable "whatsappUrl"; "consigna_nueva"; a "tipo" beginning with
// "socio_"; "taller_listo", "taller_entregado" or "taller_entrada" with a
// "vehiculoId"; any other tap on the notice goes to the workshop module. A
// payload value that is not text counts as absent; a "whatsappUrl" counts only
// when it is an https link to WhatsApp.
RutaDeToque rutaDeToque(const QString &accion, const QVariantMap &payload);

// The one receiver of the desktop's notification answers. A tap leaves a
// process-wide pending value for the screen it leads to and announces it; the
// screen takes the value (reading it clears it) when the announcement reaches
// it or when it next comes into view, so a tap that came before the screen
// existed is not lost. Every effect runs on the main thread, after the call
// that delivered the answer has returned.
class NotificationDelegate : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *kCategoriaCita = "CITA_CONSIGNACION";
    static constexpr const char *kAccionWhatsApp = "CONFIRMAR_WHATSAPP";
    static constexpr const char *kTituloWhatsApp = "Confirmar por WhatsApp";

    explicit NotificationDelegate(QObject *parent = nullptr);
    ~NotificationDelegate() override;

    // The application's instance, made on first use.
    static NotificationDelegate &shared();

    // Becomes the receiver of `centro`'s answers and the way local notices go
    // out. `centro` must outlive this object or be uninstalled first (nullptr).
    void instalar(CentroNotificaciones *centro);
    CentroNotificaciones *centro() const { return m_centro; }
    // The one category, "CITA_CONSIGNACION", with its "Confirmar por WhatsApp" button.
    static QList<CategoriaAviso> categorias();
    // Sets `categorias()` as the centre's complete set.
    void registrarCategorias();
    // What the permission request answered: when granted, the push token
    // source is asked to register (on the main thread).
    void autorizacionConcedida(bool concedida);
    void setFuenteToken(FuenteTokenPush *fuente) { m_fuenteToken = fuente; }

    // Routes one answer (see `rutaDeToque`) and acts on it.
    void manejarRespuesta(const QString &accion, const QVariantMap &payload);

    // Shows a notice at once with the default sound, through the shared
    // instance's centre. Nothing happens without a centre or a notification service.
    static void notificarLocal(const QString &titulo, const QString &cuerpo);

    // The pending values: each call hands the value over and clears it.
    static std::optional<QString> tomarVehiculoPendiente();
    static std::optional<QString> tomarCitaConsignaPendiente();
    static bool tomarAbrirConsignacionesPendiente();
    static bool tomarAbrirAvisosSocioPendiente();

    // What the inbox does for a tapped "consigna_nueva" row: the pending
    // appointment becomes `citaId` (none clears an older one), then
    // `abrirConsignaciones` is announced. The consignment flag is not touched.
    void abrirCitaDeConsignacion(std::optional<QString> citaId);

    // Tap on an "actualizacion" notice: check for a newer build without the
    // update prompt and install it when there is one (nothing in an
    // installation the updater does not manage). Unset: nothing happens.
    std::function<void()> alTocarActualizacion;
    // The workshop module's reading of a payload it may know; the answer
    // (whether it acted) is ignored. Unset: the tap does nothing.
    std::function<bool(const QVariantMap &)> tallerAvisos;
    // Opens a WhatsApp link.
    AbridorEnlaces abrirEnlace = abrirEnlaceEnEscritorio;

signals:
    void abrirConsignaciones();
    void abrirAvisosSocio();
    void abrirTallerDeUnidad();

private:
    void enHiloPrincipal(std::function<void()> efecto);

    QPointer<CentroNotificaciones> m_centro;
    QMetaObject::Connection m_conexion;
    QPointer<FuenteTokenPush> m_fuenteToken;
};
