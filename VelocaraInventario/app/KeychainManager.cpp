#include "KeychainManager.h"

#include "Codec.h"

#include <QCoroSignal>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QStandardPaths>

namespace {
QString textoSoloEnMemoria()
{
    return QStringLiteral("No hay un llavero del sistema disponible: las cuentas se guardarán solo mientras la "
                          "aplicación esté abierta.");
}

// The unlock prompt cancelled: at start (`enMemoria` false: the first account
// saved asks again), or again when an account was saved (kept for this run).
QString textoDesbloqueoCancelado(bool enMemoria)
{
    if (enMemoria)
        return QStringLiteral("Se canceló el desbloqueo del llavero del sistema: las cuentas se guardarán solo "
                              "mientras la aplicación esté abierta.");
    return QStringLiteral("Se canceló el desbloqueo del llavero del sistema. Al guardar una cuenta se pedirá "
                          "desbloquearlo otra vez; si se vuelve a cancelar, las cuentas se guardarán solo mientras "
                          "la aplicación esté abierta.");
}

QString textoLlaveroIlegible()
{
    return QStringLiteral("Las cuentas guardadas en el llavero del sistema no se pueden leer; no se modificarán "
                          "para no perderlas.");
}

QString textoSinLeer(const QString &motivo)
{
    return QStringLiteral("No se pudieron leer las cuentas guardadas en el llavero del sistema. %1").arg(motivo);
}

QString textoApartado()
{
    return QStringLiteral("Las cuentas guardadas no se pudieron leer: se apartaron en el llavero del sistema "
                          "(elemento \"%1\") y puedes volver a iniciar sesión.")
        .arg(QLatin1StringView(KeychainManager::kApartadas));
}

QString textoArchivoIlegible(const QString &ruta)
{
    return QStringLiteral("No se puede leer el archivo de cuentas anterior (%1); sus cuentas no están disponibles.")
        .arg(QDir::toNativeSeparators(ruta));
}
} // namespace

KeychainManager::KeychainManager(std::unique_ptr<AlmacenSecretos> almacen, QString archivoAnterior)
    : m_almacen(std::move(almacen)), m_archivoAnterior(std::move(archivoAnterior))
{
}

KeychainManager::~KeychainManager() = default;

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
    if (!m_espejo && !m_leyendo)
        preparar(); // a store that answers at once is read by the time this returns
    return m_espejo.value_or(Diccionario{});
}

QCoro::Task<void> KeychainManager::preparar()
{
    QPointer<KeychainManager> yo(this);
    while (!m_espejo) {
        if (!m_leyendo) {
            co_await leerAlmacen();
            co_return;
        }
        co_await qCoro(this, &KeychainManager::preparadoCambio);
        if (!yo)
            co_return;
    }
}

QCoro::Task<void> KeychainManager::leerAlmacen()
{
    QPointer<KeychainManager> yo(this);
    m_leyendo = true;
    const QString cuenta = QString::fromLatin1(kCuenta);
    const LecturaSecreto lectura = co_await almacen().leer(cuenta);
    if (!yo)
        co_return;
    m_estado = Estado::Disponible;
    m_motivoSinLeer.clear();
    Diccionario diccionario;
    switch (lectura.resultado) {
    case LecturaSecreto::Resultado::Encontrado: {
        std::optional<Diccionario> leido;
        try {
            leido = codec::decodificar<Diccionario>(lectura.datos);
        } catch (const codec::Error &) {
        }
        const QStringList malas = leido && clavesIlegibles ? clavesIlegibles(*leido) : QStringList();
        if (!leido || !malas.isEmpty()) {
            const bool apartado = co_await apartar(lectura.datos);
            if (!yo)
                co_return;
            if (!apartado) {
                // Kept as it is; writes are refused this run, and the next
                // start tries again.
                m_estado = Estado::LlaveroIlegible;
                m_espejo = Diccionario{};
                m_leyendo = false;
                emit preparadoCambio();
                co_return;
            }
            if (leido) {
                for (const QString &clave : malas)
                    leido->remove(clave);
            }
        }
        diccionario = leido.value_or(Diccionario{});
        break;
    }
    case LecturaSecreto::Resultado::SinServicio:
        // Accounts are kept for this run only; never in a clear-text file.
        m_memoria = std::make_unique<AlmacenEnMemoria>();
        m_soloEnMemoria = true;
        diccionario = co_await tomarArchivoAnterior();
        break;
    case LecturaSecreto::Resultado::NoEncontrado:
        m_almacenVacio = true;
        diccionario = co_await tomarArchivoAnterior();
        if (yo && !m_archivoPorBorrar)
            co_await probarEscritura();
        break;
    case LecturaSecreto::Resultado::Fallida:
        // What it holds is unknown: nothing is taken for it, not even the
        // old file, until a reading succeeds.
        m_estado = Estado::SinLeer;
        m_motivoSinLeer = lectura.detalle;
        break;
    }
    if (!yo)
        co_return;
    m_espejo = diccionario;
    if (m_archivoPorBorrar && !m_soloEnMemoria) {
        // With no stored item, the old file's accounts move into the store;
        // on failure the next write (or start) tries again.
        const Cambio ninguno = [](Diccionario &) { return std::optional<QString>(); };
        co_await modificarLeido(ninguno);
        if (!yo)
            co_return;
    }
    m_leyendo = false;
    emit preparadoCambio();
}

