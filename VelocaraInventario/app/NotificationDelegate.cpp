/*
 * Answers from the notification centre are routed by a pure function, and each route that has an
 * effect posts one closure to this object's event loop. Routes to in-app screens store a pending
 * value shared by the whole process and emit a signal, and the static takers later empty it. The
 * other routes call a replaceable callback, which is looked up only when the closure runs.
 */
#include "NotificationDelegate.h"

#include <QUuid>

namespace {
// The pending values: main thread only.
std::optional<QString> g_vehiculoPendiente;
// Empty means either no tap or a tap without an appointment; the flag below tells the two apart.
std::optional<QString> g_citaConsignaPendiente;
bool g_abrirConsignacionesPendiente = false;
bool g_abrirAvisosSocioPendiente = false;

// A missing key gives an invalid variant and so nothing. The number 42 also gives nothing rather
// than "42", while an empty string counts as present.
std::optional<QString> texto(const QVariantMap &payload, const char *clave)
{
    const QVariant valor = payload.value(QLatin1String(clave));
    if (valor.typeId() != QMetaType::QString)
        return std::nullopt;
    return valor.toString();
}
} // namespace

RutaDeToque rutaDeToque(const QString &accion, const QVariantMap &payload)
{
    using D = RutaDeToque::Destino;
    RutaDeToque ruta;
    const bool predeterminada = accion == QLatin1String(CentroNotificaciones::kAccionPredeterminada);
    const QString tipo = texto(payload, "tipo").value_or(QString());
    const auto textoEnlace = texto(payload, "whatsappUrl");
    // Worked out before the branches so that a WhatsApp button with an unusable link fails its
    // test and ends at `Ninguno`.
    const auto enlace = textoEnlace ? enlaceWhatsAppSeguro(*textoEnlace) : std::nullopt;

    if (predeterminada && tipo == QLatin1String("actualizacion")) {
        ruta.destino = D::Actualizacion;
    } else if (accion == QLatin1String(NotificationDelegate::kAccionWhatsApp) && enlace) {
        ruta.destino = D::AbrirEnlace;
        ruta.enlace = *enlace;
    } else if (!predeterminada) {
        // Past this branch the action is known to be the default one, so the later tests look only
        // at the payload.
        ruta.destino = D::Ninguno;
    } else if (tipo == QLatin1String("consigna_nueva")) {
        ruta.destino = D::Consignaciones;
        ruta.citaId = texto(payload, "citaId");
    } else if (tipo.startsWith(QLatin1String("socio_"))) {
        ruta.destino = D::AvisosSocio;
    } else if (const auto vehiculo = texto(payload, "vehiculoId");
               vehiculo
               && (tipo == QLatin1String("taller_listo") || tipo == QLatin1String("taller_entregado")
                   || tipo == QLatin1String("taller_entrada"))) {
        // "taller_listo" without a "vehiculoId" does not get here; it falls through to
        // `ModuloTaller`.
        ruta.destino = D::TallerDeUnidad;
        ruta.vehiculoId = *vehiculo;
    } else {
        ruta.destino = D::ModuloTaller;
    }
    return ruta;
}

NotificationDelegate::NotificationDelegate(QObject *parent) : QObject(parent) { }

NotificationDelegate::~NotificationDelegate() = default;

NotificationDelegate &NotificationDelegate::shared()
{
    // The instance belongs to the thread that makes the first call, and queued effects run there,
    // so that call has to come from the main thread.
    static NotificationDelegate instancia;
    return instancia;
}

void NotificationDelegate::instalar(CentroNotificaciones *centro)
{
    // Without this, installing a second time would leave two connections and handle one answer
    // twice. On a connection never made it does nothing.
    disconnect(m_conexion);
    m_centro = centro;
    if (centro)
        m_conexion = connect(centro, &CentroNotificaciones::respuesta, this, &NotificationDelegate::manejarRespuesta);
}

QList<CategoriaAviso> NotificationDelegate::categorias()
{
    return {CategoriaAviso{QString::fromLatin1(kCategoriaCita),
                           {AccionAviso{QString::fromLatin1(kAccionWhatsApp), QString::fromUtf8(kTituloWhatsApp),
                                        /*primerPlano=*/true}}}};
}

