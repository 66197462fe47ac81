/*
 * Shows notices through the desktop's notification service over D-Bus and turns the user's clicks
 * into signals. The first enviar asks the service for its capabilities without blocking, and
 * notices wait in a queue until the reply lets mandar send them. Each successful send stores the
 * payload and offered actions under the returned id, where alInvocarAccion finds them and
 * alCerrarse removes them. m_payloads and m_orden hold the same ids and must change together.
 */
#include "CentroNotificaciones.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>

namespace {
// Bounds what is kept of notices that the service never reports closed.
constexpr int kMaximoAbiertos = 256;
// Once this many wait for the capabilities, further notices are dropped and the earlier ones kept.
constexpr int kMaximoEnEspera = 64;
} // namespace

CentroNotificacionesFreedesktop::CentroNotificacionesFreedesktop(QDBusConnection bus, QString nombreAplicacion,
                                                                 QString icono, QObject *parent)
    : CentroNotificaciones(parent), m_bus(std::move(bus)), m_nombre(std::move(nombreAplicacion)),
      m_icono(std::move(icono))
{
    if (!m_bus.isConnected())
        return;
    const QString servicio = QString::fromLatin1(kServicio);
    const QString ruta = QString::fromLatin1(kRuta);
    const QString interfaz = QString::fromLatin1(kInterfaz);
    // The slots are matched by their text signature at run time, so renaming one or changing its
    // parameters must be repeated here.
    m_bus.connect(servicio, ruta, interfaz, QStringLiteral("ActionInvoked"), this,
                  SLOT(alInvocarAccion(uint, QString)));
    m_bus.connect(servicio, ruta, interfaz, QStringLiteral("NotificationClosed"), this,
                  SLOT(alCerrarse(uint, uint)));
}

void CentroNotificacionesFreedesktop::establecerCategorias(const QList<CategoriaAviso> &categorias)
{
    m_categorias = categorias;
}

void CentroNotificacionesFreedesktop::enviar(const AvisoLocal &aviso)
{
    if (!m_bus.isConnected())
        return;
    if (m_capacidades) {
        mandar(aviso);
        return;
    }
    if (m_enEspera.size() < kMaximoEnEspera)
        m_enEspera.append(aviso);
    // Called even when the queue is full; a request already under way makes it return at once.
    pedirCapacidades();
}

void CentroNotificacionesFreedesktop::pedirCapacidades()
{
    if (m_pidiendoCapacidades)
        return;
    m_pidiendoCapacidades = true;
    const QDBusMessage llamada = QDBusMessage::createMethodCall(
        QString::fromLatin1(kServicio), QString::fromLatin1(kRuta), QString::fromLatin1(kInterfaz),
        QStringLiteral("GetCapabilities"));
    auto *vigilante = new QDBusPendingCallWatcher(m_bus.asyncCall(llamada), this);
    connect(vigilante, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
        w->deleteLater();
        m_pidiendoCapacidades = false;
        const QDBusPendingReply<QStringList> respuesta = *w;
        // Emptied before the error check, so a failed request leaves no old notices for a later
        // one to show.
        const QList<AvisoLocal> pendientes = std::exchange(m_enEspera, {});
        if (respuesta.isError())
            return; // no notification service: the notices are dropped, as with notices turned off
        // Stays unset after an error, so the next enviar asks again; once set, it is kept for the
        // life of the object.
        m_capacidades = respuesta.value();
        for (const AvisoLocal &aviso : pendientes)
            mandar(aviso);
    });
}

void CentroNotificacionesFreedesktop::mandar(const AvisoLocal &aviso)
{
    Abierto abierto;
    abierto.payload = aviso.payload;
    // The list alternates identifier and label, as Notify expects. The default action comes first
    // and is offered whatever the category.
    QStringList acciones{QString::fromLatin1(kAccionPredeterminada), QString::fromLatin1(kTituloPredeterminado)};
    abierto.acciones.append(QString::fromLatin1(kAccionPredeterminada));
    abierto.accionesAlFrente.append(QString::fromLatin1(kAccionPredeterminada));
    if (!aviso.categoria.isEmpty()) {
        // Categories are looked up when the notice is sent, so one that waited gets the buttons
        // set by then. An unknown category adds none.
        for (const CategoriaAviso &categoria : std::as_const(m_categorias)) {
            if (categoria.identificador != aviso.categoria)
                continue;
            for (const AccionAviso &accion : categoria.acciones) {
                acciones << accion.identificador << accion.titulo;
                abierto.acciones.append(accion.identificador);
                if (accion.primerPlano)
                    abierto.accionesAlFrente.append(accion.identificador);
            }
        }
    }
    QVariantMap pistas;
    if (!m_icono.isEmpty())
        pistas.insert(QStringLiteral("desktop-entry"), m_icono);
    if (aviso.sonido)
        pistas.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    const bool leeMarcado = m_capacidades && m_capacidades->contains(QStringLiteral("body-markup"));
    // Where markup is read, "<b>" is sent as "&lt;b&gt;" and shows as typed; elsewhere escaping
    // would put the entities themselves on screen.
    const QString cuerpo = leeMarcado ? aviso.cuerpo.toHtmlEscaped() : aviso.cuerpo;

    QDBusMessage llamada = QDBusMessage::createMethodCall(QString::fromLatin1(kServicio), QString::fromLatin1(kRuta),
                                                          QString::fromLatin1(kInterfaz), QStringLiteral("Notify"));
    // The 0 asks for a new notice instead of replacing one, and -1 leaves the display time to the
    // service.
    llamada << m_nombre << uint(0) << m_icono << aviso.titulo << cuerpo << acciones << pistas << int(-1);
    auto *vigilante = new QDBusPendingCallWatcher(m_bus.asyncCall(llamada), this);
    connect(vigilante, &QDBusPendingCallWatcher::finished, this,
            [this, abierto = std::move(abierto)](QDBusPendingCallWatcher *w) {
                w->deleteLater();
                const QDBusPendingReply<uint> respuesta = *w;
                if (respuesta.isError())
                    return; // the service went away: nothing is shown and nothing is kept
                const uint id = respuesta.value();
                // An id already held is not listed twice; its payload is replaced and it keeps its
                // place in the order.
                if (!m_payloads.contains(id))
                    m_orden.append(id);
                m_payloads.insert(id, abierto);
                // The 257th open notice pushes out the oldest, whose later clicks are then
                // ignored.
                while (m_orden.size() > kMaximoAbiertos)
                    m_payloads.remove(m_orden.takeFirst());
            });
}

void CentroNotificacionesFreedesktop::alInvocarAccion(uint id, const QString &accion)
{
    const auto it = m_payloads.constFind(id);
    if (it == m_payloads.cend() || !it->acciones.contains(accion))
        return; // not one of ours, or not a button it had
    // A copy, because a handler of the first signal could change m_payloads and leave the iterator
    // invalid. The entry stays until the notice is closed or pushed out.
    const Abierto abierto = *it;
    if (abierto.accionesAlFrente.contains(accion))
        emit activarAplicacion();
    emit respuesta(accion, abierto.payload);
}

void CentroNotificacionesFreedesktop::alCerrarse(uint id, uint)
{
    // Closings of other programs' notices arrive here too; their ids remove nothing, and the order
    // is left alone.
    if (m_payloads.remove(id))
        m_orden.removeOne(id);
}
