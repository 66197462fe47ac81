#include "KeychainManager.h"

#include "Codec.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace {
QString textoSoloEnMemoria()
{
    return QStringLiteral("No hay un llavero del sistema disponible: las cuentas se guardarán solo mientras la "
                          "aplicación esté abierta.");
}

QString textoLlaveroIlegible()
{
    return QStringLiteral("Las cuentas guardadas en el llavero del sistema no se pueden leer; no se modificarán "
                          "para no perderlas.");
}

QString textoArchivoIlegible(const QString &ruta)
{
    return QStringLiteral("No se puede leer el archivo de cuentas anterior (%1); no se guardará nada para no "
                          "perder las cuentas que contiene.")
        .arg(QDir::toNativeSeparators(ruta));
}

QString textoArchivoIlegibleEnMemoria(const QString &ruta)
{
    return QStringLiteral("No se puede leer el archivo de cuentas anterior (%1); sus cuentas no están disponibles.")
        .arg(QDir::toNativeSeparators(ruta));
}
} // namespace

KeychainManager::KeychainManager(std::unique_ptr<AlmacenSecretos> almacen, QString archivoAnterior)
    : m_almacen(std::move(almacen)), m_archivoAnterior(std::move(archivoAnterior))
{
}

std::unique_ptr<KeychainManager> KeychainManager::delSistema()
{
    return std::make_unique<KeychainManager>(std::make_unique<AlmacenKeychain>(QStringLiteral(VELOCARA_APP_ID)));
}

QString KeychainManager::fileURL()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
         + QStringLiteral("/Velocara/credenciales.json");
}

KeychainManager::Diccionario KeychainManager::cargar()
{
    if (m_espejo)
        return *m_espejo;
    const LecturaSecreto lectura = almacen().leer(QLatin1StringView(kCuenta));
    switch (lectura.resultado) {
    case LecturaSecreto::Resultado::Encontrado:
        try {
            m_espejo = codec::decodificar<Diccionario>(lectura.datos);
            m_estado = Estado::Disponible;
            return *m_espejo;
        } catch (const codec::Error &) {
            // Left as it is, and not mirrored: it is read again next time.
            m_estado = Estado::LlaveroIlegible;
            return {};
        }
    case LecturaSecreto::Resultado::SinServicio:
        // Accounts are kept for this run only; never in a clear-text file.
        m_memoria = std::make_unique<AlmacenEnMemoria>();
        m_soloEnMemoria = true;
        return tomarArchivoAnterior();
    case LecturaSecreto::Resultado::NoEncontrado:
        break;
    }
    return tomarArchivoAnterior();
}

// With no stored item, accounts from the old clear-text file move into the
// store; the file is deleted once the store holds them.
KeychainManager::Diccionario KeychainManager::tomarArchivoAnterior()
{
    QFile archivo(m_archivoAnterior);
    if (!archivo.exists()) {
        m_estado = Estado::Disponible;
        m_espejo = Diccionario{};
        return {};
    }
    Diccionario diccionario;
    try {
        if (!archivo.open(QIODevice::ReadOnly))
            throw codec::Error(archivo.errorString());
        diccionario = codec::decodificar<Diccionario>(archivo.readAll());
    } catch (const codec::Error &) {
        m_estado = Estado::ArchivoIlegible;
        return {};
    }
    archivo.close();
    m_estado = Estado::Disponible;
    m_archivoPorBorrar = true;
    escribirEnAlmacen(diccionario); // on failure, tried again on the next read
    return diccionario;
}

std::optional<QString> KeychainManager::guardar(const Diccionario &diccionario)
{
    if (!m_espejo)
        cargar(); // what is stored decides whether it may be replaced
    if (m_estado == Estado::LlaveroIlegible)
        return textoLlaveroIlegible();
    if (m_estado == Estado::ArchivoIlegible && !m_soloEnMemoria)
        return textoArchivoIlegible(m_archivoAnterior);
    return escribirEnAlmacen(diccionario);
}

std::optional<QString> KeychainManager::escribirEnAlmacen(const Diccionario &diccionario)
{
    // A write waits for the store while the event loop runs; anything that
    // tries to write meanwhile would work on a dictionary about to change.
    if (m_escribiendo)
        return QStringLiteral("Las cuentas se están guardando en este momento; inténtalo de nuevo.");
    m_escribiendo = true;
    const std::optional<QString> fallo = almacen().escribir(QLatin1StringView(kCuenta), codec::codificar(diccionario));
    m_escribiendo = false;
    if (fallo)
        return fallo;
    m_espejo = diccionario;
    m_estado = Estado::Disponible;
    if (m_archivoPorBorrar && !m_soloEnMemoria) {
        // The folder stays.
        QFile::remove(m_archivoAnterior);
        m_archivoPorBorrar = false;
    }
    return std::nullopt;
}

QString KeychainManager::aviso() const
{
    QStringList partes;
    if (m_soloEnMemoria)
        partes << textoSoloEnMemoria();
    if (m_estado == Estado::LlaveroIlegible)
        partes << textoLlaveroIlegible();
    if (m_estado == Estado::ArchivoIlegible)
        partes << (m_soloEnMemoria ? textoArchivoIlegibleEnMemoria(m_archivoAnterior)
                                   : textoArchivoIlegible(m_archivoAnterior));
    return partes.join(QLatin1Char(' '));
}
