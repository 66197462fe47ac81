/*
 * Registers a vehicle in up to three stages: create it on the server, upload its photos, run an
 * optional follow-up. Each finished stage is marked in the shared AvanceAlta, so running the work
 * again with the same object resumes at the first unfinished one. The coroutine yields nullopt on
 * success or a sentence for the user, and trabajoAlta stores that outcome before announcing it.
 */
#include "AltaEnCamino.h"

#include "EnvioVehiculo.h"
#include "ErrorDescrito.h"

namespace {
const QString kRespaldoCrear = QStringLiteral("No se pudo crear el vehículo.");
const QString kOtraCuenta =
    QStringLiteral("Se cambió de cuenta antes de terminar; vuelve a intentarlo y sigue donde se quedó.");

QCoro::Task<std::optional<QString>> correrAlta(PedidoAlta p)
{
    AvanceAlta &a = *p.avance;
    // An empty cuentaActiva turns this check off. It is asked before the photos and the follow-up,
    // not before creation.
    const auto otraCuenta = [&p] { return p.cuentaActiva && p.cuentaActiva() != p.cuenta; };
    // Skipping this on a retry is what prevents a second vehicle.
    if (!a.creado) {
        std::exception_ptr falla;
        try {
            a.creado = co_await p.repo->crearVehiculo(p.cuerpo);
        } catch (...) {
            falla = std::current_exception();
        }
        if (falla)
            co_return describirError(falla, kRespaldoCrear);
        emit a.creadoEnServidor();
    }
    const QString id = a.creado->id;
    if (!a.fotosSubidas) {
        if (!p.fotos.isEmpty()) {
            if (otraCuenta())
                co_return kOtraCuenta;
            // The callback may outlive the progress object, hence the weak pointer.
            QPointer<AvanceAlta> av(p.avance.get());
            const auto avance = [av](int hechas, int total) {
                if (av)
                    emit av->avanceFotos(hechas, total);
            };
            const auto fin = co_await envio::subirFotos(p.repo, id, p.fotos, p.avance.get(), avance);
            if (fin.falla)
                co_return describirError(fin.falla, kRespaldoCrear);
        }
        // Also set when there were no photos.
        a.fotosSubidas = true;
    }
    // Emitted again on a retry that gets this far.
    emit a.subido();
    if (p.seguimiento.hacer && !a.seguimientoHecho) {
        if (otraCuenta())
            co_return kOtraCuenta;
        std::exception_ptr falla;
        try {
            co_await p.seguimiento.hacer(id);
        } catch (...) {
            falla = std::current_exception();
        }
        // The vehicle is there: the sentence says so, and the server's reason follows it.
        if (falla) {
            const QString razon = describirError(falla, p.seguimiento.siFalla);
            // With no reason of its own, describirError returns the fallback siFalla, which must
            // not appear twice.
            co_return razon == p.seguimiento.siFalla ? razon : p.seguimiento.siFalla + QLatin1Char(' ') + razon;
        }
        a.seguimientoHecho = true;
    }
    co_return std::nullopt;
}
} // namespace

// Prefers the live window's object; otherwise creates propio once, which the caller keeps owning.
EnviosEnCamino *enviosDe(const QPointer<EnviosEnCamino> &ventana, std::unique_ptr<EnviosEnCamino> &propio)
{
    if (ventana)
        return ventana;
    if (!propio)
        propio = std::make_unique<EnviosEnCamino>();
    return propio.get();
}

std::function<QCoro::Task<std::optional<QString>>()> trabajoAlta(PedidoAlta pedido)
{
    return [pedido = std::move(pedido)]() -> QCoro::Task<std::optional<QString>> {
        // Kept in the coroutine frame, so nothing after the wait reads the lambda's captures.
        const std::shared_ptr<AvanceAlta> avance = pedido.avance;
        std::optional<QString> falla;
        try {
            falla = co_await correrAlta(pedido);
        } catch (...) {
            falla = kRespaldoCrear;
        }
        // Set before fin, so its receivers can already read both.
        avance->resultado = falla;
        avance->terminado = true;
        emit avance->fin(!falla, falla.value_or(QString()));
        co_return falla;
    };
}
