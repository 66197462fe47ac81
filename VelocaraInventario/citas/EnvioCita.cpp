#include "EnvioCita.h"

#include "ErrorDescrito.h"

#include <QPointer>

QCoro::Task<std::optional<Cita>> enviarCita(EnvioCita envio, std::function<QCoro::Task<Cita>()> enviar)
{
    QPointer<QObject> yo(envio.formulario);
    const std::function<bool()> aLaVista = std::move(envio.fuera.aLaVista);
    AvisoDeEnvio aviso(std::move(envio.fuera));
    envio.ponerGuardando(true);
    envio.ponerError(std::nullopt);
    std::optional<Cita> cita;
    std::exception_ptr falla;
    try {
        cita = co_await enviar();
    } catch (...) {
        falla = std::current_exception();
    }
    std::optional<QString> texto;
    if (!cita)
        texto = describirError(falla, envio.siFalla);
    aviso.terminar(texto, yo && aLaVista && aLaVista());
    if (!yo)
        co_return cita;
    if (cita) {
        envio.ponerGuardando(false);
        co_return cita;
    }
    envio.ponerError(texto);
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

QUrl hojaDelModulo(const QString &archivo)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/") + archivo);
}
