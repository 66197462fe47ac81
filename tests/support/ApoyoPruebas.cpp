/*
 * Sets up the environment and the client-server pairs that tests run on. The home setup works
 * through process-wide variables, while each bench keeps its own server, profile and client. A
 * bench starts its server before building the client, and the demo bench reuses that sequence,
 * then edits the profile the client reads.
 */
#include "ApoyoPruebas.h"

#include "demo/ServidorDemo.h"

#include <QFile>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QDir>
#include <QTemporaryDir>

void prepararHogarDePrueba()
{
    // Static, so the folder outlives this call and a second call reuses the same path.
    static QTemporaryDir hogar;
    const QString raiz = hogar.path();
    for (const char *sub : {"config", "cache", "data", "runtime"})
        QDir(raiz).mkpath(QString::fromLatin1(sub));
    qputenv("HOME", raiz.toUtf8());
    qputenv("XDG_CONFIG_HOME", (raiz + QStringLiteral("/config")).toUtf8());
    qputenv("XDG_CACHE_HOME", (raiz + QStringLiteral("/cache")).toUtf8());
    qputenv("XDG_DATA_HOME", (raiz + QStringLiteral("/data")).toUtf8());
    qputenv("XDG_RUNTIME_DIR", (raiz + QStringLiteral("/runtime")).toUtf8());
    // The XDG rules require the runtime folder to be accessible to its owner alone.
    QFile::setPermissions(raiz + QStringLiteral("/runtime"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                               | QFileDevice::ExeOwner);
    // A platform already chosen in the environment wins over offscreen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

Perfil perfilDePrueba(const QString &nombre)
{
    Perfil p;
    p.id = QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF"));
    p.nombre = nombre;
    p.apiKey = QStringLiteral("clave-123");
    p.apiSecret = QStringLiteral("secreto-456");
    p.empresaId = QStringLiteral("emp-1");
    p.correo = QStringLiteral("ventas@agencia.mx");
    return p;
}

BancoDePruebas::BancoDePruebas(std::unique_ptr<ServidorPrueba> s) : propio(std::move(s)), servidor(*propio)
{
    // Listening comes first because the client below is given the server's base address.
    if (servidor.escuchar() == 0)
        qFatal("No se pudo abrir el servidor de pruebas");
    cliente = std::make_unique<APIClient>(&monitor, servidor.base());
    // Captures the bench, not a copy of the profile, so later edits to perfil reach the client.
    cliente->setCredentialsProvider([this] { return perfil; });
}

BancoDemo::BancoDemo() : BancoDePruebas(std::make_unique<ServidorDemo>())
{
    perfil->nombre = QStringLiteral("Autos Demo");
    perfil->apiKey = QStringLiteral("demo-key");
    perfil->apiSecret = QStringLiteral("demo-secret");
}

QByteArray contenidoArchivo(const QString &ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void guardarCaptura(QQuickWindow *ventana, const QString &nombre)
{
    const QString carpeta = qEnvironmentVariable("VELOCARA_CAPTURAS");
    if (!carpeta.isEmpty() && ventana)
        ventana->grabWindow().save(carpeta + QLatin1Char('/') + nombre);
}
