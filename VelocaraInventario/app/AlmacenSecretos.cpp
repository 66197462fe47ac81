#include "AlmacenSecretos.h"
#include "LecturaServicioSecretos.h"

#include <QCoroSignal>

#include <qt6keychain/keychain.h>

#include <memory>

namespace {
// Starts a job and resumes once it has finished; the job is deleted after the
// caller has read it (the pointer's deleter runs deleteLater).
struct BorrarDespues
{
    void operator()(QKeychain::Job *trabajo) const { trabajo->deleteLater(); }
};
using Trabajo = std::unique_ptr<QKeychain::Job, BorrarDespues>;

QCoro::Task<void> ejecutar(QKeychain::Job *trabajo)
{
    trabajo->setAutoDelete(false);
    trabajo->setInsecureFallback(false);
    // Whether the job may finish inside start() is the library's business:
    // both ways are covered.
    bool terminado = false;
    const QMetaObject::Connection aviso =
        QObject::connect(trabajo, &QKeychain::Job::finished, trabajo, [&terminado] { terminado = true; });
    trabajo->start();
    if (!terminado)
        co_await qCoro(trabajo, &QKeychain::Job::finished);
    QObject::disconnect(aviso);
}
} // namespace

QString escrituraCancelada()
{
    return QStringLiteral("No se pudieron guardar las cuentas: se canceló el desbloqueo del llavero del sistema.");
}

AlmacenKeychain::AlmacenKeychain(QString servicio) : m_servicio(std::move(servicio)) { }

QCoro::Task<LecturaSecreto> AlmacenKeychain::leer(QString clave)
{
    // Straight from the Secret Service where that is what QtKeychain would
    // read; QtKeychain itself otherwise (a KDE wallet, a locked item).
    auto directa = leerDelServicioDeSecretos(m_servicio, clave);
    if (std::optional<LecturaSecreto> leida = co_await directa)
        co_return std::move(*leida);
    auto *crudo = new QKeychain::ReadPasswordJob(m_servicio);
    Trabajo trabajo(crudo);
    crudo->setKey(clave);
    co_await ejecutar(crudo);
    if (crudo->error() == QKeychain::NoError) {
        LecturaSecreto r;
        r.resultado = LecturaSecreto::Resultado::Encontrado;
        r.datos = crudo->binaryData();
        co_return r;
    }
    co_return lecturaConError(crudo->error(), crudo->errorString());
}

LecturaSecreto AlmacenKeychain::lecturaConError(int error, const QString &texto)
{
    LecturaSecreto r;
    switch (error) {
    case QKeychain::EntryNotFound:
        r.resultado = LecturaSecreto::Resultado::NoEncontrado;
        break;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        // Nothing on this system keeps secrets.
        r.resultado = LecturaSecreto::Resultado::SinServicio;
        r.detalle = texto;
        break;
    case QKeychain::AccessDeniedByUser:
        r.resultado = LecturaSecreto::Resultado::Fallida;
        r.detalle = QStringLiteral("Se canceló el desbloqueo del llavero.");
        break;
    case QKeychain::AccessDenied:
        r.resultado = LecturaSecreto::Resultado::Fallida;
        r.detalle = QStringLiteral("El llavero no dio acceso a ellas.");
        break;
    default:
        // Any other failure of a service that answered.
        r.resultado = LecturaSecreto::Resultado::Fallida;
        r.detalle = QStringLiteral("El llavero respondió con un error o no se desbloqueó.");
        break;
    }
    return r;
}

QCoro::Task<std::optional<QString>> AlmacenKeychain::escribir(QString clave, QByteArray datos)
{
    auto *crudo = new QKeychain::WritePasswordJob(m_servicio);
    Trabajo trabajo(crudo);
    crudo->setKey(clave);
    // The item's secret is the text itself, readable as such by other tools.
    crudo->setTextData(QString::fromUtf8(datos));
    co_await ejecutar(crudo);
    if (crudo->error() == QKeychain::NoError)
        co_return std::nullopt;
    if (crudo->error() == QKeychain::AccessDeniedByUser)
        co_return escrituraCancelada();
    co_return QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.");
}

QCoro::Task<bool> AlmacenKeychain::borrar(QString clave)
{
    auto *crudo = new QKeychain::DeletePasswordJob(m_servicio);
    Trabajo trabajo(crudo);
    crudo->setKey(clave);
    co_await ejecutar(crudo);
    co_return crudo->error() == QKeychain::NoError || crudo->error() == QKeychain::EntryNotFound;
}

LecturaSecreto AlmacenEnMemoria::leerAhora(const QString &clave) const
{
    LecturaSecreto r;
    const auto it = m_items.constFind(clave);
    if (it != m_items.constEnd()) {
        r.resultado = LecturaSecreto::Resultado::Encontrado;
        r.datos = *it;
    }
    return r;
}

QCoro::Task<LecturaSecreto> AlmacenEnMemoria::leer(QString clave)
{
    co_return leerAhora(clave);
}

QCoro::Task<std::optional<QString>> AlmacenEnMemoria::escribir(QString clave, QByteArray datos)
{
    escribirAhora(clave, datos);
    co_return std::nullopt;
}

QCoro::Task<bool> AlmacenEnMemoria::borrar(QString clave)
{
    m_items.remove(clave);
    co_return true;
}
