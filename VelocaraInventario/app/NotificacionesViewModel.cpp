/*
 * Shows the notifications page by page and carries out what the user does to them.
 * `ModeloNotificaciones` turns rows into roles, while `NotificacionesViewModel` feeds it pages
 * from the repository and, after a change the server took, refreshes the unread count or the whole
 * list. Reloads and counts are numbered separately, and an answer whose number is no longer the
 * latest is dropped. Coroutines that touch members after a wait check a `QPointer` first and hold
 * their own reference to the repository, because the view model may be destroyed meanwhile.
 */
#include "NotificacionesViewModel.h"

#include "ErrorDescrito.h"
#include "NotificationDelegate.h"
#include "TextoAcotado.h"

#include <QLocale>
#include <QPointer>

// ---------------------------------------------------------------------------
// ModeloNotificaciones

ModeloNotificaciones::ModeloNotificaciones(QObject *parent)
    : ListaPaginada(QStringLiteral("No se pudieron cargar las notificaciones."), parent)
{
}

QCoro::Task<ListaPaginada::Pagina> ModeloNotificaciones::traerPagina(int numero)
{
    return paginaDe(m_filas, m_fuente, numero);
}

int ModeloNotificaciones::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_filas.size());
}

QVariant ModeloNotificaciones::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.row() >= m_filas.size())
        return {};
    const Notificacion &n = m_filas.at(index.row());
    switch (role) {
    case Id:
        return n.id;
    case Tipo:
        return n.tipo;
    case Titulo:
        // Only the text shown in the row is shortened; the stored row keeps the whole of it.
        return textoAcotado(n.titulo, kLargoFila);
    case Cuerpo:
        return textoAcotado(n.cuerpo, kLargoFila);
    case Fecha:
        return textoFecha(n.createdAt);
    case NoLeida:
        return n.noLeida();
    case Icono:
        return n.icono();
    case Color:
        return n.color();
    case EnlaceWhatsApp: {
        // A link that `enlaceWhatsAppSeguro` does not accept looks to the screen like no link: an
        // empty text.
        const std::optional<QUrl> enlace = n.whatsappUrl ? enlaceWhatsAppSeguro(*n.whatsappUrl) : std::nullopt;
        return enlace ? enlace->toString(QUrl::FullyEncoded) : QString();
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ModeloNotificaciones::roleNames() const
{
    return {{Id, "idNotificacion"},
            {Tipo, "tipo"},
            {Titulo, "titulo"},
            {Cuerpo, "cuerpo"},
            {Fecha, "fecha"},
            {NoLeida, "noLeida"},
            {Icono, "icono"},
            {Color, "color"},
            {EnlaceWhatsApp, "enlaceWhatsApp"}};
}

int ModeloNotificaciones::indiceDe(const QString &id) const
{
    for (int i = 0; i < m_filas.size(); ++i)
        if (m_filas.at(i).id == id)
            return i;
    return -1;
}

void ModeloNotificaciones::cambiar(int indice, const Notificacion &fila)
{
    if (indice < 0 || indice >= m_filas.size())
        return;
    m_filas[indice] = fila;
    const QModelIndex i = index(indice);
    // Without a list of roles the signal covers them all, so each binding of the row is read
    // again.
    emit dataChanged(i, i);
}

void ModeloNotificaciones::quitar(const QString &id)
{
    // Goes backwards because each removal shifts the later rows down; going forwards would skip
    // the row that slides into place `i`.
    for (int i = int(m_filas.size()) - 1; i >= 0; --i)
        if (m_filas.at(i).id == id)
            quitarFila(m_filas, i);
}

// The order day, month, year is fixed, while the month's name and the time follow the default
// locale: with a British one, 14:30 local time on 5 March 2024 gives "5 Mar 2024, 14:30".
QString ModeloNotificaciones::textoFecha(const QDateTime &fecha)
{
    const QLocale locale;
    const QDateTime local = fecha.toLocalTime();
    return locale.toString(local.date(), QStringLiteral("d MMM yyyy")) + QStringLiteral(", ")
        + locale.toString(local.time(), QLocale::ShortFormat);
}

// ---------------------------------------------------------------------------
// NotificacionesViewModel

NotificacionesViewModel::NotificacionesViewModel(std::shared_ptr<NotificacionesRepository> repository,
                                                 NotificationDelegate *avisos, QObject *parent)
    : QObject(parent), m_repository(std::move(repository)),
      m_avisos(avisos ? avisos : &NotificationDelegate::shared())
{
    // The filter is read at each fetch, not captured, so a page asked for after a change already
    // follows the new one.
    m_modelo.ponerFuente([this, repo = m_repository](int pagina) {
        return repo->obtenerNotificaciones(pagina, m_soloNoLeidas);
    });
    // The number of rows decides whether `textoVacio` has something to say, hence the list-state
    // signal.
    connect(&m_modelo, &ListaPaginada::cantidadChanged, this, &NotificacionesViewModel::estadoListaChanged);
    connect(&m_modelo, &ListaPaginada::cargandoMasChanged, this, &NotificacionesViewModel::cargandoMasChanged);
    connect(&m_modelo, &ListaPaginada::errorChanged, this, &NotificacionesViewModel::errorChanged);
}

NotificacionesViewModel::~NotificacionesViewModel() = default;

void NotificacionesViewModel::setSoloNoLeidas(bool valor)
{
    const bool cambio = valor != m_soloNoLeidas;
    // Stored before `cargar`, whose fetch reads it. The reload happens even when the value is the
    // same.
    m_soloNoLeidas = valor;
    if (cambio) {
        emit soloNoLeidasChanged();
        emit estadoListaChanged();
    }
    cargar();
}

QString NotificacionesViewModel::textoVacio() const
{
    // While loading, an empty list does not yet mean that there is nothing.
    if (m_cargando || m_modelo.cantidad() > 0)
        return {};
    return m_soloNoLeidas ? QStringLiteral("No hay notificaciones sin leer.")
                          : QStringLiteral("Todavía no hay notificaciones.");
}

void NotificacionesViewModel::ponerCargando(bool v)
{
    if (v == m_cargando)
        return;
    m_cargando = v;
    emit cargandoChanged();
    emit estadoListaChanged();
}

void NotificacionesViewModel::ponerNoLeidas(int v)
{
    // Every assignment is announced, also of the same value.
    m_noLeidasCount = v;
    emit noLeidasCountChanged();
}

QCoro::Task<> NotificacionesViewModel::cargarSiVacio()
{
    if (m_modelo.cantidad() == 0)
        co_await cargar();
}

QCoro::Task<> NotificacionesViewModel::cargar()
{
    QPointer<NotificacionesViewModel> yo(this);
    // If reload 5 starts while 4 waits, 4 finds that its number is old and leaves without touching
    // the flag; 5 turns it off when it ends.
    const quint64 generacion = ++m_generacionLista;
    ponerCargando(true);
    const bool puesta = co_await m_modelo.cargar();
    // A newer reload owns the flag now.
    if (!yo || generacion != m_generacionLista)
        co_return;
    if (puesta) {
        // The loading flag stays on until the count is in too. This is another wait, so both
        // checks are repeated after it.
        co_await actualizarNoLeidas();
        if (!yo || generacion != m_generacionLista)
            co_return;
    }
    ponerCargando(false);
}

QCoro::Task<> NotificacionesViewModel::actualizarNoLeidas()
{
    QPointer<NotificacionesViewModel> yo(this);
    // A counter of its own, so that a count started by marking or deleting one row does not make a
    // running reload look outdated.
    const quint64 generacion = ++m_generacionConteo;
    const std::shared_ptr<NotificacionesRepository> repo = m_repository;
    std::optional<int> total;
    try {
        total = co_await repo->contarNoLeidas();
    } catch (...) {
    }
    if (!yo || generacion != m_generacionConteo)
        co_return;
    // A failed count leaves `total` empty and keeps the number shown: 7 stays 7.
    ponerNoLeidas(total.value_or(m_noLeidasCount));
}

QCoro::Task<> NotificacionesViewModel::marcarLeida(Notificacion fila)
{
    // A row already read costs no request.
    if (!fila.noLeida())
        co_return;
    QPointer<NotificacionesViewModel> yo(this);
    const int indice = m_modelo.indiceDe(fila.id);
    // The row is shown as read before the server answers. It may no longer be in the list, and
    // then only the request is made.
    if (indice >= 0) {
        Notificacion leida = fila;
        leida.leidaEn = QDateTime::currentDateTimeUtc();
        m_modelo.cambiar(indice, leida);
    }
    const QString id = fila.id;
    const std::shared_ptr<NotificacionesRepository> repo = m_repository;
    bool hecho = false;
    try {
        co_await repo->marcarLeida(id);
        hecho = true;
    } catch (...) {
    }
    // A failed request is not reported, and the count is left as it was.
    if (!yo || !hecho)
        co_return;
    co_await actualizarNoLeidas();
}

QCoro::Task<> NotificacionesViewModel::marcarTodasLeidas()
{
    QPointer<NotificacionesViewModel> yo(this);
    const std::shared_ptr<NotificacionesRepository> repo = m_repository;
    std::exception_ptr falla;
    try {
        co_await repo->marcarTodasLeidas();
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (falla) {
        // Failure leaves the rows as they are and shows the reason through the list's error.
        m_modelo.ponerError(describirError(falla, QStringLiteral("No se pudo actualizar.")));
        co_return;
    }
    // Many rows may have changed, and under the unread filter they no longer belong in the list,
    // so everything is read again.
    co_await cargar();
}

QCoro::Task<> NotificacionesViewModel::eliminar(Notificacion fila)
{
    QPointer<NotificacionesViewModel> yo(this);
    const QString id = fila.id;
    // The row leaves the screen before the request is sent.
    m_modelo.quitar(id);
    const std::shared_ptr<NotificacionesRepository> repo = m_repository;
    std::exception_ptr falla;
    try {
        co_await repo->eliminarNotificacion(id);
    } catch (...) {
        // `co_await` is not allowed inside a catch block, so the exception is kept until the
        // reload below has run.
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (!falla) {
        // The row is already gone, so only the count needs refreshing.
        co_await actualizarNoLeidas();
        co_return;
    }
    // The reload brings the row back; the deletion's text is the one left on show.
    co_await cargar();
    if (!yo)
        co_return;
    m_modelo.ponerError(describirError(falla, QStringLiteral("No se pudo eliminar la notificación.")));
}

QCoro::Task<> NotificacionesViewModel::eliminarTodas(bool soloLeidas)
{
    QPointer<NotificacionesViewModel> yo(this);
    const std::shared_ptr<NotificacionesRepository> repo = m_repository;
    std::exception_ptr falla;
    try {
        // Unlike a single deletion, nothing leaves the list until the server has answered.
        co_await repo->eliminarNotificaciones(soloLeidas);
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return;
    if (falla) {
        m_modelo.ponerError(describirError(falla, QStringLiteral("No se pudieron eliminar las notificaciones.")));
        co_return;
    }
    co_await cargar();
}

std::optional<Notificacion> NotificacionesViewModel::filaDe(const QString &id) const
{
    const int i = m_modelo.indiceDe(id);
    if (i < 0)
        return std::nullopt;
    // Returns a copy, which stays valid when the list changes during a later wait.
    return m_modelo.filas().at(i);
}

void NotificacionesViewModel::aparecer()
{
    // The returned task is dropped on purpose here and in the other screen actions: a QCoro task
    // starts at once and runs on without its handle.
    cargarSiVacio();
}

void NotificacionesViewModel::recargar()
{
    cargar();
}

void NotificacionesViewModel::tocar(const QString &id)
{
    const std::optional<Notificacion> fila = filaDe(id);
    if (!fila)
        return;
    // Runs up to its first wait before returning, so the row is normally marked by the time the
    // next step runs.
    marcarLeida(*fila);
    // Not waiting for the read mark: the consignment opens at once.
    if (fila->tipo == QLatin1String("consigna_nueva") && m_avisos)
        m_avisos->abrirCitaDeConsignacion(fila->citaId);
}

void NotificacionesViewModel::borrar(const QString &id)
{
    if (const auto fila = filaDe(id))
        eliminar(*fila);
}

void NotificacionesViewModel::marcarTodas()
{
    marcarTodasLeidas();
}

void NotificacionesViewModel::borrarTodas(bool soloLeidas)
{
    eliminarTodas(soloLeidas);
}

// A missing row, or a link that is absent or not accepted, gives false without a message. Only a
// failed opening is told to the user, and an unset `abrirEnlace` counts as one.
bool NotificacionesViewModel::abrirWhatsApp(const QString &id)
{
    const std::optional<Notificacion> fila = filaDe(id);
    if (!fila || !fila->whatsappUrl)
        return false;
    const std::optional<QUrl> enlace = enlaceWhatsAppSeguro(*fila->whatsappUrl);
    if (!enlace)
        return false;
    // Said as the other screens that open a chat say it.
    if (!abrirEnlace || !abrirEnlace(*enlace)) {
        m_modelo.ponerError(QStringLiteral("No se pudo abrir WhatsApp en este equipo."));
        return false;
    }
    return true;
}
