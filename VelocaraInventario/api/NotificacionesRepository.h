#pragma once

#include "APIClient.h"
#include "Codec.h"
#include "Paginado.h"

#include <QCoroTask>
#include <QDateTime>

#include <optional>

// One notice of the staff inbox.
struct Notificacion
{
    QString id;
    QString tipo; // event code: "llaves_salida", "cita_programada", …
    QString titulo;
    QString cuerpo;
    std::optional<QString> vehiculoId;
    std::optional<QString> citaId;      // a "consigna_nueva" notice leads to this appointment
    std::optional<QString> whatsappUrl; // offered as "Confirmar por WhatsApp"
    std::optional<QDateTime> leidaEn;   // absent while unread
    QDateTime createdAt;

    bool noLeida() const { return !leidaEn.has_value(); }
    // Symbol and colour names of the notice, by its type; unknown types are a gray bell.
    QString icono() const;
    QString color() const;

    bool operator==(const Notificacion &) const = default;
    static constexpr auto campos()
    {
        return codec::Campos{codec::campo("id", &Notificacion::id),
                          codec::campo("tipo", &Notificacion::tipo),
                          codec::campo("titulo", &Notificacion::titulo),
                          codec::campo("cuerpo", &Notificacion::cuerpo),
                          codec::campo("vehiculoId", &Notificacion::vehiculoId),
                          codec::campo("citaId", &Notificacion::citaId),
                          codec::campo("whatsappUrl", &Notificacion::whatsappUrl),
                          codec::campo("leidaEn", &Notificacion::leidaEn),
                          codec::campo("createdAt", &Notificacion::createdAt)};
    }
};

struct NoLeidasInfo
{
    int total = 0;
    static constexpr auto campos() { return codec::Campos{codec::campo("total", &NoLeidasInfo::total)}; }
};

// The inbox on the server: pages of 25 notices, the unread count, marking read
// and deleting. The bulk operations act on the whole inbox, not on a page.
class NotificacionesRepository
{
public:
    virtual ~NotificacionesRepository() = default;

    virtual QCoro::Task<Paginado<Notificacion>> obtenerNotificaciones(int pagina, bool soloNoLeidas) = 0;
    virtual QCoro::Task<int> contarNoLeidas() = 0;
    virtual QCoro::Task<void> marcarLeida(QString id) = 0;
    virtual QCoro::Task<void> eliminarNotificacion(QString id) = 0;
    virtual QCoro::Task<void> eliminarNotificaciones(bool soloLeidas) = 0;
    virtual QCoro::Task<void> marcarTodasLeidas() = 0;
};

class NotificacionesRepositoryImpl : public NotificacionesRepository
{
public:
    static constexpr int kTamanoPagina = 25;

    explicit NotificacionesRepositoryImpl(APIClient *client) : m_client(client) { }

    QCoro::Task<Paginado<Notificacion>> obtenerNotificaciones(int pagina, bool soloNoLeidas) override;
    QCoro::Task<int> contarNoLeidas() override;
    QCoro::Task<void> marcarLeida(QString id) override;
    QCoro::Task<void> eliminarNotificacion(QString id) override;
    QCoro::Task<void> eliminarNotificaciones(bool soloLeidas) override;
    QCoro::Task<void> marcarTodasLeidas() override;

private:
    APIClient *m_client;
};
