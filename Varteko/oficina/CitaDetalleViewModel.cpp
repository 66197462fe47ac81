/*
 * Presents one appointment and runs the actions on it. Reads go through actual(), which looks the
 * appointment up in the agenda by its id and falls back on m_cita, so a change in the agenda only
 * has to be announced for the screen to read again. The agenda and the id may be set in either
 * order. Changes go through cambiar() or borrar() into enAgenda(), which marks the screen busy,
 * awaits the agenda's work and checks that this object still exists.
 */
#include "CitaDetalleViewModel.h"

#include "AccionesCita.h"
#include "ComunOficina.h"
#include "TextoAcotado.h"

#include <QFile>
#include <QRegularExpression>
#include <QUrl>

namespace Varteko {

void CitaDetalleViewModel::setAgenda(AgendaCitas *a)
{
    if (a == m_agenda)
        return;
    if (m_agenda)
        disconnect(m_agenda, nullptr, this, nullptr);
    m_agenda = a;
    // Here the id was set first and no copy could be taken then. m_copiaTomada keeps a later
    // change of agenda from replacing a copy already held.
    if (!m_copiaTomada && !m_cita.id.isNull())
        if (const std::optional<Cita> c = citaEnAgenda(m_agenda, m_cita.id)) {
            m_cita = *c;
            m_copiaTomada = true;
        }
    if (a) {
        connect(a, &AgendaCitas::citasChanged, this, &CitaDetalleViewModel::citaChanged);
        connect(a, &AgendaCitas::errorChanged, this, &CitaDetalleViewModel::errorChanged);
    }
    emit citaChanged();
    emit errorChanged();
}

void CitaDetalleViewModel::setCitaId(const QString &id)
{
    const std::optional<QUuid> uuid = idDesdeTexto(id);
    // The id can be set once; unreadable text or a second id changes nothing and emits nothing.
    if (!uuid || !m_cita.id.isNull())
        return;
    // If the agenda does not list the appointment yet, only its id is kept, which is enough for
    // actual() to find it once it is listed.
    if (const std::optional<Cita> c = citaEnAgenda(m_agenda, *uuid)) {
        m_cita = *c;
        m_copiaTomada = true;
    } else
        m_cita.id = *uuid;
    emit citaChanged();
}

Cita CitaDetalleViewModel::actual() const
{
    // With the appointment gone from the agenda, the getters go on answering from m_cita.
    return citaEnAgenda(m_agenda, m_cita.id).value_or(m_cita);
}

QString CitaDetalleViewModel::nombre() const
{
    return textoAcotado(actual().nombre, kLargoFila);
}

QString CitaDetalleViewModel::servicio() const
{
    return textoAcotado(actual().servicio, kLargoFila);
}

QString CitaDetalleViewModel::telefono() const
{
    return textoAcotado(actual().telefono, kLargoFila);
}

QString CitaDetalleViewModel::vehiculo() const
{
    return textoAcotado(actual().vehiculo(), kLargoFila);
}

QString CitaDetalleViewModel::fecha() const
{
    return textoFechaCompleta(actual());
}

QString CitaDetalleViewModel::estadoTitulo() const
{
    return tituloEstadoCita(actual().estadoLeido());
}

QString CitaDetalleViewModel::orden() const
{
    const Cita c = actual();
    return c.folioOrden ? QStringLiteral("#") + QString::number(*c.folioOrden) : QString();
}

QString CitaDetalleViewModel::origen() const
{
    return actual().origen == QLatin1String("web") ? QStringLiteral("Página web") : QStringLiteral("Taller");
}

QString CitaDetalleViewModel::enlaceTelefono() const
{
    // Only digits, spaces, dashes, brackets and one leading "+": anything else
    // could make the address do more than dial.
    static const QRegularExpression valido(QStringLiteral("^\\+?[0-9 ()\\-]*[0-9][0-9 ()\\-]*$"));
    // The stored number, not the bounded text of telefono(), which might lack digits.
    const QString t = actual().telefono;
    if (!valido.match(t).hasMatch())
        return {};
    const QUrl url(QStringLiteral("tel:") + t);
    return url.isValid() ? url.toString() : QString();
}

namespace {
QVariant opcional(const std::optional<QString> &v, qsizetype largo = kLargoFila)
{
    // An absent value becomes an invalid QVariant, undefined in QML, so it can be told from an
    // empty text.
    return v ? QVariant(textoAcotado(*v, largo)) : QVariant();
}
} // namespace

QVariant CitaDetalleViewModel::correo() const
{
    return opcional(actual().correo);
}

QVariant CitaDetalleViewModel::placas() const
{
    return opcional(actual().placas);
}

QString CitaDetalleViewModel::vin() const
{
    return textoAcotado(actual().vin.value_or(QStringLiteral("No lo proporcionó")), kLargoFila);
}

QVariant CitaDetalleViewModel::comentarios() const
{
    return opcional(actual().comentarios, kLargoDetalle);
}

bool CitaDetalleViewModel::abierta() const
{
    const EstadoCita e = actual().estadoLeido();
    return e == EstadoCita::pendiente || e == EstadoCita::confirmada;
}

QString CitaDetalleViewModel::textoConfirmar() const
{
    return pendiente() ? QStringLiteral("Confirmar cita por WhatsApp")
                       : QStringLiteral("Reenviar confirmación por WhatsApp");
}

bool CitaDetalleViewModel::recepcionDisponible()
{
    return QFile::exists(QStringLiteral(":/qt/qml/Varteko/ordenes/RecepcionView.qml"));
}

void CitaDetalleViewModel::confirmar()
{
    if (m_ocupado)
        return;
    const Cita c = actual();
    const ResultadoMensaje r = abrirMensajeCita(c, MensajeCita::confirmacion);
    ponerAviso(r.aviso);
    // The state moves only if the message was opened and the appointment was still pending; on a
    // confirmed one this is just a resend.
    if (r.abierto && c.estadoLeido() == EstadoCita::pendiente)
        cambiar(EstadoCita::confirmada, std::nullopt);
}

void CitaDetalleViewModel::noAsistio()
{
    // The returned task is not awaited: a QCoro task starts at once and runs on after its handle
    // is dropped.
    if (!m_ocupado)
        cambiar(EstadoCita::noAsistio, std::nullopt);
}

void CitaDetalleViewModel::cancelar()
{
    if (!m_ocupado)
        cambiar(EstadoCita::cancelada, std::nullopt);
}

void CitaDetalleViewModel::recibida(qint64 folio)
{
    // Not skipped while busy: the order exists, its appointment must follow.
    cambiar(EstadoCita::recibida, folio);
}

void CitaDetalleViewModel::eliminar()
{
    if (!m_ocupado)
        borrar();
}

void CitaDetalleViewModel::llamar()
{
    const QString enlace = enlaceTelefono();
    // An empty link does nothing at all; the notice is only for a number that the desktop did not
    // take.
    if (!enlace.isEmpty() && !abridorEnlaces()(QUrl(enlace)))
        ponerAviso(QStringLiteral("Este equipo no tiene con qué llamar; marca al ") + actual().telefono
                   + QLatin1Char('.'));
}

// paso is taken by value because a lambda coroutine reads its captures from the lambda object,
// which has to last until the step ends. The same goes for cita below: as a local of this
// coroutine, it keeps the reference given to paso valid during the wait.
QCoro::Task<bool> CitaDetalleViewModel::enAgenda(std::function<QCoro::Task<bool>(AgendaCitas &, const Cita &)> paso)
{
    QPointer<CitaDetalleViewModel> yo(this);
    QPointer<AgendaCitas> agenda = m_agenda;
    if (!agenda)
        co_return false;
    const Cita cita = actual();
    ponerOcupado(true);
    const bool hecho = co_await paso(*agenda, cita);
    // The screen may have closed during the wait, so no member is touched before this test.
    // Answering false also keeps borrar() from emitting on a destroyed object.
    if (!yo)
        co_return false;
    ponerOcupado(false);
    co_return hecho;
}

// The steps are named before they are awaited: g++ 12 destroys a lambda
// written inside a co_await expression twice.
QCoro::Task<> CitaDetalleViewModel::cambiar(EstadoCita estado, std::optional<qint64> folio)
{
    std::function<QCoro::Task<bool>(AgendaCitas &, const Cita &)> paso =
        [estado, folio](AgendaCitas &agenda, const Cita &cita) -> QCoro::Task<bool> {
        co_await agenda.cambiarEstado(cita, estado, folio);
        // This true only satisfies the signature shared with borrar(); cambiar() does not look at
        // it.
        co_return true;
    };
    QCoro::Task<bool> tarea = enAgenda(std::move(paso));
    co_await std::move(tarea);
}

QCoro::Task<> CitaDetalleViewModel::borrar()
{
    std::function<QCoro::Task<bool>(AgendaCitas &, const Cita &)> paso = [](AgendaCitas &agenda, const Cita &cita) {
        return agenda.eliminar(cita);
    };
    QCoro::Task<bool> tarea = enAgenda(std::move(paso));
    // True means both that the agenda reported the deletion done and that this object is still
    // there, so emitting is allowed.
    if (co_await std::move(tarea))
        emit cerrar();
}

void CitaDetalleViewModel::ponerOcupado(bool o)
{
    if (o == m_ocupado)
        return;
    m_ocupado = o;
    emit ocupadoChanged();
}

void CitaDetalleViewModel::ponerAviso(const QString &a)
{
    if (a == m_aviso)
        return;
    m_aviso = a;
    emit avisoChanged();
}

} // namespace Varteko
