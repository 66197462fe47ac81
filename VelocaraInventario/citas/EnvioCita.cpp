/*
 * Sends a booking through enviarYEsperar, reports the outcome to the form through its callbacks
 * and reloads the slots after a failure; it also builds sheet addresses.
 */
#include "EnvioCita.h"

#include "ErrorDescrito.h"

#include <QPointer>

QCoro::Task<std::optional<Cita>> enviarCita(EnvioCita envio, std::function<QCoro::Task<Cita>()> enviar)
{
    QPointer<QObject> yo(envio.formulario);
    envio.ponerGuardando(true);
    envio.ponerError(std::nullopt);
    // Named before the await: no temporary may span it.
    TrabajoEnvio trabajo{envio.que, envio.siFallaAviso, {}, std::move(envio.reabrir), envio.clave};
    const Enviado<Cita> r = co_await enviarYEsperar<Cita>(envio.envios, envio.formulario, std::move(trabajo),
                                                          std::move(enviar), envio.siFalla);
    // With the form gone its callbacks stay untouched, yet the caller still gets the booking.
    if (!yo)
        co_return r.valor;
    if (r.valor) {
        envio.ponerGuardando(false);
        co_return r.valor;
    }
    envio.ponerError(r.falla);
    co_await envio.horario->recargar(false);
    // Tested again because the form may close during the reload.
    if (yo)
        envio.ponerGuardando(false);
    co_return std::nullopt;
}

QUrl hojaDelModulo(const QString &archivo)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/") + archivo);
}
