#include "EnvioCita.h"

#include "ErrorDescrito.h"

#include <QPointer>

QCoro::Task<std::optional<Cita>> enviarCita(EnvioCita envio, std::function<QCoro::Task<Cita>()> enviar)
{
    QPointer<QObject> yo(envio.formulario);
    envio.ponerGuardando(true);
    envio.ponerError(std::nullopt);
    std::optional<Cita> cita;
    std::exception_ptr falla;
    try {
        cita = co_await enviar();
    } catch (...) {
        falla = std::current_exception();
    }
    if (!yo)
        co_return cita;
    if (cita) {
        envio.ponerGuardando(false);
        co_return cita;
    }
    envio.ponerError(describirError(falla, envio.siFalla));
    co_await envio.horario->recargar(false);
    if (yo)
        envio.ponerGuardando(false);
    co_return std::nullopt;
}

void recargarLista(const QPointer<QObject> &lista)
{
    if (lista)
        QMetaObject::invokeMethod(lista.data(), "pedirCarga");
}
