#include "AlmacenSecretos.h"

#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {
// Starts a job and waits for its end. The local loop keeps the window painting
// (a secret service may show its own unlock prompt meanwhile) but holds back
// user input, so no second store operation can start from a click.
void ejecutar(QKeychain::Job &trabajo)
{
    trabajo.setAutoDelete(false);
    trabajo.setInsecureFallback(false);
    bool terminado = false;
    QEventLoop bucle;
    QObject::connect(&trabajo, &QKeychain::Job::finished, &bucle, [&] {
        terminado = true;
        bucle.quit();
    });
    trabajo.start();
    if (!terminado)
        bucle.exec(QEventLoop::ExcludeUserInputEvents);
}
} // namespace

AlmacenKeychain::AlmacenKeychain(QString servicio) : m_servicio(std::move(servicio)) { }

LecturaSecreto AlmacenKeychain::leer(const QString &clave)
{
    QKeychain::ReadPasswordJob trabajo(m_servicio);
    trabajo.setKey(clave);
    ejecutar(trabajo);
    LecturaSecreto r;
    switch (trabajo.error()) {
    case QKeychain::NoError:
        r.resultado = LecturaSecreto::Resultado::Encontrado;
        r.datos = trabajo.binaryData();
        break;
    case QKeychain::EntryNotFound:
        r.resultado = LecturaSecreto::Resultado::NoEncontrado;
        break;
    default:
        r.resultado = LecturaSecreto::Resultado::SinServicio;
        r.detalle = trabajo.errorString();
        break;
    }
    return r;
}

std::optional<QString> AlmacenKeychain::escribir(const QString &clave, const QByteArray &datos)
{
    QKeychain::WritePasswordJob trabajo(m_servicio);
    trabajo.setKey(clave);
    // The item's secret is the text itself, readable as such by other tools.
    trabajo.setTextData(QString::fromUtf8(datos));
    ejecutar(trabajo);
    if (trabajo.error() == QKeychain::NoError)
        return std::nullopt;
    return QStringLiteral("No se pudieron guardar las cuentas en el llavero del sistema.");
}

LecturaSecreto AlmacenEnMemoria::leer(const QString &clave)
{
    LecturaSecreto r;
    const auto it = m_items.constFind(clave);
    if (it != m_items.constEnd()) {
        r.resultado = LecturaSecreto::Resultado::Encontrado;
        r.datos = *it;
    }
    return r;
}

std::optional<QString> AlmacenEnMemoria::escribir(const QString &clave, const QByteArray &datos)
{
    m_items.insert(clave, datos);
    return std::nullopt;
}