void NotificationDelegate::registrarCategorias()
{
    // Without a centre nothing is remembered for later, so `instalar` has to come first.
    if (m_centro)
        m_centro->establecerCategorias(categorias());
}

void NotificationDelegate::autorizacionConcedida(bool concedida)
{
    if (!concedida)
        return;
    enHiloPrincipal([this] {
        // Checked when the closure runs: a source set after the permission answer still registers,
        // and one destroyed meanwhile is skipped.
        if (m_fuenteToken)
            m_fuenteToken->solicitarRegistro();
    });
}

void NotificationDelegate::manejarRespuesta(const QString &accion, const QVariantMap &payload)
{
    using D = RutaDeToque::Destino;
    const RutaDeToque ruta = rutaDeToque(accion, payload);
    switch (ruta.destino) {
    case D::Ninguno:
        return;
    case D::Actualizacion:
        enHiloPrincipal([this] {
            if (alTocarActualizacion)
                alTocarActualizacion();
        });
        return;
    case D::AbrirEnlace:
        enHiloPrincipal([this, enlace = ruta.enlace] {
            if (abrirEnlace)
                abrirEnlace(enlace);
        });
        return;
    case D::Consignaciones:
        // Values first, then the announcement: an observer always finds them set.
        enHiloPrincipal([this, cita = ruta.citaId] {
            g_abrirConsignacionesPendiente = true;
            // Assigned even when empty: after a tap for one appointment, a later tap without
            // "citaId" clears it instead of opening the older one.
            g_citaConsignaPendiente = cita;
            emit abrirConsignaciones();
        });
        return;
    case D::AvisosSocio:
        enHiloPrincipal([this] {
            g_abrirAvisosSocioPendiente = true;
            emit abrirAvisosSocio();
        });
        return;
    case D::TallerDeUnidad:
        enHiloPrincipal([this, vehiculo = ruta.vehiculoId] {
            // There is one slot, so a second tap before the screen takes the value replaces the
            // first vehicle.
            g_vehiculoPendiente = vehiculo;
            emit abrirTallerDeUnidad();
        });
        return;
    case D::ModuloTaller:
        enHiloPrincipal([this, payload] {
            if (tallerAvisos)
                tallerAvisos(payload);
        });
        return;
    }
}

void NotificationDelegate::notificarLocal(const QString &titulo, const QString &cuerpo)
{
    CentroNotificaciones *centro = shared().m_centro;
    if (!centro)
        return;
    AvisoLocal aviso;
    // A fresh identifier per call keeps two notices with the same text distinct.
    aviso.identificador = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
    aviso.titulo = titulo;
    aviso.cuerpo = cuerpo;
    aviso.sonido = true;
    centro->enviar(aviso);
}

std::optional<QString> NotificationDelegate::tomarVehiculoPendiente()
{
    return std::exchange(g_vehiculoPendiente, std::nullopt);
}

std::optional<QString> NotificationDelegate::tomarCitaConsignaPendiente()
{
    return std::exchange(g_citaConsignaPendiente, std::nullopt);
}

bool NotificationDelegate::tomarAbrirConsignacionesPendiente()
{
    // Taking the flag leaves the pending appointment in place; each has to be taken by its own
    // call.
    return std::exchange(g_abrirConsignacionesPendiente, false);
}

bool NotificationDelegate::tomarAbrirAvisosSocioPendiente()
{
    return std::exchange(g_abrirAvisosSocioPendiente, false);
}

void NotificationDelegate::abrirCitaDeConsignacion(std::optional<QString> citaId)
{
    // Stored before the signal, which is emitted directly here, not queued: directly connected
    // slots run before this call returns.
    g_citaConsignaPendiente = std::move(citaId);
    emit abrirConsignaciones();
}

// Being bound to `this`, an effect still queued when the object is destroyed is dropped, so the
// closures can capture it.
void NotificationDelegate::enHiloPrincipal(std::function<void()> efecto)
{
    // Queued even on the main thread: the answer's delivery finishes first.
    QMetaObject::invokeMethod(this, std::move(efecto), Qt::QueuedConnection);
}
