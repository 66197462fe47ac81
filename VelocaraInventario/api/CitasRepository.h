#pragma once

#include "Cita.h"

#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class APIClient;

// The branch's appointment book on the server: a day's 30-minute slots,
// service appointments, consignment visits, the consignment advisers and the
// documents an owner brings. Every call fails with the client's APIError.
class CitasRepository
{
public:
    virtual ~CitasRepository() = default;

    // Slots of one day ("yyyy-MM-dd"), for one unit when given.
    virtual QCoro::Task<DisponibilidadCitas> obtenerDisponibilidad(std::optional<QString> vehiculoId,
                                                                   QString fecha) = 0;
    virtual QCoro::Task<QList<Cita>> obtenerCitas(std::optional<QString> vehiculoId) = 0;
    virtual QCoro::Task<Cita> agendarCita(QString vehiculoId, TipoCita tipo, QDateTime inicio,
                                          std::optional<QString> notas) = 0;
    virtual QCoro::Task<Cita> cancelarCita(QString id) = 0;
    virtual QCoro::Task<Cita> completarCita(QString id) = 0;
    virtual QCoro::Task<QStringList> obtenerAsesoresConsigna() = 0;
    virtual QCoro::Task<DocumentosConsigna> obtenerDocumentosConsigna() = 0;
    // Replaces the checklist; returns it as the server keeps it.
    virtual QCoro::Task<DocumentosConsigna> guardarDocumentosConsigna(QStringList documentos) = 0;
    virtual QCoro::Task<QList<Cita>> obtenerConsignaciones() = 0;
    virtual QCoro::Task<QList<Cita>> obtenerConsignacionesRecibidas() = 0;
    virtual QCoro::Task<Cita> agendarConsignacion(AgendarConsignacionRequest solicitud) = 0;
    virtual QCoro::Task<Cita> reagendarConsignacion(QString id, QDateTime inicio) = 0;
    // Links a received consignment to the inventory unit created from it.
    virtual QCoro::Task<Cita> marcarConsignacionPublicada(QString id, QString vehiculoId) = 0;
};

class CitasRepositoryImpl : public CitasRepository
{
public:
    explicit CitasRepositoryImpl(APIClient *client) : m_client(client) { }

    QCoro::Task<DisponibilidadCitas> obtenerDisponibilidad(std::optional<QString> vehiculoId,
                                                           QString fecha) override;
    QCoro::Task<QList<Cita>> obtenerCitas(std::optional<QString> vehiculoId) override;
    QCoro::Task<Cita> agendarCita(QString vehiculoId, TipoCita tipo, QDateTime inicio,
                                  std::optional<QString> notas) override;
    QCoro::Task<Cita> cancelarCita(QString id) override;
    QCoro::Task<Cita> completarCita(QString id) override;
    QCoro::Task<QStringList> obtenerAsesoresConsigna() override;
    QCoro::Task<DocumentosConsigna> obtenerDocumentosConsigna() override;
    QCoro::Task<DocumentosConsigna> guardarDocumentosConsigna(QStringList documentos) override;
    QCoro::Task<QList<Cita>> obtenerConsignaciones() override;
    QCoro::Task<QList<Cita>> obtenerConsignacionesRecibidas() override;
    QCoro::Task<Cita> agendarConsignacion(AgendarConsignacionRequest solicitud) override;
    QCoro::Task<Cita> reagendarConsignacion(QString id, QDateTime inicio) override;
    QCoro::Task<Cita> marcarConsignacionPublicada(QString id, QString vehiculoId) override;

private:
    APIClient *m_client;
};
