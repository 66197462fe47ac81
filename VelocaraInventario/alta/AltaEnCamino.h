#pragma once

// One vehicle's creation as the program sends it, handed over whole to
// `EnviosEnCamino::enviar`: the body, the photos, and what follows once the
// vehicle exists (a consignment's visit marked as published). What is done
// so far lives in `AvanceAlta`, which the request and the form that sent it
// share (never the form itself): a new attempt after a partial success goes
// on from there, so the vehicle is never created a second time.

#include "EnviosEnCamino.h"
#include "VehiclesRepository.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class AvanceAlta : public QObject
{
    Q_OBJECT

public:
    std::optional<VehiculoCreado> creado;
    bool fotosSubidas = false;
    bool seguimientoHecho = false;
    // Once over (`fin`, which may come before whoever sent it awaits it): the failure's text, or none.
    bool terminado = false;
    std::optional<QString> resultado;

signals:
    // The server created the vehicle (its photos may still be on their way).
    void creadoEnServidor();
    void avanceFotos(int hechas, int total);
    // The vehicle and its photos are on the server; what follows may still run.
    void subido();
    // The request is over: accepted, or the failure's text.
    void fin(bool aceptado, const QString &falla);
};

// What a created vehicle's visit needs after it: `hacer` throws on failure,
// told by `siFalla` when the server gives no reason.
struct SeguimientoAlta
{
    std::function<QCoro::Task<void>(QString vehiculoId)> hacer;
    QString siFalla;
};

struct PedidoAlta
{
    std::shared_ptr<VehiclesRepository> repo;
    CrearVehiculoRequest cuerpo;
    QList<QImage> fotos;
    SeguimientoAlta seguimiento;
    std::shared_ptr<AvanceAlta> avance;
    // The account it goes out for, and how the active one is read: no later
    // step of it is sent while another account is active (its keys would be
    // the other's).
    QString cuenta;
    std::function<QString()> cuentaActiva;
};

// The window's record, or, for one who sends without it (a test), one of
// its own made on first use in `propio`.
EnviosEnCamino *enviosDe(const QPointer<EnviosEnCamino> &ventana, std::unique_ptr<EnviosEnCamino> &propio);

// The request of `pedido`, as `TrabajoEnvio::hacer`: the creation (skipped
// once done), the photos (likewise), then the follow-up.
std::function<QCoro::Task<std::optional<QString>>()> trabajoAlta(PedidoAlta pedido);
