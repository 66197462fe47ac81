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
    LecturaSecreto r;
    switch (crudo->error()) {
    case QKeychain::NoError:
        r.resultado = LecturaSecreto::Resultado::Encontrado;
        r.datos = crudo->binaryData();
        break;
    case QKeychain::EntryNotFound:
        r.resultado = LecturaSecreto::Resultado::NoEncontrado;
        break;
    default:
        r.resultado = LecturaSecreto::Resultado::SinServicio;
        r.detalle = crudo->errorString();
        break;
    }
    co_return r;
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
    co_return QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.");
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