// With no stored item, accounts from the old clear-text file are taken over;
// the file is deleted once the store holds them (or, unreadable, its bytes
// were set aside in the store).
QCoro::Task<KeychainManager::Diccionario> KeychainManager::tomarArchivoAnterior()
{
    QFile archivo(m_archivoAnterior);
    if (!archivo.exists())
        co_return Diccionario{};
    if (!archivo.open(QIODevice::ReadOnly)) {
        // Left where it is; new accounts are stored meanwhile.
        m_avisoArchivo = textoArchivoIlegible(m_archivoAnterior);
        co_return Diccionario{};
    }
    const QByteArray contenido = archivo.readAll();
    archivo.close();
    try {
        Diccionario diccionario = codec::decodificar<Diccionario>(contenido);
        m_archivoPorBorrar = true;
        co_return diccionario;
    } catch (const codec::Error &) {
    }
    if (m_soloEnMemoria) {
        // Nowhere to set it aside this run: it stays for a run with a keychain.
        m_avisoArchivo = textoArchivoIlegible(m_archivoAnterior);
        co_return Diccionario{};
    }
    QPointer<KeychainManager> yo(this);
    const bool apartado = co_await apartar(contenido);
    if (yo && apartado)
        QFile::remove(m_archivoAnterior); // the folder stays
    else if (yo)
        m_avisoArchivo = textoArchivoIlegible(m_archivoAnterior);
    co_return Diccionario{};
}

// Keeps unreadable bytes in the second item. True when they are kept there.
QCoro::Task<bool> KeychainManager::apartar(QByteArray datos)
{
    QPointer<KeychainManager> yo(this);
    const QString clave = QString::fromLatin1(kApartadas);
    const LecturaSecreto antes = co_await almacen().leer(clave);
    if (!yo)
        co_return false;
    if (antes.resultado == LecturaSecreto::Resultado::Encontrado && antes.datos == datos)
        co_return true; // set aside on an earlier start, and the user was told then
    const std::optional<QString> fallo = co_await almacen().escribir(clave, datos);
    if (!yo || fallo)
        co_return false;
    m_avisoApartado = textoApartado();
    co_return true;
}

// Whether the store can keep an item at all, asked before anyone signs in:
// with an item of its own, deleted at once. One that cannot is said to keep
// the accounts for this run only, as without a service; the first write
// still goes to it, and only when that fails too do the accounts stay in
// memory (an unlock prompt cancelled at start does not lose the keyring for
// the whole run). Should the deletion fail, the next start writes the same
// item again and deletes it.
QCoro::Task<void> KeychainManager::probarEscritura()
{
    QPointer<KeychainManager> yo(this);
    const QString clave = QString::fromLatin1(kPrueba);
    const std::optional<QString> fallo = co_await almacen().escribir(clave, QByteArrayLiteral("{}"));
    if (!yo)
        co_return;
    if (fallo) {
        m_soloEnMemoria = true;
        m_desbloqueoCancelado = *fallo == escrituraCancelada();
        co_return;
    }
    co_await almacen().borrar(clave);
}

