#include "EnvioCita.h"

#include "ErrorDescrito.h"

#include <QCoroSignal>
#include <QMetaProperty>
#include <QPointer>

SoltarAlOcultar::SoltarAlOcultar(QObject *formulario, EnvioEnCurso *envio)
    : QObject(envio), m_formulario(formulario), m_envio(envio)
{
    const QMetaObject *mo = formulario->metaObject();
    const QMetaProperty aLaVista = mo->property(mo->indexOfProperty("aLaVista"));
    if (aLaVista.hasNotifySignal())
        connect(formulario, aLaVista.notifySignal(), this, metaObject()->method(metaObject()->indexOfSlot("revisar()")));
    revisar();
}

void SoltarAlOcultar::revisar()
{
    if (m_formulario && m_envio && !m_formulario->property("aLaVista").toBool())
        m_envio->soltar();
}

QCoro::Task<std::optional<Cita>> enviarCita(EnvioCita envio, std::function<QCoro::Task<Cita>()> enviar)
{
    QPointer<QObject> yo(envio.formulario);
    envio.ponerGuardando(true);
    envio.ponerError(std::nullopt);
    auto resultado = std::make_shared<ResultadoCita>();
    std::function<QCoro::Task<std::optional<QString>>()> hacer =
        [enviar, resultado, respaldo = envio.siFalla]() -> QCoro::Task<std::optional<QString>> {
        std::optional<QString> falla;
        try {
            resultado->cita = co_await enviar();
        } catch (...) {
            falla = describirError(std::current_exception(), respaldo);
        }
        resultado->falla = falla;
        resultado->terminado = true;
        emit resultado->fin();
        co_return falla;
    };
    if (envio.envios) {
        EnvioEnCurso *enCurso = envio.envios->enviar(
            {envio.que, envio.siFallaAviso, std::move(hacer), std::move(envio.reabrir), envio.clave}, envio.formulario);
        new SoltarAlOcultar(envio.formulario, enCurso);
    } else {
        hacer();
    }
    if (!resultado->terminado)
        co_await qCoro(resultado.get(), &ResultadoCita::fin);
    if (!yo)
        co_return resultado->cita;
    if (resultado->cita) {
        envio.ponerGuardando(false);
        co_return resultado->cita;
    }
    envio.ponerError(resultado->falla);
    co_await envio.horario->recargar(false);
    if (yo)
        envio.ponerGuardando(false);
    co_return std::nullopt;
}

QUrl hojaDelModulo(const QString &archivo)
{
    return QUrl(QStringLiteral("qrc:/qt/qml/VelocaraInventario/") + archivo);
}
