/*
 * Lists, counts, marks and deletes notifications, and picks the icon and colour shown for their
 * type. Every request path grows from kBase: the bare path with a query lists, an id addresses one
 * notification, and fixed suffixes address the unread count or the marking of all. Icon and colour
 * share one table lookup, so they always come from the same row.
 */
#include "NotificacionesRepository.h"

#include <QUrlQuery>

namespace {
struct Aspecto
{
    const char *tipo;
    const char *icono;
    const char *color;
};

constexpr Aspecto kAspectos[] = {
    {"llaves_salida", "key.fill", "orange"},
    {"llaves_entrega", "arrow.uturn.backward.circle.fill", "green"},
    {"llaves_2h", "exclamationmark.triangle.fill", "red"},
    {"cita_programada", "calendar.badge.plus", "blue"},
    {"consigna_nueva", "person.badge.key.fill", "teal"},
    {"cita_cancelada", "calendar.badge.minus", "red"},
};
// Kept outside the table so that the search never visits it; it is the answer for a type without a
// row.
constexpr Aspecto kOtro{"", "bell.fill", "gray"};

// Compares exactly, case included. The returned reference stays valid because both the rows and
// kOtro have static storage.
const Aspecto &aspectoDe(const QString &tipo)
{
    for (const Aspecto &a : kAspectos)
        if (tipo == QLatin1String(a.tipo))
            return a;
    return kOtro;
}

const QString kBase = QStringLiteral("/v1/notificaciones");
} // namespace

QString Notificacion::icono() const
{
    return QString::fromLatin1(aspectoDe(tipo).icono);
}

QString Notificacion::color() const
{
    return QString::fromLatin1(aspectoDe(tipo).color);
}

QCoro::Task<Paginado<Notificacion>> NotificacionesRepositoryImpl::obtenerNotificaciones(int pagina,
                                                                                        bool soloNoLeidas)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("page"), QString::number(pagina));
    query.addQueryItem(QStringLiteral("pageSize"), QString::number(kTamanoPagina));
    // The filter is left out, not sent with another value, when read notifications are wanted too.
    if (soloNoLeidas)
        query.addQueryItem(QStringLiteral("filtro"), QStringLiteral("no_leidas"));
    const QString ruta = kBase + QLatin1Char('?') + query.query(QUrl::FullyEncoded);
    co_return co_await m_client->request<Paginado<Notificacion>>(ruta);
}

QCoro::Task<int> NotificacionesRepositoryImpl::contarNoLeidas()
{
    const QString ruta = kBase + QStringLiteral("/no-leidas");
    // The count arrives wrapped in an object, so it is decoded first and its total unwrapped for
    // the caller.
    const NoLeidasInfo info = co_await m_client->request<NoLeidasInfo>(ruta);
    co_return info.total;
}

QCoro::Task<void> NotificacionesRepositoryImpl::marcarLeida(QString id)
{
    const QString ruta = kBase + QLatin1Char('/') + segmento(id) + QStringLiteral("/leida");
    co_await m_client->patch(ruta);
}

QCoro::Task<void> NotificacionesRepositoryImpl::eliminarNotificacion(QString id)
{
    const QString ruta = kBase + QLatin1Char('/') + segmento(id);
    co_await m_client->deleteRequest(ruta);
}

// With soloLeidas false the DELETE goes to the bare collection path, so the request is not limited
// to read notifications.
QCoro::Task<void> NotificacionesRepositoryImpl::eliminarNotificaciones(bool soloLeidas)
{
    // Chosen outside the co_await: g++ 12 destroys a ?: result inside one twice.
    const QString ruta = soloLeidas ? kBase + QStringLiteral("?solo=leidas") : kBase;
    co_await m_client->deleteRequest(ruta);
}

// Plural "/leidas" directly under the base, whereas marcarLeida uses "/leida" after an id.
QCoro::Task<void> NotificacionesRepositoryImpl::marcarTodasLeidas()
{
    const QString ruta = kBase + QStringLiteral("/leidas");
    co_await m_client->patch(ruta);
}