// After a reading that failed, the store is read again; writers that come
// meanwhile take the answer of that same reading.
QCoro::Task<void> KeychainManager::releerSiHaceFalta()
{
    QPointer<KeychainManager> yo(this);
    if (m_releyendo) {
        co_await qCoro(this, &KeychainManager::releido);
        co_return;
    }
    if (m_estado != Estado::SinLeer)
        co_return;
    m_releyendo = true;
    co_await leerAlmacen();
    if (!yo)
        co_return;
    m_releyendo = false;
    emit releido();
}

QCoro::Task<std::optional<QString>> KeychainManager::modificar(Cambio cambio)
{
    QPointer<KeychainManager> yo(this);
    co_await preparar();
    if (!yo)
        co_return QStringLiteral("No se pudieron guardar las cuentas.");
    co_await releerSiHaceFalta();
    if (!yo)
        co_return QStringLiteral("No se pudieron guardar las cuentas.");
    co_return co_await modificarLeido(std::move(cambio));
}

QCoro::Task<std::optional<QString>> KeychainManager::modificarLeido(Cambio cambio)
{
    QPointer<KeychainManager> yo(this);
    if (m_estado == Estado::LlaveroIlegible)
        co_return textoLlaveroIlegible();
    if (m_estado == Estado::SinLeer)
        co_return textoSinLeer(m_motivoSinLeer)
            + QStringLiteral(" No se guardó nada, para no perder las que ya estaban.");
    // One change at a time, each on what the previous one left.
    while (m_escribiendo) {
        co_await qCoro(this, &KeychainManager::turnoLibre);
        if (!yo)
            co_return QStringLiteral("No se pudieron guardar las cuentas.");
    }
    Diccionario nuevo = m_espejo.value_or(Diccionario{});
    if (std::optional<QString> rechazo = cambio(nuevo))
        co_return rechazo;
    m_escribiendo = true;
    const std::optional<QString> fallo = co_await escribirEnAlmacen(nuevo);
    if (!yo)
        co_return fallo;
    m_escribiendo = false;
    emit turnoLibre();
    co_return fallo;
}

QCoro::Task<std::optional<QString>> KeychainManager::guardar(Diccionario diccionario)
{
    return modificar([diccionario](Diccionario &d) {
        d = diccionario;
        return std::optional<QString>();
    });
}

QCoro::Task<std::optional<QString>> KeychainManager::escribirEnAlmacen(Diccionario diccionario)
{
    QPointer<KeychainManager> yo(this);
    const QByteArray datos = codec::codificar(diccionario);
    const QString cuenta = QString::fromLatin1(kCuenta);
    std::optional<QString> fallo = co_await almacen().escribir(cuenta, datos);
    if (!yo)
        co_return fallo;
    if (fallo && m_almacenVacio && !m_archivoPorBorrar && !m_memoria) {
        // A secret service that answers but cannot store (no usable default
        // keyring): with nothing stored there to lose, accounts are kept for
        // this run only, as without a service, and the notice says so.
        m_memoria = std::make_unique<AlmacenEnMemoria>();
        m_soloEnMemoria = true;
        m_desbloqueoCancelado = *fallo == escrituraCancelada();
        m_memoria->escribirAhora(cuenta, datos);
        fallo.reset();
    }
    if (fallo)
        co_return fallo;
    m_espejo = diccionario;
    // The service holds the accounts now: a later refusal would lose them,
    // so it is reported, not turned into a session-only store.
    if (!m_memoria) {
        m_almacenVacio = false;
        m_soloEnMemoria = false;
        m_desbloqueoCancelado = false;
    }
    if (m_archivoPorBorrar && !m_memoria) {
        // The folder stays.
        QFile::remove(m_archivoAnterior);
        m_archivoPorBorrar = false;
    }
    co_return std::nullopt;
}

QString KeychainManager::aviso() const
{
    QStringList partes;
    if (m_soloEnMemoria)
        partes << (m_desbloqueoCancelado ? textoDesbloqueoCancelado(m_memoria != nullptr) : textoSoloEnMemoria());
    if (m_estado == Estado::LlaveroIlegible)
        partes << textoLlaveroIlegible();
    if (m_estado == Estado::SinLeer)
        partes << textoSinLeer(m_motivoSinLeer)
                      + QStringLiteral(" Se volverán a leer antes de guardar una cuenta.");
    if (!m_avisoApartado.isEmpty())
        partes << m_avisoApartado;
    if (!m_avisoArchivo.isEmpty())
        partes << m_avisoArchivo;
    return partes.join(QLatin1Char(' '));
}
