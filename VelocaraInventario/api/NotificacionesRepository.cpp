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
constexpr Aspecto kOtro{"", "bell.fill", "gray"};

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
    if (soloNoLeidas)
        query.addQueryItem(QStringLiteral("filtro"), QStringLiteral("no_leidas"));
    co_return co_await m_client->request<Paginado<Notificacion>>(kBase + QLatin1Char('?')
                                                                 + query.query(QUrl::FullyEncoded));
}

QCoro::Task<int> NotificacionesRepositoryImpl::contarNoLeidas()
{
    const NoLeidasInfo info = co_await m_client->request<NoLeidasInfo>(kBase + QStringLiteral("/no-leidas"));
    co_return info.total;
}

QCoro::Task<void> NotificacionesRepositoryImpl::marcarLeida(QString id)
{
    co_await m_client->patch(kBase + QLatin1Char('/') + segmento(id) + QStringLiteral("/leida"));
}

QCoro::Task<void> NotificacionesRepositoryImpl::eliminarNotificacion(QString id)
{
    co_await m_client->deleteRequest(kBase + QLatin1Char('/') + segmento(id));
}

QCoro::Task<void> NotificacionesRepositoryImpl::eliminarNotificaciones(bool soloLeidas)
{
    co_await m_client->deleteRequest(soloLeidas ? kBase + QStringLiteral("?solo=leidas") : kBase);
}

QCoro::Task<void> NotificacionesRepositoryImpl::marcarTodasLeidas()
{
    co_await m_client->patch(kBase + QStringLiteral("/leidas"));
}
